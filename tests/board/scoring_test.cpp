// Points of a move: the cascade bonus, stars at the level's thresholds, the praise at the end of a turn.
#include "board_env.h"

#include "board/GameFlags.h"
#include "board/ScoreTables.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Scoring, SecondPassOfAMoveEarnsTheCascadeBonus) {
    BoardEnv env("specials/cascade.xml");
    ASSERT_TRUE(env.settle());
    env.swap(3, 0, "up");
    // The line of ones goes in the first pass; the twos that fall together go in the second.
    for (int i = 0; i < 120 && env.board().state().m_nCascadeCount < 1; ++i) {
        env.step();
    }
    EXPECT_EQ(g_nScore, 3 * 20);
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(g_nScore, 3 * 20 + 3 * (20 + 20));
    EXPECT_TRUE(env.host().played("EFFECT_COMBO_1"));
    // Two groups in the turn earn no praise; the counters start again for the next move.
    for (const std::string& s : env.host().m_vSounds) {
        EXPECT_EQ(s.rfind("praise", 0), std::string::npos) << s;
    }
    EXPECT_EQ(env.board().state().m_nCascadeCount, 0);
    EXPECT_EQ(env.board().state().m_nComboCount, 0);
}

TEST(Scoring, OneElementCrossingTwoThresholdsSendsTwoStars) {
    BoardEnv env("specials/two_stars.xml");
    ASSERT_TRUE(env.settle());
    env.swap(2, 1, "down");
    // The row special goes first in its pass and alone is worth 520: past 100 and 500 at once.
    while (g_nScore == 0 && env.frames() < 600) {
        env.step();
    }
    EXPECT_EQ(g_nScore, 520 + 20 + 20 + 20);
    EXPECT_TRUE(env.host().m_bStars[0]);
    EXPECT_TRUE(env.host().m_bStars[1]);
    EXPECT_FALSE(env.host().m_bStars[2]);
    EXPECT_FALSE(env.host().played("star 0"));
    env.run(0.8f);
    EXPECT_TRUE(env.host().played("star 0"));
    EXPECT_TRUE(env.host().played("star 1"));
    ASSERT_TRUE(env.settle());
    // Each star is awarded once.
    auto& sounds = env.host().m_vSounds;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "star 0"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "star 1"), 1);
    EXPECT_FALSE(env.host().played("star 2"));
}

struct PraiseCase {
    int32_t groups;
    int32_t level; // 0: no praise
};

class PraiseTable : public ::testing::TestWithParam<PraiseCase> {};

TEST_P(PraiseTable, GroupsOfTheTurnGiveTheirPraise) {
    BoardEnv env("specials/cascade.xml");
    BoardTestSeam::state(env.board()).m_nCascadeCount = GetParam().groups;
    env.board().detect_Msg();
    const auto& sounds = env.host().m_vSounds;
    if (GetParam().level == 0) {
        EXPECT_TRUE(sounds.empty());
    } else {
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0], "praise " + std::to_string(GetParam().level));
    }
}

INSTANTIATE_TEST_SUITE_P(Scoring, PraiseTable,
                         ::testing::Values(PraiseCase{0, 0}, PraiseCase{2, 0}, PraiseCase{3, 1},
                                           PraiseCase{4, 1}, PraiseCase{5, 2}, PraiseCase{6, 2},
                                           PraiseCase{7, 3}, PraiseCase{8, 4}, PraiseCase{9, 5},
                                           PraiseCase{15, 5}),
                         [](const ::testing::TestParamInfo<PraiseCase>& info) {
                             return "groups" + std::to_string(info.param.groups);
                         });

struct PointsCase {
    int32_t kind;
    int32_t combo;
    bool jelly;
    int32_t points;
};

class PointsTable : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PointsTable, ElementScoresByKindPassAndJelly) {
    const PointsCase& c = GetParam();
    BoardEnv env("blank_3x3.xml", 7, false);
    GameBoard& b = env.board();
    if (c.jelly) {
        b.createCover(1, 0);
    }
    CandyBlock* p = b.createCandy(c.kind, 0, false);
    ASSERT_NE(p, nullptr);
    BoardTestSeam::state(b).m_nComboCount = c.combo;
    EXPECT_EQ(p->getMarkForType(), c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Scoring, PointsTable,
    ::testing::Values(PointsCase{JEWEL_COLOR_2, 0, false, 20}, PointsCase{JEWEL_COLOR_2, 2, false, 60},
                      PointsCase{JEWEL_COLOR_2, 0, true, 1020}, PointsCase{JEWEL_ROW_1, 0, false, 520},
                      PointsCase{JEWEL_BOMB_4, 0, false, 1020}, PointsCase{JEWEL_SAME, 3, false, 1500},
                      PointsCase{JEWEL_STONE_3, 4, false, 100}, PointsCase{JEWEL_EGG_1, 0, false, 0},
                      PointsCase{JEWEL_FRUIT_12, 1, false, 0},
                      // Beyond the 26 entries of the bonus table the last one holds.
                      PointsCase{JEWEL_COLOR_0, 25, false, 520}, PointsCase{JEWEL_COLOR_0, 40, false, 520}),
    [](const ::testing::TestParamInfo<PointsCase>& info) {
        const PointsCase& c = info.param;
        return "kind" + std::to_string(c.kind) + "_combo" + std::to_string(c.combo) +
               (c.jelly ? "_jelly" : "");
    });

} // namespace
