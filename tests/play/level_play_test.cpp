// The level screen's rules: goal slots, crediting on arrival, moves, clock, win, loss, bonus phase, result.
#include "play_env.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"

#include <gtest/gtest.h>

namespace {

// Builds a level of three rows by four columns with five moves; targets go into the target block
// and screenExtra after the symbol grid. The grid's last line is the bottom row, so swap(2, 0,
// "right") turns 0,0,1,0 into 0,0,0,1 and lines up three pieces of kind 0. The one star threshold
// given is the third, at 60.
std::string levelWithTargets(const std::string& targets, const std::string& screenExtra = "") {
    return "<level>\n<config>\n<row_count>3</row_count>\n<column_count>4</column_count>\n<color_count>4</"
           "color_count>\n"
           "<moves_total>5</moves_total>\n</config>\n<target>\n" +
           targets +
           "<target_score_star3>60</target_score_star3>\n</target>\n<screen>\n<map>\n1111\n1111\n1111\n</"
           "map>\n"
           "<symbol>\n3,2,3,2\n2,3,2,3\n0,0,1,0\n</symbol>\n" +
           screenExtra + "</screen>\n</level>\n";
}

// Slots are filled by ascending kind number, whatever order the level text lists the goals in. The
// first case names the lock before s2, yet s2 (kind 2) takes slot 0 and the lock (kind 63) slot 1.
TEST(GoalSlots, SlotsFollowTheFixedOrder) {
    struct SlotCase {
        std::string targets;
        std::string jelly;
        std::vector<std::vector<int32_t>> slots; // kind, need
    };
    // Two cells carry jelly. With clean_jelly set the goal's need is counted from this grid,
    // giving {59, 2}; without that tag the same grid adds no slot.
    const std::string jelly = "<jelly>\n1100\n0000\n0000\n</jelly>\n";
    // Tag numbers and kind numbers differ: target_s12 becomes kind 24 and target_s13 kind 25,
    // while target_s0 to target_s2 keep 0 to 2.
    const SlotCase cases[] = {
        {"<target_lock>10</target_lock>\n<target_s2>30</target_s2>\n", "", {{2, 30}, {63, 10}}},
        {"<target_s12>3</target_s12>\n<target_s0>20</target_s0>\n", "", {{0, 20}, {24, 3}}},
        {"<target_s1>4</target_s1>\n<target_s13>2</target_s13>\n<target_stone_1>5</target_stone_1>\n",
         "",
         {{1, 4}, {25, 2}, {26, 5}}},
        {"<target_s0>5</target_s0>\n", jelly, {{0, 5}}},
        {"<target_s0>5</target_s0>\n<clean_jelly>true</clean_jelly>\n", jelly, {{0, 5}, {59, 2}}},
        {"<target_same_same>1</target_same_same>\n<target_line>2</target_line>\n<target_movestone>3</"
         "target_movestone>\n",
         "",
         {{27, 3}, {65, 2}, {73, 1}}},
    };
    for (const SlotCase& c : cases) {
        auto env = PlayEnv::fromText(levelWithTargets(c.targets, c.jelly));
        GameLayer& l = env->layer();
        ASSERT_EQ(l.m_nGoalCount, static_cast<int32_t>(c.slots.size())) << c.targets;
        for (size_t s = 0; s < c.slots.size(); ++s) {
            EXPECT_EQ(l.m_nGoalKind[s], c.slots[s][0]) << c.targets;
            EXPECT_EQ(l.m_nGoalNeed[s], c.slots[s][1]) << c.targets;
            EXPECT_EQ(l.m_nGoalDone[s], 0);
        }
    }
}

// The lookup returns a slot index, not a kind. The result -1 covers two cases: the goal of that
// kind is already met, or the level has no goal of that kind.
TEST(GoalSlots, FirstIncompleteSlotOfAKind) {
    auto env = PlayEnv::fromText(levelWithTargets("<target_s0>2</target_s0>\n<target_s1>1</target_s1>\n"));
    GameLayer& l = env->layer();
    EXPECT_EQ(l.isTargetNotComplete(JEWEL_COLOR_1), 1);
    // The need of slot 1 is one, so this single piece meets it and the same lookup now fails.
    l.m_nGoalDone[1] = 1;
    EXPECT_EQ(l.isTargetNotComplete(JEWEL_COLOR_1), -1);
    EXPECT_EQ(l.isTargetNotComplete(JEWEL_COLOR_3), -1);
}

TEST(LevelPlay, StartsPausedAndOpensAfterTheGoalDialog) {
    PlayEnv env("swap_line.xml");
    EXPECT_TRUE(g_GamePause);
    EXPECT_TRUE(env.dialogs().asked("goal_dialog"));
    EXPECT_TRUE(env.dialogs().asked("level_begin 1"));
    // 0.2 s, then 1 s more on a move level, before the board and clock start.
    env.run(1.15f);
    // The opening takes 1.2 s in all. At 1.15 s getRuning is still true, which here means the
    // board is held; at 1.25 s it is false and play has begun.
    EXPECT_TRUE(env.board().getRuning());
    env.run(0.1f);
    EXPECT_FALSE(env.board().getRuning());
    EXPECT_FALSE(g_GamePause);
}

TEST(LevelPlay, GoalCountersRiseWhenThePiecesArrive) {
    PlayEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    env.swap(2, 0, "right");
    // Step until the line is removed: three goal pieces fly, nothing is counted yet.
    for (int i = 0; i < 120 && !env.layer().hasFlyingGoals(); ++i) {
        env.step();
    }
    ASSERT_TRUE(env.layer().hasFlyingGoals());
    // A goal piece is credited when its flight ends, so code that needs the final count must let
    // the flights finish first, as settle does here.
    EXPECT_EQ(env.layer().m_nGoalDone[0], 0);
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.layer().m_nGoalDone[0], 3);
    EXPECT_TRUE(env.played("EFFECT_COLLECT_TARGET"));
}

