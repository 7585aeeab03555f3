// Two specials swapped together: what each pair removes or converts and when, its goal, its sound, the
// unlock.
#include "board_env.h"

#include "board/GameFlags.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct PairCase {
    const char* name;
    const char* fixture;
    int col, row;
    const char* dir;
    int32_t code;      // the combination that runs
    float at;          // seconds after the swap when the board is looked at, before anything falls
    const char* board; // the board then
    int32_t goal;      // the combination goal credited (0: none)
    const char* sound; // a sound of the combination
};

class PairTable : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairTable, PairRemovesWhatItShouldAndTheMoveEnds) {
    const PairCase& c = GetParam();
    BoardEnv env(std::string("specials/") + c.fixture);
    if (c.goal) {
        env.host().m_vGoals.push_back({c.goal, 0, 1});
    }
    ASSERT_TRUE(env.settle());
    env.swap(c.col, c.row, c.dir);
    EXPECT_EQ(env.host().m_nMovesSpent, 1);
    env.run(c.at);
    EXPECT_EQ(env.board().state().m_nCombineType, c.code);
    EXPECT_EQ(env.picture(), c.board);
    ASSERT_TRUE(env.settle());
    if (c.goal) {
        // Credited once, from the cell the dragged piece moved to (2, 2).
        ASSERT_EQ(env.host().m_vFlights.size(), 1u);
        EXPECT_EQ(env.host().m_vFlights[0], "12 " + std::to_string(c.goal) + " 0");
    }
    EXPECT_TRUE(env.host().played(c.sound)) << c.sound;
    EXPECT_FALSE(env.board().state().m_bBuffCombine);
    EXPECT_FALSE(env.board().state().m_bBuffCombineWheel);
    EXPECT_TRUE(env.board().candyBombs().empty());
    EXPECT_TRUE(env.board().candyFives().empty());
}

