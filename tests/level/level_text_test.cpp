// Splitting level values into lines and items, and reading numbers as the level format reads them.
#include "level/LevelText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Checks the splitting and number reading that level values go through, without a level around
// them. Tables pair an input text with the pieces or the number it must give. Splitting drops
// empty pieces but trims nothing, and number reading skips leading space and stops at the first
// character that does not fit.
struct SplitCase {
    const char* m_pText;
    char m_cSep;
    std::vector<std::string> m_vWant;
};

const SplitCase kSplitCases[] = {
    {"\n111\n101\n", '\n', {"111", "101"}},
    {"a\n\n\nb", '\n', {"a", "b"}},             // empty lines are dropped
    {"a\n  \n\tb\n", '\n', {"a", "  ", "\tb"}}, // blank lines of spaces still count
    {"", '\n', {}},
    {"1,2,,3", ',', {"1", "2", "3"}}, // two commas leave no empty item
    {",1,2,", ',', {"1", "2"}},
    {"5,2:3,2", ':', {"5,2", "3,2"}},
    {"1, 2", ',', {"1", " 2"}},
};

TEST(LevelText, SplitDropsEmptyPiecesOnly) {
    for (const SplitCase& c : kSplitCases) {
        std::vector<std::string> got;
        for (std::string_view item : splitLevelItems(c.m_pText, c.m_cSep)) {
            // Pieces arrive as views, so they are copied into strings to match the type of
            // m_vWant.
            got.emplace_back(item);
        }
        EXPECT_EQ(got, c.m_vWant) << "text \"" << c.m_pText << "\"";
    }
}

TEST(LevelText, SplitRemembersWhereEachPieceStarts) {
    const std::vector<LevelTextPiece> pieces = splitLevelText("\n\nab\n\ncd", '\n');
    ASSERT_EQ(pieces.size(), 2u);
    // Offsets count from the start of the whole text: two newlines put ab at 2, and two more after
    // it put cd at 6.
    EXPECT_EQ(pieces[0].m_nOffset, 2u);
    EXPECT_EQ(pieces[1].m_nOffset, 6u);
}

struct NumberCase {
    const char* m_pText;
    int32_t m_nWant;
};

// Values outside 32 bits stop at the nearest limit, so 99999999999 reads as the largest int32_t
// instead of wrapping.
const NumberCase kAtoiCases[] = {
    {"42", 42},
    {"-2", -2},
    {"+7", 7},
    {"  13", 13},
    {"\t\n5", 5},
    {"12abc", 12},
    {"abc", 0},
    {"", 0},
    {"- 3", 0},
    {"3 4", 3},
    {"0010", 10},
    {"99999999999", std::numeric_limits<int32_t>::max()},
    {"-99999999999", std::numeric_limits<int32_t>::min()},
};

TEST(LevelText, IntegersReadAsAtoiAndSaturate) {
    for (const NumberCase& c : kAtoiCases) {
        EXPECT_EQ(levelAtoi(c.m_pText), c.m_nWant) << "text \"" << c.m_pText << "\"";
    }
}

TEST(LevelText, DecimalsReadAsStrtod) {
    EXPECT_FLOAT_EQ(levelStrtod("2500.5"), 2500.5f);
    EXPECT_FLOAT_EQ(levelStrtod(" 1e3x"), 1000.0f);
    EXPECT_FLOAT_EQ(levelStrtod("-0.25"), -0.25f);
    EXPECT_FLOAT_EQ(levelStrtod("star"), 0.0f);
}

} // namespace
