// Special pieces going off after a swap: blast areas, chain delays, the bomb's two blasts, the colour action,
// wheels.
#include "board_env.h"

#include "board/GameFlags.h"

#include <gtest/gtest.h>

namespace {

struct BlastCase {
    const char* name;
    const char* fixture;
    int col, row;
    const char* dir;
    bool goalsDone; // the level screen reports every goal complete
    const char* after;
    int32_t score;
};

class BlastTable : public ::testing::TestWithParam<BlastCase> {};

TEST_P(BlastTable, SwapSettlesIntoTheExpectedBoard) {
    const BlastCase& c = GetParam();
    BoardEnv env(std::string("specials/") + c.fixture);
    env.host().m_bAllGoalsDone = c.goalsDone;
    ASSERT_TRUE(env.settle());
    env.swap(c.col, c.row, c.dir);
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), c.after);
    EXPECT_EQ(g_nScore, c.score);
    EXPECT_TRUE(env.board().candyBombs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Specials, BlastTable,
    ::testing::Values(
        // A row special in a line of three clears its whole row: the line and (3, 0).
        BlastCase{"Row", "row_blast.xml", 2, 1, "down", false, "....\n3323\n2032\n", 520 + 20 + 20 + 20},
        // A column special in a row line clears its whole column (a 3 then slides into its foot).
        BlastCase{"Column", "col_blast.xml", 2, 1, "down", false, "...\n..2\n.23\n303\n", 520 + 40 + 60},
        // The row blast reaches a second row special: it turns into a column special and clears column 3
        // (a 3 slides into it afterwards).
        // It goes off a chain step later, after the pass: it and its pieces earn the second pass's bonus.
        BlastCase{"RowMeetsRow", "row_row.xml", 2, 1, "down", false, "....\n32..\n2033\n",
                  520 + 40 + (520 + 20) + 2 * 40},
        // With every goal complete the second special is no longer set off: it stays, still a row special.
        BlastCase{"GoalsCompleteSpareSpecials", "row_row.xml", 2, 1, "down", true, "...2\n3230\n203r\n",
                  520 + 40},
        // A bomb goes off twice on its cell: 3 x 3 when the line takes it, again once the board is quiet
        // (the line of threes that fell in meanwhile is blocked, then taken by the second blast); the
        // fours that then meet in row 0 go in a third pass.
        BlastCase{"BombTwice", "bomb_twice.xml", 3, 1, "down", false, ".....\n.....\n2...2\n33.33\n",
                  40 + 60 + (1000 + 20 + 20) + 5 * 40 + 3 * 40},
        // A colour clearer in a row blast: every piece of the drawn colour (0 on a one-colour level) goes.
        BlastCase{"ClearerInRow", "clearer_hit.xml", 2, 1, "down", false, "....\n....\n2232\n",
                  520 + 40 + 1500 + 4 * 40}),
    [](const ::testing::TestParamInfo<BlastCase>& info) { return std::string(info.param.name); });

// Frames from a swap until the piece leaves the pieces of the board; -1 when it never does.
int framesUntilGone(BoardEnv& env, CandyBlock* pCandy, int limit) {
    CandyPtr h(pCandy);
    for (int i = 0; i < limit; ++i) {
        CandyBlock* p = h.get();
        if (p->m_bGone || p->home() != &env.board().candys()) {
            return i;
        }
        env.step();
    }
    return -1;
}

TEST(Specials, SecondSpecialOfABlastGoesOffATenthOfASecondLater) {
    BoardEnv env("specials/row_row.xml");
    ASSERT_TRUE(env.settle());
    CandyPtr first(env.board().getCandy(0, 0));
    CandyPtr second(env.board().getCandy(3, 0));
    ASSERT_EQ(first->m_nSpecial, SPECIAL_ROW);
    ASSERT_EQ(second->m_nSpecial, SPECIAL_ROW);
    env.swap(2, 1, "down");
    int a = framesUntilGone(env, first.get(), 120);
    ASSERT_GE(a, 0);
    // Reached by the row blast, the second one has turned across and waits one chain step.
    EXPECT_EQ(second->m_nSpecial, SPECIAL_COL);
    EXPECT_EQ(second->home(), &env.board().candys());
    int b = framesUntilGone(env, second.get(), 60);
    EXPECT_GE(b, 5);
    EXPECT_LE(b, 7);
}

