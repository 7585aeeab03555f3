// Lines found after a swap: the group taken, the special made and where it is placed, the sounds.
#include "board_env.h"

#include "platform/core/Rand48.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    const char* fixture;
    int col, row;
    const char* dir;
    const char* before;         // the board once settled, top row first
    const char* after;          // after the swap has settled
    int specialCol, specialRow; // -1: no special expected
    int32_t specialKind;
    int32_t specialForm;
};

// A failure names the case, not its bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.fixture;
}

class MatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTable, SwapSettlesIntoTheExpectedBoard) {
    const MatchCase& c = GetParam();
    BoardEnv env(c.fixture);
    ASSERT_TRUE(env.settle());
    ASSERT_EQ(env.picture(), c.before);
    env.swap(c.col, c.row, c.dir);
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), c.after);
    if (c.specialCol >= 0) {
        CandyBlock* s = env.board().getCandy(c.specialCol, c.specialRow);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_nType, c.specialKind);
        EXPECT_EQ(s->m_nSpecial, c.specialForm);
    }
    EXPECT_EQ(env.host().m_nMovesSpent, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Board, MatchTable,
    ::testing::Values(
        // A horizontal four made by moving its third piece: a column special on that piece.
        MatchCase{"line4_swap.xml", 2, 1, "down", "2323\n3212\n1101\n", "..2.\n2303\n32c2\n", 2, 0,
                  JEWEL_COL_1, SPECIAL_COL},
        // A horizontal four that falls into place: the column special on its second piece from the
        // left. Without spawn points the emptied columns are refilled diagonally from their neighbours.
        MatchCase{"line4_cascade.xml", 3, 2, "left", "2312\n3230\n2303\n1101\n", "....\n2...\n32..\n2c23\n",
                  1, 0, JEWEL_COL_1, SPECIAL_COL},
        // Five in a row made by a swap: the colour clearer on the swapped piece.
        MatchCase{"line5_swap.xml", 2, 1, "down", "23132\n11011\n", "..0..\n23s32\n", 2, 0, JEWEL_SAME,
                  SPECIAL_SAME},
        // An L of three and three: a bomb on the corner, where the swapped piece arrived; the top of
        // the full left column then slides down-right into the emptied column.
        MatchCase{"l_swap.xml", 1, 0, "up", "2132\n3123\n2011\n3123\n", "....\n3232\n2b23\n3023\n", 1, 1,
                  JEWEL_BOMB_1, SPECIAL_BOMB},
        // A T of five across and three down: a colour clearer, not a bomb; it falls with its column.
        MatchCase{"t_swap.xml", 2, 3, "down", "23132\n11011\n32123\n23132\n", ".....\n23.32\n32023\n23s32\n",
                  2, 0, JEWEL_SAME, SPECIAL_SAME},
        // A plain line of three: nothing is made.
        MatchCase{"swap_line.xml", 2, 0, "right", "3232\n2323\n0010\n", "...2\n3233\n2321\n", -1, 0, 0, 0}),
    namedAfter(&MatchCase::fixture));

TEST(Matching, CascadeGroupPlaysTheFirstComboSound) {
    BoardEnv env("line4_cascade.xml");
    ASSERT_TRUE(env.settle());
    env.swap(3, 2, "left");
    ASSERT_TRUE(env.settle());
    const auto& s = env.host().m_vSounds;
    auto at = [&s](const char* n) { return std::find(s.begin(), s.end(), n) - s.begin(); };
    ASSERT_TRUE(env.host().played("EFFECT_MATCH_THREE"));
    ASSERT_TRUE(env.host().played("EFFECT_COMBO_1"));
    EXPECT_LT(at("EFFECT_MATCH_THREE"), at("EFFECT_COMBO_1"));
    EXPECT_FALSE(env.host().played("EFFECT_CREATE_LINE")); // a column special makes no sound
    // The diagonal refill after the first group lines up three more: three groups earn "good" once,
    // at the end of the turn, whose counters are then back to 0.
    EXPECT_EQ(std::count(env.host().m_vSounds.begin(), env.host().m_vSounds.end(), "praise 1"), 1);
    EXPECT_EQ(env.board().state().m_nCascadeCount, 0);
    EXPECT_FALSE(env.board().state().m_bPlayerMoved);
}

TEST(Matching, SpecialsMakeTheirSounds) {
    struct SoundCase {
        const char* fixture;
        int col, row;
        const char* dir;
        const char* sound;
    };
    const SoundCase cases[] = {{"line5_swap.xml", 2, 1, "down", "EFFECT_CREATE_RAINBOW"},
                               {"l_swap.xml", 1, 0, "up", "EFFECT_CREATE_BOMB"}};
    for (const SoundCase& c : cases) {
        BoardEnv env(c.fixture);
        ASSERT_TRUE(env.settle());
        env.swap(c.col, c.row, c.dir);
        ASSERT_TRUE(env.settle());
        EXPECT_TRUE(env.host().played(c.sound)) << c.fixture;
    }
}

