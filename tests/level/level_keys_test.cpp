// The keys of the "config", "radio" and "target" sections: exact names, prefixed keys and values.
#include "level/LevelReader.h"
#include "level_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Field = double (*)(const LevelInfo&);

// Runs a table of small level texts through the reader and checks one field of the resulting
// record per row. levelAround places the row's fragment inside an otherwise valid level,
// readLevelText reads it into a new record, and the row's function picks the field to compare with
// the wanted number. A new key is therefore covered by adding a row, not a test. Two further tests
// cover what a row can't: the board size taken from the config section, and what a read clears in
// a record that already held values.
struct KeyCase {
    // Names the case in failure output; without it a failing row of the shared loop could not be
    // told from the others.
    const char* m_pWhat;
    // Goes in after the helper's own config and target sections, so it has to hold whole sections,
    // such as the text that radio() or target() returns.
    std::string m_strFragment;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    // Returning double lets one table cover integer, bool and decimal fields; a bool arrives as 0
    // or 1.
    Field m_pField;
    double m_dWant;
};

// Gives the keys a section of their own. One case puts a target key in here on purpose:
// target_lock with 3 must leave the field at 0, because a key counts only within its own section.
std::string radio(const std::string& keys) {
    return "<radio>\n" + keys + "\n</radio>";
}
// The level around the fragment already has a target section with target_score_star3 set to 300,
// so this makes a second one. The target_score_star3 case depends on both being read in order:
// 4000 must replace 300.
std::string target(const std::string& keys) {
    return "<target>\n" + keys + "\n</target>";
}

