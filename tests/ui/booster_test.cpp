// The booster purchase dialog on the simulated clock: prices, the shop, the video, the rolling balance.
#include "ui_test_env.h"

#include "ui/BuyBooster.h"
#include "ui/ShopLayer.h"
#include "ui/UiCommon.h"

#include <algorithm>

namespace {

class BoosterTest : public UiTest {
protected:
    // The labels the balance showed, one per tick, until it stops changing.
    std::vector<std::string> rollLabels(BuyBooster* dialog, int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            env.step();
            const std::string& text = labelText(dialog->coinLabel());
            if (seen.empty() || seen.back() != text) seen.push_back(text);
        }
        return seen;
    }
};

TEST_F(BoosterTest, TooFewCoinsOpenTheShop) {
    m_host.m_bNetwork = false;
    setCoins(199);
    auto dialog = BuyBooster::create(0);
    show(dialog.get());
    EXPECT_TRUE(dialog->layout()->missingWidgets().empty());
    tapOn(dialog->buyButton());
    EXPECT_EQ(g_nCoin, 199);
    EXPECT_EQ(g_nBoosterCount[0], 1);
    bool shopOpen = false;
    for (const auto& child : dialog->getChildren())
        if (auto* shop = dynamic_cast<ShopLayer*>(child.get())) {
            shopOpen = true;
            EXPECT_EQ(shop->opener(), SHOP_FROM_BOOSTER);
            EXPECT_EQ(shop->getLocalZOrder(), 10);
        }
    EXPECT_TRUE(shopOpen);
}

TEST_F(BoosterTest, BuyingWithCoinsRollsTheBalanceDown) {
    m_host.m_bNetwork = false;
    struct Case {
        int booster, coins, coinsAfter, stockAfter;
        const char* event;
    };
    const Case cases[] = {
        {0, 200, 0, 3, "pay_booster 1"}, {1, 150, 0, 2, "pay_booster 2"}, {2, 1000, 800, 2, "pay_booster 3"}};
    for (const Case& c : cases) {
        resetProgressGlobals();
        setCoins(c.coins);
        auto dialog = BuyBooster::create(c.booster);
        show(dialog.get());
        takeSounds();
        takeRequests();
        EXPECT_EQ(labelText(dialog->coinLabel()), std::to_string(c.coins));
        tapOn(dialog->buyButton());
        EXPECT_EQ(g_nCoin, c.coinsAfter);
        EXPECT_EQ(g_nBoosterCount[c.booster], c.stockAfter);
        EXPECT_EQ(takeRequests(), std::vector<std::string>{c.event});
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/get_props.mp3"});
        // Ten steps of 0.05 s (three frames each) from the old balance to the new.
        std::vector<std::string> seen = rollLabels(dialog.get(), 40);
        EXPECT_EQ(seen.size(), 11u) << "the old value and ten steps";
        EXPECT_EQ(seen.back(), std::to_string(c.coinsAfter));
        dialog->removeFromParent();
    }
}

TEST_F(BoosterTest, VideoAvailabilityIsAskedUntilKnownAndAVideoEarnsCoins) {
    setCoins(50);
    auto dialog = BuyBooster::create(1);
    show(dialog.get());
    EXPECT_FALSE(dialog->adButton()->isEnabled());
    std::vector<std::string> asked = takeRequests();
    EXPECT_GE(std::count(asked.begin(), asked.end(), "Reward Video_Tool"), 9) << "every 0.1 s";
    answer("hasReward", 0, "\"Video_Tool\"");
    env.run(0.2);
    EXPECT_FALSE(dialog->adButton()->isEnabled());
    EXPECT_FALSE(takeRequests().empty()) << "still asking";
    answer("hasReward", 1, "\"Video_Tool\"");
    EXPECT_TRUE(dialog->adButton()->isEnabled());
    takeRequests();
    env.run(0.5);
    EXPECT_TRUE(takeRequests().empty()) << "the asking stopped";

    takeSounds();
    tapOn(dialog->adButton());
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"Video Video_Back"});
    EXPECT_FALSE(dialog->adButton()->isEnabled());
    answer("VideoCallBack", 1, "\"Video_Back\"");
    EXPECT_EQ(g_nCoin, 250);
    EXPECT_EQ(g_nBoosterCount[1], 1) << "a video earns coins, not a booster";
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"ad_tool 1"});
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/button_click.mp3"});
    env.run(0.25);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/get_coins.mp3"});
    env.run(1.0);
    EXPECT_EQ(labelText(dialog->coinLabel()), "250");
}

TEST_F(BoosterTest, AFailedVideoLeavesTheButtonOff) {
    auto dialog = BuyBooster::create(2);
    show(dialog.get());
    answer("hasReward", 1, "\"Video_Tool\"");
    tapOn(dialog->adButton());
    answer("VideoCallBack", 2, "\"Video_Back\"");
    EXPECT_EQ(g_nCoin, 0);
    EXPECT_FALSE(dialog->adButton()->isEnabled());
}

TEST_F(BoosterTest, TheShopsPurchaseRollsTheShownBalance) {
    setCoins(100);
    auto dialog = BuyBooster::create(0);
    show(dialog.get());
    dialog->onAddCoin(nullptr);
    ShopLayer* shop = nullptr;
    for (const auto& child : dialog->getChildren())
        if (auto* found = dynamic_cast<ShopLayer*>(child.get())) shop = found;
    ASSERT_TRUE(shop);
    env.run(1.0);
    tapOn(shop->packButton(0));
    answer("BuyCallBack", 1, "1000");
    EXPECT_EQ(g_nCoin, 300);
    // Without a running level screen the shop does not tell its opener; the dialog asks itself.
    dialog->setCoinCnt();
    env.run(1.0);
    EXPECT_EQ(labelText(dialog->coinLabel()), "300");
}

} // namespace
