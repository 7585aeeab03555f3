// The dialogs' tables and progress rules: shop packs, booster prices, sign-in strip, rating, next level.
#include "ui/BoosterRules.h"
#include "ui/EndRules.h"
#include "ui/ShopRules.h"
#include "ui/SignRules.h"
#include "ui/ValueRoll.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The rules under test work on global progress values such as g_nCoin, shop_lb_index, sign_index
// and init_rate. Resetting them before and after keeps the cases independent of their order and
// leaves nothing behind for other tests in the same program.
class DialogRulesTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgressGlobals(); }
    void TearDown() override { resetProgressGlobals(); }
};

TEST_F(DialogRulesTest, CoinPacksAddTheirCoins) {
    const int32_t expected[kCoinPackCount] = {200, 400, 1200, 5000};
    for (int item = 0; item < kCoinPackCount; ++item) {
        // An odd base shows that the coins are added and not set: the first pack must give 207.
        setCoins(7);
        shop_lb_index = 1;
        ASSERT_TRUE(applyShopPurchase(item));
        EXPECT_EQ(g_nCoin, 7 + expected[item]) << item;
        EXPECT_EQ(shop_lb_index, 1) << "a coin pack leaves the gift offer where it is";
        // Product numbers are the item number plus 1000, for coin packs here and for gift packs
        // below.
        EXPECT_EQ(shopProductOf(item), 1000 + item);
    }
}

TEST_F(DialogRulesTest, GiftPacksAddBoostersAndCoinsAndMoveTheOfferOn) {
    struct Case {
        int before, item, boosters, coins, after;
    };
    // Reading the second row: with offer 1 open, item 5 adds two of each booster and 400 coins and
    // moves the offer to 2. The last row starts and ends at 3.
    const Case cases[] = {{0, 4, 1, 50, 1}, {1, 5, 2, 400, 2}, {2, 6, 4, 1500, 3}, {3, 7, 6, 2500, 3}};
    for (const Case& c : cases) {
        resetProgressGlobals();
        setCoins(100);
        shop_lb_index = c.before;
        EXPECT_EQ(offeredGiftPack(), c.before);
        ASSERT_TRUE(applyShopPurchase(c.item));
        // The reset leaves one of each booster in stock, hence the 1 added to the pack's own
        // number.
        for (int b = 0; b < kBoosterKinds; ++b)
            EXPECT_EQ(g_nBoosterCount[b], 1 + c.boosters) << "pack " << c.item - 4 << " booster " << b;
        EXPECT_EQ(g_nCoin, 100 + c.coins);
        EXPECT_EQ(shop_lb_index, c.after) << "the last pack stays on offer";
        EXPECT_EQ(shopProductOf(c.item), 1000 + c.item);
    }
}

TEST_F(DialogRulesTest, ShopRefusesUnknownItemsAndMendsADamagedOffer) {
    setCoins(10);
    EXPECT_FALSE(applyShopPurchase(-1));
    // Valid items run from 0 to 7, four coin packs and four gift packs, so 8 is the first one past
    // the end.
    EXPECT_FALSE(applyShopPurchase(8));
    EXPECT_EQ(g_nCoin, 10);
    // An offer out of range is clamped to the nearest end: 9 is read as 3, and -2 as 0.
    shop_lb_index = 9;
    EXPECT_EQ(offeredGiftPack(), 3);
    shop_lb_index = -2;
    EXPECT_EQ(offeredGiftPack(), 0);
    ASSERT_TRUE(applyShopPurchase(4));
    // The next offer is counted from the mended value: from -2 the purchase of item 4 leads to 1,
    // not to -1.
    EXPECT_EQ(shop_lb_index, 1);
}

TEST_F(DialogRulesTest, BoosterPurchaseWithCoins) {
    struct Case {
        int booster, coins;
        BoosterBuy result;
        int coinsAfter, stockAfter;
    };
    // The first four rows put the balance one coin below the price and exactly on it, at 200 and
    // 150. Stock starts at 1, so booster 0 comes in twos (1 to 3) and the others singly (1 to 2).
    const Case cases[] = {
        {0, 199, BoosterBuy::NeedCoins, 199, 1}, {0, 200, BoosterBuy::Bought, 0, 3},
        {1, 150, BoosterBuy::Bought, 0, 2},      {1, 149, BoosterBuy::NeedCoins, 149, 1},
        {2, 500, BoosterBuy::Bought, 300, 2},
    };
    for (const Case& c : cases) {
        resetProgressGlobals();
        setCoins(c.coins);
        EXPECT_EQ(buyBoosterWithCoins(c.booster), c.result) << c.booster << " with " << c.coins;
        EXPECT_EQ(g_nCoin, c.coinsAfter);
        EXPECT_EQ(g_nBoosterCount[c.booster], c.stockAfter);
    }
    EXPECT_EQ(buyBoosterWithCoins(3), BoosterBuy::Invalid);
}