// Numbers in key names do not map to fields in one way, and the rows pin down each scheme. Tool
// numbers count from 1, so radio_tool_12 is entry 11. Colour numbers count from 0, so target_s3 is
// entry 3, while target_s12 and target_s13 have fields of their own. Stone numbers 0, 1, 10 and 20
// are entries 0 to 3. In radio_bomb_timer_12 with value 30 the name itself carries data: 12 goes
// to bomb_timer_moves and 30 to radio_bomb_timer. Rows that want 0 show that a key was ignored or
// its text did not count.
const KeyCase kKeyCases[] = {
    {"moves_total", "<config><moves_total>25</moves_total></config>",
     [](const LevelInfo& i) -> double { return i.moves_total; }, 25},
    {"time_total", "<config><time_total>90</time_total></config>",
     [](const LevelInfo& i) -> double { return i.time_total; }, 90},
    {"a second config key overwrites",
     "<config><moves_total>25</moves_total><moves_total>30</moves_total></config>",
     [](const LevelInfo& i) -> double { return i.moves_total; }, 30},
    {"a malformed number reads as atoi", "<config><moves_total>2x5</moves_total></config>",
     [](const LevelInfo& i) -> double { return i.moves_total; }, 2},
    {"a non-numeric number reads as 0", "<config><moves_total>many</moves_total></config>",
     [](const LevelInfo& i) -> double { return i.moves_total; }, 0},
    {"radio_chocolate_1", radio("<radio_chocolate_1>3</radio_chocolate_1>"),
     [](const LevelInfo& i) -> double { return i.radio_chocolate_1; }, 3},
    {"radio_move_stone_1", radio("<radio_move_stone_1>4</radio_move_stone_1>"),
     [](const LevelInfo& i) -> double { return i.radio_move_stone_1; }, 4},
    {"radio_move_stone_2", radio("<radio_move_stone_2>5</radio_move_stone_2>"),
     [](const LevelInfo& i) -> double { return i.radio_move_stone_2; }, 5},
    {"radio_fruit_12", radio("<radio_fruit_12>6</radio_fruit_12>"),
     [](const LevelInfo& i) -> double { return i.radio_fruit_12; }, 6},
    {"radio_fruit_13", radio("<radio_fruit_13>7</radio_fruit_13>"),
     [](const LevelInfo& i) -> double { return i.radio_fruit_13; }, 7},
    {"the bomb timer's number is its countdown", radio("<radio_bomb_timer_12>30</radio_bomb_timer_12>"),
     [](const LevelInfo& i) -> double { return i.bomb_timer_moves; }, 12},
    {"the bomb timer's value is its ratio", radio("<radio_bomb_timer_12>30</radio_bomb_timer_12>"),
     [](const LevelInfo& i) -> double { return i.radio_bomb_timer; }, 30},
    {"a later bomb timer replaces the countdown",
     radio("<radio_bomb_timer_12>30</radio_bomb_timer_12><radio_bomb_timer_5>10</radio_bomb_timer_5>"),
     [](const LevelInfo& i) -> double { return i.bomb_timer_moves; }, 5},
    {"and the ratio",
     radio("<radio_bomb_timer_12>30</radio_bomb_timer_12><radio_bomb_timer_5>10</radio_bomb_timer_5>"),
     [](const LevelInfo& i) -> double { return i.radio_bomb_timer; }, 10},
    {"radio_tool_1 is entry 0", radio("<radio_tool_1>9</radio_tool_1>"),
     [](const LevelInfo& i) -> double { return i.radio_tool[0]; }, 9},
    {"radio_tool_12 is entry 11", radio("<radio_tool_12>8</radio_tool_12>"),
     [](const LevelInfo& i) -> double { return i.radio_tool[11]; }, 8},
    {"target_score", target("<target_score>5000</target_score>"),
     [](const LevelInfo& i) -> double { return i.target_score; }, 5000},
    {"target_s3 is colour 3", target("<target_s3>20</target_s3>"),
     [](const LevelInfo& i) -> double { return i.target_s[3]; }, 20},
    {"target_s0 is colour 0", target("<target_s0>11</target_s0>"),
     [](const LevelInfo& i) -> double { return i.target_s[0]; }, 11},
    {"target_s12 is the drop item goal", target("<target_s12>2</target_s12>"),
     [](const LevelInfo& i) -> double { return i.target_s12; }, 2},
    {"target_s12 never reaches colour 1", target("<target_s12>2</target_s12>"),
     [](const LevelInfo& i) -> double { return i.target_s[1]; }, 0},
    {"target_s13", target("<target_s13>3</target_s13>"),
     [](const LevelInfo& i) -> double { return i.target_s13; }, 3},
    {"target_line", target("<target_line>4</target_line>"),
     [](const LevelInfo& i) -> double { return i.target_line; }, 4},
    {"target_bomb", target("<target_bomb>5</target_bomb>"),
     [](const LevelInfo& i) -> double { return i.target_bomb; }, 5},
    {"target_same", target("<target_same>6</target_same>"),
     [](const LevelInfo& i) -> double { return i.target_same; }, 6},
    {"target_bomb_line", target("<target_bomb_line>7</target_bomb_line>"),
     [](const LevelInfo& i) -> double { return i.target_bomb_line; }, 7},
    {"target_bomb_bomb", target("<target_bomb_bomb>8</target_bomb_bomb>"),
     [](const LevelInfo& i) -> double { return i.target_bomb_bomb; }, 8},
    {"target_same_line", target("<target_same_line>9</target_same_line>"),
     [](const LevelInfo& i) -> double { return i.target_same_line; }, 9},
    {"target_same_bomb", target("<target_same_bomb>10</target_same_bomb>"),
     [](const LevelInfo& i) -> double { return i.target_same_bomb; }, 10},
    {"target_same_same", target("<target_same_same>11</target_same_same>"),
     [](const LevelInfo& i) -> double { return i.target_same_same; }, 11},
    {"target_lock", target("<target_lock>12</target_lock>"),
     [](const LevelInfo& i) -> double { return i.target_lock; }, 12},
    {"target_movestone", target("<target_movestone>13</target_movestone>"),
     [](const LevelInfo& i) -> double { return i.target_movestone; }, 13},
    {"target_stone_0 is entry 0", target("<target_stone_0>14</target_stone_0>"),
     [](const LevelInfo& i) -> double { return i.target_stone[0]; }, 14},
    {"target_stone_1 is entry 1", target("<target_stone_1>15</target_stone_1>"),
     [](const LevelInfo& i) -> double { return i.target_stone[1]; }, 15},
    {"target_stone_10 is entry 2", target("<target_stone_10>16</target_stone_10>"),
     [](const LevelInfo& i) -> double { return i.target_stone[2]; }, 16},
    {"target_stone_20 is entry 3", target("<target_stone_20>17</target_stone_20>"),
     [](const LevelInfo& i) -> double { return i.target_stone[3]; }, 17},
    {"target_score_star1 is entry 0", target("<target_score_star1>1000</target_score_star1>"),
     [](const LevelInfo& i) -> double { return i.target_score_star[0]; }, 1000},
    {"target_score_star2 is entry 1, read as a decimal",
     target("<target_score_star2>2500.5</target_score_star2>"),
     [](const LevelInfo& i) -> double { return i.target_score_star[1]; }, 2500.5},
    {"target_score_star3 is entry 2", target("<target_score_star3>4000</target_score_star3>"),
     [](const LevelInfo& i) -> double { return i.target_score_star[2]; }, 4000},
    {"clean_jelly true", target("<clean_jelly>true</clean_jelly>"),
     [](const LevelInfo& i) -> double { return i.clean_jelly; }, 1},
    {"clean_jelly True stays false", target("<clean_jelly>True</clean_jelly>"),
     [](const LevelInfo& i) -> double { return i.clean_jelly; }, 0},
    {"clean_jelly 1 stays false", target("<clean_jelly>1</clean_jelly>"),
     [](const LevelInfo& i) -> double { return i.clean_jelly; }, 0},
    {"a later clean_jelly overwrites", target("<clean_jelly>true</clean_jelly><clean_jelly>no</clean_jelly>"),
     [](const LevelInfo& i) -> double { return i.clean_jelly; }, 0},
    {"a target key without text is skipped", target("<target_lock>3</target_lock><target_lock/>"),
     [](const LevelInfo& i) -> double { return i.target_lock; }, 3},
    {"an unknown key is skipped", target("<target_lock>3</target_lock><target_locks>9</target_locks>"),
     [](const LevelInfo& i) -> double { return i.target_lock; }, 3},
    {"target_s of another length is no colour", target("<target_s05>9</target_s05>"),
     [](const LevelInfo& i) -> double { return i.target_s[0] + i.target_s[5]; }, 0},
    {"a key of another section is skipped", radio("<target_lock>3</target_lock>"),
     [](const LevelInfo& i) -> double { return i.target_lock; }, 0},
    {"an unknown section is skipped", "<goals>\n<target_lock>3</target_lock>\n</goals>",
     [](const LevelInfo& i) -> double { return i.target_lock; }, 0},
    {"help_png_begin keeps its whole text", "<help><help_png_begin> help/a b.png\n</help_png_begin></help>",
     [](const LevelInfo& i) -> double { return i.help_png_begin == " help/a b.png\n"; }, 1},
};

