// What acts after a move: chocolate spreading, time bombs counting down, monsters jumping, and the waits.
#include "board_env.h"

#include "board/GameFlags.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string fixture(const std::string& name) {
    return "obstacles/" + name + ".xml";
}

size_t countOf(const std::string& picture, char code) {
    return static_cast<size_t>(std::count(picture.begin(), picture.end(), code));
}

// Every fixture here keeps a move after its first swap, so no reshuffle follows.
TEST(Chocolate, SpreadComesFromTheFirstChocolateInScanOrderThatHasAPlainNeighbour) {
    // The lower-left chocolate is walled in by stones; the one in the top right has one plain
    // piece below it, which becomes chocolate.
    BoardEnv env(fixture("choc_two"));
    ASSERT_TRUE(env.settle());
    env.swap(2, 1, "up");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), "1...AH\n"
                             "22131H\n"
                             "A33201\n"
                             "HA2130\n");
    EXPECT_TRUE(env.host().played("EFFECT_CREATE_CHOC"));
    CandyBlock* grown = env.board().getCandy(5, 2);
    ASSERT_NE(grown, nullptr);
    EXPECT_FLOAT_EQ(grown->getScaleX(), 1.0f); // grew from 0.2 back to full size
}

TEST(Chocolate, HitChocolateDoesNotSpreadThisTurnButDoesTheNext) {
    BoardEnv env(fixture("choc_hit"));
    ASSERT_TRUE(env.settle());
    // The line under the two-layer chocolate takes one layer off.
    env.swap(2, 1, "up");
    ASSERT_TRUE(env.settle());
    std::string afterHit = env.picture();
    EXPECT_EQ(countOf(afterHit, 'I'), 0u);
    EXPECT_EQ(countOf(afterHit, 'H'), 1u) << afterHit;
    EXPECT_FALSE(env.host().played("EFFECT_CREATE_CHOC"));
    EXPECT_FALSE(env.board().state().m_bChocolateHit); // used up by this turn
    // A line away from the chocolate: this time it spreads, to the one piece beside it.
    env.swap(3, 1, "up");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(countOf(env.picture(), 'H'), 2u) << env.picture();
    EXPECT_EQ(env.board().getCandy(1, 2)->m_nType, JEWEL_CHOCOLATE_1);
    EXPECT_TRUE(env.host().played("EFFECT_CREATE_CHOC"));
}

TEST(Chocolate, SpreadTakesTheCountdownOffItsVictim) {
    BoardEnv env(fixture("choc_two"));
    ASSERT_TRUE(env.settle());
    CandyBlock* victim = env.board().getCandy(5, 2);
    victim->setTimeCount(9);
    BoardTestSeam::state(env.board()).m_bHasTimeBomb = true;
    env.swap(2, 1, "up");
    ASSERT_TRUE(env.settle());
    ASSERT_EQ(env.board().getCandy(5, 2), victim);
    EXPECT_EQ(victim->m_nType, JEWEL_CHOCOLATE_1);
    EXPECT_FALSE(victim->m_bTimeBomb);
    EXPECT_TRUE(victim->getChildren().empty());
    // With no countdown left on the board, the next turn forgets time bombs.
    env.board().isSpecialActionTodelay();
    EXPECT_FALSE(env.board().state().m_bTimeBombOnBoard);
    EXPECT_FALSE(env.board().state().m_bHasTimeBomb);
}

TEST(Chocolate, NeighboursUnderAMaskOrMovingAreLeftAlone) {
    BoardEnv env(fixture("choc_two"));
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    b.createMaskLock(1, b.cellIndex(5, 2));
    b.makeChocolate();
    EXPECT_EQ(b.getCandy(5, 2)->m_nType, JEWEL_COLOR_2);
    EXPECT_EQ(countOf(env.picture(), 'H'), 2u);
}

struct BombCase {
    const char* fixture;
    int skipCol;               // a bomb that entered this turn and skips its first step, -1 for none
    int countLeft, countRight; // countdowns on (0,0) and (4,0) after the move
    size_t losses;
};

class TimeBombTable : public ::testing::TestWithParam<BombCase> {};

