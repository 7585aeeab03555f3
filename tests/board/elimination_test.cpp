// Hits on elements: locks and jelly through the piece, stones by their neighbours, points scored.
#include "board_env.h"

#include "board/GameFlags.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

struct HitCase {
    const char* fixture;
    int col, row;
    const char* dir;
    const char* after;
    int32_t score;
    int32_t maskAfter;  // kind of the lock or oil mask left on (0,0), 0 for none
    int32_t coverAfter; // kind of the cover left on (0,0), 0 for none
    const char* sound;  // a sound the hit must play
};

// A failure names the case, not its bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.fixture;
}

class HitTable : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTable, MatchDamagesWhatItShould) {
    const HitCase& c = GetParam();
    BoardEnv env(c.fixture);
    ASSERT_TRUE(env.settle());
    env.swap(c.col, c.row, c.dir);
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), c.after);
    EXPECT_EQ(g_nScore, c.score);
    CandyBlock* mask = env.board().getMask(0, 0);
    EXPECT_EQ(mask ? mask->m_nType : 0, c.maskAfter);
    CandyBlock* cover = env.board().getCover(0, 0);
    EXPECT_EQ(cover ? cover->m_nType : 0, c.coverAfter);
    if (c.sound) {
        EXPECT_TRUE(env.host().played(c.sound)) << c.sound;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Board, HitTable,
    ::testing::Values(
        // A locked piece in a line loses its lock and stays; the lock scores, the piece does not.
        // (A masked piece is not marked as hit by the match, so the lock goes silently.) The fourth
        // column keeps a move on the board, so no reshuffle follows.
        HitCase{"lock1_line.xml", 2, 1, "down", "2..0\n3323\n1202\n", 100 + 20 + 20, 0, 0, nullptr},
        // A two-layer lock becomes a one-layer lock and scores nothing.
        HitCase{"lock2_line.xml", 2, 1, "down", "2..0\n3323\n1202\n", 20 + 20, JEWEL_LOCK_1, 0, nullptr},
        // Oil: its last layer scores when it goes, thinning two layers to one scores nothing. An
        // oiled piece in a line is hit twice (in the line and beside it), so two layers go at once.
        HitCase{"oil1_line.xml", 2, 1, "down", "2..0\n3323\n1202\n", 100 + 20 + 20, 0, 0, nullptr},
        HitCase{"oil2_line.xml", 2, 1, "down", "2..0\n3323\n1202\n", 100 + 20 + 20, 0, 0, nullptr},
        // A piece on two-layer jelly: the jelly wears to one layer and the piece scores the jelly bonus.
        HitCase{"jelly_line.xml", 2, 0, "right", "...2\n3233\n2321\n", 1020 + 20 + 20, 0, JEWEL_JELLY_1,
                "EFFECT_CLEAR_LAND"},
        // A two-layer stone in the inner corner of an L touches two of its pieces: both layers go.
        HitCase{"l_stone.xml", 1, 0, "up", "....\n32.2\n2b33\n3023\n", 5 * 20 + 100 + 100, 0, 0,
                "EFFECT_CLEAR_BOX"}),
    namedAfter(&HitCase::fixture));

TEST(Elimination, FiveMovesBonusAddsFiveMovesNet) {
    BoardEnv env("bonus_moves_line.xml");
    ASSERT_TRUE(env.settle());
    ASSERT_TRUE(env.board().getCandy(0, 0)->m_bAddMoves);
    env.swap(2, 0, "right");
    ASSERT_TRUE(env.settle());
    // One move spent by the swap, six added and one spent again half a second later.
    EXPECT_EQ(env.host().m_nMovesSpent, 2);
    EXPECT_EQ(env.host().m_nMovesAdded, 6);
    EXPECT_TRUE(env.host().played("EFFECT_GET_STEPS"));
}

TEST(Elimination, HitOnAnElementAlreadyGoneDoesNothing) {
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    CandyBlock* p = b.createCandy(JEWEL_COLOR_1, 0, false);
    b.deleteCandy(p);
    EXPECT_EQ(g_nScore, 20);
    EXPECT_EQ(b.getCandy(0), nullptr);
    b.deleteCandy(p);
    b.deleteCandy(nullptr);
    EXPECT_EQ(g_nScore, 20);
    EXPECT_EQ(b.getCandy(0), nullptr);
}

TEST(Elimination, KindsReactToOneHit) {
    struct KindCase {
        int32_t kind;
        int32_t after; // kind left on the cell, -1 for nothing
        int32_t score;
    };
    const KindCase cases[] = {
        {JEWEL_COLOR_3, -1, 20},       {JEWEL_STONE_OIL, -1, 100},   {JEWEL_MOVE_STONE_1, -1, 100},
        {JEWEL_MOVE_STONE_2, 27, 100}, {JEWEL_CHOCOLATE_1, -1, 200}, {JEWEL_CHOCOLATE_2, 29, 200},
        {JEWEL_STONE_1, -1, 100},      {JEWEL_STONE_3, 32, 100},     {JEWEL_EGG_1, -1, 0},
        {JEWEL_FRUIT_12, 24, 0},       {JEWEL_MONSTER, 58, 0},       {JEWEL_SAME, -1, 1500},
        {JEWEL_ROW_2, -1, 500 + 20},   {JEWEL_BOMB_2, 14, 0}, // a bomb's first hit leaves it waiting
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        BoardEnv env("blank_3x3.xml", 7, false);
        GameBoard& b = env.board();
        CandyBlock* p = b.createCandy(c.kind, 0, false);
        if (isLineOrBombKind(c.kind)) {
            p->m_nSpecial = (c.kind - 6) % 3 + 1;
        }
        b.deleteCandy(p);
        CandyBlock* left = b.getCandy(0);
        EXPECT_EQ(left ? left->m_nType : -1, c.after);
        EXPECT_EQ(g_nScore, c.score);
    }
}

