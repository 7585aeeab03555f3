// Hints for an idle player (which move, when, for how long) and the reshuffle of a board without moves.
#include "board_env.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

int countSound(const RecordingBoardHost& host, const std::string& name) {
    return static_cast<int>(std::count(host.m_vSounds.begin(), host.m_vSounds.end(), name));
}

struct HintCase {
    const char* what;
    const char* fixture;
    int col1, row1; // the piece that moves
    int col2, row2; // its neighbour
};

// A failure names the case, not its bytes.
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.what;
}

class HintChoice : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintChoice, HintShowsTheBestMoveAfterFiveQuietSeconds) {
    const HintCase& c = GetParam();
    BoardEnv env(c.fixture);
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    env.run(4.9f);
    EXPECT_FALSE(b.state().m_bTipsShown);
    env.run(0.2f);
    ASSERT_TRUE(b.state().m_bTipsShown) << c.what;
    EXPECT_EQ(b.state().m_pTipCandy1.get(), b.getCandy(c.col1, c.row1)) << c.what;
    EXPECT_EQ(b.state().m_pTipCandy2.get(), b.getCandy(c.col2, c.row2)) << c.what;
    EXPECT_EQ(b.state().m_pTipCandy1->getLocalZOrder(), 2000);
    EXPECT_EQ(countSound(env.host(), "EFFECT_TIPS_MATCH"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Board, HintChoice,
    ::testing::Values(
        // Two plain moves, each a code 1 from one side and a code 2 from the other: the first
        // code 2 in array order wins; the later one with the same score does not replace it.
        HintCase{"plain", "obstacles/hint_tie.xml", 1, 0, 0, 0},
        // A pair of specials anywhere wins over plain moves found before it.
        HintCase{"combination", "obstacles/hint_combo.xml", 5, 1, 5, 2}),
    namedAfter(&HintCase::what));

TEST(Hint, WobbleEndsAfterItsTimeAndRepeatsAfterTheNextQuietSpell) {
    BoardEnv env("obstacles/hint_tie.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    int frames = 0;
    while (!b.state().m_bTipsShown && frames++ < 600) {
        env.step();
    }
    ASSERT_TRUE(b.state().m_bTipsShown);
    CandyPtr moved = b.state().m_pTipCandy1;
    CandyPtr other = b.state().m_pTipCandy2;
    env.run(0.9f);
    EXPECT_NE(moved->getScaleX(), 1.0f); // mid-wobble
    env.run(0.95f);
    EXPECT_FALSE(b.state().m_bTipsShown);
    EXPECT_EQ(b.state().m_pTipCandy1, nullptr);
    for (const CandyPtr& p : {moved, other}) {
        EXPECT_FLOAT_EQ(p->getRotation(), 0.0f);
        EXPECT_FLOAT_EQ(p->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(p->getPositionX(), b.cellCentreX(p->getIndex()));
        EXPECT_FLOAT_EQ(p->getPositionY(), b.cellCentreY(p->getIndex()));
    }
    // Five more seconds of quiet bring the next one: 6.8 s from hint to hint.
    env.run(4.9f);
    EXPECT_FALSE(b.state().m_bTipsShown);
    env.run(0.2f);
    EXPECT_TRUE(b.state().m_bTipsShown);
}

TEST(Hint, TouchEndsTheHintAtOnce) {
    BoardEnv env("obstacles/hint_tie.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    env.run(5.2f);
    ASSERT_TRUE(b.state().m_bTipsShown);
    CandyPtr moved = b.state().m_pTipCandy1;
    env.swap(2, 2, "down"); // no line: the pieces go and come back
    EXPECT_FALSE(b.state().m_bTipsShown);
    EXPECT_FLOAT_EQ(moved->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(b.state().m_fIdleTime, 0.0f);
}

struct NoHintCase {
    const char* what;
    bool paused, over, won, goalsDone, booster, moving;
};

// A failure names the case, not its bytes.
void PrintTo(const NoHintCase& c, std::ostream* os) {
    *os << c.what;
}

class NoHint : public ::testing::TestWithParam<NoHintCase> {};

TEST_P(NoHint, NoHintWhileTheGameCannotBePlayed) {
    const NoHintCase& c = GetParam();
    BoardEnv env("obstacles/hint_tie.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    setGamePause(c.paused);
    g_GameOver = c.over;
    g_GameWin = c.won;
    env.host().m_bAllGoalsDone = c.goalsDone;
    env.host().m_bBoosterInUse = c.booster;
    b.getCandy(3, 2)->m_bMoving = c.moving;
    BoardTestSeam::state(b).m_fIdleTime = 6.0f;
    b.addTips();
    EXPECT_FALSE(b.state().m_bTipsShown) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Board, NoHint,
                         ::testing::Values(NoHintCase{"paused", true, false, false, false, false, false},
                                           NoHintCase{"over", false, true, false, false, false, false},
                                           NoHintCase{"won", false, false, true, false, false, false},
                                           NoHintCase{"goals done", false, false, false, true, false, false},
                                           NoHintCase{"booster", false, false, false, false, true, false},
                                           NoHintCase{"a piece moves", false, false, false, false, false,
                                                      true}),
                         namedAfter(&NoHintCase::what));

TEST(Hint, BouncingPieceDoesNotBlockTheHint) {
    BoardEnv env("obstacles/hint_tie.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    // Still playing its landing bounce, but its move has ended.
    CandyBlock* p = b.getCandy(3, 2);
    p->runAction(zb::ScaleTo::create(0.3f, 0.9f));
    BoardTestSeam::state(b).m_fIdleTime = 6.0f;
    b.addTips();
    EXPECT_TRUE(b.state().m_bTipsShown);
}

// The fixture has no move: stones everywhere but two plain pieces, a monster, a drop item and a
// locked piece.
TEST(Reshuffle, OnlyTheFreePiecesChangePlacesAfterHalfASecondOfQuiet) {
    bool swapped = false, kept = false;
    for (long seed = 1; seed <= 16; ++seed) {
        BoardEnv env("obstacles/reshuffle.xml", seed);
        GameBoard& b = env.board();
        CandyBlock* left = b.getCandy(0, 1);
        CandyBlock* right = b.getCandy(3, 1);
        CandyBlock* monster = b.getCandy(1, 1);
        CandyBlock* drop = b.getCandy(0, 0);
        CandyBlock* locked = b.getCandy(2, 0);
        ASSERT_TRUE(b.isNoMatch());
        env.run(0.45f);
        EXPECT_EQ(countSound(env.host(), "EFFECT_SOUND_NOMATCH"), 0);
        env.run(0.2f);
        ASSERT_EQ(countSound(env.host(), "EFFECT_SOUND_NOMATCH"), 1) << seed;
        EXPECT_TRUE(b.getRuning()); // busy for 0.8 s
        EXPECT_EQ(b.getCandy(1, 1), monster);
        EXPECT_EQ(b.getCandy(0, 0), drop);
        EXPECT_EQ(b.getCandy(2, 0), locked);
        EXPECT_EQ(b.getCandy(0, 2)->m_nType, JEWEL_STONE_1);
        if (b.getCandy(0, 1) == right) {
            EXPECT_EQ(b.getCandy(3, 1), left);
            swapped = true;
        } else {
            EXPECT_EQ(b.getCandy(0, 1), left);
            EXPECT_EQ(b.getCandy(3, 1), right);
            kept = true;
        }
    }
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(kept);
}

TEST(Reshuffle, BombWaitingForItsSecondBlastBlocksTheNoMoveCheck) {
    BoardEnv env("obstacles/reshuffle.xml");
    GameBoard& b = env.board();
    ASSERT_TRUE(b.isNoMatch());
    CandyBlock* p = b.getCandy(3, 1);
    p->m_bWaitSecondBomb = true;
    p->m_bMoving = true;
    EXPECT_FALSE(b.isNoMatch());
    p->m_bMoving = false;
    EXPECT_TRUE(b.isNoMatch());
}

// The check tries each pair of neighbours from one side only; on boards of every kind it must
// answer as trying every swap of every piece in all four directions.
TEST(Reshuffle, TheNoMoveCheckAgreesWithTryingEverySwapBothWays) {
    const char* fixtures[] = {"obstacles/reshuffle.xml",     "obstacles/bars.xml",
                              "obstacles/hint_combo.xml",    "obstacles/m_lock.xml",
                              "obstacles/sim_obstacles.xml", "obstacles/plain.xml"};
    std::mt19937 random(11);
    int withMove = 0, without = 0;
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        BoardEnv env(fixture);
        ASSERT_TRUE(env.settle());
        GameBoard& b = env.board();
        const int32_t cells = b.rowCount() * b.colCount();
        for (int trial = 0; trial < 150; ++trial) {
            // New colours for the plain pieces (few colours make moves, many make none), now and
            // then a special form, now and then a bomb waiting for its second blast.
            const int colours = 2 + trial % 5;
            for (int32_t cell = 0; cell < cells; ++cell) {
                CandyBlock* p = b.getCandy(cell);
                if (!p || p->m_nType > JEWEL_COLOR_5) continue;
                p->m_nType = static_cast<int32_t>(random() % colours);
                p->m_nSpecial = random() % 12 == 0 ? static_cast<int32_t>(1 + random() % 5) : 0;
                p->m_bMoving = p->m_bWaitSecondBomb = random() % 200 == 0;
            }
            bool everySwap = false;
            for (int32_t cell = 0; cell < cells && !everySwap; ++cell) {
                const CandyBlock* p = b.getCandy(cell);
                everySwap = p && p->m_bMoving && p->m_bWaitSecondBomb;
                for (int32_t dir = 1; dir <= 4 && !everySwap; ++dir)
                    everySwap = b.canSwapCandy(cell, dir, 0) > 0;
            }
            b.clearDeletedCandys();
            ASSERT_EQ(b.isNoMatch(), !everySwap) << "trial " << trial << "\n" << env.picture();
            EXPECT_TRUE(b.deletedCandys().empty());
            ++(everySwap ? withMove : without);
        }
    }
    // Both answers were put to the test.
    EXPECT_GT(withMove, 100);
    EXPECT_GT(without, 20);
}

TEST(Reshuffle, BoardWithAMoveIsLeftAlone) {
    BoardEnv env("obstacles/hint_tie.xml");
    ASSERT_TRUE(env.settle());
    std::string before = env.picture();
    EXPECT_FALSE(env.board().isNoMatch());
    env.run(2.0f);
    EXPECT_EQ(env.picture(), before);
    EXPECT_FALSE(env.host().played("EFFECT_SOUND_NOMATCH"));
}

} // namespace
