// The level checker lists every limit a level file breaks, and the reader refuses such a file.
#include "level/LevelChecker.h"
#include "level/LevelReader.h"
#include "level_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Found = std::vector<std::pair<LevelLimit, int>>; // limit and line, in report order

// Reduces a report to pairs of limit and line, so that a whole report can be compared with a table
// entry by ==. The order is kept: an expected list with the right issues in another order does not
// match. The message texts are dropped here, so a change of wording does not touch the tables.
Found foundIn(const LevelReport& report) {
    Found found;
    for (const LevelIssue& issue : report.m_vIssues) {
        found.emplace_back(issue.m_eLimit, issue.m_nLine);
    }
    return found;
}

// One fixture and the full list of issues it must give. The checker test and the reader test both
// run over these rows, so a new row has to hold for both.
struct BrokenCase {
    const char* m_pFile; // under tests/fixtures/levels/broken
    Found m_vWant;
};

const BrokenCase kBrokenCases[] = {
    {"not_xml.xml", {{LevelLimit::NotWellFormed, 8}}}, // the element left open
    {"empty.xml", {{LevelLimit::NotWellFormed, 0}}},
    {"rows_ten.xml", {{LevelLimit::BoardRows, 3}}},
    {"columns_zero.xml", {{LevelLimit::BoardColumns, 4}}},
    {"colours_seven.xml", {{LevelLimit::ColourCount, 5}}},
    {"screen_before_config.xml", {{LevelLimit::ConfigOrder, 2}}},
    {"map_four_lines.xml", {{LevelLimit::GridLineCount, 19}}},
    {"map_line_ten_long.xml", {{LevelLimit::GridLineLength, 17}}},
    {"symbol_ten_items.xml", {{LevelLimit::GridLineLength, 21}}},
    {"map_indented.xml", {{LevelLimit::GridIndent, 17}}},
    {"closing_tag_indented.xml", {{LevelLimit::GridIndent, 19}, {LevelLimit::GridLineCount, 19}}},
    {"new_one_item.xml", {{LevelLimit::PointItems, 22}}},
    {"exit_one_item.xml", {{LevelLimit::PointItems, 21}}},
    {"from_part_one_item.xml", {{LevelLimit::PointItems, 21}}},
    {"help_point_one_item.xml", {{LevelLimit::PointItems, 24}}},
    {"road_odd.xml", {{LevelLimit::RoadPairs, 22}}},
    {"help_points_three.xml", {{LevelLimit::HelpPointCount, 25}}},
    {"target_s6.xml", {{LevelLimit::GoalColour, 10}}},
    {"target_stone_2.xml", {{LevelLimit::GoalStone, 10}}},
    {"radio_tool_13.xml", {{LevelLimit::ToolNumber, 9}}},
    {"radio_tool_0.xml", {{LevelLimit::ToolNumber, 9}}},
    {"star_four.xml", {{LevelLimit::StarNumber, 10}}},
    {"third_star_zero.xml", {{LevelLimit::ThirdStar, 12}}},
    {"third_star_missing.xml", {{LevelLimit::ThirdStar, 0}}},
    {"colours_two.xml", {{LevelLimit::FewColours, 5}}},
    {"moves_huge.xml", {{LevelLimit::BudgetRange, 6}}},
    {"new_far.xml", {{LevelLimit::PointRange, 22}}},
    {"channels_into_each_other.xml", {{LevelLimit::PointRange, 25}, {LevelLimit::ChannelLoop, 21}}},
    {"channel_up_its_column.xml", {{LevelLimit::ChannelLoop, 21}}},
    {"many.xml",
     {{LevelLimit::ConfigOrder, 2},
      {LevelLimit::GridIndent, 4},
      {LevelLimit::RoadPairs, 8},
      {LevelLimit::GoalColour, 19},
      {LevelLimit::BoardColumns, 13},
      {LevelLimit::ThirdStar, 22}}},
};

// The lists are compared whole, so an issue too many fails a row just as a missing one does.
TEST(LevelChecker, NamesEachBrokenLimitWithItsLine) {
    for (const BrokenCase& c : kBrokenCases) {
        const LevelReport report =
            checkLevelText(levelFixture(std::string("broken/") + c.m_pFile), c.m_pFile);
        EXPECT_EQ(foundIn(report), c.m_vWant) << c.m_pFile << ":\n" << report.fullText();
    }
}

