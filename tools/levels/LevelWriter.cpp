// Writing a level plan as the text of a level file.
#include "LevelWriter.h"

#include <sstream>

namespace {

void key(std::ostringstream& out, const char* name, const std::string& value) {
    out << '<' << name << '>' << value << "</" << name << ">\n";
}

void key(std::ostringstream& out, const char* name, int value) {
    key(out, name, std::to_string(value));
}

// A multi-line value: its first line right after the opening tag's newline, the closing tag right
// after the last line's newline, as the reader wants it.
void block(std::ostringstream& out, const char* name, const std::string& lines) {
    out << '<' << name << ">\n" << lines << "</" << name << ">\n";
}

bool anyCell(const PlanGrid& grid, const LevelPlan& plan) {
    for (int col = 0; col < plan.cols; ++col)
        for (int row = 0; row < plan.rows; ++row)
            if (grid[col][row] != 0) return true;
    return false;
}

std::string charGrid(const PlanGrid& grid, const LevelPlan& plan) {
    std::string text;
    for (int row = plan.rows - 1; row >= 0; --row) {
        for (int col = 0; col < plan.cols; ++col)
            text += static_cast<char>('0' + grid[col][row]);
        text += '\n';
    }
    return text;
}

std::string commaGrid(const LevelPlan& plan, const PlanGrid* numbers) {
    std::string text;
    for (int row = plan.rows - 1; row >= 0; --row) {
        for (int col = 0; col < plan.cols; ++col) {
            if (col > 0) text += ',';
            text += numbers != nullptr ? std::to_string((*numbers)[col][row]) : plan.symbol[col][row];
        }
        text += '\n';
    }
    return text;
}

std::string point(const Cell& c) {
    return std::to_string(c.row) + "," + std::to_string(c.col);
}

} // namespace

std::string writeLevelText(const LevelPlan& plan) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out << "<!-- Level " << plan.level
        << ", made by zembrilo-levels from assets/levels; edit the design there. -->\n";
    out << "<level number=\"" << plan.level << "\">\n";

    out << "<config>\n";
    key(out, "row_count", plan.rows);
    key(out, "column_count", plan.cols);
    key(out, "color_count", plan.colours);
    key(out, "moves_total", plan.moves);
    key(out, "time_total", plan.seconds);
    out << "</config>\n";

    out << "<radio>\n";
    key(out, "radio_move_stone_1", plan.radioMoveStone1);
    key(out, "radio_move_stone_2", plan.radioMoveStone2);
    if (plan.radioBombTimer > 0)
        key(out, ("radio_bomb_timer_" + std::to_string(plan.bombTimerMoves)).c_str(), plan.radioBombTimer);
    for (size_t i = 0; i < plan.radioTool.size(); ++i)
        if (plan.radioTool[i] > 0)
            key(out, ("radio_tool_" + std::to_string(i + 1)).c_str(), plan.radioTool[i]);
    out << "</radio>\n";

    const LevelGoals& g = plan.goals;
    out << "<target>\n";
    key(out, "target_score", plan.stars[0]);
    for (size_t c = 0; c < g.colour.size(); ++c)
        if (g.colour[c] > 0) key(out, ("target_s" + std::to_string(c)).c_str(), g.colour[c]);
    const std::pair<const char*, int> counts[] = {
        {"target_s12", g.fruit12},         {"target_s13", g.fruit13},        {"target_line", g.line},
        {"target_bomb", g.bomb},           {"target_same", g.same},          {"target_bomb_line", g.bombLine},
        {"target_bomb_bomb", g.bombBomb},  {"target_same_line", g.sameLine}, {"target_same_bomb", g.sameBomb},
        {"target_same_same", g.sameSame},  {"target_lock", g.lock},          {"target_stone_0", g.stone[0]},
        {"target_stone_1", g.stone[1]},    {"target_stone_10", g.stone[2]},  {"target_stone_20", g.stone[3]},
        {"target_movestone", g.moveStone},
    };
    for (const auto& [name, value] : counts)
        if (value > 0) key(out, name, value);
    for (int i = 0; i < 3; ++i)
        key(out, ("target_score_star" + std::to_string(i + 1)).c_str(), plan.stars[static_cast<size_t>(i)]);
    key(out, "clean_jelly", g.jelly ? "true" : "false");
    out << "</target>\n";

    out << "<screen>\n";
    block(out, "map", charGrid(plan.map, plan));
    block(out, "symbol", commaGrid(plan, nullptr));
    if (anyCell(plan.jelly, plan)) block(out, "jelly", charGrid(plan.jelly, plan));
    if (anyCell(plan.lock, plan)) block(out, "lock", charGrid(plan.lock, plan));
    if (anyCell(plan.oil, plan)) block(out, "oil", charGrid(plan.oil, plan));
    if (anyCell(plan.tool, plan)) block(out, "tool", commaGrid(plan, &plan.tool));
    if (anyCell(plan.timer, plan)) block(out, "timer", commaGrid(plan, &plan.timer));
    std::string lines;
    for (const Cell& c : plan.spawns)
        lines += point(c) + "\n";
    block(out, "new", lines);
    if (!plan.exits.empty()) {
        lines.clear();
        for (const Cell& c : plan.exits)
            lines += point(c) + "\n";
        block(out, "exit", lines);
    }
    if (!plan.channels.empty()) {
        lines.clear();
        for (const Channel& c : plan.channels)
            lines += point(c.lower) + ":" + point(c.upper) + "\n";
        block(out, "from", lines);
    }
    if (!plan.bars.empty()) {
        lines.clear();
        for (const Bar& b : plan.bars)
            lines += point(b.a) + "," + point(b.b) + "\n";
        block(out, "bar", lines);
    }
    if (!plan.roads.empty()) {
        lines.clear();
        for (const std::vector<Cell>& road : plan.roads) {
            for (size_t i = 0; i < road.size(); ++i)
                lines += (i > 0 ? "," : "") + point(road[i]);
            lines += "\n";
        }
        block(out, "road", lines);
    }
    out << "</screen>\n";

    if (plan.bHelp) {
        out << "<help>\n";
        key(out, "help_png_begin", plan.helpPicture);
        block(out, "help_screen", charGrid(plan.helpScreen, plan));
        block(out, "help_points", point(plan.helpFrom) + "\n" + point(plan.helpTo) + "\n");
        out << "</help>\n";
    }
    out << "</level>\n";
    return out.str();
}
