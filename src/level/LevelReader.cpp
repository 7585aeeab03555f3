// Reading the sections of a level file ("config", "radio", "target", "screen", "help") into LevelInfo.
#include "level/LevelReader.h"

#include "level/LevelText.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr int kGridSize = kLevelGridSize;

// Points may lie one board size around the board (spawn and channel cells just outside it are
// never used); anything further is a typing slip and would overflow the board's cell arithmetic.
constexpr int32_t kPointLow = -kGridSize;
constexpr int32_t kPointHigh = 2 * kGridSize - 1;
// Budgets and countdowns are counted down and added to one by one; this keeps them far from the
// ends of int32.
constexpr int32_t kBudgetLimit = 9999;

bool budgetInRange(int32_t value) {
    return value >= -kBudgetLimit && value <= kBudgetLimit;
}

// ---------------------------------------------------------------------------------------------
// Key tables. Exact names are tried before the prefixed keys, so "target_s12" never reaches the
// "target_s" rule.

struct IntKey {
    const char* m_pName;
    int32_t LevelInfo::*m_pField;
};

constexpr IntKey kConfigKeys[] = {
    {"row_count", &LevelInfo::row_count},     {"column_count", &LevelInfo::column_count},
    {"color_count", &LevelInfo::color_count}, {"moves_total", &LevelInfo::moves_total},
    {"time_total", &LevelInfo::time_total},
};

constexpr IntKey kRadioKeys[] = {
    {"radio_chocolate_1", &LevelInfo::radio_chocolate_1},
    {"radio_move_stone_1", &LevelInfo::radio_move_stone_1},
    {"radio_move_stone_2", &LevelInfo::radio_move_stone_2},
    {"radio_fruit_12", &LevelInfo::radio_fruit_12},
    {"radio_fruit_13", &LevelInfo::radio_fruit_13},
};

constexpr IntKey kTargetKeys[] = {
    {"target_score", &LevelInfo::target_score},
    {"target_s12", &LevelInfo::target_s12},
    {"target_s13", &LevelInfo::target_s13},
    {"target_line", &LevelInfo::target_line},
    {"target_bomb", &LevelInfo::target_bomb},
    {"target_same", &LevelInfo::target_same},
    {"target_bomb_line", &LevelInfo::target_bomb_line},
    {"target_bomb_bomb", &LevelInfo::target_bomb_bomb},
    {"target_same_line", &LevelInfo::target_same_line},
    {"target_same_bomb", &LevelInfo::target_same_bomb},
    {"target_same_same", &LevelInfo::target_same_same},
    {"target_lock", &LevelInfo::target_lock},
    {"target_movestone", &LevelInfo::target_movestone},
};

// "target_stone_" numbers and the entry each fills.
struct StoneGoal {
    int32_t m_nNumber;
    int m_nEntry;
};
constexpr StoneGoal kStoneGoals[] = {{0, 0}, {1, 1}, {10, 2}, {20, 3}};

// Grids of single characters: a character from '0' to the top digit stores its value.
struct CharGrid {
    const char* m_pName;
    char m_cTop;
    LevelGrid& (*m_pGrid)(LevelInfo&);
    bool LevelInfo::*m_pPresence; // set when a stored value is > 0, or set when the key has lines
    bool m_bPresenceByLines;
};

constexpr CharGrid kCharGrids[] = {
    {"map", '1', [](LevelInfo& info) -> LevelGrid& { return info.screen.map; }, nullptr, false},
    {"jelly", '2', [](LevelInfo& info) -> LevelGrid& { return info.screen.jelly; }, &LevelInfo::has_jelly,
     false},
    {"lock", '2', [](LevelInfo& info) -> LevelGrid& { return info.lock; }, &LevelInfo::has_lock, false},
    {"oil", '2', [](LevelInfo& info) -> LevelGrid& { return info.oil; }, &LevelInfo::has_oil, false},
};

// The help overlay's mask; its presence flag follows its lines, not its values.
constexpr CharGrid kHelpScreenGrid = {"help_screen", '1',
                                      [](LevelInfo& info) -> LevelGrid& { return info.help_screen; },
                                      &LevelInfo::has_help_screen, true};

