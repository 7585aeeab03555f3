// Spawn points, pass channels and the refill check of a board.
#include "BoardFlow.h"

void layOutFlow(LevelPlan& plan) {
    plan.spawns.clear();
    plan.channels.clear();
    for (int col = 0; col < plan.cols; ++col) {
        int lastCellAbove = -1; // the lowest cell of the part above, once one was seen
        for (int row = plan.rows - 1; row >= 0; --row) {
            if (!plan.playable(col, row)) continue;
            const bool topOfPart = row == plan.rows - 1 || !plan.playable(col, row + 1);
            if (topOfPart) {
                if (lastCellAbove < 0)
                    plan.spawns.push_back(Cell{col, row});
                else
                    plan.channels.push_back(Channel{Cell{col, row}, Cell{col, lastCellAbove}});
            }
            const bool bottomOfPart = row == 0 || !plan.playable(col, row - 1);
            if (bottomOfPart) lastCellAbove = row;
        }
    }
}

bool isBlockedCell(const LevelPlan& plan, int col, int row) {
    if (!plan.playable(col, row)) return false;
    const std::string& s = plan.symbol[col][row];
    const bool immovable = s == "A" || s == "B" || s == "C" || s == "D" || s == "E" || s == "F" || s == "H" ||
                           s == "I" || s == "N"; // the caged monster keeps its cell until it climbs
    return immovable || plan.covered[col][row] != 0 || plan.lock[col][row] > 0 || plan.oil[col][row] > 0;
}

bool everyCellFed(const LevelPlan& plan) {
    PlanGrid fed = {};
    auto open = [&](int col, int row) { return plan.playable(col, row) && !isBlockedCell(plan, col, row); };
    auto isFed = [&](int col, int row) { return open(col, row) && fed[col][row] != 0; };
    for (int row = plan.rows - 1; row >= 0; --row) {
        for (int col = 0; col < plan.cols; ++col) {
            if (!open(col, row)) continue;
            bool supplied = false;
            for (const Cell& s : plan.spawns)
                supplied = supplied || (s.col == col && s.row == row);
            for (const Channel& c : plan.channels)
                supplied =
                    supplied || (c.lower.col == col && c.lower.row == row && isFed(c.upper.col, c.upper.row));
            supplied = supplied || isFed(col, row + 1) || isFed(col - 1, row + 1) || isFed(col + 1, row + 1);
            fed[col][row] = supplied ? 1 : 0;
        }
    }
    for (int col = 0; col < plan.cols; ++col)
        for (int row = 0; row < plan.rows; ++row)
            if (open(col, row) && fed[col][row] == 0) return false;
    return true;
}