// The boards below start as (col + 2 * row) mod 5; the pair stands on (1, 2) and (2, 2), or (2, 1) and (2,
// 2).
INSTANTIATE_TEST_SUITE_P(
    Combinations, PairTable,
    ::testing::Values(
        // Row with column: the dragged row clears row 2 from (2, 2), the column clears column 1.
        PairCase{"RowColumn", "pair_row_col.xml", 1, 2, "right", 100, 0.35f,
                 "3.012\n1.340\n.....\n2.401\n0.234\n", JEWEL_TARGET_LINE_LINE, "EFFECT_EXPLOSING_LINE_LINE"},
        // Two columns swapped sideways: the dragged one keeps its column, the other clears its row.
        PairCase{"ColumnColumn", "pair_col_col.xml", 1, 2, "right", 100, 0.35f,
                 "34.12\n12.40\n.....\n23.01\n01.34\n", JEWEL_TARGET_LINE_LINE, "EFFECT_EXPLOSING_LINE_LINE"},
        // Two rows swapped upwards: the lower one turns into a column.
        PairCase{"RowRowUp", "pair_row_row_up.xml", 2, 1, "up", 100, 0.35f,
                 "34.12\n12.40\n.....\n23.01\n01.34\n", JEWEL_TARGET_LINE_LINE, "EFFECT_EXPLOSING_LINE_LINE"},
        // Line with bomb sideways: three rows first...
        PairCase{"RowBombRowsFirst", "pair_row_bomb.xml", 1, 2, "right", 101, 0.5f,
                 "34012\n.....\n.....\n.....\n01234\n", JEWEL_TARGET_BOMB_LINE, "EFFECT_EXPLOSING_LINE_BOMB"},
        // ... and three columns 0.9 s later.
        PairCase{"RowBombThenColumns", "pair_row_bomb.xml", 1, 2, "right", 101, 1.4f,
                 "3...2\n.....\n.....\n.....\n0...4\n", JEWEL_TARGET_BOMB_LINE, "EFFECT_EXPLOSING_LINE_BOMB"},
        // Upwards the columns go first.
        PairCase{"RowBombUpColumnsFirst", "pair_row_bomb_up.xml", 2, 1, "up", 101, 0.5f,
                 "3...2\n1...0\n4...3\n2...1\n0...4\n", JEWEL_TARGET_BOMB_LINE, "EFFECT_EXPLOSING_LINE_BOMB"},
        // Two bombs: 7 x 7 around each, the whole board, and no bomb left waiting.
        PairCase{"BombBomb", "pair_bomb_bomb.xml", 1, 2, "right", 102, 0.35f,
                 ".....\n.....\n.....\n.....\n.....\n", JEWEL_TARGET_BOMB_BOMB, "EFFECT_EXPLOSING_BOMB_BOMB"},
        // Clearer with a plain 1: the pair at once, every other 1 a second later.
        PairCase{"ClearerPlainAtOnce", "pair_same_plain.xml", 1, 2, "right", 103, 0.5f,
                 "34012\n12340\n4..23\n23401\n01234\n", 0, "EFFECT_RAINBOW_BEGIN"},
        PairCase{"ClearerPlain", "pair_same_plain.xml", 1, 2, "right", 103, 1.35f,
                 "340.2\n.2340\n4..23\n2340.\n0.234\n", 0, "EFFECT_RAINBOW_BEGIN"},
        // Clearer with a bomb of colour 1: every 1 becomes a one-shot bomb, waiting for its batch.
        PairCase{"ClearerBomb", "pair_same_bomb.xml", 1, 2, "right", 105, 1.0f,
                 "340b2\nb2340\n4..23\n2340b\n0b234\n", JEWEL_TARGET_SAME_BOMB,
                 "EFFECT_EXPLOSING_BOMB_RAINBOW"},
        // Two clearers: the wave takes columns 0 and 4 first, from 1 s after the swap...
        PairCase{"ClearerClearerEdges", "pair_same_same.xml", 1, 2, "right", 106, 1.85f,
                 ".401.\n.234.\n.ss2.\n.340.\n.123.\n", JEWEL_TARGET_SAME_SAME,
                 "EFFECT_EXPLOSING_RAINBOW_RAINBOW"},
        // ... then columns 1 and 3 (the clearers are set aside)...
        PairCase{"ClearerClearerNext", "pair_same_same.xml", 1, 2, "right", 106, 2.85f,
                 "..0..\n..3..\n.ss..\n..4..\n..2..\n", JEWEL_TARGET_SAME_SAME,
                 "EFFECT_EXPLOSING_RAINBOW_RAINBOW_HIT"},
        // ... then the middle column, and the clearers last.
        PairCase{"ClearerClearerLast", "pair_same_same.xml", 1, 2, "right", 106, 3.95f,
                 ".....\n.....\n.....\n.....\n.....\n", JEWEL_TARGET_SAME_SAME,
                 "EFFECT_EXPLOSING_RAINBOW_RAINBOW"}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST(Combinations, ClearerWithALineTurnsEveryPieceOfItsColourIntoALineThatGoesOffInBatches) {
    BoardEnv env("specials/pair_same_row.xml");
    env.host().m_vGoals.push_back({JEWEL_TARGET_SAME_LINE, 0, 1});
    ASSERT_TRUE(env.settle());
    env.swap(1, 2, "right");
    env.run(1.0f);
    EXPECT_EQ(env.board().state().m_nCombineType, 104);
    const int cells[4][2] = {{1, 0}, {4, 1}, {0, 3}, {3, 4}};
    for (const auto& cell : cells) {
        CandyBlock* p = env.board().getCandy(cell[0], cell[1]);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->m_nSpecial == SPECIAL_ROW || p->m_nSpecial == SPECIAL_COL)
            << cell[0] << "," << cell[1];
        EXPECT_EQ(p->getTag(), 555);
        EXPECT_TRUE(env.board().isHaveFiveCandy(p));
    }
    EXPECT_EQ(env.board().candyFives().size(), 4u);
    EXPECT_TRUE(env.board().state().m_bBuffCombine);
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.board().candyFives().empty());
    EXPECT_EQ(env.host().m_vFlights.size(), 1u);
    EXPECT_TRUE(env.host().played("EFFECT_EXPLOSING_LINE_RAINBOW"));
}