TEST_P(TimeBombTable, EachMoveCountsDownAndZeroLosesTheLevel) {
    const BombCase& c = GetParam();
    BoardEnv env(fixture(c.fixture));
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    if (c.skipCol >= 0) {
        b.getCandy(c.skipCol, 0)->m_bSkipTimeCount = true;
    }
    env.swap(2, 1, "up");
    bool ready = env.settle();
    EXPECT_EQ(b.getCandy(0, 0)->m_nTimeCount, c.countLeft);
    EXPECT_EQ(b.getCandy(4, 0)->m_nTimeCount, c.countRight);
    ASSERT_EQ(env.host().m_vInstantLosses.size(), c.losses);
    EXPECT_EQ(g_GameOver, c.losses > 0);
    EXPECT_EQ(env.host().played("EFFECT_EXPLOSING_TIMEBOMB"), c.losses > 0);
    if (c.losses > 0) {
        EXPECT_FLOAT_EQ(env.host().m_vInstantLosses[0], 1.0f);
        // One of the two bombs at zero went off: it is drawn above the others.
        int exploded =
            (b.getCandy(0, 0)->getLocalZOrder() == 10) + (b.getCandy(4, 0)->getLocalZOrder() == 10);
        EXPECT_EQ(exploded, 1);
        // The explosion plays on the bomb that went off.
        int col = b.getCandy(0, 0)->getLocalZOrder() == 10 ? 0 : 4;
        ASSERT_EQ(env.host().m_vEffects.size(), 1u);
        EXPECT_EQ(env.host().m_vEffects[0], "125 " + std::to_string(col) + " 0 0 0");
    } else {
        EXPECT_TRUE(ready);
        EXPECT_TRUE(env.host().m_vEffects.empty());
    }
    EXPECT_FALSE(b.getCandy(0, 0)->m_bSkipTimeCount);
}

INSTANTIATE_TEST_SUITE_P(Board, TimeBombTable,
                         ::testing::Values(
                             // Bombs of 2 and 3: one step each.
                             BombCase{"tb_one", -1, 1, 2, 0},
                             // A bomb that just entered does not count at its first step.
                             BombCase{"tb_one", 0, 2, 2, 0},
                             // Two bombs reach zero together: one explodes, the level is lost once.
                             BombCase{"tb_two", -1, 0, 0, 1}),
                         namedAfter(&BombCase::fixture));