// Grids of comma-separated integers.
struct NumberGrid {
    const char* m_pName;
    LevelGrid LevelInfo::*m_pGrid;
    bool LevelInfo::*m_pPresence;
};

constexpr NumberGrid kNumberGrids[] = {
    {"tool", &LevelInfo::tool, &LevelInfo::has_tool},
    {"timer", &LevelInfo::timer, &LevelInfo::has_timer},
};

// Lists of single points, one "row,column" per line.
struct PointList {
    const char* m_pName;
    std::vector<LevelPoint> ScreenInfo::*m_pList;
    bool LevelInfo::*m_pPresence;
};

constexpr PointList kPointLists[] = {
    {"new", &ScreenInfo::new_points, &LevelInfo::has_new},
    {"exit", &ScreenInfo::exit_points, &LevelInfo::has_exit},
};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// ---------------------------------------------------------------------------------------------

class LevelXmlReader final {
public:
    LevelXmlReader(LevelInfo& info, LevelReport& report) : m_info(info), m_report(report) {}

    void read(const std::string& strText);

private:
    // One line of a line-based value, with its line number in the file.
    struct Line {
        std::string_view m_text;
        int m_nLine;
    };

    void resetRecord();
    void issue(LevelLimit limit, int nLine, std::string strDetail);

    void readConfig(const tinyxml2::XMLElement& section);
    void readRadio(const tinyxml2::XMLElement& section);
    void readTarget(const tinyxml2::XMLElement& section);
    void readScreen(const tinyxml2::XMLElement& section);
    void readHelp(const tinyxml2::XMLElement& section);
    void checkRecord();

    static bool readIntKey(const IntKey* begin, const IntKey* end, std::string_view name, const char* text,
                           LevelInfo& info);
    static std::vector<Line> linesOf(const tinyxml2::XMLElement& key);

    // Grid lines: line i fills row row_count - 1 - i; false when that row is outside the grid.
    bool gridRow(std::string_view name, const std::vector<Line>& lines, size_t i, int& row);
    void checkGridLine(std::string_view name, const Line& line, size_t items);
    void readCharGrid(const CharGrid& grid, const std::vector<Line>& lines);
    void readNumberGrid(const NumberGrid& grid, const std::vector<Line>& lines);
    void readSymbolGrid(const std::vector<Line>& lines);
    bool readPoint(std::string_view name, std::string_view text, int nLine, LevelPoint& point);
    void readPointList(const PointList& list, const std::vector<Line>& lines);
    void readFrom(const std::vector<Line>& lines);
    void readBars(const std::vector<Line>& lines);
    void readRoads(const std::vector<Line>& lines);
    void readHelpPoints(const std::vector<Line>& lines);
    bool pointInRange(std::string_view name, int32_t nRow, int32_t nCol, int nLine);
    void checkBudget(std::string_view name, int32_t value, int nLine);
    void checkChannelLoops();

    LevelInfo& m_info;
    LevelReport& m_report;
    bool m_bConfigSeen = false;
    bool m_bLayoutSeen = false; // a "screen" or "help" section was read
    int m_nRowCountLine = 0;
    int m_nColumnCountLine = 0;
    int m_nColorCountLine = 0;
    int m_nThirdStarLine = 0;
    std::vector<int> m_vChannelLines; // the line of each entry of from_pairs
};

void LevelXmlReader::issue(LevelLimit limit, int nLine, std::string strDetail) {
    m_report.m_vIssues.push_back({limit, nLine, std::move(strDetail)});
}

