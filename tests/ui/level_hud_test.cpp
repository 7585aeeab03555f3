// The level screen's head-up display: moves or time, score, goals and booster stock follow the play.
#include "ui_test_env.h"

#include "app/Progress.h"
#include "platform/core/Label.h"
#include "platform/core/ProgressBar.h"
#include "play/GameLayer.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

class LevelHudTest : public UiTest {
protected:
    static std::string textOf(zb::Node* parent, const std::string& name) {
        auto* label = dynamic_cast<zb::Label*>(parent ? parent->getChildByName(name) : nullptr);
        return label ? label->getString() : "(no label " + name + ")";
    }
    zb::Node* hud() { return m_pLevel->getChildByName("hud"); }
    zb::Node* boosters() { return m_pLevel->getChildByName("hud_boosters"); }
};

TEST_F(LevelHudTest, MovesScoreAndGoalsShowAndFollowThePlay) {
    struct Case {
        bool bTimed;
        const char* start;
        int32_t added;
        const char* after;
    };
    const Case cases[] = {{false, "20", 5, "25"}, {true, "1:00", 5, "1:05"}};
    for (const Case& c : cases) {
        GameLayer& level = openLevelScreen(c.bTimed);
        env.scene()->addChild(m_pLevel);
        env.step();
        ASSERT_TRUE(hud()) << c.start;
        EXPECT_EQ(textOf(hud(), "hud_moves"), c.start);
        EXPECT_EQ(textOf(hud(), "hud_level"), "L1");
        EXPECT_EQ(textOf(hud(), "hud_score"), "0");
        ASSERT_EQ(level.goalCount(), 1);
        EXPECT_EQ(textOf(hud(), "hud_goal_0"), "10");
        if (c.bTimed)
            level.addSecondsLeft(c.added);
        else
            level.addMovesLeft(c.added);
        env.step();
        EXPECT_EQ(textOf(hud(), "hud_moves"), c.after);
        m_pLevel->removeFromParent();
        m_pLevel.reset();
    }
}

TEST_F(LevelHudTest, BoosterBadgesShowTheStockOrTheBuySign) {
    g_nBoosterCount[0] = 3;
    g_nBoosterCount[1] = 0;
    g_nBoosterCount[2] = 1;
    openLevelScreen();
    env.scene()->addChild(m_pLevel);
    env.step();
    ASSERT_TRUE(boosters());
    const bool stocked[3] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(boosters()->getChildByName("hud_badge_" + n)->isVisible(), stocked[i]) << i;
        EXPECT_EQ(boosters()->getChildByName("hud_add_" + n)->isVisible(), !stocked[i]) << i;
    }
    EXPECT_EQ(textOf(boosters(), "hud_stock_0"), "3");
    g_nBoosterCount[1] = 2;
    env.step();
    EXPECT_TRUE(boosters()->getChildByName("hud_badge_1")->isVisible());
    EXPECT_EQ(textOf(boosters(), "hud_stock_1"), "2");
}

// The bar's buttons are what the player taps: a tap on a booster's button picks it and a second tap
// puts it back; with the hammer picked, a tap on a piece spends it there.
TEST_F(LevelHudTest, TappingABoosterButtonPicksItAndTheNextTapOnTheBoardUsesIt) {
    for (const char* icon : {"magic_hammer.png", "magic_bomb.png", "magic_same.png"}) {
        addFrame(icon, 80.0f, 80.0f);
    }
    g_nBoosterCount[0] = 2;
    g_nBoosterCount[1] = 1;
    // A board that keeps a possible move, so it is never reshuffled under the taps.
    std::ifstream in(std::string(ZEMBRILO_FIXTURES) + "/board/specials/boosters_9x9.xml");
    std::stringstream text;
    text << in.rdbuf();
    g_nLevelIndex = 1;
    m_pLevel = GameLayer::create(nullptr, nullptr);
    ASSERT_TRUE(m_pLevel->createFromText(text.str(), "boosters_9x9.xml"));
    GameLayer& level = *m_pLevel;
    env.scene()->addChild(m_pLevel);
    level.afterTagertMoveBack(-1); // the goal dialog has gone: play starts
    env.run(3.0);
    ASSERT_TRUE(boosters());
    zb::Node* hammer = boosters()->getChildByName("hud_icon_0");
    zb::Node* bomb = boosters()->getChildByName("hud_icon_1");
    ASSERT_TRUE(hammer && bomb);

    env.tap(centreOf(bomb));
    ASSERT_TRUE(level.isBoosterPicked(1));
    env.tap(centreOf(bomb));
    EXPECT_FALSE(level.isBoosterPicked(1));
    EXPECT_EQ(g_nBoosterCount[1], 1);

    env.tap(centreOf(hammer));
    ASSERT_TRUE(level.isBoosterPicked(0));
    env.tap(level.board()->convertToWorldSpace(zb::Vec2(4.5f * 88.0f, 4.5f * 88.0f)));
    EXPECT_TRUE(level.m_bBoosterInUse);
    EXPECT_EQ(g_nBoosterCount[0], 1);
}

} // namespace
