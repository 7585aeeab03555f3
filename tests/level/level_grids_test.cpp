// The grids of a level file: character grids, comma grids, row placement and presence flags.
#include "level_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads small level texts and checks where their grid values land in the record, which values are
// dropped and when the presence flags are set. A table row holds a fragment, levelAround builds a
// level around it, readLevelText reads that, and the test then looks at one cell, code or flag.
// Cells are indexed column first, and row 0 is the bottom row, so line i of the text, counted from
// 0, belongs to row rows - 1 - i. The report is checked before the record, because a refused level
// has no cells worth comparing.
enum class Grid { Map, Jelly, Lock, Oil, Tool, Timer, HelpScreen };

int32_t cellOf(const LevelInfo& info, Grid grid, int col, int row) {
    switch (grid) {
    case Grid::Map:
        return info.screen.map[col][row];
    case Grid::Jelly:
        return info.screen.jelly[col][row];
    case Grid::Lock:
        return info.lock[col][row];
    case Grid::Oil:
        return info.oil[col][row];
    case Grid::Tool:
        return info.tool[col][row];
    case Grid::Timer:
        return info.timer[col][row];
    case Grid::HelpScreen:
        return info.help_screen[col][row];
    }
    // Reached only for a value outside the enum or one added without a case above. No row of the
    // table expects -1, so such a row fails instead of passing by chance.
    return -1;
}

// The lines passed in must end with a newline, so that the closing tag starts a line of its own.
// For "map" and "1 1\n" the grid part becomes the opening tag, the line "1 1" and the closing tag,
// each on its own line.
std::string screenKey(const std::string& key, const std::string& lines) {
    return "<screen>\n<" + key + ">\n" + lines + "</" + key + ">\n</screen>";
}

const std::string kFullMap = "111111111\n111111111\n111111111\n111111111\n111111111\n"
                             "111111111\n111111111\n111111111\n111111111\n";

// The row count belongs to the case because it decides where a line lands: the same first line is
// row 0 on a board of one row and row 2 on a board of three.
struct CellCase {
    const char* m_pWhat;
    int m_nRows;
    std::string m_strFragment;
    Grid m_eGrid;
    int m_nCol;
    int m_nRow;
    int32_t m_nWant;
};