TEST(Combinations, ClearerWithABombSetsOffItsBombsThreeAtATimeAQuarterSecondApart) {
    BoardEnv env("specials/pair_same_bomb.xml");
    ASSERT_TRUE(env.settle());
    env.swap(1, 2, "right");
    env.run(1.6f);
    ASSERT_EQ(env.board().candyFives().size(), 4u);
    std::vector<CandyPtr> bombs;
    for (CandyBlock* p : env.board().candyFives()) {
        EXPECT_FALSE(p->m_bCanSecondBomb);
        bombs.emplace_back(p);
    }
    // Record the frame each converted bomb leaves the pieces.
    std::vector<int> gone(bombs.size(), -1);
    for (int f = 0; f < 600; ++f) {
        env.step();
        for (size_t i = 0; i < bombs.size(); ++i) {
            CandyBlock* p = bombs[i].get();
            if (gone[i] < 0 && (p->m_bGone || p->home() != &env.board().candys())) {
                gone[i] = f;
            }
        }
    }
    std::sort(gone.begin(), gone.end());
    ASSERT_GE(gone[0], 0);
    // A batch of three, 0.25 s (15 frames) apart; the fourth comes with the next batch.
    EXPECT_NEAR(gone[1] - gone[0], 15, 1);
    EXPECT_NEAR(gone[2] - gone[1], 15, 1);
    EXPECT_GT(gone[3] - gone[2], 15);
    EXPECT_TRUE(env.board().candyBombs().empty());
    EXPECT_TRUE(env.board().isReadyForMove());
}

// Frames until the wheel's roll has ended; the pieces it converted are then waiting in their list.
bool runUntilRollEnds(BoardEnv& env) {
    bool rolling = false;
    for (int f = 0; f < 1200; ++f) {
        env.step();
        if (env.board().state().m_bBuffWheel) {
            rolling = true;
        } else if (rolling) {
            return true;
        }
    }
    return false;
}

TEST(Combinations, WheelSwappedUpWithAPlainPieceTurnsThreeCellsUpwardsIntoRows) {
    BoardEnv env("specials/pair_wheel_plain_up.xml");
    ASSERT_TRUE(env.settle());
    CandyPtr wheel(env.board().getCandy(2, 1));
    ASSERT_EQ(wheel->m_nType, JEWEL_WHEEL);
    env.swap(2, 1, "up");
    env.run(0.3f);
    EXPECT_EQ(env.board().state().m_nCombineType, 107);
    ASSERT_EQ(env.board().state().m_vWheels.size(), 1u);
    EXPECT_EQ(env.board().state().m_vWheels[0].nKind, 107);
    EXPECT_EQ(env.board().state().m_vWheels[0].nDir, 1);
    EXPECT_EQ(wheel->getIndex(), env.board().cellIndex(2, 2));
    ASSERT_TRUE(runUntilRollEnds(env));
    ASSERT_EQ(env.board().candyWheelChanges().size(), 3u);
    for (int row = 2; row <= 4; ++row) {
        CandyBlock* p = env.board().getCandy(2, row);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nSpecial, SPECIAL_ROW) << row;
        EXPECT_TRUE(env.board().candyWheelChanges().contains(p));
    }
    EXPECT_FALSE(wheel->isDrawn());
    EXPECT_TRUE(env.host().played("EFFECT_BUFF_VIC"));
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.board().candyWheelChanges().empty());
}

struct WheelRunCase {
    const char* name;
    const char* fixture;
    int32_t code, kind;
    int32_t form; // what the run converts into
};

class WheelRunTable : public ::testing::TestWithParam<WheelRunCase> {};

