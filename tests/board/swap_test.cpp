// Swaps as the player makes them: touches, drag threshold, swap-result codes, swap back, spent moves.
#include "board_env.h"

#include "board/GameFlags.h"

#include <gtest/gtest.h>

namespace {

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