void LevelXmlReader::resetRecord() {
    LevelInfo& info = m_info;
    for (bool* flag :
         {&info.has_new, &info.has_from, &info.has_exit, &info.has_road, &info.has_bar, &info.has_jelly,
          &info.has_tool, &info.has_timer, &info.has_lock, &info.has_oil, &info.has_help_screen}) {
        *flag = false;
    }
    for (const IntKey& key : kConfigKeys) {
        info.*key.m_pField = 0;
    }
    info.radio_move_stone_1 = 0;
    info.radio_move_stone_2 = 0;
    info.radio_fruit_12 = 0;
    info.radio_fruit_13 = 0;
    std::fill(std::begin(info.radio_tool), std::end(info.radio_tool), 0);
    std::fill(std::begin(info.target_s), std::end(info.target_s), 0);
    for (const IntKey& key : kTargetKeys) {
        if (key.m_pField != &LevelInfo::target_score) {
            info.*key.m_pField = 0;
        }
    }
    info.jelly_count = 0;
    std::fill(std::begin(info.target_stone), std::end(info.target_stone), 0);
    info.help_points[0] = LevelPoint{};
    info.help_points[1] = LevelPoint{};
}

void LevelXmlReader::read(const std::string& strText) {
    resetRecord();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(strText.data(), strText.size()) != tinyxml2::XML_SUCCESS) {
        issue(LevelLimit::NotWellFormed, doc.ErrorLineNum(), doc.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr) {
        issue(LevelLimit::NotWellFormed, 0, "no root element");
        return;
    }
    for (const tinyxml2::XMLElement* section = root->FirstChildElement(); section != nullptr;
         section = section->NextSiblingElement()) {
        const std::string_view name = section->Name();
        if (name == "config") {
            // A layout section before the first config is reported there; a later config
            // changes the size the grids were already placed with.
            if (m_bLayoutSeen && m_bConfigSeen) {
                issue(LevelLimit::ConfigOrder, section->GetLineNum(),
                      "another \"config\" comes after a \"screen\" or \"help\" section");
            }
            m_bConfigSeen = true;
            readConfig(*section);
        } else if (name == "radio") {
            readRadio(*section);
        } else if (name == "target") {
            readTarget(*section);
        } else if (name == "screen" || name == "help") {
            if (!m_bConfigSeen) {
                issue(LevelLimit::ConfigOrder, section->GetLineNum(),
                      quoted(name) + " comes before any \"config\" section");
            }
            m_bLayoutSeen = true;
            if (name == "screen") {
                readScreen(*section);
            } else {
                readHelp(*section);
            }
        }
    }
    checkRecord();
}

bool LevelXmlReader::readIntKey(const IntKey* begin, const IntKey* end, std::string_view name,
                                const char* text, LevelInfo& info) {
    for (const IntKey* key = begin; key != end; ++key) {
        if (name == key->m_pName) {
            info.*key->m_pField = levelAtoi(text);
            return true;
        }
    }
    return false;
}

void LevelXmlReader::readConfig(const tinyxml2::XMLElement& section) {
    for (const tinyxml2::XMLElement* key = section.FirstChildElement(); key != nullptr;
         key = key->NextSiblingElement()) {
        const char* text = key->GetText();
        if (text == nullptr) {
            continue;
        }
        const std::string_view name = key->Name();
        if (readIntKey(std::begin(kConfigKeys), std::end(kConfigKeys), name, text, m_info)) {
            if (name == "moves_total" || name == "time_total") {
                checkBudget(name, levelAtoi(text), key->GetLineNum());
            }
            if (name == "row_count") {
                m_nRowCountLine = key->GetLineNum();
            } else if (name == "column_count") {
                m_nColumnCountLine = key->GetLineNum();
            } else if (name == "color_count") {
                m_nColorCountLine = key->GetLineNum();
            }
        }
    }
}

