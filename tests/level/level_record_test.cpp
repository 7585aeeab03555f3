// A level file using every section and key, read into a record that is compared field by field.
#include "level_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares a whole level record with one built by hand, so that a key landing in the wrong field
// shows up even when no narrower test looks there. fullFixtureRecord builds the expected values,
// readLevelText produces the actual ones from the full.xml fixture, and expectSameRecord walks
// both with a small helper for each kind of field. The helpers take the expected value first and a
// field name for the failure message. The same comparison then runs on the fixture with Windows
// line ends. A change to the data in full.xml has to be matched in fullFixtureRecord.
void expectSamePoint(const LevelPoint& want, const LevelPoint& got, const std::string& what) {
    EXPECT_EQ(want.x, got.x) << what << ".x";
    EXPECT_EQ(want.y, got.y) << what << ".y";
}

// Serves both lists of single points and lists of point pairs, such as channels and bars.
template <typename List> void expectSameList(const List& want, const List& got, const std::string& what) {
    // The size check guards the indexing below. On a mismatch it leaves only this helper, so the
    // caller goes on to compare the remaining fields.
    ASSERT_EQ(want.size(), got.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        // The choice is made at compile time, because a point and a pair of points are reached
        // through different members and the branch for the other kind must not be instantiated.
        if constexpr (std::is_same_v<typename List::value_type, LevelPoint>) {
            expectSamePoint(want[i], got[i], what + "[" + std::to_string(i) + "]");
        } else {
            expectSamePoint(want[i].first, got[i].first, what + "[" + std::to_string(i) + "].first");
            expectSamePoint(want[i].second, got[i].second, what + "[" + std::to_string(i) + "].second");
        }
    }
}

// Goes over the full grid rather than just the board, so a value written outside the board is
// caught too. The first index is the column.
void expectSameGrid(const LevelGrid& want, const LevelGrid& got, const std::string& what) {
    for (int col = 0; col < kLevelGridSize; ++col) {
        for (int row = 0; row < kLevelGridSize; ++row) {
            EXPECT_EQ(want[col][row], got[col][row]) << what << "[" << col << "][" << row << "]";
        }
    }
}

// Notes a difference and carries on, so one run can report several wrong fields.
template <typename T> void expectField(const T& want, const T& got, const char* what) {
    EXPECT_EQ(want, got) << what;
}

// Taking the arrays by reference keeps their length, which is deduced as N. Two arrays of
// different length do not compile, and there is no separate count to go out of date.
template <typename T, size_t N>
void expectSameArray(const T (&want)[N], const T (&got)[N], const std::string& what) {
    for (size_t i = 0; i < N; ++i) {
        EXPECT_EQ(want[i], got[i]) << what << "[" << i << "]";
    }
}

