// Drop items leaving at exits, the counts of those still owed, and bars refusing swaps across them.
#include "board_env.h"

#include "board/GameFlags.h"
#include "platform/core/SkeletonAnimation.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

TEST(DropItem, FallsOntoTheExitAndLeavesForItsGoal) {
    BoardEnv env("obstacles/drop_exit.xml");
    env.host().m_vGoals = {{JEWEL_FRUIT_12, 0, 1}};
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    ASSERT_EQ(b.getCandy(1, 1)->m_nType, JEWEL_FRUIT_12);
    // The line in the bottom row takes the piece under the drop item; it falls onto the exit.
    env.swap(2, 1, "down");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture().find('X'), std::string::npos) << env.picture();
    ASSERT_EQ(env.host().m_vFlights.size(), 1u);
    EXPECT_EQ(env.host().m_vFlights[0], std::to_string(env.board().cellIndex(1, 0)) + " 24 0");
    EXPECT_TRUE(env.host().played("EFFECT_CLEAR_DROP"));
    EXPECT_TRUE(b.state().m_bDropDeleted); // until the level screen has counted it
    EXPECT_EQ(b.state().m_nFruit12Left, 0);
    EXPECT_EQ(env.host().m_vGoals[0].done, 1);
    // The goal is met: no second drop item comes in.
    for (CandyBlock* p : env.board().candys()) {
        EXPECT_NE(p->m_nType, JEWEL_FRUIT_12);
    }
    EXPECT_FALSE(b.checkCakeSuccess(b.getCandy(0, 0)));
}

TEST(DropItem, NextDropItemComesInOnceTheFirstHasLeft) {
    BoardEnv env("obstacles/drop_exit2.xml");
    env.host().m_vGoals = {{JEWEL_FRUIT_12, 0, 2}};
    ASSERT_TRUE(env.settle());
    GameBoard& b = env.board();
    EXPECT_EQ(b.state().m_nFruit12Left, 2);
    env.swap(2, 1, "down");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.host().m_vFlights.size(), 1u);
    EXPECT_EQ(b.state().m_nFruit12Left, 1);
    // One drop item on the board at a time: the second entered at the top of the exit's column.
    int onBoard = 0;
    for (CandyBlock* p : env.board().candys()) {
        onBoard += p->m_nType == JEWEL_FRUIT_12;
    }
    EXPECT_EQ(onBoard, 1) << env.picture();
    ASSERT_NE(b.getCandy(1, 2), nullptr);
    EXPECT_EQ(b.getCandy(1, 2)->m_nType, JEWEL_FRUIT_12) << env.picture();
}

struct ExitCase {
    const char* what;
    const char* fixture;
    bool won;
    int32_t result;
    int32_t left12, left13;
    const char* picture;
};

// A failure names the case, not its bytes.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.what;
}

class ExitTable : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitTable, OneCallTakesOutEveryDropItemOnAnExit) {
    const ExitCase& c = GetParam();
    BoardEnv env(c.fixture, 7, false);
    GameBoard& b = env.board();
    g_GameWin = c.won;
    EXPECT_EQ(b.makeDropDelete(), c.result) << c.what;
    EXPECT_EQ(env.picture(), c.picture) << c.what;
    EXPECT_EQ(b.state().m_nFruit12Left, c.left12) << c.what;
    EXPECT_EQ(b.state().m_nFruit13Left, c.left13) << c.what;
    EXPECT_EQ(b.state().m_bDropDeleted, c.result == 1) << c.what;
    if (c.result == 1) {
        EXPECT_FLOAT_EQ(b.state().m_fDelayTime, 0.25f);
        EXPECT_EQ(b.makeDropDelete(), 0) << "nothing left on an exit";
    }
}

INSTANTIATE_TEST_SUITE_P(Board, ExitTable,
                         ::testing::Values(
                             // Two drop items on two exits: both leave in one call.
                             ExitCase{"two exits", "obstacles/drop_two.xml", false, 1, 1, 0, "123\n.0.\n"},
                             // Once the level is won drop items stay where they are.
                             ExitCase{"won", "obstacles/drop_two.xml", true, 0, 2, 1, "123\nX0Y\n"},
                             // A count already at 0 stays at 0.
                             ExitCase{"nothing owed", "obstacles/drop_zero.xml", false, 1, 0, 0,
                                      "123\n.0.\n"}),
                         namedAfter(&ExitCase::what));

