// The level-complete, level-lost, rate and loading dialogs on the simulated clock.
#include "ui_test_env.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/KeyValueStore.h"
#include "ui/CompleteLayer.h"
#include "ui/Loading.h"
#include "ui/LoseLayer.h"
#include "ui/RateLayer.h"
#include "ui/UiCommon.h"

#include <algorithm>

namespace {

class LevelEndTest : public UiTest {
protected:
    std::string runningScene() {
        zb::Scene* scene = zb::Director::getInstance().getRunningScene();
        return scene ? scene->getName() : "";
    }
    template <class T> T* childOf(zb::Node* node) {
        for (const auto& child : node->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    // What the level screen records before the dialog opens, for a first win of `level`.
    void wonNewest(int32_t level) {
        g_nLevelIndex = level;
        g_nAvailableLevelIndex = level + 1;
    }
};

TEST_F(LevelEndTest, StarsAppearHalfASecondApartThenTheScoreCountsAndTheButtonsWake) {
    wonNewest(3);
    g_nScore = 1234;
    auto dialog = CompleteLayer::create(3);
    env.scene()->addChild(dialog, 1001);
    EXPECT_TRUE(dialog->layout()->missingWidgets().empty());
    EXPECT_FALSE(dialog->isNativeForm());
    EXPECT_EQ(labelText(dialog->scoreLabel()), "0");
    EXPECT_FLOAT_EQ(dialog->nextButton()->getScale(), 0.0f);
    EXPECT_FALSE(dialog->nextButton()->isTouchEnabled());
    std::vector<std::string> sounds = takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music/bgm_victory.mp3"), sounds.end());

    const double starTimes[3] = {0.5, 1.0, 1.5};
    const char* starSounds[3] = {"sound/win_star1.mp3", "sound/win_star2.mp3", "sound/win_star3.mp3"};
    for (int i = 0; i < 3; ++i) {
        env.runUntil([&] { return env.now() >= starTimes[i] - 0.02; });
        EXPECT_EQ(dialog->starsShown(), i) << "before star " << i + 1;
        env.run(0.02);
        EXPECT_EQ(dialog->starsShown(), i + 1) << "star " << i + 1;
        EXPECT_EQ(takeSounds(), std::vector<std::string>{starSounds[i]});
    }
    env.run(0.5);
    EXPECT_EQ(dialog->starsShown(), 3);
    EXPECT_FLOAT_EQ(dialog->nextButton()->getScale(), 1.0f);
    EXPECT_FALSE(dialog->nextButton()->isTouchEnabled()) << "touch comes 1 s after the count starts";
    env.runUntil([&] { return dialog->nextButton()->isTouchEnabled(); }, 3.0);
    EXPECT_NEAR(env.now(), 2.5, 0.05);
    EXPECT_TRUE(dialog->replayButton()->isTouchEnabled());
    EXPECT_EQ(labelText(dialog->scoreLabel()), "1234");
    EXPECT_EQ(count_sus, 1);
    EXPECT_TRUE(requested("finish_level 3"));
    EXPECT_EQ(childOf<RateLayer>(dialog.get()), nullptr);
}

TEST_F(LevelEndTest, NoStarsShowsNoStar) {
    wonNewest(8);
    auto dialog = CompleteLayer::create(0);
    show(dialog.get(), 1001);
    env.run(3.0);
    EXPECT_EQ(dialog->starsShown(), 0);
    for (const auto& sound : takeSounds())
        EXPECT_EQ(sound.find("win_star"), std::string::npos) << sound;
}

TEST_F(LevelEndTest, TheMilestoneWinOffersTheRateDialogAndARatingPays) {
    wonNewest(19);
    m_host.m_sNativeReady.insert("win");
    setCoins(50);
    auto dialog = CompleteLayer::create(2);
    show(dialog.get(), 1001);
    EXPECT_FALSE(dialog->isNativeForm()) << "a rate level keeps the usual form";
    env.run(2.0);
    RateLayer* rate = childOf<RateLayer>(dialog.get());
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->getLocalZOrder(), 10);
    EXPECT_TRUE(rate->layout()->missingWidgets().empty());
    env.run(1.0);
    takeRequests();
    tapOn(rate->rateButton());
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"ADmeng RATE"});
    EXPECT_EQ(g_nCoin, 350);
    EXPECT_TRUE(init_rate);
    EXPECT_FALSE(rate->rateButton()->isEnabled());
    env.run(0.8);
    EXPECT_EQ(childOf<RateLayer>(dialog.get()), nullptr);
    EXPECT_FALSE(CompleteLayer::isRateLevel());
}

TEST_F(LevelEndTest, ClosingTheRateOfferKeepsItForTheNextMilestone) {
    wonNewest(19);
    auto rate = RateLayer::create();
    show(rate.get());
    tapOn(rate->closeButton());
    env.run(0.6);
    EXPECT_EQ(rate->getParent(), nullptr);
    EXPECT_FALSE(init_rate);
    wonNewest(39);
    EXPECT_TRUE(CompleteLayer::isRateLevel());
}

