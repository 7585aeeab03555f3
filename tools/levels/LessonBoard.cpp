// Colouring a lesson's board around the move its help shows.
#include "LessonBoard.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool contains(const std::vector<Cell>& cells, const Cell& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// A cell that gets a colour of its own: a plain piece, maybe locked, oiled, a time bomb or a special.
bool takesColour(const LevelPlan& plan, int col, int row) {
    return plan.playable(col, row) && plan.covered[col][row] == 0 &&
           (plan.symbol[col][row] == "*" ||
            (plan.symbol[col][row].size() == 1 && plan.symbol[col][row][0] >= '0' &&
             plan.symbol[col][row][0] <= '5'));
}

// A move: the piece on from goes to to; after it the cells of line hold one colour.
struct LessonMoveShape {
    Cell from, to;
    std::vector<Cell> line;
};

std::vector<std::vector<Cell>> lineShapes(LessonMove move) {
    // Offsets of the line from its first cell, laid out along the row; turned for columns below.
    switch (move) {
    case LessonMove::Line3:
        return {{{0, 0}, {1, 0}, {2, 0}}};
    case LessonMove::Line4:
        return {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
    case LessonMove::Line5:
        return {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}};
    case LessonMove::Corner:
        return {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}},
                {{0, 0}, {-1, 0}, {-2, 0}, {0, 1}, {0, 2}},
                {{0, 0}, {1, 0}, {2, 0}, {0, -1}, {0, -2}},
                {{0, 0}, {-1, 0}, {-2, 0}, {0, -1}, {0, -2}}};
    case LessonMove::Swap:
        return {};
    }
    return {};
}

std::vector<LessonMoveShape> candidateMoves(const LevelPlan& plan, LessonMove move) {
    std::vector<LessonMoveShape> out;
    const Cell steps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    auto swappable = [&](const Cell& c) {
        return takesColour(plan, c.col, c.row) && plan.lock[c.col][c.row] == 0 &&
               plan.oil[c.col][c.row] == 0 && plan.tool[c.col][c.row] == 0 && plan.timer[c.col][c.row] == 0;
    };
    if (move == LessonMove::Swap) {
        for (int row = 0; row < plan.rows; ++row)
            for (int col = 0; col < plan.cols; ++col)
                for (int k = 0; k < 2; ++k) {
                    const Cell a{col, row}, b{col + (k == 0 ? 1 : 0), row + (k == 0 ? 0 : 1)};
                    if (swappable(a) && swappable(b)) out.push_back(LessonMoveShape{a, b, {}});
                }
        return out;
    }
    for (const std::vector<Cell>& shape : lineShapes(move))
        for (int turn = 0; turn < 2; ++turn) {
            std::vector<Cell> offsets = shape;
            if (turn == 1)
                for (Cell& o : offsets)
                    std::swap(o.col, o.row);
            if (move == LessonMove::Corner && turn == 1)
                continue; // an L turned over its diagonal is one of the four already listed
            for (int row = 0; row < plan.rows; ++row)
                for (int col = 0; col < plan.cols; ++col) {
                    std::vector<Cell> line;
                    bool fits = true;
                    for (const Cell& o : offsets) {
                        const Cell c{col + o.col, row + o.row};
                        fits = fits && takesColour(plan, c.col, c.row) && plan.tool[c.col][c.row] != 5 &&
                               plan.tool[c.col][c.row] != 7;
                        line.push_back(c);
                    }
                    if (!fits) continue;
                    for (const Cell& to : line) {
                        if (!swappable(to)) continue;
                        if (move == LessonMove::Corner && to != line[0])
                            continue; // the corner piece is the one that moves in
                        for (const Cell& step : steps) {
                            const Cell from{to.col + step.col, to.row + step.row};
                            if (contains(line, from) || !swappable(from)) continue;
                            if (from.col == 0 && from.row == 0)
                                continue; // a hand starting on (0, 0) would not be shown
                            out.push_back(LessonMoveShape{from, to, line});
                        }
                    }
                }
        }
    return out;
}

