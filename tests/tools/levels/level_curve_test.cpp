// The difficulty curve of the made levels: one new thing at a time, each with its help, then mixed.
#include "made_assets.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

bool hasSymbol(const LevelInfo& info, const std::string& letters) {
    for (int col = 0; col < info.column_count; ++col)
        for (int row = 0; row < info.row_count; ++row)
            if (info.screen.map[col][row] > 0 && info.screen.symbol[col][row].size() == 1 &&
                letters.find(info.screen.symbol[col][row][0]) != std::string::npos)
                return true;
    return false;
}

// What a level uses, seen from its record alone, under the names of the design files.
std::set<std::string> featuresOf(const LevelInfo& info) {
    std::set<std::string> f;
    auto add = [&](bool present, const char* name) {
        if (present) f.insert(name);
    };
    bool anyColour = false;
    for (int c : info.target_s)
        anyColour = anyColour || c > 0;
    bool anyTool = info.has_tool;
    for (int r : info.radio_tool)
        anyTool = anyTool || r > 0;
    add(anyColour, "colour");
    add(info.target_line > 0, "line");
    add(info.target_bomb > 0, "bomb");
    add(info.target_same > 0, "same");
    add(info.target_bomb_line > 0, "combobombline");
    add(info.target_same_line > 0, "combosameline");
    add(info.target_bomb_bomb > 0, "combobombbomb");
    add(info.target_same_same > 0, "combosamesame");
    add(info.target_same_bomb > 0, "combosamebomb");
    add(info.time_total > 0, "timed");
    add(hasSymbol(info, "ABCDE"), "stone");
    add(hasSymbol(info, "BCDE"), "layers");
    add(info.has_jelly, "jelly");
    add(info.has_lock, "lock");
    add(info.has_oil, "oil");
    add(info.target_s12 > 0 || hasSymbol(info, "X"), "fruit");
    add(info.target_s13 > 0 || hasSymbol(info, "Y"), "fruit2");
    add(hasSymbol(info, "HI"), "chocolate");
    add(hasSymbol(info, "F"), "oilstone");
    add(hasSymbol(info, "JK") || info.radio_move_stone_1 > 0 || info.radio_move_stone_2 > 0, "movestone");
    add(info.has_timer || info.radio_bomb_timer > 0, "timebomb");
    add(info.has_from, "channel");
    add(info.has_road, "road");
    add(info.has_bar, "bar");
    add(hasSymbol(info, "G"), "cake");
    add(hasSymbol(info, "M"), "pie");
    add(anyTool, "tools");
    add(hasSymbol(info, "N"), "monster");
    return f;
}

// The colour a cell's piece lines up with, or -1.
int colourAt(const LevelInfo& info, int col, int row) {
    if (col < 0 || row < 0 || col >= info.column_count || row >= info.row_count ||
        info.screen.map[col][row] == 0)
        return -1;
    const std::string& s = info.screen.symbol[col][row];
    if (s.size() != 1 || s[0] < '0' || s[0] > '5' || info.tool[col][row] == 5 || info.tool[col][row] == 7)
        return -1;
    return s[0] - '0';
}

int longestRunThrough(const LevelInfo& info, int col, int row) {
    const int c = colourAt(info, col, row);
    if (c < 0) return 0;
    int best = 0;
    for (int axis = 0; axis < 2; ++axis) {
        int n = 1;
        for (int dir = -1; dir <= 1; dir += 2)
            for (int k = 1;
                 colourAt(info, col + (axis == 0 ? dir * k : 0), row + (axis == 1 ? dir * k : 0)) == c; ++k)
                ++n;
        best = std::max(best, n);
    }
    return best;
}

bool anyLine(const LevelInfo& info) {
    for (int col = 0; col < info.column_count; ++col)
        for (int row = 0; row < info.row_count; ++row)
            if (longestRunThrough(info, col, row) >= 3) return true;
    return false;
}