TEST_F(DialogRulesTest, SevenClaimsOnSevenDaysThenTheStripStartsAgain) {
    setCoins(0);
    // The seven rewards add up to the 4500 checked after the loop.
    const int32_t rewards[] = {300, 400, 500, 600, 700, 800, 1200};
    for (int day = 0; day < kSignDays; ++day) {
        sign_flag = false; // a new calendar day
        SignButtons buttons = prepareSignStrip();
        EXPECT_TRUE(buttons.bShowSign);
        EXPECT_FALSE(buttons.bShowTomorrow);
        EXPECT_EQ(claimableSignDay(), day);
        int32_t before = g_nCoin;
        ASSERT_TRUE(claimSign());
        EXPECT_EQ(g_nCoin - before, rewards[day]);
        EXPECT_EQ(sign_index, day + 1);
        EXPECT_TRUE(sign_flag);
        // The first claim set sign_flag, which blocks a second one until the flag is cleared for a
        // new day.
        EXPECT_FALSE(claimSign()) << "one claim a day";
    }
    EXPECT_EQ(g_nCoin, 4500);
    sign_flag = false;
    // The seventh claim leaves the index at 7; it is this preparation on a new day that turns it
    // back to 0. The first reward is then paid again, 4500 + 300 = 4800.
    EXPECT_TRUE(prepareSignStrip().bShowSign);
    EXPECT_EQ(sign_index, 0);
    ASSERT_TRUE(claimSign());
    EXPECT_EQ(g_nCoin, 4800);
}

TEST_F(DialogRulesTest, SignInAfterClaimingTodayShowsTomorrow) {
    sign_index = 3;
    sign_flag = true;
    SignButtons buttons = prepareSignStrip();
    EXPECT_FALSE(buttons.bShowSign);
    EXPECT_TRUE(buttons.bShowTomorrow);
    EXPECT_EQ(sign_index, 3);
    sign_flag = false;
    // An index below the strip gets the "tomorrow" button and pays nothing, although nothing was
    // claimed today.
    sign_index = -1; // damaged
    EXPECT_TRUE(prepareSignStrip().bShowTomorrow);
    EXPECT_FALSE(claimSign());
    sign_index = 8; // damaged
    EXPECT_FALSE(claimSign()) << "a strip position past the last day pays nothing";
}

TEST_F(DialogRulesTest, DayPicturesOfTheStrip) {
    // Two days claimed earlier, the third claimable today.
    sign_index = 2;
    sign_flag = false;
    auto looks = signDayLooks();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(looks[i].picture, "dr_b5.png");
        EXPECT_TRUE(looks[i].bHideIcon);
        // Days claimed earlier get a picture by position: dr_b17.png for the first, dr_b18.png for
        // the second.
        EXPECT_EQ(looks[i].dayPicture, "dr_b" + std::to_string(17 + i) + ".png");
        EXPECT_FALSE(looks[i].bShowYes);
    }
    EXPECT_EQ(looks[2].picture, "dr_b10.png");
    EXPECT_TRUE(looks[2].bToFront);
    EXPECT_TRUE(looks[2].bShowLight);
    EXPECT_FALSE(looks[2].bShowYes);
    for (int i = 3; i < kSignDays; ++i) {
        // An empty picture name means that the rule asks for no change, so a coming day keeps the
        // look it has in the layout.
        EXPECT_TRUE(looks[i].picture.empty()) << i;
        EXPECT_FALSE(looks[i].bToFront || looks[i].bShowLight || looks[i].bShowYes || looks[i].bHideIcon);
    }

    // Three claimed, the third today: the ticked day keeps its light; no day is claimable.
    sign_index = 3;
    sign_flag = true;
    looks = signDayLooks();
    EXPECT_EQ(looks[1].picture, "dr_b5.png");
    // With the flag set, the index already stands one past today's claim: index 3 means that the
    // day at position 2 was ticked today.
    EXPECT_EQ(looks[2].picture, "dr_b10.png");
    EXPECT_TRUE(looks[2].bShowYes);
    EXPECT_TRUE(looks[2].bShowLight);
    EXPECT_FALSE(looks[2].bHideIcon);
    for (const auto& look : looks)
        EXPECT_FALSE(look.bToFront);

    // The seventh day claimed today keeps its own picture; the seventh claimable likewise.
    sign_index = 7;
    sign_flag = true;
    looks = signDayLooks();
    EXPECT_TRUE(looks[6].picture.empty());
    EXPECT_TRUE(looks[6].bShowYes);
    sign_index = 6;
    sign_flag = false;
    looks = signDayLooks();
    EXPECT_TRUE(looks[6].picture.empty());
    EXPECT_TRUE(looks[6].bToFront);
    EXPECT_TRUE(looks[6].bShowLight);
}