// A bar between the two cells refuses the swap, and the help would wait for it for ever.
bool acrossBar(const LevelPlan& plan, const Cell& a, const Cell& b) {
    for (const Bar& bar : plan.bars)
        if ((bar.a == a && bar.b == b) || (bar.a == b && bar.b == a)) return true;
    return false;
}

bool meetsPlace(const LessonMoveShape& m, const LessonDesign& lesson, const std::vector<Cell>& taught) {
    switch (lesson.near) {
    case LessonNear::Any:
        return true;
    case LessonNear::Cover:
        for (const Cell& c : m.line)
            if (c != m.to && contains(taught, c)) return true;
        return false;
    case LessonNear::Touch:
        for (const Cell& c : m.line)
            for (const Cell& t : taught)
                if (std::abs(c.col - t.col) + std::abs(c.row - t.row) == 1) return true;
        return false;
    case LessonNear::Below:
        for (const Cell& c : m.line)
            for (const Cell& t : taught)
                if (c.col == t.col && c.row == t.row - 1) return true;
        return false;
    }
    return false;
}

// Fills every colour cell with no line anywhere; the cells of the move keep the colours given.
bool fillColours(LevelPlan& plan, LevelRandom& random, const PlanGrid& fixedColour, const PlanGrid& notColour,
                 int avoid) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        bool ok = true;
        for (int row = 0; row < plan.rows && ok; ++row)
            for (int col = 0; col < plan.cols && ok; ++col) {
                if (!takesColour(plan, col, row)) continue;
                if (fixedColour[col][row] >= 0) {
                    plan.symbol[col][row] = std::to_string(fixedColour[col][row]);
                    continue;
                }
                plan.symbol[col][row] = "*";
            }
        for (int row = 0; row < plan.rows && ok; ++row)
            for (int col = 0; col < plan.cols && ok; ++col) {
                if (!takesColour(plan, col, row) || fixedColour[col][row] >= 0) continue;
                std::vector<int> choices;
                for (int colour = 0; colour < plan.colours; ++colour)
                    if (!(notColour[col][row] != 0 && colour == avoid)) choices.push_back(colour);
                random.shuffle(choices);
                bool placed = false;
                for (int colour : choices) {
                    plan.symbol[col][row] = std::to_string(colour);
                    if (cellsInLines(plan).empty()) {
                        placed = true;
                        break;
                    }
                }
                if (!placed) ok = false;
            }
        if (attempt == 0 && !cellsInLines(plan).empty())
            return false; // the fixed colours make a line by themselves
        if (ok && cellsInLines(plan).empty()) return true;
    }
    return false;
}

} // namespace

int matchColour(const LevelPlan& plan, int col, int row) {
    if (!plan.playable(col, row) || plan.covered[col][row] != 0) return -1;
    const std::string& s = plan.symbol[col][row];
    if (s.size() != 1 || s[0] < '0' || s[0] > '5') return -1;
    const int t = plan.tool[col][row];
    if (plan.timer[col][row] == 0 && (t == 5 || t == 7))
        return -1; // a colour clearer or a wheel has no colour
    return s[0] - '0';
}

std::vector<Cell> cellsInLines(const LevelPlan& plan) {
    std::vector<Cell> out;
    for (int turn = 0; turn < 2; ++turn) {
        const int outer = turn == 0 ? plan.rows : plan.cols, inner = turn == 0 ? plan.cols : plan.rows;
        for (int a = 0; a < outer; ++a) {
            int runStart = 0;
            for (int b = 1; b <= inner; ++b) {
                auto colourAt = [&](int i) {
                    return turn == 0 ? matchColour(plan, i, a) : matchColour(plan, a, i);
                };
                const int first = colourAt(runStart);
                if (b < inner && first >= 0 && colourAt(b) == first) continue;
                if (first >= 0 && b - runStart >= 3)
                    for (int i = runStart; i < b; ++i)
                        out.push_back(turn == 0 ? Cell{i, a} : Cell{a, i});
                runStart = b;
            }
        }
    }
    return out;
}