TEST(TimeBomb, TwoBombsAtZeroExplodeOneChosenAtRandom) {
    // Over several seeds each of the two bombs is the one that goes off.
    bool left = false, right = false;
    for (long seed = 1; seed <= 12; ++seed) {
        BoardEnv env(fixture("tb_two"), seed);
        ASSERT_TRUE(env.settle());
        env.swap(2, 1, "up");
        env.run(2.0f);
        ASSERT_EQ(env.host().m_vInstantLosses.size(), 1u);
        left = left || env.board().getCandy(0, 0)->getLocalZOrder() == 10;
        right = right || env.board().getCandy(4, 0)->getLocalZOrder() == 10;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST(TimeBomb, NoStepOnceTheLevelIsWon) {
    BoardEnv env(fixture("tb_two"));
    ASSERT_TRUE(env.settle());
    g_GameWin = true;
    env.board().makeTimeBoom();
    EXPECT_EQ(env.board().getCandy(0, 0)->m_nTimeCount, 1);
    EXPECT_TRUE(env.host().m_vInstantLosses.empty());
}

struct MonsterCase {
    const char* fixture;
    int swapCol, swapRow;
    int toCol, toRow; // where the monster stands after the move; -1 when it escaped
};

class MonsterTable : public ::testing::TestWithParam<MonsterCase> {};

TEST_P(MonsterTable, MonsterJumpsToTheFirstFreeCandidateOrEscapes) {
    const MonsterCase& c = GetParam();
    BoardEnv env(fixture(c.fixture));
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    env.swap(c.swapCol, c.swapRow, "up");
    bool ready = env.settle();
    if (c.toCol < 0) {
        EXPECT_FALSE(ready); // the board is over
        EXPECT_TRUE(b.state().m_bOver);
        EXPECT_TRUE(g_GameOver);
        ASSERT_EQ(env.host().m_vInstantLosses.size(), 1u);
        EXPECT_FLOAT_EQ(env.host().m_vInstantLosses[0], 0.5f);
        ASSERT_EQ(b.escapedMonsters().size(), 1u);
        CandyBlock* m = b.escapedMonsters()[0].get();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(b.candys().contains(m));
        EXPECT_TRUE(m->isDrawn());
        EXPECT_EQ(countOf(env.picture(), 'N'), 0u);
        EXPECT_TRUE(env.host().played("EFFECT_MOVE_MONSTER"));
        return;
    }
    ASSERT_TRUE(ready);
    CandyBlock* m = b.getCandy(c.toCol, c.toRow);
    ASSERT_NE(m, nullptr) << env.picture();
    EXPECT_EQ(m->m_nType, JEWEL_MONSTER) << env.picture();
    // Its own picture is hidden; the animations on it show it.
    EXPECT_EQ(m->getOpacity(), 0);
    for (const auto& child : m->getChildren()) {
        EXPECT_EQ(child->getDisplayedOpacity(), child->getOpacity());
    }
    EXPECT_EQ(countOf(env.picture(), 'N'), 1u);
    EXPECT_TRUE(env.host().m_vInstantLosses.empty());
    EXPECT_FALSE(g_GameOver);
}

INSTANTIATE_TEST_SUITE_P(
    Board, MonsterTable,
    ::testing::Values(
        // Monster on (6, 1); its candidates in order: up, up-left, up-right, left, right.
        MonsterCase{"m_up", 2, 1, 6, 2},
        // Under a stone with free pieces up-left and up-right: up-left.
        MonsterCase{"m_upleft", 2, 1, 5, 2}, MonsterCase{"m_upright", 2, 1, 7, 2},
        MonsterCase{"m_left", 2, 1, 5, 1}, MonsterCase{"m_right", 2, 1, 7, 1},
        // Walled in: it stays.
        MonsterCase{"m_none", 2, 1, 6, 1},
        // In the top row it escapes at once.
        MonsterCase{"m_top", 2, 1, -1, -1},
        // Under a row of holes it escapes as well.
        MonsterCase{"m_hole", 2, 0, -1, -1}),
    namedAfter(&MonsterCase::fixture));

TEST(Monster, MonsterUnderALockOrOilStays) {
    for (int mask = 0; mask < 2; ++mask) {
        BoardEnv env(fixture("m_up"));
        ASSERT_TRUE(env.settle());
        GameBoard& b = env.board();
        CandyBlock* m = b.getCandy(6, 1);
        ASSERT_EQ(m->m_nType, JEWEL_MONSTER);
        if (mask == 0) {
            b.createMaskLock(1, b.cellIndex(6, 1));
        } else {
            b.createMaskIce(1, b.cellIndex(6, 1));
        }
        env.swap(2, 1, "up");
        ASSERT_TRUE(env.settle());
        EXPECT_EQ(b.getCandy(6, 1), m) << mask;
        EXPECT_FALSE(env.host().played("EFFECT_MOVE_MONSTER"));
    }
}

TEST(Monster, JumpAnimationShowsForHalfASecond) {
    BoardEnv env(fixture("m_up"));
    ASSERT_TRUE(env.settle());
    CandyBlock* m = env.board().getCandy(6, 1);
    env.swap(2, 1, "up");
    auto shown = [m](const char* name) {
        zb::Node* n = m->getChildByName(name);
        return n && n->isVisible();
    };
    int frames = 0;
    while (!shown("monster_jump") && frames++ < 600) {
        env.step();
    }
    ASSERT_TRUE(shown("monster_jump"));
    EXPECT_FALSE(shown("monster_idle"));
    EXPECT_TRUE(env.host().played("EFFECT_MOVE_MONSTER"));
    env.run(0.45f);
    EXPECT_TRUE(shown("monster_jump"));
    env.run(0.1f);
    EXPECT_FALSE(shown("monster_jump"));
    EXPECT_TRUE(shown("monster_idle"));
}

struct WaitCase {
    const char* fixture;
    bool acts;
    float wait;
};

class BetweenTurnWait : public ::testing::TestWithParam<WaitCase> {};

// The turn's end: from the step that ends the turn to the moment the player may move again.
TEST_P(BetweenTurnWait, PlayerWaitsWhileObstaclesAct) {
    const WaitCase& c = GetParam();
    BoardEnv env(fixture(c.fixture));
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    env.swap(2, 1, "up");
    // Run to the tick that ends the turn: the player is free again, or the board turns busy
    // without a match pass.
    for (int guard = 0; guard < 600 && b.state().m_bPlayerMoved; ++guard) {
        bool wasBusy = b.state().m_bDelaying;
        env.step();
        if (!wasBusy && b.state().m_bDelaying && !b.state().m_bLastTickMatched) {
            break;
        }
    }
    EXPECT_EQ(b.state().m_bPlayerMoved, c.acts);
    if (!c.acts) {
        return;
    }
    EXPECT_TRUE(b.getRuning());
    EXPECT_FLOAT_EQ(b.state().m_fDelayTime, c.wait);
    env.run(c.wait - 2 * BoardEnv::kFrame);
    EXPECT_TRUE(b.state().m_bPlayerMoved);
    env.run(3 * BoardEnv::kFrame);
    EXPECT_FALSE(b.state().m_bPlayerMoved);
}

INSTANTIATE_TEST_SUITE_P(Board, BetweenTurnWait,
                         ::testing::Values(WaitCase{"plain", false, 0.0f}, WaitCase{"choc_two", true, 0.2f},
                                           WaitCase{"tb_one", true, 0.2f}, WaitCase{"m_up", true, 0.5f},
                                           WaitCase{"m_none", true, 0.5f}, WaitCase{"belt_wait", true, 0.5f},
                                           WaitCase{"belt_blocked_choc", true, 0.5f},
                                           WaitCase{"belt_blocked", false, 0.0f}),
                         namedAfter(&WaitCase::fixture));

} // namespace
