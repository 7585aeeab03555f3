// The continue offer on the simulated clock: coins, the shop, the video, declining into the level-lost
// dialog.
#include "ui_test_env.h"

#include "board/GameFlags.h"
#include "ui/FailureLayer.h"
#include "ui/LoseLayer.h"
#include "ui/ShopLayer.h"
#include "ui/UiCommon.h"

namespace {

class ContinueTest : public UiTest {
protected:
    template <class T> T* childOf(zb::Node* node) {
        for (const auto& child : node->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    // The level as it stands when it ran out.
    void runOut(GameLayer& level, int32_t nType) {
        if (nType == 1) {
            level.m_nTimeLeft = 0;
            no_times_flag = true;
        } else {
            level.m_nMovesLeft = 0;
            no_moves_flag = true;
        }
        g_GameOver = true;
    }
};

TEST_F(ContinueTest, CoinsContinueAMovesLevelWithFiveMoves) {
    GameLayer& level = openLevelScreen(false);
    runOut(level, 0);
    setCoins(700);
    auto dialog = FailureLayer::create(0);
    show(dialog.get(), 1001);
    EXPECT_TRUE(dialog->layout()->missingWidgets().empty());
    EXPECT_EQ(labelText(dialog->layout()->need(dialog->coinButton(), "Bfl_price")), "300");
    EXPECT_EQ(labelText(dialog->coinLabel()), "700");
    tapOn(dialog->coinButton());
    EXPECT_EQ(g_nCoin, 400);
    EXPECT_EQ(level.m_nMovesLeft, 5);
    EXPECT_FALSE(no_moves_flag);
    EXPECT_FALSE(g_GameOver);
    EXPECT_EQ(dialog->getParent(), nullptr);

    // A second continue in the same level costs 300 again.
    runOut(level, 0);
    auto again = FailureLayer::create(0);
    show(again.get(), 1001);
    tapOn(again->coinButton());
    EXPECT_EQ(g_nCoin, 100);
    EXPECT_EQ(level.m_nMovesLeft, 5);
}

TEST_F(ContinueTest, CoinsContinueATimedLevelWithTwentyOneSecondsAdded) {
    GameLayer& level = openLevelScreen(true);
    runOut(level, 1);
    setCoins(300);
    auto dialog = FailureLayer::create(1);
    show(dialog.get(), 1001);
    zb::LayoutNode* layout = dialog->layout();
    EXPECT_FALSE(layout->need(layout, "Title_1")->isVisible());
    EXPECT_TRUE(layout->need(layout, "Title_2")->isVisible());
    EXPECT_FALSE(layout->need(layout, "Icon_1")->isVisible());
    EXPECT_TRUE(layout->need(layout, "Des2")->isVisible());
    tapOn(dialog->coinButton());
    EXPECT_EQ(g_nCoin, 0);
    EXPECT_EQ(level.m_nTimeLeft, 21);
    EXPECT_FALSE(no_times_flag);
}

TEST_F(ContinueTest, TooFewCoinsOpenTheShopAndItsPurchaseRefreshesTheBalance) {
    GameLayer& level = openLevelScreen(false);
    runOut(level, 0);
    setCoins(299);
    auto dialog = FailureLayer::create(0);
    show(dialog.get(), 1001);
    tapOn(dialog->coinButton());
    EXPECT_EQ(g_nCoin, 299);
    zb::Ptr<ShopLayer> shop(childOf<ShopLayer>(dialog.get()));
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->opener(), SHOP_FROM_CONTINUE);
    EXPECT_EQ(shop->getLocalZOrder(), 1020);
    env.run(1.0);
    tapOn(shop->packButton(0));
    answer("BuyCallBack", 1, "1000");
    env.run(1.0);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(labelText(dialog->coinLabel()), "499");
    tapOn(dialog->coinButton());
    EXPECT_EQ(g_nCoin, 199);
    EXPECT_EQ(level.m_nMovesLeft, 5);
}

TEST_F(ContinueTest, AWatchedVideoContinues) {
    GameLayer& level = openLevelScreen(false);
    runOut(level, 0);
    setCoins(0);
    auto dialog = FailureLayer::create(0);
    show(dialog.get(), 1001);
    EXPECT_FALSE(dialog->adButton()->isTouchEnabled());
    EXPECT_TRUE(requested("Reward Video_Back")) << "polled every 0.3 s";
    answer("hasReward", 1, "\"Video_Back\"");
    EXPECT_TRUE(dialog->adButton()->isTouchEnabled());
    EXPECT_TRUE(dialog->isVideoKnown());
    takeRequests();
    env.run(1.0);
    EXPECT_TRUE(takeRequests().empty()) << "polling stopped";
    tapOn(dialog->adButton());
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"Video Video_Back"});
    answer("VideoCallBack", 0, "\"Video_Back\"");
    EXPECT_NE(dialog->getParent(), nullptr) << "a video not watched to the end does nothing";
    EXPECT_FALSE(dialog->adButton()->isTouchEnabled());
    answer("VideoCallBack", 1, "\"Video_Back\"");
    EXPECT_EQ(level.m_nMovesLeft, 5);
    EXPECT_EQ(g_nCoin, 0);
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"ad_relive 1"});
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(ContinueTest, OfflineTheVideoNeverBecomesTouchable) {
    m_host.m_bNetwork = false;
    openLevelScreen(false);
    auto dialog = FailureLayer::create(0);
    show(dialog.get(), 1001);
    env.run(2.0);
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_FALSE(dialog->adButton()->isTouchEnabled());
}

TEST_F(ContinueTest, DecliningOpensTheLevelLostDialog) {
    GameLayer& level = openLevelScreen(false);
    runOut(level, 0);
    g_nLevelIndex = 3;
    auto dialog = FailureLayer::create(0);
    show(dialog.get(), 1001);
    takeRequests();
    takeSounds();
    tapOn(dialog->layout()->need<zb::Button>(dialog->panel(), "Button_close"));
    EXPECT_FALSE(dialog->layout()->isVisible());
    LoseLayer* lose = childOf<LoseLayer>(dialog.get());
    ASSERT_TRUE(lose);
    EXPECT_EQ(count_fail, 1);
    std::vector<std::string> requests = takeRequests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "fail_level 3"), requests.end());
    std::vector<std::string> sounds = takeSounds();
    EXPECT_EQ(sounds.front(), "sound/button_close.mp3");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music/bgm_lose.mp3"), sounds.end());
    EXPECT_EQ(level.m_nMovesLeft, 0) << "no moves given";
    EXPECT_TRUE(g_GameOver);
}

} // namespace