TEST_P(WheelRunTable, WheelRunsTheWholeRowConvertingItsPlainPieces) {
    const WheelRunCase& c = GetParam();
    BoardEnv env(std::string("specials/") + c.fixture);
    ASSERT_TRUE(env.settle());
    env.swap(1, 2, "right");
    env.run(0.3f);
    EXPECT_EQ(env.board().state().m_nCombineType, c.code);
    ASSERT_TRUE(runUntilRollEnds(env));
    // A line run wraps round and visits each of the five cells of row 2 once.
    int converted = 0;
    for (int col = 0; col < 5; ++col) {
        CandyBlock* p = env.board().getCandy(col, 2);
        if (p && env.board().candyWheelChanges().contains(p)) {
            EXPECT_EQ(p->m_nSpecial, c.form) << col;
            ++converted;
        }
    }
    EXPECT_EQ(static_cast<size_t>(converted), env.board().candyWheelChanges().size());
    EXPECT_GE(converted, 3);
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.board().candyWheelChanges().empty());
    EXPECT_TRUE(env.board().candyBombs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, WheelRunTable,
    ::testing::Values(WheelRunCase{"WheelLine", "pair_wheel_row.xml", 108, 108, SPECIAL_COL},
                      WheelRunCase{"WheelBomb", "pair_wheel_bomb.xml", 109, 109, SPECIAL_BOMB}),
    [](const ::testing::TestParamInfo<WheelRunCase>& info) { return std::string(info.param.name); });

TEST(Combinations, WheelWithAClearerRunsAShortRunAndTheClearerActs) {
    BoardEnv env("specials/pair_wheel_same.xml");
    ASSERT_TRUE(env.settle());
    env.swap(1, 2, "right");
    env.run(0.3f);
    // A wheel with a clearer runs as a wheel with a plain piece.
    EXPECT_EQ(env.board().state().m_nCombineType, 107);
    ASSERT_EQ(env.board().state().m_vWheels.size(), 1u);
    EXPECT_EQ(env.board().state().m_vWheels[0].nKind, 107);
    EXPECT_EQ(env.board().state().m_vWheels[0].nDir, 4);
    EXPECT_TRUE(env.host().played("EFFECT_RAINBOW_BEGIN"));
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.board().state().m_vWheels.empty());
}

TEST(Combinations, TwoWheelsRollTheirRowBothWaysAndPlayGoesOn) {
    BoardEnv env("specials/pair_wheel_wheel.xml");
    ASSERT_TRUE(env.settle());
    CandyPtr a(env.board().getCandy(1, 2)), b(env.board().getCandy(2, 2));
    env.swap(1, 2, "right");
    env.run(0.3f);
    EXPECT_EQ(env.board().state().m_nCombineType, 111);
    ASSERT_EQ(env.board().state().m_vWheels.size(), 2u);
    EXPECT_EQ(env.board().state().m_vWheels[0].nKind, 108);
    EXPECT_EQ(env.board().state().m_vWheels[0].nDir, 4);
    EXPECT_EQ(env.board().state().m_vWheels[1].nDir, 3);
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.board().state().m_vWheels.empty());
    EXPECT_FALSE(a->isDrawn());
    EXPECT_FALSE(b->isDrawn());
    EXPECT_EQ(env.host().m_nMovesSpent, 1);
}