bool isSpecialTool(int code) {
    return code == 1 || code == 2 || code == 4 || code == 5 || code == 7;
}

const LevelInfo& info(int level) {
    return *madeAssets().infos[static_cast<size_t>(level - 1)];
}

} // namespace

TEST(LevelCurve, LevelOneIsPlainLinesOnAFullBoard) {
    const LevelInfo& first = info(1);
    EXPECT_EQ(featuresOf(first), (std::set<std::string>{"colour"}));
    EXPECT_EQ(goalSlots(first), 1);
    EXPECT_GT(first.moves_total, 0);
    EXPECT_LE(first.color_count, 4);
    for (int col = 0; col < first.column_count; ++col)
        for (int row = 0; row < first.row_count; ++row)
            EXPECT_EQ(first.screen.map[col][row], 1) << "a hole at " << col << "," << row;
    EXPECT_TRUE(first.has_help_screen);
}

TEST(LevelCurve, EveryFeatureFirstAppearsInItsOwnLesson) {
    const MadeAssets& made = madeAssets();
    std::map<std::string, int> first;
    for (int level = kLevelTotal; level >= 1; --level)
        for (const std::string& f : featuresOf(info(level)))
            first[f] = level;
    ASSERT_FALSE(made.design.lessons.empty());
    for (const LessonDesign& lesson : made.design.lessons) {
        const std::string name = featureInfo(lesson.feature).pName;
        EXPECT_EQ(first[name], lesson.level) << name << " first appears in level " << first[name];
    }
}

TEST(LevelCurve, ALessonTeachesOneThing) {
    // Besides what it teaches a lesson may only need what that is made of: a monster's cage is stones,
    // layered stones are stones, a combination swaps two placed specials.
    const std::map<std::string, std::set<std::string>> madeOf = {
        {"monster", {"stone", "layers"}}, {"layers", {"stone"}},        {"combobombline", {"tools"}},
        {"combosameline", {"tools"}},     {"combobombbomb", {"tools"}}, {"combosamesame", {"tools"}},
        {"combosamebomb", {"tools"}},
    };
    for (const LessonDesign& lesson : madeAssets().design.lessons) {
        const std::string taught = featureInfo(lesson.feature).pName;
        std::set<std::string> allowed = {taught, "colour"};
        if (madeOf.count(taught)) allowed.insert(madeOf.at(taught).begin(), madeOf.at(taught).end());
        for (const std::string& f : featuresOf(info(lesson.level)))
            EXPECT_TRUE(allowed.count(f))
                << "lesson " << lesson.level << " (" << taught << ") also has " << f;
    }
}