TEST(LevelPlay, LastMoveThatCompletesTheGoalsWins) {
    PlayEnv env("last_move_win.xml");
    ASSERT_TRUE(env.settle());
    env.swap(2, 0, "right");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.layer().m_nMovesLeft, 0);
    // The flag is set on a win too, so running out of moves does not by itself mean a loss. The
    // goals met by the last move take precedence, and no continue is offered.
    EXPECT_TRUE(no_moves_flag);
    EXPECT_TRUE(env.dialogs().asked("level_complete 3"));
    EXPECT_FALSE(env.dialogs().asked("continue_offer 0"));
    EXPECT_FALSE(env.dialogs().asked("level_lost"));
    // The result is recorded: the next level opens and the stars are kept.
    EXPECT_EQ(g_nAvailableLevelIndex, 2);
    // Stars are stored from index 0, so level 1 uses entry 0. The 3 is the same star count that
    // the level_complete request carries.
    EXPECT_EQ(g_nLevelStars[0], 3);
    EXPECT_EQ(g_nCoin, 10);
}

TEST(LevelPlay, OutOfMovesOffersAContinueThenLoses) {
    PlayEnv env("last_move_lose.xml");
    ASSERT_TRUE(env.settle());
    env.swap(2, 0, "right");
    ASSERT_TRUE(env.settle());
    // Checking the last request, not just its presence, shows that the loss comes after the
    // continue offer has been turned down.
    EXPECT_EQ(env.dialogs().m_vRequests.back(), "level_lost");
    EXPECT_TRUE(env.dialogs().asked("continue_offer 0"));
    EXPECT_TRUE(g_GameOver);
    EXPECT_EQ(g_nAvailableLevelIndex, 1);
}

TEST(LevelPlay, ContinueGivesFiveMoves) {
    PlayEnv env("last_move_lose.xml");
    // The answer has to be in place before the swap, because the offer is made and answered while
    // settle runs.
    env.dialogs().m_bContinue = true;
    ASSERT_TRUE(env.settle());
    env.swap(2, 0, "right");
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.dialogs().asked("continue_offer 0"));
    EXPECT_EQ(env.layer().m_nMovesLeft, 5);
    EXPECT_FALSE(g_GameOver);
    EXPECT_TRUE(env.played("EFFECT_CONTINUE"));
}