// One game on one level in which every combination occurs once: before each move the two pieces at
// (4, 4) and (5, 4) are given the pair's forms; every move must end with the board ready again.
TEST(Combinations, EveryPairInOneGameLeavesNoStuckBoard) {
    BoardEnv env("specials/every_pair.xml", 11);
    ASSERT_TRUE(env.settle());
    struct Pair {
        int32_t a, b, code;
    };
    constexpr Pair kPairs[] = {{SPECIAL_ROW, SPECIAL_COL, 100},    {SPECIAL_ROW, SPECIAL_BOMB, 101},
                               {SPECIAL_BOMB, SPECIAL_BOMB, 102},  {SPECIAL_SAME, SPECIAL_NONE, 103},
                               {SPECIAL_SAME, SPECIAL_ROW, 104},   {SPECIAL_SAME, SPECIAL_BOMB, 105},
                               {SPECIAL_SAME, SPECIAL_SAME, 106},  {SPECIAL_WHEEL, SPECIAL_NONE, 107},
                               {SPECIAL_WHEEL, SPECIAL_COL, 108},  {SPECIAL_WHEEL, SPECIAL_BOMB, 109},
                               {SPECIAL_WHEEL, SPECIAL_SAME, 110}, {SPECIAL_WHEEL, SPECIAL_WHEEL, 111}};
    int moves = 0;
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.code);
        CandyBlock* a = env.board().getCandy(4, 4);
        CandyBlock* b = env.board().getCandy(5, 4);
        ASSERT_TRUE(a && b);
        for (CandyBlock* p : {a, b}) {
            if (p->m_nSpecial != SPECIAL_NONE || p->m_nType > JEWEL_COLOR_5) {
                p->initWithIndex(JEWEL_COLOR_0 + p->getIndex() % 5, p->getIndex());
                p->runCandyAction(SPECIAL_NONE);
            }
            p->setTag(0);
            p->m_bCanSecondBomb = true;
        }
        if (pair.a != SPECIAL_NONE) {
            a->runCandyAction(pair.a);
        }
        if (pair.b != SPECIAL_NONE) {
            b->runCandyAction(pair.b);
        }
        ASSERT_EQ(env.board().canSwapCandy(a->getIndex(), 4), pair.code);
        env.swap(4, 4, "right");
        ++moves;
        EXPECT_EQ(env.host().m_nMovesSpent, moves);
        env.run(0.25f);
        EXPECT_EQ(env.board().state().m_nCombineType, pair.code == 110 ? 107 : pair.code);
        ASSERT_TRUE(env.settle());
        EXPECT_FALSE(env.board().state().m_bPlayerMoved);
    }
}

} // namespace

namespace {

TEST(Combinations, LineWithBombAtTheTopClearsOnlyTheRowsOnTheBoardAndShowsTheirBeams) {
    BoardEnv env("specials/pair_row_bomb_top.xml");
    ASSERT_TRUE(env.settle());
    env.swap(1, 4, "right");
    env.run(0.5f);
    EXPECT_EQ(env.picture(), ".....\n.....\n40123\n23401\n01234\n");
    env.run(0.9f);
    EXPECT_EQ(env.picture(), ".....\n.....\n4...3\n2...1\n0...4\n");
    // Row beams on the centre column for rows 3 and 4 only, column beams for columns 1 to 3; the
    // first beam of each sweep sounds.
    const std::vector<std::string> beams = {"106 2 3 4 1", "106 2 4 4 0", "107 1 4 4 1", "107 2 4 4 0",
                                            "107 3 4 4 0"};
    EXPECT_EQ(env.host().m_vEffects, beams);
    ASSERT_TRUE(env.settle());
}

} // namespace

namespace {

// Regression (issue 4): a clearer swapped with the only piece of its colour left the colour
// action's pending flag set for good, and the level's end was never tested again.
TEST(Combinations, ClearerWithTheOnlyPieceOfItsColourLetsTheLevelEndBeTested) {
    BoardEnv env("specials/pair_same_lone.xml");
    ASSERT_TRUE(env.settle());
    ASSERT_EQ(env.board().getCandy(2, 2)->m_nType, JEWEL_COLOR_5);
    env.swap(1, 2, "right");
    ASSERT_TRUE(env.settle());
    EXPECT_FALSE(env.board().state().m_bDelayedDelete);
    int32_t tests = env.host().m_nWinTests;
    env.run(0.2f);
    EXPECT_GT(env.host().m_nWinTests, tests);
}

} // namespace