void LevelXmlReader::readRadio(const tinyxml2::XMLElement& section) {
    constexpr std::string_view kBombTimer = "radio_bomb_timer_";
    constexpr std::string_view kTool = "radio_tool_";
    for (const tinyxml2::XMLElement* key = section.FirstChildElement(); key != nullptr;
         key = key->NextSiblingElement()) {
        const char* text = key->GetText();
        if (text == nullptr) {
            continue;
        }
        const std::string_view name = key->Name();
        if (readIntKey(std::begin(kRadioKeys), std::end(kRadioKeys), name, text, m_info)) {
            continue;
        }
        if (startsWith(name, kBombTimer)) {
            m_info.bomb_timer_moves = levelAtoi(name.substr(kBombTimer.size()));
            m_info.radio_bomb_timer = levelAtoi(text);
            checkBudget(name, m_info.bomb_timer_moves, key->GetLineNum());
        } else if (startsWith(name, kTool)) {
            const int32_t number = levelAtoi(name.substr(kTool.size()));
            if (number >= 1 && number <= kLevelToolKinds) {
                m_info.radio_tool[number - 1] = levelAtoi(text);
            } else {
                issue(LevelLimit::ToolNumber, key->GetLineNum(), quoted(name));
            }
        }
    }
}

void LevelXmlReader::readTarget(const tinyxml2::XMLElement& section) {
    constexpr std::string_view kStone = "target_stone_";
    constexpr std::string_view kStar = "target_score_star";
    constexpr std::string_view kColour = "target_s";
    for (const tinyxml2::XMLElement* key = section.FirstChildElement(); key != nullptr;
         key = key->NextSiblingElement()) {
        const char* text = key->GetText();
        if (text == nullptr) {
            continue;
        }
        const std::string_view name = key->Name();
        if (readIntKey(std::begin(kTargetKeys), std::end(kTargetKeys), name, text, m_info)) {
            continue;
        }
        if (name == "clean_jelly") {
            m_info.clean_jelly = std::strcmp(text, "true") == 0;
        } else if (startsWith(name, kStone)) {
            const int32_t number = levelAtoi(name.substr(kStone.size()));
            const auto goal = std::find_if(std::begin(kStoneGoals), std::end(kStoneGoals),
                                           [number](const StoneGoal& g) { return g.m_nNumber == number; });
            if (goal != std::end(kStoneGoals)) {
                m_info.target_stone[goal->m_nEntry] = levelAtoi(text);
            } else {
                issue(LevelLimit::GoalStone, key->GetLineNum(), quoted(name));
            }
        } else if (startsWith(name, kStar)) {
            const int32_t number = levelAtoi(name.substr(kStar.size()));
            if (number >= 1 && number <= 3) {
                m_info.target_score_star[number - 1] = levelStrtod(text);
                if (number == 3) {
                    m_nThirdStarLine = key->GetLineNum();
                }
            } else {
                issue(LevelLimit::StarNumber, key->GetLineNum(), quoted(name));
            }
        } else if (startsWith(name, kColour) && name.size() == kColour.size() + 1) {
            const char digit = name.back();
            if (digit >= '0' && digit < '0' + kLevelGoalColours) {
                m_info.target_s[digit - '0'] = levelAtoi(text);
            } else {
                issue(LevelLimit::GoalColour, key->GetLineNum(), quoted(name));
            }
        }
    }
}

std::vector<LevelXmlReader::Line> LevelXmlReader::linesOf(const tinyxml2::XMLElement& key) {
    std::vector<Line> lines;
    const tinyxml2::XMLNode* child = key.FirstChild();
    const tinyxml2::XMLText* textNode = child != nullptr ? child->ToText() : nullptr;
    const char* raw = key.GetText();
    if (raw == nullptr || textNode == nullptr) {
        return lines;
    }
    const std::string_view text = raw;
    // The text node knows the line of its first non-blank character; count newlines from there.
    const size_t firstMark = std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size());
    const int firstLine = textNode->GetLineNum();
    auto newlinesBefore = [&text](size_t offset) {
        return static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
    };
    const int base = firstLine - newlinesBefore(firstMark);
    for (const LevelTextPiece& piece : splitLevelText(text, '\n')) {
        lines.push_back({piece.m_text, base + newlinesBefore(piece.m_nOffset)});
    }
    return lines;
}

bool LevelXmlReader::gridRow(std::string_view name, const std::vector<Line>& lines, size_t i, int& row) {
    const int rows = m_info.row_count;
    row = rows - 1 - static_cast<int>(i);
    const bool rowsValid = rows >= 1 && rows <= kGridSize;
    if (rowsValid && static_cast<int>(i) == rows) {
        issue(LevelLimit::GridLineCount, lines[i].m_nLine,
              quoted(name) + " has " + std::to_string(lines.size()) + " lines for " + std::to_string(rows) +
                  " rows");
    }
    return row >= 0 && row < kGridSize;
}