// Each row starts from its own record, so a value read for one row cannot make a later one pass.
TEST(LevelKeys, EachKeyFillsItsField) {
    for (const KeyCase& c : kKeyCases) {
        const ReadLevel read = readLevelText(levelAround(c.m_strFragment));
        // A failed read ends the whole test here, since the fields of a rejected level would say
        // nothing; a wrong field below is only noted and the loop goes on.
        ASSERT_TRUE(read.m_report.ok()) << c.m_pWhat << ": " << read.m_report.fullText();
        // Both sides are narrowed to float because the macro compares floats, allowing a few units
        // of rounding. The whole numbers in the table, at most 5000, are exact in float, so a
        // result that is off by one still fails.
        EXPECT_FLOAT_EQ(static_cast<float>(c.m_pField(read.m_info)), static_cast<float>(c.m_dWant))
            << c.m_pWhat;
    }
}

// The two sizes differ so that a reader that swapped rows and columns would fail; with the default
// 9 by 9 it would pass.
TEST(LevelKeys, BoardSizeAndColoursComeFromConfig) {
    const ReadLevel read = readLevelText(levelAround("", 7, 5));
    ASSERT_TRUE(read.m_report.ok()) << read.m_report.fullText();
    EXPECT_EQ(read.m_info.row_count, 7);
    EXPECT_EQ(read.m_info.column_count, 5);
    // The 4 is the color_count that levelAround writes into its config section.
    EXPECT_EQ(read.m_info.color_count, 4);
}

// A record read twice must not carry goals or limits from the first level into the second. The
// test dirties fields by hand, reads a level that has none of their keys, and expects the cleared
// ones back at zero, so each zero can only come from the reader's own clearing.
TEST(LevelKeys, ReadingClearsSizeBudgetSwitchesGoalsFlagsAndHelpPoints) {
    // Filled by hand and passed in directly, since readLevelText makes a new record for each call
    // and could not show clearing.
    LevelInfo info;
    info.moves_total = 50;
    info.time_total = 60;
    info.radio_move_stone_1 = 1;
    info.radio_move_stone_2 = 1;
    info.radio_fruit_12 = 1;
    info.radio_fruit_13 = 1;
    // A high index shows that the array is cleared beyond its first entries; target_s[5],
    // target_stone[3] and help_points[1] do the same for theirs.
    info.radio_tool[11] = 4;
    info.target_s[5] = 9;
    info.target_s12 = 1;
    info.target_lock = 2;
    info.jelly_count = 12;
    info.target_stone[3] = 1;
    info.target_movestone = 3;
    // Flags need clearing as well, or a level without bars would still claim to have them.
    info.has_bar = true;
    info.has_help_screen = true;
    info.help_points[1] = {4, 4};
    // Fields the record keeps, because the level screen's record is new for each level.
    info.radio_chocolate_1 = 7;
    info.target_score = 800;

    // The empty fragment leaves only the three config keys and target_score_star3 in the text. The
    // LevelChecks argument that readLevelText passes is left out here.
    const LevelReport report = ParseXmlForLevelInfo(levelAround(""), "reused", info);
    ASSERT_TRUE(report.ok()) << report.fullText();
    EXPECT_EQ(info.moves_total, 0);
    EXPECT_EQ(info.time_total, 0);
    // Each of the four was set to 1, so a single one left over makes the sum nonzero.
    EXPECT_EQ(info.radio_move_stone_1 + info.radio_move_stone_2 + info.radio_fruit_12 + info.radio_fruit_13,
              0);
    EXPECT_EQ(info.radio_tool[11], 0);
    EXPECT_EQ(info.target_s[5], 0);
    EXPECT_EQ(info.target_s12, 0);
    EXPECT_EQ(info.target_lock, 0);
    EXPECT_EQ(info.jelly_count, 0);
    EXPECT_EQ(info.target_stone[3], 0);
    EXPECT_EQ(info.target_movestone, 0);
    EXPECT_FALSE(info.has_bar);
    EXPECT_FALSE(info.has_help_screen);
    EXPECT_EQ(info.help_points[1].x, 0.0f);
    // This field and target_score keep their old values when the text lacks their keys. Code that
    // reuses a record for another level would inherit them, so a new LevelInfo is needed wherever
    // the two matter.
    EXPECT_EQ(info.radio_chocolate_1, 7);
    EXPECT_EQ(info.target_score, 800);
}

} // namespace