// To work out a row, take the hole in the second line of nine: its row is 9 - 1 - 1 = 7, and the
// third character is column 2. A wanted 0 is also what an untouched cell holds, so those rows show
// that nothing was stored. In comma grids an empty item is skipped and takes no column, so "1,,4"
// puts the 4 in column 1, while a dot or a space in a character grid does use up its column.
const CellCase kCellCases[] = {
    {"nine full lines make the top-left cell", 9, screenKey("map", kFullMap), Grid::Map, 0, 8, 1},
    {"nine full lines make the bottom-right cell", 9, screenKey("map", kFullMap), Grid::Map, 8, 0, 1},
    {"a 0 in the second line is a hole in row 7", 9,
     screenKey("map", "111111111\n110111111\n111111111\n111111111\n111111111\n111111111\n"
                      "111111111\n111111111\n111111111\n"),
     Grid::Map, 2, 7, 0},
    {"the cell left of that hole still exists", 9, screenKey("map", "111111111\n110111111\n111111111\n"),
     Grid::Map, 1, 7, 1},
    {"a space is a hole that takes its column (left)", 1, screenKey("map", "1 1\n"), Grid::Map, 0, 0, 1},
    {"a space is a hole that takes its column (middle)", 1, screenKey("map", "1 1\n"), Grid::Map, 1, 0, 0},
    {"a space is a hole that takes its column (right)", 1, screenKey("map", "1 1\n"), Grid::Map, 2, 0, 1},
    {"a map character 2 stores nothing", 1, screenKey("map", "2\n"), Grid::Map, 0, 0, 0},
    {"the first line of a 3-row grid is row 2", 3, screenKey("map", "100\n000\n000\n"), Grid::Map, 0, 2, 1},
    {"the last line of a 3-row grid is row 0", 3, screenKey("map", "000\n000\n001\n"), Grid::Map, 2, 0, 1},
    {"fewer lines than rows fill from the top", 3, screenKey("map", "010\n"), Grid::Map, 1, 2, 1},
    {"jelly 2 is stored", 2, screenKey("jelly", "02\n00\n"), Grid::Jelly, 1, 1, 2},
    {"jelly 3 stores nothing", 1, screenKey("jelly", "3\n"), Grid::Jelly, 0, 0, 0},
    {"a dot stores nothing", 1, screenKey("lock", ".1\n"), Grid::Lock, 0, 0, 0},
    {"the character after a dot keeps its column", 1, screenKey("lock", ".1\n"), Grid::Lock, 1, 0, 1},
    {"oil 2 is stored", 2, screenKey("oil", "00\n20\n"), Grid::Oil, 0, 0, 2},
    {"a help mask 1 is stored", 1, "<help>\n<help_screen>\n01\n</help_screen>\n</help>", Grid::HelpScreen, 1,
     0, 1},
    {"a help mask 2 stores nothing", 1, "<help>\n<help_screen>\n2\n</help_screen>\n</help>", Grid::HelpScreen,
     0, 0, 0},
    {"a tool item is an integer", 1, screenKey("tool", "0,3,0\n"), Grid::Tool, 1, 0, 3},
    {"two commas in a row leave no empty tool item", 1, screenKey("tool", "1,,4\n"), Grid::Tool, 1, 0, 4},
    {"a timer of minus two is stored", 1, screenKey("timer", "0,-2\n"), Grid::Timer, 1, 0, -2},
    {"a timer reads as far as atoi reads", 1, screenKey("timer", "7x\n"), Grid::Timer, 0, 0, 7},
    {"a repeated grid key overwrites the cells it names", 1,
     "<screen>\n<tool>\n1,2\n</tool>\n<tool>\n5\n</tool>\n</screen>", Grid::Tool, 0, 0, 5},
    {"a repeated grid key keeps the cells it does not name", 1,
     "<screen>\n<tool>\n1,2\n</tool>\n<tool>\n5\n</tool>\n</screen>", Grid::Tool, 1, 0, 2},
    {"a key without text changes nothing", 1, "<screen>\n<map>\n1\n</map>\n<map></map>\n</screen>", Grid::Map,
     0, 0, 1},
};

TEST(LevelGrids, CellsLandWhereTheTextShowsThem) {
    for (const CellCase& c : kCellCases) {
        const ReadLevel read = readLevelText(levelAround(c.m_strFragment, c.m_nRows));
        // Without this check a refused fragment could pass the rows that want 0, since a refused
        // level leaves an empty record. As an ASSERT it also ends the test at the first refused
        // row, and the rows after it are not run.
        ASSERT_TRUE(read.m_report.ok()) << c.m_pWhat << ": " << read.m_report.fullText();
        EXPECT_EQ(cellOf(read.m_info, c.m_eGrid, c.m_nCol, c.m_nRow), c.m_nWant) << c.m_pWhat;
    }
}

// Relies on the default row count of levelAround being at least nine, because lines beyond the
// rows are refused.
TEST(LevelGrids, NineFullLinesMakeEveryCellAndNothingElse) {
    const ReadLevel read = readLevelText(levelAround(screenKey("map", kFullMap)));
    ASSERT_TRUE(read.m_report.ok()) << read.m_report.fullText();
    int cells = 0;
    for (const auto& column : read.m_info.screen.map) {
        for (int32_t cell : column) {
            cells += cell;
        }
    }
    // Nine columns of nine cells holding 1 add up to 81. The sum runs over the whole array, so a
    // lost cell or a stray value changes it.
    EXPECT_EQ(cells, 81);
}

struct SymbolCase {
    const char* m_pWhat;
    int m_nRows;
    std::string m_strLines;
    int m_nCol;
    int m_nRow;
    const char* m_pWant;
};