void LevelXmlReader::checkGridLine(std::string_view name, const Line& line, size_t items) {
    if (!line.m_text.empty() && (line.m_text.front() == ' ' || line.m_text.front() == '\t')) {
        issue(LevelLimit::GridIndent, line.m_nLine, quoted(name) + " line " + quoted(line.m_text));
    }
    if (items > static_cast<size_t>(kGridSize)) {
        issue(LevelLimit::GridLineLength, line.m_nLine,
              quoted(name) + " line has " + std::to_string(items) + " entries");
    }
}

void LevelXmlReader::readCharGrid(const CharGrid& grid, const std::vector<Line>& lines) {
    LevelGrid& cells = grid.m_pGrid(m_info);
    if (grid.m_pPresence != nullptr && grid.m_bPresenceByLines && !lines.empty()) {
        m_info.*grid.m_pPresence = true;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = lines[i].m_text;
        checkGridLine(grid.m_pName, lines[i], text.size());
        int row = 0;
        if (!gridRow(grid.m_pName, lines, i, row)) {
            continue;
        }
        const size_t columns = std::min(text.size(), static_cast<size_t>(kGridSize));
        for (size_t col = 0; col < columns; ++col) {
            const char c = text[col];
            if (c < '0' || c > grid.m_cTop) {
                continue; // other characters store nothing but still take their column
            }
            cells[col][row] = c - '0';
            if (grid.m_pPresence != nullptr && !grid.m_bPresenceByLines && cells[col][row] > 0) {
                m_info.*grid.m_pPresence = true;
            }
        }
    }
}

void LevelXmlReader::readNumberGrid(const NumberGrid& grid, const std::vector<Line>& lines) {
    LevelGrid& cells = m_info.*grid.m_pGrid;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> items = splitLevelItems(lines[i].m_text, ',');
        checkGridLine(grid.m_pName, lines[i], items.size());
        int row = 0;
        if (!gridRow(grid.m_pName, lines, i, row)) {
            continue;
        }
        const size_t columns = std::min(items.size(), static_cast<size_t>(kGridSize));
        for (size_t col = 0; col < columns; ++col) {
            cells[col][row] = levelAtoi(items[col]);
            if (grid.m_pGrid == &LevelInfo::timer) {
                checkBudget(grid.m_pName, cells[col][row], lines[i].m_nLine);
            }
            if (cells[col][row] > 0) {
                m_info.*grid.m_pPresence = true;
            }
        }
    }
}

void LevelXmlReader::readSymbolGrid(const std::vector<Line>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> items = splitLevelItems(lines[i].m_text, ',');
        checkGridLine("symbol", lines[i], items.size());
        int row = 0;
        if (!gridRow("symbol", lines, i, row)) {
            continue;
        }
        const size_t columns = std::min(items.size(), static_cast<size_t>(kGridSize));
        for (size_t col = 0; col < columns; ++col) {
            m_info.screen.symbol[col][row] = std::string(items[col]);
        }
    }
}

bool LevelXmlReader::readPoint(std::string_view name, std::string_view text, int nLine, LevelPoint& point) {
    const std::vector<std::string_view> items = splitLevelItems(text, ',');
    if (items.size() < 2) {
        issue(LevelLimit::PointItems, nLine, quoted(name) + " point " + quoted(text));
        return false;
    }
    const int32_t nRow = levelAtoi(items[0]);
    const int32_t nCol = levelAtoi(items[1]);
    if (!pointInRange(name, nRow, nCol, nLine)) {
        return false;
    }
    point = {static_cast<float>(nCol), static_cast<float>(nRow)};
    return true;
}