TEST_F(LevelEndTest, NativeFormPastLevelSixWhenThePanelIsReady) {
    wonNewest(10);
    m_host.m_sNativeReady.insert("win");
    auto dialog = CompleteLayer::create(1);
    show(dialog.get(), 1001);
    EXPECT_TRUE(dialog->isNativeForm());
    EXPECT_TRUE(requested("win visible"));
    EXPECT_TRUE(dialog->layout()->missingWidgets().empty()) << "win2Layer has no score";
}

TEST_F(LevelEndTest, NextReplayAndHome) {
    struct Case {
        int level;
        int button; // 0 next, 1 replay, 2 home
        int levelAfter;
        const char* scene;
        double fade;
    };
    const Case cases[] = {{5, 0, 6, "LoadingScene", 0.5},
                          {432, 0, 432, "LoadingScene", 0.5},
                          {5, 1, 5, "LoadingScene", 0.5},
                          {5, 2, 5, "MapScene", 0.3}};
    for (const Case& c : cases) {
        zb::Director::getInstance().reset();
        g_nLevelIndex = c.level;
        g_nAvailableLevelIndex = 40;
        auto dialog = CompleteLayer::create(1);
        show(dialog.get(), 1001);
        env.run(2.0);
        takeRequests();
        zb::Button* buttons[3] = {dialog->nextButton(), dialog->replayButton(), dialog->closeButton()};
        tapOn(buttons[c.button]);
        tapOn(buttons[c.button]);
        EXPECT_EQ(g_nLevelIndex, c.levelAfter) << "one change for two taps";
        EXPECT_TRUE(requested("win gone"));
        env.run(c.fade);
        EXPECT_EQ(runningScene(), c.scene);
        env.run(0.5);
    }
}

TEST_F(LevelEndTest, EverySecondWinRequestsAnInterstitial) {
    zb::KeyValueStore::getInstance().setIntegerForKey("AvailableLevelIndex", 12);
    for (int win = 1; win <= 2; ++win) {
        zb::Director::getInstance().reset();
        wonNewest(10 + win);
        auto dialog = CompleteLayer::create(1);
        show(dialog.get(), 1001);
        env.run(2.0);
        takeRequests();
        tapOn(dialog->replayButton());
        std::vector<std::string> requests = takeRequests();
        bool asked = std::find(requests.begin(), requests.end(), "Interstitial Inters_Win") != requests.end();
        EXPECT_EQ(asked, win == 2) << "win " << win;
        env.run(1.0);
    }
}

TEST_F(LevelEndTest, LostDialogReportsAndLeaves) {
    zb::KeyValueStore::getInstance().setIntegerForKey("AvailableLevelIndex", 12);
    g_nLevelIndex = 9;
    g_nAvailableLevelIndex = 12;
    const char* scenes[2] = {"MapScene", "LoadingScene"};
    for (int loss = 1; loss <= 2; ++loss) {
        zb::Director::getInstance().reset();
        if (loss == 2) m_host.m_sNativeReady.insert("fail");
        auto dialog = LoseLayer::create();
        show(dialog.get(), 1001);
        EXPECT_TRUE(dialog->layout()->missingWidgets().empty());
        EXPECT_EQ(count_fail, loss);
        EXPECT_TRUE(requested("fail_level 9"));
        EXPECT_TRUE(requested("fail visible"));
        EXPECT_FLOAT_EQ(dialog->panel()->getPositionY(), loss == 2 ? 619.48f : 501.05f);
        takeRequests();
        tapOn(loss == 1 ? dialog->homeButton() : dialog->replayButton());
        std::vector<std::string> requests = takeRequests();
        EXPECT_NE(std::find(requests.begin(), requests.end(), "fail gone"), requests.end());
        bool asked =
            std::find(requests.begin(), requests.end(), "Interstitial Inters_Fall") != requests.end();
        EXPECT_EQ(asked, loss == 2) << "every second loss";
        EXPECT_FALSE(dialog->homeButton()->isTouchEnabled());
        env.run(0.6);
        EXPECT_EQ(runningScene(), scenes[loss - 1]);
        EXPECT_EQ(g_nAvailableLevelIndex, 12);
        EXPECT_EQ(g_nLevelIndex, 9);
    }
}

TEST_F(LevelEndTest, LoadingShowsAPictureForTwoSecondsThenFadesIntoTheLevel) {
    zb::Director::getInstance().runWithScene(Loading::scene());
    env.step();
    takeRequests();
    Loading* loading = nullptr;
    for (const auto& child : zb::Director::getInstance().getRunningScene()->getChildren())
        loading = loading ? loading : dynamic_cast<Loading*>(child.get());
    ASSERT_TRUE(loading);
    int icon = loading->iconShown();
    EXPECT_GE(icon, 1);
    EXPECT_LE(icon, 6);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(loading->layout()->need(loading->layout(), "Sprite_icon" + std::to_string(i))->isVisible(),
                  i == icon);
    env.runUntil([&] { return requested("loading visible"); }, 1.0);
    EXPECT_NEAR(env.now(), 0.3, 0.03);
    env.runUntil([&] { return requested("loading gone"); }, 3.0);
    EXPECT_NEAR(env.now(), 2.0, 0.03);
    EXPECT_EQ(runningScene(), "LoadingScene");
    env.run(0.3);
    EXPECT_EQ(runningScene(), "GameScene");
}

} // namespace