bool makeLessonBoard(LevelPlan& plan, const LessonDesign& lesson, LevelRandom& random) {
    std::vector<LessonMoveShape> moves = candidateMoves(plan, lesson.move);
    // Prefer moves in the middle and low on the board, where the player's eye goes first.
    const float midCol = (plan.cols - 1) / 2.0f;
    std::stable_sort(moves.begin(), moves.end(), [&](const LessonMoveShape& a, const LessonMoveShape& b) {
        auto weight = [&](const LessonMoveShape& m) {
            return std::abs(m.to.col - midCol) + std::abs(m.to.row - plan.rows / 3.0f);
        };
        return weight(a) < weight(b);
    });
    for (const LessonMoveShape& m : moves) {
        if (!meetsPlace(m, lesson, plan.taughtCells) || acrossBar(plan, m.from, m.to)) continue;
        PlanGrid fixedColour;
        for (auto& column : fixedColour)
            column.fill(-1);
        PlanGrid notColour = {};
        const int colour = random.range(0, plan.colours - 1);
        if (lesson.move == LessonMove::Swap) {
            // Two specials side by side; what they are comes from the lesson.
            int codes[2] = {4, 1};
            if (lesson.feature == Feature::ComboSameLine)
                codes[0] = 5;
            else if (lesson.feature == Feature::ComboBombBomb)
                codes[1] = 4;
            else if (lesson.feature == Feature::ComboSameSame)
                codes[0] = 5, codes[1] = 5;
            else if (lesson.feature == Feature::ComboSameBomb)
                codes[0] = 5, codes[1] = 4;
            plan.tool[m.from.col][m.from.row] = codes[0];
            plan.tool[m.to.col][m.to.row] = codes[1];
        } else {
            for (const Cell& c : m.line)
                if (c != m.to) fixedColour[c.col][c.row] = colour;
            fixedColour[m.from.col][m.from.row] = colour;
            // No other piece of the colour next to the move, so it makes exactly the line shown.
            std::vector<Cell> around = m.line;
            around.push_back(m.from);
            for (const Cell& c : around)
                for (const Cell& d : std::vector<Cell>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nc = c.col + d.col, nr = c.row + d.row;
                    if (nc >= 0 && nr >= 0 && nc < kPlanGrid && nr < kPlanGrid) notColour[nc][nr] = 1;
                }
        }
        if (!fillColours(plan, random, fixedColour, notColour, colour)) {
            if (lesson.move == LessonMove::Swap)
                plan.tool[m.from.col][m.from.row] = plan.tool[m.to.col][m.to.row] = 0;
            continue;
        }
        if (lesson.move != LessonMove::Swap) {
            // Check the move on a copy: it must make the line shown and nothing else.
            LevelPlan after = plan;
            std::swap(after.symbol[m.from.col][m.from.row], after.symbol[m.to.col][m.to.row]);
            std::vector<Cell> made = cellsInLines(after);
            std::sort(made.begin(), made.end(), [](const Cell& a, const Cell& b) {
                return a.row != b.row ? a.row < b.row : a.col < b.col;
            });
            made.erase(std::unique(made.begin(), made.end()), made.end());
            if (made.size() != m.line.size()) continue;
            bool same = true;
            for (const Cell& c : m.line)
                same = same && contains(made, c);
            if (!same) continue;
        }
        plan.bHelp = true;
        plan.helpPicture = lesson.picture;
        plan.helpFrom = m.from;
        plan.helpTo = m.to;
        plan.helpScreen = {};
        plan.helpScreen[m.from.col][m.from.row] = 1;
        plan.helpScreen[m.to.col][m.to.row] = 1;
        for (const Cell& c : m.line)
            plan.helpScreen[c.col][c.row] = 1;
        // The element taught stays in view where it meets the move.
        for (const Cell& t : plan.taughtCells)
            for (const Cell& c : m.line)
                if (plan.playable(t.col, t.row) && std::abs(c.col - t.col) + std::abs(c.row - t.row) <= 1)
                    plan.helpScreen[t.col][t.row] = 1;
        return true;
    }
    return false;
}