TEST(Specials, BombWaitsInvisibleAndBlocksMatchingUntilItsSecondBlast) {
    BoardEnv env("specials/bomb_twice.xml");
    ASSERT_TRUE(env.settle());
    CandyPtr bomb(env.board().getCandy(2, 0));
    ASSERT_EQ(bomb->m_nSpecial, SPECIAL_BOMB);
    env.swap(3, 1, "down");
    env.run(0.6f);
    ASSERT_EQ(env.board().getCandy(2, 0), bomb.get());
    EXPECT_TRUE(bomb->m_bWaitSecondBomb);
    EXPECT_EQ(bomb->getOpacity(), 0);
    EXPECT_TRUE(env.board().candyBombs().contains(bomb.get()));
    // The threes that fell into row 1 stay while the bomb waits.
    env.run(0.3f);
    EXPECT_EQ(env.picture().substr(12, 5), "23332");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), ".....\n.....\n2...2\n33.33\n");
}

TEST(Specials, ColourClearerActsAboutASecondAfterItIsReached) {
    BoardEnv env("specials/clearer_hit.xml");
    ASSERT_TRUE(env.settle());
    env.swap(2, 1, "down");
    // The swap takes 0.25 s, the clearer is reached 0.1 s after the line goes.
    int gone = framesUntilGone(env, env.board().getCandy(3, 0), 60);
    ASSERT_GE(gone, 0);
    EXPECT_TRUE(env.board().state().m_bBuffCombine);
    CandyPtr zero(env.board().getCandy(1, 1));
    ASSERT_EQ(zero->m_nType, JEWEL_COLOR_0);
    env.run(0.9f);
    EXPECT_EQ(zero->home(), &env.board().candys());
    EXPECT_TRUE(zero->m_bFiveChanged);
    env.run(0.2f);
    EXPECT_NE(env.board().getCandy(1, 1), zero.get());
    EXPECT_TRUE(env.host().played("EFFECT_RAINBOW_BEGIN"));
}

} // namespace

namespace {

TEST(Specials, RowBlastAcrossACakeAdvancesEachQuarterInTheRow) {
    BoardEnv env("specials/row_cake.xml");
    ASSERT_TRUE(env.settle());
    env.swap(2, 1, "down");
    ASSERT_TRUE(env.settle());
    auto kind = [&](int col, int row) {
        CandyBlock* f = env.board().getSpecailIFrame(col, row);
        return f ? f->m_nType : -1;
    };
    // (3, 0) also stood next to the line: the match and the blast each took a stage.
    EXPECT_EQ(kind(3, 0), JEWEL_CAKE_LEFT_BOTTOM_1);
    EXPECT_EQ(kind(4, 0), JEWEL_CAKE_RIGHT_BOTTOM_2);
    EXPECT_EQ(kind(3, 1), JEWEL_CAKE_LEFT_TOP_3);
    EXPECT_EQ(kind(4, 1), JEWEL_CAKE_RIGHT_TOP_3);
}

TEST(Specials, BombCaughtInABombBlastWaitsToo) {
    BoardEnv env("specials/bomb_pair_hit.xml");
    ASSERT_TRUE(env.settle());
    CandyPtr lower(env.board().getCandy(2, 0));
    CandyPtr upper(env.board().getCandy(2, 1));
    ASSERT_EQ(lower->m_nSpecial, SPECIAL_BOMB);
    ASSERT_EQ(upper->m_nSpecial, SPECIAL_BOMB);
    env.swap(3, 1, "down");
    int first = -1, second = -1;
    for (int f = 0; f < 120 && second < 0; ++f) {
        env.step();
        if (first < 0 && lower->m_bWaitSecondBomb) {
            first = f;
        }
        if (second < 0 && upper->m_bWaitSecondBomb) {
            second = f;
        }
    }
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // The line's bomb first, the one its blast reached one chain step (0.1 s) later.
    EXPECT_NEAR(second - first, 6, 1);
    EXPECT_EQ(env.board().candyBombs().size(), 2u);
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.board().candyBombs().empty());
    EXPECT_TRUE(lower->m_bGone);
    EXPECT_TRUE(upper->m_bGone);
}

// The cells a short run visits from (3, 0) on the 5 x 4 board, by direction.
std::vector<int32_t> shortRun(const GameBoard& b, int32_t dir) {
    switch (dir) {
    case 1:
        return {b.cellIndex(3, 0), b.cellIndex(3, 1), b.cellIndex(3, 2)};
    case 2:
        return {b.cellIndex(3, 0)};
    case 3:
        return {b.cellIndex(3, 0), b.cellIndex(2, 0), b.cellIndex(1, 0)};
    default:
        return {b.cellIndex(3, 0), b.cellIndex(4, 0)};
    }
}