TEST(LevelPlay, TimedLevelRunsOutOfTime) {
    PlayEnv env("timed_lose.xml");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.layer().m_nMode, 2);
    // Settling uses up none of the level's time: the clock still has its full three seconds when
    // play opens.
    EXPECT_EQ(env.layer().m_nTimeLeft, 3);
    env.run(1.0f);
    EXPECT_EQ(env.layer().m_nTimeLeft, 2);
    EXPECT_TRUE(env.played("EFFECT_TIME_COUNT"));
    env.run(2.0f);
    EXPECT_EQ(env.layer().m_nTimeLeft, 0);
    EXPECT_TRUE(no_times_flag);
    // The time flag is up as soon as the clock reads zero, but the offer and the loss follow
    // later, so the board must settle before they are checked.
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.dialogs().asked("continue_offer 1"));
    EXPECT_TRUE(env.dialogs().asked("level_lost"));
}

TEST(LevelPlay, MovesBeyondTwentyScoreAThousandEachAtTheWin) {
    PlayEnv env("many_moves_win.xml");
    ASSERT_TRUE(env.settle());
    env.swap(2, 0, "right");
    // Stop right after the win test has opened the level complete.
    for (int i = 0; i < 600 && !g_GameOver; ++i) {
        env.step();
    }
    ASSERT_TRUE(g_GameOver);
    EXPECT_EQ(env.layer().m_nMovesLeft, 20);
    EXPECT_EQ(env.layer().m_nBonusCount, 20);
    // The swap's line scores 60 and leaves 22 moves. Twenty of them are kept as shots and the
    // other two pay 1000 each, which makes 2060.
    EXPECT_EQ(g_nScore, 60 + 2 * 1000);
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.dialogs().asked("level_complete 3"));
    EXPECT_TRUE(env.played("EFFECT_BONUS_TIME"));
    EXPECT_TRUE(env.played("BGM_BONUS_TIME"));
}

TEST(BonusPhase, TimedBonusShotsTakeTenSecondsEach) {
    struct TimeCase {
        int32_t timeLeft;
        int32_t shots;
    };
    // Each full ten seconds gives a shot, and a remainder of six or more gives another: 26 gives
    // 3, but 25 gives 2. Even with no time left there is one shot.
    const TimeCase cases[] = {{26, 3}, {25, 2}, {10, 1}, {0, 1}, {16, 2}};
    for (const TimeCase& c : cases) {
        PlayEnv env("timed_lose.xml");
        ASSERT_TRUE(env.settle());
        setGamePause(false);
        env.layer().m_nTimeLeft = c.timeLeft;
        env.layer().ShowLevelComplete();
        EXPECT_EQ(env.layer().m_nBonusCount, c.shots) << c.timeLeft;
    }
    PlayEnv env("timed_lose.xml");
    ASSERT_TRUE(env.settle());
    // Each shot takes ten seconds off the clock and the last stops at zero: 26, 16, 6, then 0
    // rather than -4. The bonus phase stays on after the last shot.
    env.layer().m_nTimeLeft = 26;
    env.layer().ShowLevelComplete();
    std::vector<int32_t> shown;
    for (int i = 0; i < 3; ++i) {
        env.layer().shootStar();
        shown.push_back(env.layer().m_nTimeLeft);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{16, 6, 0}));
    EXPECT_EQ(env.layer().m_nBonusCount, 0);
    EXPECT_TRUE(env.layer().m_bBonusPhase);
}