// Every field of the record, in the record's order.
void expectSameRecord(const LevelInfo& want, const LevelInfo& got) {
    // The check covers just the fields listed here, so a field added to LevelInfo needs a line of
    // its own or its wrong values pass unseen.
    expectField(want.row_count, got.row_count, "row_count");
    expectField(want.column_count, got.column_count, "column_count");
    expectField(want.color_count, got.color_count, "color_count");
    expectField(want.moves_total, got.moves_total, "moves_total");
    expectField(want.time_total, got.time_total, "time_total");
    expectField(want.radio_chocolate_1, got.radio_chocolate_1, "radio_chocolate_1");
    expectField(want.radio_move_stone_1, got.radio_move_stone_1, "radio_move_stone_1");
    expectField(want.radio_move_stone_2, got.radio_move_stone_2, "radio_move_stone_2");
    expectField(want.radio_fruit_12, got.radio_fruit_12, "radio_fruit_12");
    expectField(want.radio_fruit_13, got.radio_fruit_13, "radio_fruit_13");
    expectField(want.bomb_timer_moves, got.bomb_timer_moves, "bomb_timer_moves");
    expectField(want.radio_bomb_timer, got.radio_bomb_timer, "radio_bomb_timer");
    expectSameArray(want.radio_tool, got.radio_tool, "radio_tool");
    expectField(want.target_score, got.target_score, "target_score");
    expectSameArray(want.target_s, got.target_s, "target_s");
    expectField(want.target_s12, got.target_s12, "target_s12");
    expectField(want.target_s13, got.target_s13, "target_s13");
    expectField(want.target_line, got.target_line, "target_line");
    expectField(want.target_bomb, got.target_bomb, "target_bomb");
    expectField(want.target_same, got.target_same, "target_same");
    expectField(want.target_bomb_line, got.target_bomb_line, "target_bomb_line");
    expectField(want.target_bomb_bomb, got.target_bomb_bomb, "target_bomb_bomb");
    expectField(want.target_same_line, got.target_same_line, "target_same_line");
    expectField(want.target_same_bomb, got.target_same_bomb, "target_same_bomb");
    expectField(want.target_same_same, got.target_same_same, "target_same_same");
    expectField(want.target_lock, got.target_lock, "target_lock");
    // fullFixtureRecord sets two jelly cells yet leaves this count alone, so the reader is
    // expected to leave it at the record's default and not to count jelly.
    expectField(want.jelly_count, got.jelly_count, "jelly_count");
    expectSameArray(want.target_stone, got.target_stone, "target_stone");
    expectField(want.target_movestone, got.target_movestone, "target_movestone");
    // Compared exactly although they are decimals, which works because 1000, 2500.5 and 4000 have
    // exact float values.
    expectSameArray(want.target_score_star, got.target_score_star, "target_score_star");
    expectField(want.clean_jelly, got.clean_jelly, "clean_jelly");
    expectSameGrid(want.screen.map, got.screen.map, "screen.map");
    expectSameList(want.screen.new_points, got.screen.new_points, "screen.new_points");
    expectSameList(want.screen.from_pairs, got.screen.from_pairs, "screen.from_pairs");
    expectSameList(want.screen.bars, got.screen.bars, "screen.bars");
    // Roads are lists of lists, so the outer sizes are checked first. A mismatch returns from this
    // function, and the fields from exit_points on are not compared in that run.
    ASSERT_EQ(want.screen.roads.size(), got.screen.roads.size()) << "screen.roads";
    for (size_t i = 0; i < want.screen.roads.size(); ++i) {
        expectSameList(want.screen.roads[i], got.screen.roads[i], "screen.roads[" + std::to_string(i) + "]");
    }
    expectSameList(want.screen.exit_points, got.screen.exit_points, "screen.exit_points");
    expectSameGrid(want.screen.jelly, got.screen.jelly, "screen.jelly");
    // Symbols get a loop of their own because their cells hold text, not the numbers of a
    // LevelGrid.
    for (int col = 0; col < kLevelGridSize; ++col) {
        for (int row = 0; row < kLevelGridSize; ++row) {
            EXPECT_EQ(want.screen.symbol[col][row], got.screen.symbol[col][row])
                << "screen.symbol[" << col << "][" << row << "]";
        }
    }
    expectSameGrid(want.tool, got.tool, "tool");
    expectSameGrid(want.timer, got.timer, "timer");
    expectSameGrid(want.lock, got.lock, "lock");
    expectSameGrid(want.oil, got.oil, "oil");
    expectField(want.has_new, got.has_new, "has_new");
    expectField(want.has_from, got.has_from, "has_from");
    expectField(want.has_exit, got.has_exit, "has_exit");
    expectField(want.has_road, got.has_road, "has_road");
    expectField(want.has_bar, got.has_bar, "has_bar");
    expectField(want.has_jelly, got.has_jelly, "has_jelly");
    expectField(want.has_tool, got.has_tool, "has_tool");
    expectField(want.has_timer, got.has_timer, "has_timer");
    expectField(want.has_lock, got.has_lock, "has_lock");
    expectField(want.has_oil, got.has_oil, "has_oil");
    expectField(want.has_help_screen, got.has_help_screen, "has_help_screen");
    expectField(want.help_png_begin, got.help_png_begin, "help_png_begin");
    expectSameGrid(want.help_screen, got.help_screen, "help_screen");
    expectSamePoint(want.help_points[0], got.help_points[0], "help_points[0]");
    expectSamePoint(want.help_points[1], got.help_points[1], "help_points[1]");
}

