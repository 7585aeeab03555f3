// Swaps as the player makes them: touches, drag threshold, swap-result codes, swap back, spent moves.
#include "board_env.h"

#include "board/GameFlags.h"

#include <gtest/gtest.h>

namespace {

// The picture prints the top row first, so row 0 is its last line. Swapping (2, 0) with (3, 0)
// turns 0010 into 0001, and the three 0s in columns 0 to 2 are removed. The pieces above them drop
// by one row and nothing refills the top, which leaves the three dots. Column 3 had no piece
// removed and stays as the swap left it.
TEST(Swap, LineMadeBySwapIsRemovedAndTheColumnsFall) {
    BoardEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), "3232\n2323\n0010\n");
    env.swap(2, 0, "right");
    EXPECT_EQ(env.host().m_nMovesSpent, 1);
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), "...2\n3233\n2321\n");
    EXPECT_TRUE(env.host().played("EFFECT_FRUIT_CLICK"));
    EXPECT_TRUE(env.host().played("EFFECT_MATCH_THREE"));
    EXPECT_TRUE(env.host().played("EFFECT_FRUIT_DROP"));
    EXPECT_EQ(g_nScore, 60);
}

} // namespace

namespace {

// A piece of colour 0 with the given special form (0 plain, 1 row, 2 column, 3 bomb, 4 colour
// clearer, 5 wheel) on a cell.
CandyBlock* placeForm(GameBoard& b, int32_t nCell, int32_t nForm, int32_t nKind = JEWEL_COLOR_0) {
    CandyBlock* p = b.createCandy(nKind, nCell, false);
    // Form 0 is the piece as createCandy makes it, so it needs no action.
    if (nForm > 0) {
        p->runCandyAction(nForm);
    }
    return p;
}

// The table is symmetric, so it does not matter which piece is selected: a bomb beside a row
// piece, expected[3][1], gives 101, and so does expected[1][3]. Row and column forms count alike,
// and a plain piece gives a code above 0 only beside form 4 or 5.
TEST(SwapCodes, EveryPairOfFormsGivesItsCode) {
    // Rows: the selected piece's form; columns: the neighbour's. No line can form on this board.
    const int32_t expected[6][6] = {
        {0, 0, 0, 0, 103, 107},       {0, 100, 100, 101, 104, 108},   {0, 100, 100, 101, 104, 108},
        {0, 101, 101, 102, 105, 109}, {103, 104, 104, 105, 106, 110}, {107, 108, 108, 109, 110, 111},
    };
    for (int32_t sa = 0; sa < 6; ++sa) {
        for (int32_t sb = 0; sb < 6; ++sb) {
            // Each pair needs a board of its own, because both pieces go on cells 0 and 1 every
            // time.
            BoardEnv env("blank_3x3.xml", 7, false);
            GameBoard& b = env.board();
            placeForm(b, 0, sa);
            placeForm(b, 1, sb);
            EXPECT_EQ(b.canSwapCandy(0, 4), expected[sa][sb]) << "forms " << sa << " and " << sb;
        }
    }
}

// Here -1 means the two cells cannot be exchanged, while 0 in the table of cases means they can
// but no line comes of it. The egg cases differ from a plain colour: beside form 4 or 5 that would
// give 103 or 107, an egg gives 0.
TEST(SwapCodes, RefusedPairsAndLineTests) {
    struct CodeCase {
        const char* what;
        int32_t kindA, kindB;
        int32_t formA, formB;
        int32_t lockOn; // cell with a lock, -1 none
        // 4 looks right to cell 1, 3 looks left and 2 looks down. The last two cases look away
        // from cell 1, so the edge of the board decides them, not the piece placed there.
        int32_t dir;
        int32_t expected;
    };
    const CodeCase cases[] = {
        {"egg next to a colour clearer is tested as a plain swap", JEWEL_EGG_1, JEWEL_COLOR_0, 0, 4, -1, 4,
         0},
        {"egg next to a wheel", JEWEL_COLOR_0, JEWEL_EGG_3, 5, 0, -1, 4, 0},
        {"locked neighbour", JEWEL_COLOR_0, JEWEL_COLOR_1, 0, 0, 1, 4, -1},
        {"locked selected piece", JEWEL_COLOR_0, JEWEL_COLOR_1, 0, 0, 0, 4, -1},
        {"stone neighbour", JEWEL_COLOR_0, JEWEL_STONE_1, 0, 0, -1, 4, -1},
        {"chocolate neighbour", JEWEL_COLOR_0, JEWEL_CHOCOLATE_1, 0, 0, -1, 4, -1},
        {"no neighbour to the left of column 0", JEWEL_COLOR_0, JEWEL_COLOR_1, 0, 0, -1, 3, -1},
        {"no neighbour below row 0", JEWEL_COLOR_0, JEWEL_COLOR_1, 0, 0, -1, 2, -1},
    };
    for (const CodeCase& c : cases) {
        BoardEnv env("blank_3x3.xml", 7, false);
        GameBoard& b = env.board();
        placeForm(b, 0, c.formA, c.kindA);
        placeForm(b, 1, c.formB, c.kindB);
        if (c.lockOn >= 0) {
            b.createMaskLock(1, c.lockOn);
        }
        EXPECT_EQ(b.canSwapCandy(0, c.dir), c.expected) << c.what;
    }
    // An empty first cell gives 0; a line for the moved piece gives 1, for the neighbour 2.
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    EXPECT_EQ(b.canSwapCandy(0, 4), 0);
    // The 2 stands in the corner with a 1 to its right and two 1s above it, so a single exchange
    // completes column 0 with three 1s.
    b.createCandy(JEWEL_COLOR_2, env.board().cellIndex(0, 0), false);
    b.createCandy(JEWEL_COLOR_1, env.board().cellIndex(1, 0), false);
    b.createCandy(JEWEL_COLOR_1, env.board().cellIndex(0, 1), false);
    b.createCandy(JEWEL_COLOR_1, env.board().cellIndex(0, 2), false);
    EXPECT_EQ(b.canSwapCandy(env.board().cellIndex(0, 0), 4),
              2); // the 1 moving left lines up with the column
    // This is the same exchange begun from its other end. The 1 is now the selected piece, so its
    // line gives 1 instead of 2.
    EXPECT_EQ(b.canSwapCandy(env.board().cellIndex(1, 0), 3), 1);
    EXPECT_EQ(b.getCandy(0, 0)->m_nType, JEWEL_COLOR_2); // kinds are exchanged back
}

// The second check shows that a bar refuses only the pair it stands between: from (1, 0) to the
// right the exchange is possible and merely makes no line.
TEST(SwapCodes, BarBetweenTwoCellsRefusesTheSwap) {
    BoardEnv env("bar_pair.xml");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.board().canSwapCandy(env.board().cellIndex(0, 0), 4), -1);
    EXPECT_EQ(env.board().canSwapCandy(env.board().cellIndex(1, 0), 4), 0);
}