bool LevelXmlReader::pointInRange(std::string_view name, int32_t nRow, int32_t nCol, int nLine) {
    auto inRange = [](int32_t v) { return v >= kPointLow && v <= kPointHigh; };
    if (inRange(nRow) && inRange(nCol)) {
        return true;
    }
    issue(LevelLimit::PointRange, nLine,
          quoted(name) + " point " + std::to_string(nRow) + "," + std::to_string(nCol));
    return false;
}

void LevelXmlReader::checkBudget(std::string_view name, int32_t value, int nLine) {
    if (!budgetInRange(value)) {
        issue(LevelLimit::BudgetRange, nLine, quoted(name) + " is " + std::to_string(value));
    }
}

void LevelXmlReader::readPointList(const PointList& list, const std::vector<Line>& lines) {
    if (!lines.empty()) {
        m_info.*list.m_pPresence = true;
    }
    for (const Line& line : lines) {
        LevelPoint point;
        if (readPoint(list.m_pName, line.m_text, line.m_nLine, point)) {
            (m_info.screen.*list.m_pList).push_back(point);
        }
    }
}

void LevelXmlReader::readFrom(const std::vector<Line>& lines) {
    if (!lines.empty()) {
        m_info.has_from = true;
    }
    for (const Line& line : lines) {
        const std::vector<std::string_view> parts = splitLevelItems(line.m_text, ':');
        MovePoint channel;
        bool good = !parts.empty();
        for (size_t p = 0; p < parts.size(); ++p) {
            good = readPoint("from", parts[p], line.m_nLine, p == 0 ? channel.first : channel.second) && good;
        }
        if (good) {
            m_info.screen.from_pairs.push_back(channel);
            m_vChannelLines.push_back(line.m_nLine);
        }
    }
}

void LevelXmlReader::readBars(const std::vector<Line>& lines) {
    if (!lines.empty()) {
        m_info.has_bar = true;
    }
    for (const Line& line : lines) {
        const std::vector<std::string_view> items = splitLevelItems(line.m_text, ',');
        if (items.size() != 4) {
            continue; // the game adds no bar for such a line
        }
        auto at = [&items](size_t k) { return levelAtoi(items[k]); };
        if (!pointInRange("bar", at(0), at(1), line.m_nLine) ||
            !pointInRange("bar", at(2), at(3), line.m_nLine)) {
            continue;
        }
        auto f = [&at](size_t k) { return static_cast<float>(at(k)); };
        m_info.screen.bars.push_back({{f(3), f(2)}, {f(1), f(0)}});
    }
}

void LevelXmlReader::readRoads(const std::vector<Line>& lines) {
    if (!lines.empty()) {
        m_info.has_road = true;
    }
    for (const Line& line : lines) {
        const std::vector<std::string_view> items = splitLevelItems(line.m_text, ',');
        if (items.size() % 2 != 0) {
            issue(LevelLimit::RoadPairs, line.m_nLine,
                  "\"road\" line has " + std::to_string(items.size()) + " items");
        }
        std::vector<LevelPoint> road;
        for (size_t k = 0; k + 1 < items.size(); k += 2) {
            const int32_t nRow = levelAtoi(items[k]);
            const int32_t nCol = levelAtoi(items[k + 1]);
            if (pointInRange("road", nRow, nCol, line.m_nLine)) {
                road.push_back({static_cast<float>(nCol), static_cast<float>(nRow)});
            }
        }
        m_info.screen.roads.push_back(std::move(road));
    }
}

void LevelXmlReader::readHelpPoints(const std::vector<Line>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i >= std::size(m_info.help_points)) {
            issue(LevelLimit::HelpPointCount, lines[i].m_nLine,
                  "\"help_points\" has " + std::to_string(lines.size()) + " lines");
            return;
        }
        LevelPoint point;
        if (readPoint("help_points", lines[i].m_text, lines[i].m_nLine, point)) {
            m_info.help_points[i] = point;
        }
    }
}

