// The level maker's parts: its generator, the refill layout of a board, and the written text.
#include "BoardFlow.h"
#include "LevelRandom.h"
#include "LevelWriter.h"

#include "level/LevelInfo.h"
#include "level/LevelReader.h"
#include "platform/core/Rand48.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A plan of the given shape, top row first, every cell a random piece.
LevelPlan planOf(const std::vector<std::string>& rows) {
    LevelPlan plan;
    plan.rows = static_cast<int>(rows.size());
    plan.cols = static_cast<int>(rows[0].size());
    for (int i = 0; i < plan.rows; ++i)
        for (int col = 0; col < plan.cols; ++col)
            plan.map[col][plan.rows - 1 - i] =
                rows[static_cast<size_t>(i)][static_cast<size_t>(col)] == '1' ? 1 : 0;
    for (auto& column : plan.symbol)
        column.fill("*");
    return plan;
}

} // namespace

TEST(LevelRandom, DrawsWhatTheGamesGeneratorDrawsFromTheSameSeed) {
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        LevelRandom random(seed);
        zb::zsrand48(static_cast<long>(seed));
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(static_cast<long>(random.next()), zb::zlrand48()) << "seed " << seed << " draw " << i;
    }
}

TEST(BoardFlow, SpawnPointsAndPassChannels) {
    struct Case {
        std::vector<std::string> rows;
        size_t spawns, channels;
    };
    const Case cases[] = {
        {{"111", "111", "111"}, 3, 0},
        {{"101", "111", "111"}, 3, 0}, // a hole on top: the column's spawn point is lower
        {{"111", "000", "111"}, 3, 3}, // a board in two parts: one channel per column
        {{"111", "010", "111"}, 3, 2}, // the middle column runs through
        {{"111", "000", "111", "000", "111"}, 3, 6},
    };
    for (const Case& c : cases) {
        LevelPlan plan = planOf(c.rows);
        layOutFlow(plan);
        EXPECT_EQ(plan.spawns.size(), c.spawns) << c.rows.size() << " rows";
        EXPECT_EQ(plan.channels.size(), c.channels) << c.rows.size() << " rows";
        for (const Channel& ch : plan.channels) {
            EXPECT_EQ(ch.lower.col, ch.upper.col);
            EXPECT_LT(ch.lower.row, ch.upper.row);
            // The lower end is the top of its part; the upper end the bottom of the part above.
            EXPECT_FALSE(plan.playable(ch.lower.col, ch.lower.row + 1));
            EXPECT_FALSE(plan.playable(ch.upper.col, ch.upper.row - 1));
        }
        EXPECT_TRUE(everyCellFed(plan));
    }
}

TEST(BoardFlow, CellsWalledInAreFound) {
    LevelPlan plan = planOf({"111", "111", "111"});
    layOutFlow(plan);
    // A row of stones cuts the bottom row off.
    for (int col = 0; col < 3; ++col)
        plan.symbol[col][1] = "A";
    EXPECT_FALSE(everyCellFed(plan));
    // With one gap the pieces slide down past the stones.
    plan.symbol[1][1] = "*";
    EXPECT_TRUE(everyCellFed(plan));
    // A lock holds its piece as firmly as a stone.
    plan.lock[1][1] = 1;
    EXPECT_FALSE(everyCellFed(plan));
}

TEST(LevelWriter, WritesWhatTheReaderReadsBack) {
    LevelPlan plan = planOf({"1111", "1011", "1111"});
    plan.level = 7;
    plan.colours = 5;
    plan.moves = 20;
    plan.symbol[0][0] = "A";
    plan.jelly[3][0] = 2;
    plan.tool[2][2] = 4;
    plan.goals.colour[3] = 12;
    plan.goals.stone[2] = 1;
    plan.goals.jelly = true;
    plan.stars = {1000, 2000, 3000};
    layOutFlow(plan);
    plan.bars.push_back(Bar{Cell{2, 0}, Cell{3, 0}});
    plan.roads.push_back({Cell{2, 0}, Cell{3, 0}, Cell{3, 1}, Cell{2, 1}});
    plan.bHelp = true;
    plan.helpPicture = "help_lines.png";
    plan.helpFrom = Cell{1, 2};
    plan.helpTo = Cell{2, 2};
    plan.helpScreen[1][2] = plan.helpScreen[2][2] = 1;

    auto info = std::make_unique<LevelInfo>();
    const std::string text = writeLevelText(plan);
    ASSERT_TRUE(ParseXmlForLevelInfo(text, "written", *info).ok()) << text;
    EXPECT_EQ(info->row_count, 3);
    EXPECT_EQ(info->column_count, 4);
    EXPECT_EQ(info->moves_total, 20);
    EXPECT_EQ(info->screen.map[1][1], 0);
    EXPECT_EQ(info->screen.map[1][2], 1);
    EXPECT_EQ(info->screen.symbol[0][0], "A");
    EXPECT_EQ(info->screen.jelly[3][0], 2);
    EXPECT_EQ(info->tool[2][2], 4);
    EXPECT_EQ(info->target_s[3], 12);
    EXPECT_EQ(info->target_stone[2], 1);
    EXPECT_TRUE(info->clean_jelly);
    EXPECT_EQ(info->target_score_star[2], 3000.0f);
    ASSERT_EQ(info->screen.new_points.size(), 4u);
    EXPECT_EQ(info->screen.new_points[1].x, 1.0f); // column 1's top cell is row 2
    EXPECT_EQ(info->screen.new_points[1].y, 2.0f);
    ASSERT_EQ(info->screen.from_pairs.size(), 1u);       // column 1 has a part below its hole
    EXPECT_EQ(info->screen.from_pairs[0].first.y, 0.0f); // the receiving end first
    EXPECT_EQ(info->screen.from_pairs[0].second.y, 2.0f);
    ASSERT_EQ(info->screen.bars.size(), 1u);
    ASSERT_EQ(info->screen.roads.size(), 1u);
    EXPECT_EQ(info->screen.roads[0][2].x, 3.0f);
    EXPECT_EQ(info->screen.roads[0][2].y, 1.0f);
    EXPECT_TRUE(info->has_help_screen);
    EXPECT_EQ(info->help_png_begin, "help_lines.png");
    EXPECT_EQ(info->help_points[0].x, 1.0f);
    EXPECT_EQ(info->help_points[1].x, 2.0f);
    EXPECT_EQ(info->help_screen[2][2], 1);
}