TEST(Matching, BonusPhaseLineOfFiveMakesNothing) {
    BoardEnv env("line5_swap.xml");
    env.host().m_bBonus = true;
    ASSERT_TRUE(env.settle());
    env.swap(2, 1, "down");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), ".....\n23032\n");
}

TEST(Matching, EggMatchesPlainPiecesOfItsColourButColourClearerDoesNot) {
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    CandyBlock* egg = b.createCandy(JEWEL_EGG_2, b.cellIndex(0, 0), false);
    b.createCandy(JEWEL_COLOR_2, b.cellIndex(1, 0), false);
    b.createCandy(JEWEL_COLOR_2, b.cellIndex(2, 0), false);
    EXPECT_EQ(b.getCanBeBrokenCandys(egg), 2);
    EXPECT_EQ(b.deletedCandys().size(), 3u);
    CandyBlock* same = b.createCandy(JEWEL_SAME, b.cellIndex(0, 2), false);
    b.createCandy(JEWEL_SAME, b.cellIndex(1, 2), false);
    b.createCandy(JEWEL_SAME, b.cellIndex(2, 2), false);
    EXPECT_EQ(b.getCanBeBrokenCandys(same), 0);
    EXPECT_TRUE(b.deletedCandys().empty());
    // Wheels share a colour group and match each other.
    BoardTestSeam::candys(b).clear();
    CandyBlock* w = b.createCandy(JEWEL_WHEEL, b.cellIndex(0, 0), false);
    b.createCandy(JEWEL_WHEEL, b.cellIndex(1, 0), false);
    b.createCandy(JEWEL_WHEEL, b.cellIndex(2, 0), false);
    EXPECT_EQ(b.getCanBeBrokenCandys(w), 2);
}

TEST(Matching, GroupOrderIsCentreThenLeftRightThenDownUp) {
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    // A plus around the top-middle cell is not possible on this board (hole in the middle), so use
    // an L at the corner: centre (0,0), right (1,0),(2,0), up (0,1),(0,2).
    CandyBlock* centre = b.createCandy(JEWEL_COLOR_1, b.cellIndex(0, 0), false);
    CandyBlock* r1 = b.createCandy(JEWEL_COLOR_1, b.cellIndex(1, 0), false);
    CandyBlock* r2 = b.createCandy(JEWEL_ROW_1, b.cellIndex(2, 0), false);
    CandyBlock* u1 = b.createCandy(JEWEL_EGG_1, b.cellIndex(0, 1), false);
    CandyBlock* u2 = b.createCandy(JEWEL_COLOR_1, b.cellIndex(0, 2), false);
    EXPECT_EQ(b.getCanBeBrokenCandys(centre), 2 * 65536 + 2);
    std::vector<CandyBlock*> expected{centre, r1, r2, u1, u2};
    EXPECT_EQ(b.deletedCandys().snapshot(), expected);
    // From the end of the arm only its own line counts.
    EXPECT_EQ(b.getCanBeBrokenCandys(r2), 2);
    std::vector<CandyBlock*> fromEnd{r2, r1, centre};
    EXPECT_EQ(b.deletedCandys().snapshot(), fromEnd);
}

} // namespace

namespace {

TEST(Matching, QuickLineScoreAgreesWithTheGroupMeasureOnRandomBoards) {
    for (long seed = 1; seed <= 40; ++seed) {
        BoardEnv env("busy_9x9.xml", seed, false);
        GameBoard& b = env.board();
        zb::zsrand48(seed * 7919);
        for (CandyBlock* p : b.candys().snapshot()) {
            p->m_nType = static_cast<int32_t>(zb::zlrand48() % 3);
            long r = zb::zlrand48() % 20;
            if (r == 0) {
                b.createMaskLock(1, p->getIndex());
            } else if (r == 1) {
                b.createMaskIce(2, p->getIndex());
            } else if (r == 2) {
                p->m_nType = JEWEL_STONE_2;
            } else if (r == 3) {
                p->m_nType = JEWEL_EGG_0 + static_cast<int32_t>(zb::zlrand48() % 3);
            } else if (r == 4) {
                p->m_nType = JEWEL_ROW_0 + static_cast<int32_t>(zb::zlrand48() % 9);
            }
        }
        for (int32_t cell = 0; cell < 81; ++cell) {
            CandyBlock* p = b.getCandy(cell);
            int32_t packed = b.getCanBeBrokenCandys(p);
            EXPECT_EQ(b.lineScore(p), (packed & 0xFFFF) + (packed >> 16))
                << "seed " << seed << " cell " << cell;
        }
    }
}

} // namespace