TEST(LevelCurve, EveryLessonShowsAMoveThatWorks) {
    const MadeAssets& made = madeAssets();
    for (int level = 1; level <= kLevelTotal; ++level) {
        const LevelInfo& record = info(level);
        const LessonDesign* lesson = made.design.lessonAt(level);
        EXPECT_EQ(record.has_help_screen, lesson != nullptr) << "level " << level;
        if (lesson == nullptr) continue;
        SCOPED_TRACE("lesson " + std::to_string(level));
        EXPECT_FALSE(record.help_png_begin.empty());
        const int fc = static_cast<int>(record.help_points[0].x),
                  fr = static_cast<int>(record.help_points[0].y);
        const int tc = static_cast<int>(record.help_points[1].x),
                  tr = static_cast<int>(record.help_points[1].y);
        EXPECT_EQ(std::abs(fc - tc) + std::abs(fr - tr), 1) << "the hand must move to a neighbour";
        EXPECT_FALSE(fc == 0 && fr == 0) << "a hand starting on the first cell is not shown";
        EXPECT_EQ(record.help_screen[fc][fr], 1);
        EXPECT_EQ(record.help_screen[tc][tr], 1);
        EXPECT_EQ(record.lock[fc][fr] + record.oil[fc][fr] + record.lock[tc][tr] + record.oil[tc][tr], 0)
            << "a masked piece cannot be swapped";
        for (const MovePoint& bar : record.screen.bars) {
            const bool across =
                (bar.first.x == fc && bar.first.y == fr && bar.second.x == tc && bar.second.y == tr) ||
                (bar.first.x == tc && bar.first.y == tr && bar.second.x == fc && bar.second.y == fr);
            EXPECT_FALSE(across) << "a bar refuses the move the help waits for";
        }
        // The board starts with every colour fixed (cells under a cake or pie hold no piece) and no
        // line, so the move is there when play starts.
        bool square[9][9] = {};
        for (int col = 0; col < record.column_count; ++col)
            for (int row = 0; row < record.row_count; ++row)
                if (record.screen.symbol[col][row] == "G" || record.screen.symbol[col][row] == "M")
                    for (int d = 0; d < 4; ++d)
                        square[col + d / 2][row + d % 2] = true;
        for (int col = 0; col < record.column_count; ++col)
            for (int row = 0; row < record.row_count; ++row) {
                if (record.screen.map[col][row] > 0 && !square[col][row]) {
                    EXPECT_NE(record.screen.symbol[col][row], "*")
                        << "a random piece at " << col << "," << row;
                }
            }
        EXPECT_FALSE(anyLine(record)) << "a line is ready made";
        if (lesson->move == LessonMove::Swap) {
            EXPECT_TRUE(isSpecialTool(record.tool[fc][fr]) && isSpecialTool(record.tool[tc][tr]));
            continue;
        }
        LevelInfo after = record;
        std::swap(after.screen.symbol[fc][fr], after.screen.symbol[tc][tr]);
        const int wanted = lesson->move == LessonMove::Line4 ? 4 : lesson->move == LessonMove::Line5 ? 5 : 3;
        EXPECT_EQ(longestRunThrough(after, tc, tr), wanted);
    }
}

TEST(LevelCurve, TimedLevelsComeAfterTheirLessonAndStayAMinority) {
    const int lesson = madeAssets().design.lessonLevel(Feature::Timed);
    int timed = 0, after = 0;
    for (int level = 1; level <= kLevelTotal; ++level) {
        if (level < lesson) {
            EXPECT_EQ(info(level).time_total, 0) << "level " << level;
        }
        if (level > lesson) {
            ++after;
            timed += info(level).time_total > 0;
        }
    }
    EXPECT_GE(timed * 100, after * 10) << timed << " of " << after;
    EXPECT_LE(timed * 100, after * 35) << timed << " of " << after;
}

TEST(LevelCurve, TheFirstScreenIsGentle) {
    for (int level = 1; level <= kMapSize[1]; ++level) {
        EXPECT_LE(goalSlots(info(level)), 2) << "level " << level;
        EXPECT_LE(info(level).color_count, 4) << "level " << level;
        EXPECT_LE(featuresOf(info(level)).size(), 2u) << "level " << level;
    }
}

TEST(LevelCurve, LaterScreensMixMoreAndUseMoreColours) {
    auto average = [](int firstScreen, int lastScreen, auto measure) {
        double sum = 0.0;
        int n = 0;
        for (int level = 1; level <= kLevelTotal; ++level) {
            const int screen = levelMapScreen(level);
            if (screen >= firstScreen && screen <= lastScreen) {
                sum += measure(info(level));
                ++n;
            }
        }
        return sum / n;
    };
    auto mix = [](const LevelInfo& i) { return static_cast<double>(featuresOf(i).size()); };
    auto colours = [](const LevelInfo& i) { return static_cast<double>(i.color_count); };
    EXPECT_LT(average(1, 3, mix), average(7, 9, mix));
    EXPECT_LT(average(7, 9, mix), average(16, 18, mix));
    EXPECT_LT(average(1, 3, colours), average(16, 18, colours));
}