TEST(Elimination, WheelHitTwiceIsQueuedOnce) {
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    CandyBlock* w = b.createCandy(JEWEL_COLOR_0, 0, false);
    w->runCandyAction(SPECIAL_WHEEL);
    ASSERT_EQ(w->m_nType, JEWEL_WHEEL);
    b.deleteCandy(w);
    b.deleteCandy(w);
    EXPECT_EQ(b.state().m_vWheels.size(), 1u);
    EXPECT_EQ(b.getCandy(0), nullptr);
    EXPECT_TRUE(w->isDrawn());
}

TEST(Elimination, CakeWearsDownAndIsCompletedOnTheNextCheck) {
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    b.createSpecialG(JEWEL_CAKE_FRAME, 0);
    CandyBlock* lb = b.getSpecailIFrame(0);
    b.deleteCandy(lb);
    EXPECT_EQ(lb->m_nType, JEWEL_CAKE_LEFT_BOTTOM_2);
    b.deleteCandy(lb);
    b.deleteCandy(lb);
    EXPECT_EQ(lb->m_nType, JEWEL_CAKE_LEFT_BOTTOM_1);
    EXPECT_FALSE(b.isCanDeleteGORMEle());
    for (int32_t cell : {3, 1, 4}) {
        CandyBlock* q = b.getSpecailIFrame(cell);
        b.deleteCandy(q);
        b.deleteCandy(q);
    }
    EXPECT_TRUE(b.isCanDeleteGORMEle());
    EXPECT_TRUE(env.host().played("EFFECT_COLLECT_BIGPLATE"));
    EXPECT_TRUE(b.specialG().empty());
    EXPECT_EQ(b.getSpecailIFrame(0), nullptr);
    // The finished cake is reported as a kind-74 goal once its shrink has played.
    env.host().m_vGoals.push_back({JEWEL_TARGET_STONE_10, 0, 1});
    env.run(0.7f);
    ASSERT_EQ(env.host().m_vFlights.size(), 1u);
    EXPECT_EQ(env.host().m_vFlights[0], "0 74 0");
}

TEST(Elimination, PieNeedsAllFourStonesGone) {
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    b.createSpecialM(JEWEL_PIE_FRAME, b.cellIndex(0, 1));
    ASSERT_EQ(b.getCandy(0, 1)->m_nType, JEWEL_STONE_5);
    EXPECT_TRUE(b.isCanNotMoveCandy(b.getCandy(0, 1)));
    // Hitting the frame does nothing.
    b.deleteCandy(b.getSpecailIFrame(0, 1));
    EXPECT_EQ(b.getSpecailIFrame(0, 1)->m_nType, JEWEL_PIE_FRAME);
    for (int32_t cell : {b.cellIndex(0, 1), b.cellIndex(0, 2), b.cellIndex(1, 1), b.cellIndex(1, 2)}) {
        for (int hit = 0; hit < 4; ++hit) {
            b.deleteCandy(b.getCandy(cell));
            if (cell == b.cellIndex(1, 2) && hit == 3) {
                break;
            }
        }
        if (cell != b.cellIndex(1, 2)) {
            EXPECT_EQ(b.getCandy(cell)->m_nType, JEWEL_STONE_1);
            b.deleteCandy(b.getCandy(cell));
        }
    }
    EXPECT_FALSE(b.isCanDeleteGORMEle()); // one stone is left at one layer
    b.deleteCandy(b.getCandy(1, 2));
    EXPECT_TRUE(b.isCanDeleteGORMEle());
    EXPECT_TRUE(env.host().played("EFFECT_COLLECT_BEAR"));
}

} // namespace

namespace {

TEST(Elimination, DropItemLeavesOnlyFromAnExit) {
    BoardEnv env("exit_3x3.xml", 7, false);
    GameBoard& b = env.board();
    env.host().m_vGoals.push_back({JEWEL_FRUIT_12, 0, 2});
    CandyBlock* onExit = b.createCandy(JEWEL_FRUIT_12, b.cellIndex(0, 0), false);
    CandyBlock* away = b.createCandy(JEWEL_FRUIT_12, b.cellIndex(1, 0), false);
    b.deleteCandy(away);
    EXPECT_EQ(b.getCandy(1, 0), away);
    EXPECT_TRUE(env.host().m_vFlights.empty());
    b.deleteCandy(onExit);
    EXPECT_EQ(b.getCandy(0, 0), nullptr);
    ASSERT_EQ(env.host().m_vFlights.size(), 1u);
    EXPECT_EQ(env.host().m_vFlights[0], "0 24 0");
}

} // namespace