// What tests/fixtures/levels/full.xml says, written out cell by cell.
LevelInfo fullFixtureRecord() {
    // Anything not assigned below, time_total for one, is expected to keep its default.
    LevelInfo r;
    r.row_count = 7;
    r.column_count = 8;
    r.color_count = 5;
    r.moves_total = 25;
    r.radio_chocolate_1 = 3;
    r.radio_move_stone_1 = 4;
    r.radio_move_stone_2 = 5;
    r.radio_fruit_12 = 6;
    r.radio_fruit_13 = 7;
    // This field and the next belong to one key, whose name gives the 9 and whose value gives the
    // 8.
    r.bomb_timer_moves = 9;
    r.radio_bomb_timer = 8;
    for (int k = 0; k < kLevelToolKinds; ++k) {
        // Values rise with the index, starting at 11, so two swapped entries cannot compare equal.
        // The colour goals below do the same from 30.
        r.radio_tool[k] = 11 + k;
    }
    r.target_score = 5000;
    for (int c = 0; c < kLevelGoalColours; ++c) {
        r.target_s[c] = 30 + c;
    }
    r.target_s12 = 2;
    r.target_s13 = 3;
    r.target_line = 41;
    r.target_bomb = 42;
    r.target_same = 43;
    r.target_bomb_line = 44;
    r.target_bomb_bomb = 45;
    r.target_same_line = 46;
    r.target_same_bomb = 47;
    r.target_same_same = 48;
    r.target_lock = 49;
    r.target_stone[0] = 50;
    r.target_stone[1] = 51;
    // Stone entries 2 and 3 belong to the keys numbered 10 and 20.
    r.target_stone[2] = 52;
    r.target_stone[3] = 53;
    r.target_movestone = 54;
    r.target_score_star[0] = 1000.0f;
    r.target_score_star[1] = 2500.5f;
    r.target_score_star[2] = 4000.0f;
    r.clean_jelly = true;

    // Only the board's cells are filled; the rest of the grid keeps its default. Later lines
    // overwrite single cells, so the fill has to come first.
    for (int col = 0; col < 8; ++col) {
        for (int row = 0; row < 7; ++row) {
            r.screen.map[col][row] = 1;
            r.screen.symbol[col][row] = "*";
        }
    }
    // Four cells are taken out of the board. The symbol table below gives the same four the symbol
    // 0, so a change here needs one there.
    r.screen.map[2][4] = 0;
    r.screen.map[5][4] = 0;
    r.screen.map[0][0] = 0;
    r.screen.map[7][0] = 0;
    r.screen.new_points = {{0, 6}, {1, 6}};
    // Joins rows 3 and 5 of column 2, on either side of the cell at row 4 that the map switches
    // off.
    r.screen.from_pairs = {{{2, 3}, {2, 5}}};
    // In a level text this bar is 2,3,2,4; the reader stores the column 4 cell first.
    r.screen.bars = {{{4, 2}, {3, 2}}};
    r.screen.roads = {{{0, 1}, {1, 1}, {2, 1}}};
    r.screen.exit_points = {{3, 0}};
    r.screen.jelly[1][2] = 1;
    r.screen.jelly[2][2] = 2;
    // Column, row and symbol, kept as text so that one array type holds all three.
    const char* symbols[][3] = {
        {"2", "4", "0"}, {"5", "4", "0"}, {"0", "2", "A"}, {"1", "2", "E"}, {"2", "2", "F"}, {"3", "2", "G"},
        {"5", "2", "M"}, {"7", "2", "H"}, {"0", "1", "J"}, {"1", "1", "K"}, {"3", "1", "N"}, {"4", "1", "X"},
        {"5", "1", "Y"}, {"6", "1", "1"}, {"0", "0", "0"}, {"7", "0", "0"},
    };
    for (const auto& s : symbols) {
        // The first entry, for example, puts 0 at column 2, row 4 in place of the star from the
        // fill.
        r.screen.symbol[std::stoi(s[0])][std::stoi(s[1])] = s[2];
    }
    // The four layers set here use different cells and values, so a layer read into the wrong grid
    // shows.
    r.tool[1][5] = 4;
    r.timer[7][3] = 6;
    r.lock[3][1] = 1;
    r.oil[5][1] = 2;
    r.has_new = r.has_from = r.has_exit = r.has_road = r.has_bar = true;
    r.has_jelly = r.has_tool = r.has_timer = r.has_lock = r.has_oil = r.has_help_screen = true;
    r.help_png_begin = "help/help_01.png";
    r.help_screen[2][1] = 1;
    r.help_screen[3][1] = 1;
    // The help points are the same two cells that help_screen marks.
    r.help_points[0] = {2, 1};
    r.help_points[1] = {3, 1};
    return r;
}

TEST(LevelRecord, FullFixtureFillsEveryField) {
    const ReadLevel read = readLevelText(levelFixture("full.xml"));
    ASSERT_TRUE(read.m_report.ok()) << read.m_report.fullText();
    expectSameRecord(fullFixtureRecord(), read.m_info);
}

// Carriage returns must not leak into values, for instance into help_png_begin or the last symbol
// of a line, so the expected record is the same one.
TEST(LevelRecord, WindowsLineEndsReadTheSame) {
    std::string text = levelFixture("full.xml");
    std::string crlf;
    for (char c : text) {
        // Each newline gets a carriage return in front. levelFixture reads in binary mode and
        // converts nothing, so the fixture has to be stored with plain newlines, or a line would
        // end in two carriage returns.
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    const ReadLevel read = readLevelText(crlf);
    ASSERT_TRUE(read.m_report.ok()) << read.m_report.fullText();
    expectSameRecord(fullFixtureRecord(), read.m_info);
}

} // namespace