struct DragCase {
    const char* what;
    float dx, dy;
    int moves;      // moves spent
    bool wrongMove; // the swap back played
};

// The drag is cut to whole units and has to exceed 5, so 5.9 counts as 5 and 6 is enough. Sides of
// 20 and 20 give no main direction. To the right, the 1 at (2, 0) trades places with a 0 and lines
// up three 0s. Upwards it trades with a 2, row 0 becomes 0020, and the pieces have to return.
TEST(SwapInput, DragDecidesTheMove) {
    const DragCase cases[] = {
        {"5 units is a tap", 5.0f, 0.0f, 0, false},
        {"6 units to the right makes a move", 6.0f, 0.0f, 1, false},
        {"5.9 units truncate to 5", 5.9f, 0.0f, 0, false},
        {"a diagonal with equal sides makes nothing", 20.0f, 20.0f, 0, false},
        {"6 units up makes no line: swap back", 0.0f, 6.0f, 0, true},
    };
    for (const DragCase& c : cases) {
        BoardEnv env("swap_line.xml");
        ASSERT_TRUE(env.settle());
        // This is the centre of cell (2, 0), the piece that makes a line when it goes right.
        float x = 2.5f * kCellSize, y = 0.5f * kCellSize;
        env.touch(x, y, x + c.dx, y + c.dy);
        ASSERT_TRUE(env.settle()) << c.what;
        EXPECT_EQ(env.host().m_nMovesSpent, c.moves) << c.what;
        EXPECT_EQ(env.host().played("EFFECT_FRUIT_WRONG_MOVE"), c.wrongMove) << c.what;
        // The selection has to be gone after each outcome, a tap included.
        EXPECT_EQ(env.board().selectedCandy(), nullptr) << c.what;
    }
}