class WheelHitTable : public ::testing::TestWithParam<long> {};

TEST_P(WheelHitTable, WheelReachedByABlastRollsAShortRunInARandomDirection) {
    BoardEnv env("specials/row_wheel.xml", GetParam());
    ASSERT_TRUE(env.settle());
    CandyPtr wheel(env.board().getCandy(3, 0));
    ASSERT_EQ(wheel->m_nType, JEWEL_WHEEL);
    env.swap(2, 1, "down");
    int32_t dir = 0;
    for (int f = 0; f < 300 && dir == 0; ++f) {
        env.step();
        if (!env.board().state().m_vWheels.empty()) {
            EXPECT_EQ(env.board().state().m_vWheels[0].nKind, 107);
            dir = env.board().state().m_vWheels[0].nDir;
        }
    }
    ASSERT_GE(dir, 1);
    ASSERT_LE(dir, 4);
    // The wheel stays drawn but is no longer a piece, so it is reached once.
    EXPECT_EQ(env.board().getCandy(3, 0) == wheel.get(), false);
    bool rolled = false;
    for (int f = 0; f < 600; ++f) {
        env.step();
        if (env.board().state().m_bBuffWheel) {
            rolled = true;
        } else if (rolled) {
            break;
        }
    }
    ASSERT_TRUE(rolled);
    std::vector<int32_t> path = shortRun(env.board(), dir);
    int32_t form = dir <= 2 ? SPECIAL_ROW : SPECIAL_COL;
    ASSERT_EQ(env.board().candyWheelChanges().size(), path.size()) << "direction " << dir;
    for (int32_t cell : path) {
        CandyBlock* p = env.board().getCandy(cell);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nSpecial, form) << "cell " << cell << " direction " << dir;
        EXPECT_TRUE(env.board().candyWheelChanges().contains(p));
    }
    EXPECT_FALSE(wheel->isDrawn());
    ASSERT_TRUE(env.settle());
    EXPECT_TRUE(env.board().candyWheelChanges().empty());
}

// Seeds 1 to 8 send the wheel in each of the four directions at least once.
INSTANTIATE_TEST_SUITE_P(Specials, WheelHitTable, ::testing::Values(1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L));

} // namespace

namespace {

struct WaitCase {
    const char* name;
    int32_t form;
    int32_t tag;
    float wait; // the board's busy time after the blast
};

class BlastWaitTable : public ::testing::TestWithParam<WaitCase> {};

TEST_P(BlastWaitTable, TagsChangeHowLongTheBoardWaitsAfterABlast) {
    const WaitCase& c = GetParam();
    BoardEnv env("blank_3x3.xml");
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    CandyBlock* p = b.createCandy(JEWEL_COLOR_1, env.board().cellIndex(2, 2), false);
    p->runCandyAction(c.form);
    p->m_bCanSecondBomb = false; // one blast only
    p->setTag(c.tag);
    b.deleteCandy(p);
    EXPECT_FLOAT_EQ(b.state().m_fDelayTime, c.wait);
    EXPECT_EQ(b.getRuning(), c.wait > 0.0f);
    // Only a bomb shakes the board, for half a second.
    EXPECT_EQ(b.state().m_bShaking, c.form == SPECIAL_BOMB);
    env.run(0.55f);
    EXPECT_FALSE(b.state().m_bShaking);
}

INSTANTIATE_TEST_SUITE_P(Specials, BlastWaitTable,
                         ::testing::Values(WaitCase{"Row", SPECIAL_ROW, 0, 0.5f},
                                           WaitCase{"RowConverted", SPECIAL_ROW, 555, 0.2f},
                                           WaitCase{"RowOfTheBonusPhase", SPECIAL_ROW, 888, 0.0f},
                                           WaitCase{"ColumnOfTheBonusPhase", SPECIAL_COL, 888, 0.0f},
                                           WaitCase{"Bomb", SPECIAL_BOMB, 0, 0.5f},
                                           WaitCase{"BombConverted", SPECIAL_BOMB, 555, 0.2f},
                                           // The bonus phase's tag does not spare a bomb the wait.
                                           WaitCase{"BombOfTheBonusPhase", SPECIAL_BOMB, 888, 0.5f}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