TEST(BonusPhase, ShotTurnsAPlainPieceIntoALineBlasterAndScores) {
    PlayEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    env.layer().m_nBonusCount = 1;
    int32_t before = g_nScore;
    env.layer().shootStar();
    int lines = 0;
    for (CandyBlock* p : env.board().candys()) {
        // The shot marks the piece it converts with tag 888. No step is run between the shot and
        // this search, so the new blaster has not gone off and is still on the board.
        if (p->getTag() == 888) {
            ++lines;
            // The blaster may point either way, so the test accepts a row or a column.
            EXPECT_TRUE(p->m_nSpecial == SPECIAL_ROW || p->m_nSpecial == SPECIAL_COL);
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(g_nScore, before + 2000);
    EXPECT_EQ(env.layer().m_nBonusCount, 0);
}

TEST(LevelPlay, FiveMovesWarningShowsOnce) {
    PlayEnv env("many_moves_win.xml");
    GameLayer& l = env.layer();
    // Six is one above the warning's mark, and increaseMoves spends a move, so both passes land on
    // five. Each run of 0.6 s outlasts the half second the warning waits; the second pass must
    // stay silent.
    l.m_nMovesLeft = 6;
    l.increaseMoves();
    env.run(0.6f);
    l.m_nMovesLeft = 6;
    l.increaseMoves();
    env.run(0.6f);
    EXPECT_EQ(std::count(env.sounds().begin(), env.sounds().end(), "EFFECT_NEED_STEP"), 1);
}

TEST(LevelPlay, StarsArriveAfterTheirFlight) {
    PlayEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    env.board().showScoreToGame(0, 100); // past all three thresholds at once
    // A star has two stages: m_bStarReached is set as soon as the score passes its threshold,
    // while m_nStars rises when the star has flown to its place.
    EXPECT_TRUE(env.layer().m_bStarReached[2]);
    EXPECT_EQ(env.layer().m_nStars, 0);
    env.run(0.85f);
    EXPECT_EQ(env.layer().m_nStars, 3);
    EXPECT_EQ(std::count(env.sounds().begin(), env.sounds().end(), "EFFECT_GET_STAR"), 3);
}

} // namespace

namespace {

TEST(LevelPlay, GoalPiecesStillFlyingAreCountedPastTheNeed) {
    // The second goal, 50 pieces, cannot be met here. It keeps the level from being won, so the
    // first slot can be read without the win sequence starting.
    auto env = PlayEnv::fromText(levelWithTargets("<target_s0>1</target_s0>\n<target_s3>50</target_s3>\n"));
    ASSERT_TRUE(env->settle());
    env->swap(2, 0, "right");
    ASSERT_TRUE(env->settle());
    // All three were destroyed while the slot still lacked one: all three count.
    EXPECT_EQ(env->layer().m_nGoalDone[0], 3);
    // Three pieces arrive but the sound plays once; pieces past the need are counted without it.
    EXPECT_EQ(std::count(env->sounds().begin(), env->sounds().end(), "EFFECT_COLLECT_TARGET"), 1);
}

TEST(LevelPlay, LevelWithoutGoalsIsWonAtTheFirstQuietTick) {
    auto env = PlayEnv::fromText(levelWithTargets(""));
    ASSERT_TRUE(env->settle());
    // The shots draw on m_nBonusCount and leave m_nMovesLeft alone, so it still reads five after
    // the bonus phase.
    EXPECT_EQ(env->layer().m_nMovesLeft, 5);
    // The five moves left become bonus shots whose points earn all three stars.
    EXPECT_TRUE(env->dialogs().asked("level_complete 3"));
    EXPECT_EQ(g_nAvailableLevelIndex, 2);
    EXPECT_EQ(g_nLevelStars[0], 3);
}

TEST(LevelPlay, HelpOverlayOnAFirstPlayOnly) {
    // The grid's last line marks columns 2 and 3 of the bottom row, the same two cells that the
    // points 0,2 and 0,3 name.
    const std::string help = "<help>\n<help_screen>\n0000\n0000\n0011\n</"
                             "help_screen>\n<help_points>\n0,2\n0,3\n</help_points>\n</help>\n";
    std::string text = levelWithTargets("<target_s0>9</target_s0>\n");
    // The help block has to sit inside the level element, so it is inserted just before the
    // closing tag.
    text.insert(text.rfind("</level>"), help);
    {
        auto env = PlayEnv::fromText(text);
        ASSERT_TRUE(env->settle());
        EXPECT_TRUE(env->dialogs().asked("help_overlay"));
    }
    {
        auto env = PlayEnv::fromText(text);
        // This must be set before settle, since the choice to show the help is made while the
        // level opens.
        g_nAvailableLevelIndex = 5; // level 1 was played before
        ASSERT_TRUE(env->settle());
        EXPECT_FALSE(env->dialogs().asked("help_overlay"));
    }
}

TEST(LevelPlay, PauseButtonOpensThePauseOnlyWhilePlaying) {
    PlayEnv env("swap_line.xml");
    env.layer().OnPause(); // still paused at the start: nothing
    EXPECT_FALSE(env.dialogs().asked("pause_dialog"));
    ASSERT_TRUE(env.settle());
    env.layer().OnPause();
    EXPECT_TRUE(env.dialogs().asked("pause_dialog"));
    EXPECT_TRUE(g_GamePause);
    EXPECT_TRUE(env.played("EFFECT_BUTTON_CLICK"));
    // While paused the clock stands still.
    int32_t t = env.layer().m_nTimeLeft;
    env.run(2.0f);
    EXPECT_EQ(env.layer().m_nTimeLeft, t);
}

} // namespace

namespace {

TEST(LevelPlay, ScreenTouchesReachTheBoardThroughItsListener) {
    PlayEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    // A drag on the screen from the centre of cell (2, 0) to the right, in design points.
    GameBoard& b = env.board();
    zb::Vec2 from = b.convertToWorldSpace(zb::Vec2(2.5f * kCellSize, 0.5f * kCellSize));
    // The drag ends on the border between cells 2 and 3, half a cell from its start, and that is
    // enough to count as a swap to the right.
    zb::Vec2 to = b.convertToWorldSpace(zb::Vec2(3.0f * kCellSize, 0.5f * kCellSize));
    zb::EventDispatcher& input = zb::Director::getInstance().getEventDispatcher();
    input.dispatchTouchBegan(from);
    input.dispatchTouchEnded(to);
    // The move is already spent when the touch calls return, before a single step is run; the goal
    // pieces need the settle that follows.
    EXPECT_EQ(env.layer().m_nMovesLeft, 4);
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.layer().m_nGoalDone[0], 3);
}

} // namespace