TEST_F(DialogRulesTest, RateMilestones) {
    struct Case {
        bool rated;
        int played, available;
        bool expected;
        const char* why;
    };
    // The offer needs three things together: no rating yet, a newest level of 20, 40 or 80, and
    // the level just played being the one before it. The fifth row fails on the last point alone.
    const Case cases[] = {
        {false, 19, 20, true, "winning 19 opens 20"},
        {false, 39, 40, true, "winning 39 opens 40"},
        {false, 79, 80, true, "the last milestone"},
        {false, 20, 21, false, "21 is no milestone"},
        {false, 5, 20, false, "an old level replayed while 20 is open"},
        {true, 19, 20, false, "rated before"},
        {false, 99, 100, false, "100 is no milestone"},
    };
    for (const Case& c : cases) {
        init_rate = c.rated;
        g_nLevelIndex = c.played;
        g_nAvailableLevelIndex = c.available;
        EXPECT_EQ(isRateLevel(), c.expected) << c.why;
    }
    init_rate = false;
    setCoins(20);
    rewardRating();
    EXPECT_EQ(g_nCoin, 320);
    EXPECT_TRUE(init_rate);
    // Back on a real milestone, so the refusal below can come from the rating alone.
    g_nLevelIndex = 39;
    g_nAvailableLevelIndex = 40;
    EXPECT_FALSE(isRateLevel()) << "no offer after a rating";
}

TEST_F(DialogRulesTest, NativeFormOfTheCompleteDialog) {
    // Counts how often the rule asks the host, because the question itself must be held back while
    // another condition already decides.
    int asked = 0;
    auto yes = [&asked] {
        ++asked;
        return true;
    };
    g_nLevelIndex = 5;
    g_nAvailableLevelIndex = 6;
    EXPECT_FALSE(completeUsesNativeForm(yes));
    EXPECT_EQ(asked, 0) << "not asked up to level 6";
    g_nLevelIndex = 19;
    g_nAvailableLevelIndex = 20;
    EXPECT_FALSE(completeUsesNativeForm(yes)) << "a rate level keeps the usual form";
    EXPECT_EQ(asked, 0);
    g_nLevelIndex = 20;
    g_nAvailableLevelIndex = 21;
    EXPECT_TRUE(completeUsesNativeForm(yes));
    // This answer comes from a second function that does not count, so the counter stays at 1 from
    // the call before it.
    EXPECT_FALSE(completeUsesNativeForm([] { return false; }));
    EXPECT_EQ(asked, 1);
}

TEST_F(DialogRulesTest, NextLevelAndStarSounds) {
    EXPECT_EQ(nextLevelIndex(1), 2);
    EXPECT_EQ(nextLevelIndex(431), 432);
    // Level 432 is the last, so the index stops there and does not run past the end.
    EXPECT_EQ(nextLevelIndex(432), 432) << "next on the last level plays it again";
    EXPECT_EQ(winStarEffect(1), EFFECT_WIN_STAR1);
    EXPECT_EQ(winStarEffect(2), EFFECT_WIN_STAR2);
    EXPECT_EQ(winStarEffect(3), EFFECT_WIN_STAR3);
}

TEST(ValueRollTest, RollsInTenTicksAndLandsExactly) {
    struct Case {
        float from;
        int32_t to;
    };
    // The cases cover rolling up, rolling down, a distance of one, and large values where ten
    // rounded float steps could miss the target.
    const Case cases[] = {{0.0f, 4500}, {300.0f, 100}, {1234.0f, 1235}, {0.0f, 1234567}, {77.0f, 1000003}};
    for (const Case& c : cases) {
        ValueRoll roll(c.from);
        roll.rollTo(c.to);
        std::vector<int32_t> shown;
        // tick is false on the step that lands, so the loop collects nine values and the line
        // after it the tenth.
        while (roll.tick())
            shown.push_back(roll.shownInt());
        shown.push_back(roll.shownInt());
        ASSERT_EQ(shown.size(), 10u) << c.from << " -> " << c.to;
        EXPECT_EQ(shown.back(), c.to);
        for (size_t i = 1; i < shown.size(); ++i) {
            // Values may repeat but must not turn back, which also rules out shooting past the
            // target.
            if (c.to >= c.from)
                EXPECT_GE(shown[i], shown[i - 1]);
            else
                EXPECT_LE(shown[i], shown[i - 1]);
        }
    }
    ValueRoll still(50.0f);
    // Rolling to the value already shown starts nothing, so the first tick is false at once.
    still.rollTo(50);
    EXPECT_FALSE(still.isRolling());
    EXPECT_FALSE(still.tick());
    ValueRoll mid(0.0f);
    mid.rollTo(1000);
    mid.tick();
    // One step is a tenth of the distance: 1000 / 10 = 100.
    EXPECT_EQ(mid.shownInt(), 100);
}

} // namespace