TEST(SwapInput, SwapBackLeavesTheBoardAsItWas) {
    BoardEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    std::string before = env.picture();
    env.swap(0, 2, "right");
    // The two pieces travel and come back: 0.15 s there, 0.15 s back.
    env.step(9);
    // Nine frames of 1/60 s make 0.15 s, the end of the way there. The piece must still count as
    // moving, since its way back is to come.
    EXPECT_TRUE(env.board().getCandy(0, 2)->m_bMoving);
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), before);
    EXPECT_EQ(env.host().m_nMovesSpent, 0);
    EXPECT_TRUE(env.host().played("EFFECT_FRUIT_WRONG_MOVE"));
}

// These swaps have no neighbour to trade with, so no swap back is played, unlike a swap that
// merely makes no line.
TEST(SwapInput, EdgesAndEmptyCellsClearTheSelectionSilently) {
    BoardEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    env.swap(3, 0, "right"); // last column
    env.swap(1, 2, "up");    // top row
    EXPECT_EQ(env.host().m_nMovesSpent, 0);
    EXPECT_FALSE(env.host().played("EFFECT_FRUIT_WRONG_MOVE"));
    // Every accepted touch-down clicks, also outside every piece.
    EXPECT_EQ(std::count(env.host().m_vSounds.begin(), env.host().m_vSounds.end(), "EFFECT_FRUIT_CLICK"), 2);
    // The drag is 50 units long, far over the threshold, so it is the start outside the board that
    // leaves nothing selected. The sound list keeps growing, hence 3 after the earlier 2.
    env.touch(-50.0f, -50.0f, 0.0f, -50.0f);
    EXPECT_EQ(std::count(env.host().m_vSounds.begin(), env.host().m_vSounds.end(), "EFFECT_FRUIT_CLICK"), 3);
    EXPECT_EQ(env.board().selectedCandy(), nullptr);
}

// A running move, a booster value of 0 and a pause each refuse the touch. Each state is undone
// before the next is tried, so every refusal has one cause, and the last touch, on the same cell,
// is accepted.
TEST(SwapInput, TouchesAreRefusedWhileTheBoardIsNotReady) {
    BoardEnv env("swap_line.xml");
    ASSERT_TRUE(env.settle());
    env.swap(2, 0, "right");
    // The move is under way: a second touch is refused without a sound.
    size_t sounds = env.host().m_vSounds.size();
    EXPECT_FALSE(env.board().onTouchBegan({0.5f * kCellSize, 2.5f * kCellSize}));
    EXPECT_EQ(env.host().m_vSounds.size(), sounds);
    ASSERT_TRUE(env.settle());
    env.host().m_nBooster = 0;
    EXPECT_FALSE(env.board().onTouchBegan({0.5f * kCellSize, 2.5f * kCellSize}));
    env.host().m_nBooster = -1;
    setGamePause(true);
    EXPECT_FALSE(env.board().onTouchBegan({0.5f * kCellSize, 2.5f * kCellSize}));
    setGamePause(false);
    EXPECT_TRUE(env.board().onTouchBegan({0.5f * kCellSize, 2.5f * kCellSize}));
}

TEST(SwapInput, HelpOverlayAllowsOnlyItsSwapInEitherOrder) {
    BoardEnv env("swap_line_help.xml");
    ASSERT_TRUE(env.settle());
    env.host().m_bHelp = true;
    env.swap(0, 2, "right"); // not the help swap
    EXPECT_TRUE(env.host().m_bHelp);
    EXPECT_FALSE(env.host().played("EFFECT_FRUIT_WRONG_MOVE"));
    // Going left from (3, 0) exchanges the same two cells as going right from (2, 0). The refused
    // swap before it started no move, so no settle is needed in between.
    env.swap(3, 0, "left"); // the help swap, from its second cell
    EXPECT_FALSE(env.host().m_bHelp);
    EXPECT_EQ(env.host().m_nMovesSpent, 1);
}

TEST(SwapInput, ColourClearerWithPlainPieceIsATakenMove) {
    BoardEnv env("same_pair.xml");
    ASSERT_TRUE(env.settle());
    // Without this piece in the corner the checks below would prove nothing, so the test stops
    // here.
    ASSERT_EQ(env.board().getCandy(0, 0)->m_nType, JEWEL_SAME);
    env.swap(0, 0, "right");
    EXPECT_EQ(env.host().m_nMovesSpent, 1);
    // The flag is up as soon as the swap is taken and has to be down again once the board has
    // settled, together with m_bPlayerMoved.
    EXPECT_TRUE(env.board().state().m_bBuffCombine);
    ASSERT_TRUE(env.settle());
    EXPECT_FALSE(env.board().state().m_bBuffCombine);
    EXPECT_FALSE(env.board().state().m_bPlayerMoved);
}

} // namespace
