// The coin shop on the simulated clock: one gift pack offered, purchases through the store, closing.
#include "ui_test_env.h"

#include "platform/core/KeyValueStore.h"
#include "ui/ShopLayer.h"

namespace {

// Adds nothing to the fixture and serves to give the suite its own name. gtest builds a new object
// for each test, so a host setting changed in one test does not reach the next.
class ShopTest : public UiTest {};

// The offer index is set before each create and the shop is never shown, so the visibility checked
// here is what create alone sets up.
TEST_F(ShopTest, OffersExactlyOneGiftPack) {
    for (int offered = 0; offered < kGiftPackCount; ++offered) {
        shop_lb_index = offered;
        auto shop = ShopLayer::create(SHOP_FROM_MAP);
        for (int k = 0; k < kGiftPackCount; ++k) {
            EXPECT_EQ(shop->giftFrame(k)->isVisible(), k == offered) << "offer " << offered << " frame " << k;
            // Pack buttons are numbered with the coin packs first, so gift pack k is button
            // kCoinPackCount + k, while its frame is plain k.
            EXPECT_EQ(shop->packButton(kCoinPackCount + k)->isVisible(), k == offered);
        }
        EXPECT_TRUE(shop->layout()->missingWidgets().empty());
    }
}

TEST_F(ShopTest, BuyingACoinPackThroughTheStore) {
    setCoins(100);
    auto shop = ShopLayer::create(SHOP_FROM_MAP);
    show(shop.get());
    // Drops the sounds of the opening, so that the list taken after the tap can be compared
    // exactly.
    takeSounds();
    tapOn(shop->packButton(3));
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"Buy 1003"});
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/button_click.mp3"});
    // One pending purchase locks all the packs, not just the tapped one, until the host answers.
    for (int item = 0; item < kShopItemCount; ++item)
        EXPECT_FALSE(shop->packButton(item)->isEnabled()) << item;
    tapOn(shop->packButton(3));
    tapOn(shop->packButton(0));
    EXPECT_TRUE(takeRequests().empty()) << "a second tap before the answer does nothing";

    // The host's answer pays out: 100 coins plus the 5000 of pack 1003 make 5100. The sku goes in
    // as a bare JSON number.
    answer("BuyCallBack", 1, "1003");
    EXPECT_EQ(g_nCoin, 5100);
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"buy_coin 1003"});
    EXPECT_FALSE(shop->closeButton()->isEnabled());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/buy_item.mp3"});
    // Regression (issue 17): bought inside a level, the coins used to wait for the next full save.
    zb::KeyValueStore::getInstance().open(zb::KeyValueStore::getInstance().path());
    // Opening the store again at its own path makes the value come from the file. The default of
    // -1 would show a key that was never written.
    EXPECT_EQ(zb::KeyValueStore::getInstance().getIntegerForKey("coin", -1), 5100) << "on disk at once";
    // The close sound falls within the first 0.2 s, and the panel leaves the tree by 0.75 s. The
    // test's own pointer keeps the shop alive, so its parent can still be asked for afterwards.
    env.run(0.2);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/button_close.mp3"});
    EXPECT_NE(shop->getParent(), nullptr) << "the panel is still falling";
    env.run(0.55);
    EXPECT_EQ(shop->getParent(), nullptr);
}

// One round more than there are packs, to see the index stay at the last one: offer 1 leads to 2,
// offer 3 stays 3. Coins and hammers are compared as differences because they pile up over the
// rounds.
TEST_F(ShopTest, GiftPacksMoveTheOfferOnAndTheLastStays) {
    for (int k = 0; k < kGiftPackCount + 1; ++k) {
        int offered = shop_lb_index;
        auto shop = ShopLayer::create(SHOP_FROM_BOOSTER);
        show(shop.get());
        int32_t coins = g_nCoin, hammers = g_nBoosterCount[0];
        tapOn(shop->packButton(kCoinPackCount + offered));
        EXPECT_TRUE(requested("Buy " + std::to_string(1004 + offered)));
        answer("BuyCallBack", 1, std::to_string(1004 + offered));
        EXPECT_EQ(g_nCoin - coins, lb_info[offered][3]);
        EXPECT_EQ(g_nBoosterCount[0] - hammers, lb_info[offered][0]);
        EXPECT_EQ(shop_lb_index, offered < 3 ? offered + 1 : 3);
        env.run(1.0);
        EXPECT_EQ(shop->getParent(), nullptr);
    }
}

// A result code of 0 pays nothing and frees the close button, but the packs stay locked. Without a
// network no request leaves at all, and the tapped pack is locked in the same way.
TEST_F(ShopTest, FailedOrOfflinePurchaseLeavesOnlyClose) {
    setCoins(10);
    auto shop = ShopLayer::create(SHOP_FROM_MAP);
    show(shop.get());
    tapOn(shop->packButton(1));
    answer("BuyCallBack", 0, "1001");
    EXPECT_EQ(g_nCoin, 10);
    EXPECT_TRUE(shop->closeButton()->isEnabled());
    EXPECT_FALSE(shop->packButton(1)->isEnabled());
    env.run(1.0);
    EXPECT_NE(shop->getParent(), nullptr) << "a failure does not close the shop";

    shop->removeFromParent();
    // Both recorders are emptied so that the offline half counts its own requests and sounds.
    takeRequests();
    takeSounds();
    m_host.m_bNetwork = false;
    auto offline = ShopLayer::create(SHOP_FROM_MAP);
    show(offline.get());
    tapOn(offline->packButton(2));
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_FALSE(offline->packButton(2)->isEnabled());
    tapOn(offline->closeButton());
    // Tapped again while the dialog is already closing: the three taps on this shop must leave two
    // sounds.
    tapOn(offline->closeButton());
    env.run(0.6);
    EXPECT_EQ(offline->getParent(), nullptr);
    EXPECT_EQ(takeSounds().size(), 2u) << "one click and one close sound: a second close does nothing";
}

} // namespace