void LevelXmlReader::readScreen(const tinyxml2::XMLElement& section) {
    for (const tinyxml2::XMLElement* key = section.FirstChildElement(); key != nullptr;
         key = key->NextSiblingElement()) {
        if (key->GetText() == nullptr) {
            continue;
        }
        const std::string_view name = key->Name();
        const std::vector<Line> lines = linesOf(*key);
        const auto charGrid = std::find_if(std::begin(kCharGrids), std::end(kCharGrids),
                                           [name](const CharGrid& g) { return name == g.m_pName; });
        const auto numberGrid = std::find_if(std::begin(kNumberGrids), std::end(kNumberGrids),
                                             [name](const NumberGrid& g) { return name == g.m_pName; });
        const auto pointList = std::find_if(std::begin(kPointLists), std::end(kPointLists),
                                            [name](const PointList& l) { return name == l.m_pName; });
        if (charGrid != std::end(kCharGrids)) {
            readCharGrid(*charGrid, lines);
        } else if (numberGrid != std::end(kNumberGrids)) {
            readNumberGrid(*numberGrid, lines);
        } else if (pointList != std::end(kPointLists)) {
            readPointList(*pointList, lines);
        } else if (name == "symbol") {
            readSymbolGrid(lines);
        } else if (name == "from") {
            readFrom(lines);
        } else if (name == "bar") {
            readBars(lines);
        } else if (name == "road") {
            readRoads(lines);
        }
    }
}

void LevelXmlReader::readHelp(const tinyxml2::XMLElement& section) {
    for (const tinyxml2::XMLElement* key = section.FirstChildElement(); key != nullptr;
         key = key->NextSiblingElement()) {
        const char* text = key->GetText();
        if (text == nullptr) {
            continue;
        }
        const std::string_view name = key->Name();
        if (name == "help_png_begin") {
            m_info.help_png_begin = text;
        } else if (name == "help_screen") {
            readCharGrid(kHelpScreenGrid, linesOf(*key));
        } else if (name == "help_points") {
            readHelpPoints(linesOf(*key));
        }
    }
}

void LevelXmlReader::checkRecord() {
    if (m_info.row_count < 1 || m_info.row_count > kGridSize) {
        issue(LevelLimit::BoardRows, m_nRowCountLine, "row_count is " + std::to_string(m_info.row_count));
    }
    if (m_info.column_count < 1 || m_info.column_count > kGridSize) {
        issue(LevelLimit::BoardColumns, m_nColumnCountLine,
              "column_count is " + std::to_string(m_info.column_count));
    }
    if (m_info.color_count < 1 || m_info.color_count > kLevelGoalColours) {
        issue(LevelLimit::ColourCount, m_nColorCountLine,
              "color_count is " + std::to_string(m_info.color_count));
    } else if (m_info.color_count < 3) {
        issue(LevelLimit::FewColours, m_nColorCountLine,
              "color_count is " + std::to_string(m_info.color_count));
    }
    checkChannelLoops();
    if (!(m_info.target_score_star[2] > 0.0f)) {
        issue(LevelLimit::ThirdStar, m_nThirdStarLine,
              m_nThirdStarLine > 0 ? "target_score_star3 is " + std::to_string(m_info.target_score_star[2])
                                   : std::string("no target_score_star3"));
    }
}