// The name in a message is the second argument of the call, not the fixture's path: the text of
// map_line_ten_long.xml is reported here as level_001_017.
TEST(LevelChecker, MessagesNameFileLineAndRule) {
    const LevelReport report = checkLevelText(levelFixture("broken/map_line_ten_long.xml"), "level_001_017");
    // This has to be an ASSERT, because the next statement indexes the first issue and would read
    // past the end of an empty list.
    ASSERT_EQ(report.m_vIssues.size(), 1u);
    EXPECT_EQ(report.describe(report.m_vIssues[0]),
              "level_001_017:17: a grid line has at most 9 characters or items (grid-line-length): "
              "\"map\" line has 10 entries");
    const LevelReport noLine = checkLevelText(levelFixture("broken/third_star_missing.xml"), "level_001_002");
    EXPECT_EQ(noLine.summary(),
              "level_001_002: target_score_star3 must be greater than 0 (third-star): no target_score_star3");
}

TEST(LevelChecker, SummaryCountsTheOtherIssues) {
    const LevelReport report = checkLevelText(levelFixture("broken/many.xml"), "many");
    // The table lists six issues for many.xml. The summary spells out the first and counts the
    // rest, 6 - 1 = 5.
    EXPECT_EQ(report.summary(), "many:2: the config section must come before screen and help (config-order): "
                                "\"screen\" comes before any \"config\" section (and 5 more)");
    const std::string text = report.fullText();
    // Six newlines for six issues, so the last one is ended by a newline too, and a message with a
    // line break inside would upset the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
}

TEST(LevelChecker, GoodFilesPass) {
    for (const char* file : {"small.xml", "full.xml"}) {
        const LevelReport report = checkLevelText(levelFixture(file), file);
        EXPECT_TRUE(report.ok()) << report.fullText();
        // A report without issues gives an empty summary, not a text saying that the file is good.
        EXPECT_EQ(report.summary(), "");
    }
}

TEST(LevelReader, RefusesABrokenFileAndKeepsNothingOfIt) {
    for (const BrokenCase& c : kBrokenCases) {
        LevelInfo info;
        // A value the reader must wipe. Were the record left at its defaults, the check for 0
        // below could not tell a record that was reset from one that was never touched.
        info.moves_total = 77;
        const LevelReport report =
            ParseXmlForLevelInfo(levelFixture(std::string("broken/") + c.m_pFile), c.m_pFile, info);
        EXPECT_FALSE(report.ok()) << c.m_pFile;
        EXPECT_EQ(foundIn(report), c.m_vWant) << c.m_pFile;
        EXPECT_EQ(info.row_count, 0) << c.m_pFile;
        EXPECT_EQ(info.moves_total, 0) << c.m_pFile;
        EXPECT_EQ(info.screen.map[0][0], 0) << c.m_pFile;
    }
}

// Board rule fixtures may break the limits that keep a board playable, never those of the record.
TEST(LevelReader, RecordOnlyReadsKeepPlayLimitsOutButNotRecordLimits) {
    struct Case {
        const char* m_pFile;
        Found m_vWant;
    };
    // These files are also in the table above, where the default checks refuse them all. With
    // RecordOnly, too few colours and a channel loop pass, while a point or a budget out of range
    // is still refused. The file with two issues shows the split: its PointRange stays and its
    // ChannelLoop goes.
    const Case cases[] = {
        {"colours_two.xml", {}},
        {"channel_up_its_column.xml", {}},
        {"channels_into_each_other.xml", {{LevelLimit::PointRange, 25}}},
        {"moves_huge.xml", {{LevelLimit::BudgetRange, 6}}},
    };
    for (const Case& c : cases) {
        LevelInfo info;
        const LevelReport report = ParseXmlForLevelInfo(levelFixture(std::string("broken/") + c.m_pFile),
                                                        c.m_pFile, info, LevelChecks::RecordOnly);
        EXPECT_EQ(foundIn(report), c.m_vWant) << c.m_pFile;
        // An accepted file must fill the record and a refused one must leave it empty. The 3 is
        // the row count of the fixtures accepted here, so a new accepted case needs three rows as
        // well.
        EXPECT_EQ(info.row_count, c.m_vWant.empty() ? 3 : 0) << c.m_pFile;
    }
}

// The numbers have one, two and three digits, so the padding is seen adding two zeros, one and
// none.
TEST(LevelReader, LevelFileNamesHaveThreeDigits) {
    EXPECT_EQ(levelFileName(1), "screen/level_001_001");
    EXPECT_EQ(levelFileName(45), "screen/level_001_045");
    EXPECT_EQ(levelFileName(432), "screen/level_001_432");
}

} // namespace