namespace {

TEST(LevelPlay, ScoreRollsToTheScoreInTenSteps) {
    PlayEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    env.board().showScoreToGame(0, 100);
    EXPECT_TRUE(env.layer().m_bScoreRolling);
    env.run(0.05f);
    // One step adds a tenth of the gain, here 10 points, about every 0.05 s: 10 after 0.05 s, 50
    // after 0.25 s, and the full 100 before 0.55 s.
    EXPECT_FLOAT_EQ(env.layer().m_fShownScore, 10.0f);
    env.run(0.2f);
    EXPECT_FLOAT_EQ(env.layer().m_fShownScore, 50.0f);
    env.run(0.3f);
    EXPECT_FLOAT_EQ(env.layer().m_fShownScore, 100.0f);
    EXPECT_FALSE(env.layer().m_bScoreRolling);
}

TEST(LevelPlay, TwentySecondsLeftWarnsOnce) {
    PlayEnv env("timed_21.xml");
    ASSERT_TRUE(env.settle());
    env.run(1.0f);
    EXPECT_EQ(env.layer().m_nTimeLeft, 20);
    // The clock has just reached 20, but the warning is delayed, so its sound is not heard until
    // the next half second has run.
    EXPECT_FALSE(env.played("EFFECT_NEED_TIME"));
    EXPECT_FALSE(env.played("EFFECT_TIME_COUNT")); // counting starts below 20
    env.run(0.5f);
    EXPECT_TRUE(env.played("EFFECT_NEED_TIME"));
    // This second takes the clock to 19, where the counting sound begins, and gives a repeated
    // warning time to show up in the count below.
    env.run(1.0f);
    EXPECT_TRUE(env.played("EFFECT_TIME_COUNT"));
    EXPECT_EQ(std::count(env.sounds().begin(), env.sounds().end(), "EFFECT_NEED_TIME"), 1);
}

TEST(BonusPhase, ShotWithoutAPlainPieceEndsTheShots) {
    PlayEnv env("stones_only.xml");
    ASSERT_TRUE(env.settle());
    env.layer().m_nBonusCount = 4;
    int32_t score = g_nScore;
    env.layer().shootStar();
    // The first shot that finds no plain piece drops the count from 4 straight to 0, not to 3, and
    // earns none of the 2000 points of a successful shot.
    EXPECT_EQ(env.layer().m_nBonusCount, 0);
    EXPECT_EQ(g_nScore, score);
}

} // namespace