// Pieces only ever move down, except through pass channels. A channel that sends pieces up lets them
// circle for ever (falling, sliding past holes and rising again), so every channel must lead down
// or level. Level channels can still form a ring of their own; the wait test of the board, which
// looks down a column and through channels for an empty cell, would walk it round for ever.
void LevelXmlReader::checkChannelLoops() {
    const int32_t rows = m_info.row_count;
    const int32_t cols = m_info.column_count;
    const std::vector<MovePoint>& channels = m_info.screen.from_pairs;
    if (channels.empty() || rows < 1 || rows > kGridSize || cols < 1 || cols > kGridSize) {
        return;
    }
    auto onBoard = [rows, cols](int32_t col, int32_t row) {
        return col >= 0 && col < cols && row >= 0 && row < rows;
    };
    auto playable = [&](int32_t col, int32_t row) {
        return onBoard(col, row) && m_info.screen.map[col][row] != 0;
    };
    // The channel a piece on (col, row) falls through: the first one whose upper end is the cell.
    auto channelDown = [&](int32_t col, int32_t row) -> int {
        for (size_t k = 0; k < channels.size(); ++k) {
            const int32_t upCol = static_cast<int32_t>(channels[k].second.x);
            const int32_t upRow = static_cast<int32_t>(channels[k].second.y);
            if (upCol != col || upRow != row) {
                continue;
            }
            const int32_t lowCol = static_cast<int32_t>(channels[k].first.x);
            const int32_t lowRow = static_cast<int32_t>(channels[k].first.y);
            return onBoard(lowCol, lowRow) && (lowCol != col || lowRow != row) ? static_cast<int>(k) : -1;
        }
        return -1;
    };
    bool leadsUp = false;
    for (size_t k = 0; k < channels.size(); ++k) {
        const MovePoint& c = channels[k];
        const bool used = onBoard(static_cast<int32_t>(c.first.x), static_cast<int32_t>(c.first.y)) &&
                          onBoard(static_cast<int32_t>(c.second.x), static_cast<int32_t>(c.second.y));
        if (used && c.first.y > c.second.y) {
            leadsUp = true;
            issue(LevelLimit::ChannelLoop, m_vChannelLines[k],
                  "the channel leads up from row " + std::to_string(static_cast<int>(c.second.y)) +
                      " to row " + std::to_string(static_cast<int>(c.first.y)));
        }
    }
    if (leadsUp) {
        return; // such channels make rings of their own; one report each is enough
    }
    std::vector<int> reported; // each loop once, by the first channel on it
    for (int32_t startRow = 0; startRow < rows; ++startRow) {
        for (int32_t startCol = 0; startCol < cols; ++startCol) {
            // The walk's cells in order, with the channel taken from each (-1: straight down).
            std::vector<std::pair<int32_t, int>> path;
            int32_t col = startCol;
            int32_t row = startRow;
            auto seenAt = [&path](int32_t cell) {
                return std::find_if(path.begin(), path.end(), [cell](const std::pair<int32_t, int>& step) {
                    return step.first == cell;
                });
            };
            while (playable(col, row) && seenAt(row * kGridSize + col) == path.end()) {
                const int k = channelDown(col, row);
                path.emplace_back(row * kGridSize + col, k);
                if (k >= 0) {
                    col = static_cast<int32_t>(channels[static_cast<size_t>(k)].first.x);
                    row = static_cast<int32_t>(channels[static_cast<size_t>(k)].first.y);
                } else {
                    --row;
                }
            }
            if (!playable(col, row)) {
                continue;
            }
            int first = -1;
            for (auto step = seenAt(row * kGridSize + col); step != path.end(); ++step) {
                if (step->second >= 0 && (first < 0 || step->second < first)) {
                    first = step->second;
                }
            }
            if (std::find(reported.begin(), reported.end(), first) == reported.end()) {
                reported.push_back(first);
                issue(LevelLimit::ChannelLoop, m_vChannelLines[static_cast<size_t>(first)],
                      "a piece falling from column " + std::to_string(startCol) + ", row " +
                          std::to_string(startRow) + " comes back round");
            }
        }
    }
}

} // namespace

std::string levelFileName(int32_t nLevel) {
    char name[32];
    std::snprintf(name, sizeof(name), "screen/level_001_%03d", static_cast<int>(nLevel));
    return name;
}

LevelReport ParseXmlForLevelInfo(const std::string& strText, const std::string& strFileName, LevelInfo& info,
                                 LevelChecks checks) {
    LevelReport report;
    report.m_strFile = strFileName;
    LevelXmlReader(info, report).read(strText);
    if (checks == LevelChecks::RecordOnly) {
        auto& issues = report.m_vIssues;
        issues.erase(std::remove_if(issues.begin(), issues.end(),
                                    [](const LevelIssue& i) { return i.m_eLimit >= kFirstPlayLimit; }),
                     issues.end());
    }
    if (!report.ok()) {
        info = LevelInfo{}; // nothing of a broken file is kept
    }
    return report;
}