// Empty items are skipped here as in the integer grids: "1,2,,3" gives the codes 1, 2 and 3 in
// columns 0 to 2. The row for column 3 makes sure that the last code moved left and was not stored
// in both places. Codes are not trimmed, so the space in "A, B" stays in the second code.
const SymbolCase kSymbolCases[] = {
    {"codes are stored as strings", 1, "A,*,3\n", 1, 0, "*"},
    {"a code keeps its whole text", 1, "E1,D7\n", 0, 0, "E1"},
    {"two commas in a row put the third code in column 2", 1, "1,2,,3\n", 2, 0, "3"},
    {"and leave column 3 empty", 1, "1,2,,3\n", 3, 0, ""},
    {"spaces are part of a code", 1, "A, B\n", 1, 0, " B"},
    {"the first line is the top row", 2, "X,Y\n1,2\n", 1, 1, "Y"},
    {"the second line of two is row 0", 2, "X,Y\n1,2\n", 0, 0, "1"},
};

TEST(LevelGrids, SymbolCodesAreKeptAsText) {
    for (const SymbolCase& c : kSymbolCases) {
        const ReadLevel read = readLevelText(levelAround(screenKey("symbol", c.m_strLines), c.m_nRows));
        ASSERT_TRUE(read.m_report.ok()) << c.m_pWhat << ": " << read.m_report.fullText();
        EXPECT_EQ(read.m_info.screen.symbol[c.m_nCol][c.m_nRow], c.m_pWant) << c.m_pWhat;
    }
}

// The flag is given as a pointer to a member of LevelInfo, so one loop can test them all without a
// switch like the one in cellOf.
struct FlagCase {
    const char* m_pWhat;
    std::string m_strFragment;
    bool LevelInfo::*m_pFlag;
    bool m_bWant;
};

// The flags of the number grids look at what was stored, not at the text. A jelly 3 is dropped and
// leaves its flag false, and a timer of -2 is stored yet does not count, while 5 does. The help
// mask differs: having lines is enough, even when they are all zeros.
const FlagCase kFlagCases[] = {
    {"a jelly grid of zeros", screenKey("jelly", "000\n"), &LevelInfo::has_jelly, false},
    {"a jelly grid with a 1", screenKey("jelly", "010\n"), &LevelInfo::has_jelly, true},
    {"a jelly grid with only a 3", screenKey("jelly", "3\n"), &LevelInfo::has_jelly, false},
    {"a lock grid with a 2", screenKey("lock", "2\n"), &LevelInfo::has_lock, true},
    {"an oil grid of zeros", screenKey("oil", "00\n"), &LevelInfo::has_oil, false},
    {"an oil grid with a 1", screenKey("oil", "01\n"), &LevelInfo::has_oil, true},
    {"a tool grid of zeros", screenKey("tool", "0,0,0\n"), &LevelInfo::has_tool, false},
    {"a tool grid with a 3", screenKey("tool", "0,3,0\n"), &LevelInfo::has_tool, true},
    {"a timer grid with minus two", screenKey("timer", "0,-2\n"), &LevelInfo::has_timer, false},
    {"a timer grid with a 5", screenKey("timer", "5\n"), &LevelInfo::has_timer, true},
    {"a help mask of zeros has lines", "<help>\n<help_screen>\n00\n</help_screen>\n</help>",
     &LevelInfo::has_help_screen, true},
    {"no help mask", "", &LevelInfo::has_help_screen, false},
};

TEST(LevelGrids, PresenceFlagsFollowStoredValues) {
    for (const FlagCase& c : kFlagCases) {
        const ReadLevel read = readLevelText(levelAround(c.m_strFragment));
        ASSERT_TRUE(read.m_report.ok()) << c.m_pWhat << ": " << read.m_report.fullText();
        // The member access binds tighter than .*, so this reads the flag chosen by c.m_pFlag from
        // read.m_info and needs no parentheses.
        EXPECT_EQ(read.m_info.*c.m_pFlag, c.m_bWant) << c.m_pWhat;
    }
}

TEST(LevelGrids, SymbolLinesBeyondTheRowsAreRefused) {
    // The game would ignore them, but they are outside the format: the level is not opened.
    const ReadLevel read = readLevelText(levelAround(screenKey("symbol", "A\nB\nC\n"), 2));
    // Three lines on a board of two rows. Only the presence of this limit is asked for, so other
    // issues in the same report would not fail the test.
    EXPECT_TRUE(read.m_report.breaks(LevelLimit::GridLineCount)) << read.m_report.fullText();
}

} // namespace
