// The board tick and its busy timer: delays, the over state, the end of a turn, the level-end checks.
#include "board_env.h"

#include <gtest/gtest.h>

namespace {

TEST(BusyTimer, ShorterRequestsNeverShortenTheWait) {
    BoardEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    b.delayToRun(0.5f);
    b.delayToRun(0.2f);
    EXPECT_FLOAT_EQ(b.state().m_fDelayTime, 0.5f);
    EXPECT_TRUE(b.getRuning());
    env.run(0.45f);
    EXPECT_TRUE(b.getRuning());
    env.run(0.1f);
    EXPECT_FALSE(b.getRuning());
    EXPECT_FLOAT_EQ(b.state().m_fDelayTime, 0.0f);
}

TEST(BusyTimer, OverBoardStaysBusyForEver) {
    BoardEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    b.delayToRun(0.1f);
    b.setOver();
    env.run(5.0f);
    EXPECT_TRUE(b.getRuning());
    int tests = env.host().m_nWinTests;
    env.run(1.0f);
    EXPECT_EQ(env.host().m_nWinTests, tests);
}

TEST(TurnCycle, LevelEndIsCheckedOnEveryQuietFrame) {
    BoardEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    int wins = env.host().m_nWinTests;
    int fails = env.host().m_nFailTests;
    env.step(10);
    EXPECT_EQ(env.host().m_nWinTests, wins + 10);
    EXPECT_EQ(env.host().m_nFailTests, fails + 10);
}

TEST(TurnCycle, MatchMakesTheBoardBusyThenTheTurnEndsOnce) {
    BoardEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    env.swap(2, 0, "right");
    EXPECT_TRUE(b.state().m_bPlayerMoved);
    // The swap takes 0.25 s (0.15 s there, 0.1 s back to size); then the match pass waits 0.2 s.
    int frames = 0;
    while (!b.state().m_bLastTickMatched && frames < 120) {
        env.step();
        ++frames;
    }
    ASSERT_TRUE(b.state().m_bLastTickMatched);
    // The pieces arrive in the 15th frame; the board's tick runs before its pieces' actions in a
    // frame, so it finds the line in the 16th.
    EXPECT_EQ(frames, 16);
    EXPECT_TRUE(b.getRuning());
    EXPECT_FLOAT_EQ(b.state().m_fDelayTime, 0.2f);
    EXPECT_TRUE(b.state().m_bPlayerMoved);
    ASSERT_TRUE(env.settle());
    EXPECT_FALSE(b.state().m_bPlayerMoved);
    EXPECT_EQ(b.state().m_nComboCount, 0);
    EXPECT_EQ(b.state().m_nCascadeCount, 0);
}

TEST(TurnCycle, WaitingBombBlocksMatchingUntilItsSecondHit) {
    BoardEnv env("blank_3x3.xml");
    GameBoard& b = env.board();
    CandyBlock* bomb = b.createCandy(JEWEL_COLOR_2, b.cellIndex(2, 2), false);
    bomb->runCandyAction(SPECIAL_BOMB);
    b.createCandy(JEWEL_COLOR_1, b.cellIndex(0, 0), false);
    b.createCandy(JEWEL_COLOR_1, b.cellIndex(1, 0), false);
    b.createCandy(JEWEL_COLOR_1, b.cellIndex(2, 0), false);
    b.deleteCandy(bomb);
    ASSERT_TRUE(bomb->m_bWaitSecondBomb);
    EXPECT_EQ(b.deleteEquals(), 0.0f);
    EXPECT_NE(b.getCandy(0, 0), nullptr);
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(b.candyBombs().empty());
    EXPECT_EQ(b.getCandy(2, 2), nullptr);
    // The waiting bomb fell to (2, 1); its second blast there took (1, 0) and (2, 0) of the line.
    EXPECT_EQ(b.getCandy(1, 0), nullptr);
    EXPECT_EQ(b.getCandy(2, 0), nullptr);
}

} // namespace

// A swap taken while a piece under its line is gone: the column falls during the swap and breaks the
// line before the match pass sees it. The move is spent, and the turn's end lets go of both pieces,
// or the board never takes a touch again (found by the playtester on a made level).
TEST(TurnCycle, SwapWhoseLineFellApartStillEndsTheTurn) {
    BoardEnv env("swap_line_falls_apart.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    b.deleteCandy(b.getCandy(0, 0), 0.0f);
    env.swap(0, 2, "down");
    EXPECT_TRUE(b.state().m_bPlayerMoved);
    EXPECT_EQ(env.host().m_nMovesSpent, 1);
    ASSERT_TRUE(env.settle()) << env.picture();
    EXPECT_FALSE(b.state().m_bPlayerMoved);
    // No line was matched: the top row lost only the fallen piece.
    EXPECT_EQ(env.picture(), ".003\n0121\n1312\n");
    EXPECT_TRUE(b.onTouchBegan({1.5f * kCellSize, 0.5f * kCellSize}));
}