struct BarCase {
    int col, row;
    int32_t dir; // 1 up, 2 down, 3 left, 4 right
    int32_t code;
};

class BarTable : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarTable, SwapAcrossABarIsRefusedEvenWithALine) {
    const BarCase& c = GetParam();
    BoardEnv env("obstacles/bars.xml");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.board().canSwapCandy(env.board().cellIndex(c.col, c.row), c.dir), c.code)
        << c.col << "," << c.row << " dir " << c.dir;
}

// "1_0_left": the cell and the direction of the swap.
std::string barCaseName(const ::testing::TestParamInfo<BarCase>& info) {
    constexpr const char* kDirs[] = {"", "up", "down", "left", "right"};
    const BarCase& c = info.param;
    return std::to_string(c.col) + "_" + std::to_string(c.row) + "_" + kDirs[c.dir];
}

INSTANTIATE_TEST_SUITE_P(Board, BarTable,
                         ::testing::Values(
                             // The bar between (0,0) and (1,0), side by side: refused from both sides.
                             BarCase{0, 0, 4, -1}, BarCase{1, 0, 3, -1},
                             // The bar between (1,1) and (1,2), one above the other.
                             BarCase{1, 1, 1, -1}, BarCase{1, 2, 2, -1},
                             // The same cells with their other neighbours swap as usual.
                             BarCase{1, 0, 1, 0}, BarCase{0, 0, 1, 0}, BarCase{1, 1, 4, 0},
                             BarCase{1, 2, 4, 0},
                             // A line elsewhere is not affected.
                             BarCase{2, 1, 1, 1}),
                         barCaseName);

TEST(Bar, LightningAcrossSideBySideCellsAndAlongStackedOnes) {
    BoardEnv env("obstacles/bars.xml", 7, false);
    zb::Node* bars = env.board().layer(LAYER_BARS);
    ASSERT_EQ(bars->getChildren().size(), 2u);
    auto* across = dynamic_cast<zb::SkeletonAnimation*>(bars->getChildren()[0].get());
    auto* along = dynamic_cast<zb::SkeletonAnimation*>(bars->getChildren()[1].get());
    ASSERT_NE(across, nullptr);
    ASSERT_NE(along, nullptr);
    EXPECT_EQ(across->getSkeletonName(), "lightning_dh");
    // Between (0,0) and (1,0), and between (1,1) and (1,2): drawn on the midpoints.
    EXPECT_FLOAT_EQ(across->getPositionX(), 0.5f * kCellSize + kCellSize / 2.0f);
    EXPECT_FLOAT_EQ(across->getPositionY(), kCellSize / 2.0f);
    EXPECT_FLOAT_EQ(along->getPositionX(), kCellSize + kCellSize / 2.0f);
    EXPECT_FLOAT_EQ(along->getPositionY(), 1.5f * kCellSize + kCellSize / 2.0f);
}

TEST(DropItem, ExitMarkersStandBelowTheirExits) {
    BoardEnv env("obstacles/drop_two.xml", 7, false);
    std::vector<const zb::SkeletonAnimation*> markers;
    for (const auto& child : env.board().layer(LAYER_BORDER)->getChildren()) {
        auto* s = dynamic_cast<const zb::SkeletonAnimation*>(child.get());
        if (s && s->getSkeletonName() == "xialuo") {
            markers.push_back(s);
        }
    }
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_FLOAT_EQ(markers[0]->getPositionX(), kCellSize / 2.0f);
    EXPECT_FLOAT_EQ(markers[0]->getPositionY(), -15.0f);
    EXPECT_FLOAT_EQ(markers[1]->getPositionX(), 2.0f * kCellSize + kCellSize / 2.0f);
    EXPECT_FLOAT_EQ(markers[0]->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(markers[0]->getSpeedScale(), 0.8f);
}

TEST(Bar, RefusedSwapMovesNothingAndSpendsNoMove) {
    BoardEnv env("obstacles/bars.xml");
    ASSERT_TRUE(env.settle());
    std::string before = env.picture();
    env.swap(0, 0, "right");
    ASSERT_TRUE(env.settle());
    env.swap(1, 2, "down");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), before);
    EXPECT_EQ(env.host().m_nMovesSpent, 0);
    EXPECT_FALSE(env.host().played("EFFECT_FRUIT_WRONG_MOVE"));
    // The line-making swap beside the bars is taken.
    env.swap(2, 1, "up");
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.host().m_nMovesSpent, 1);
}

} // namespace
