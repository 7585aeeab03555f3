// The dialogs with the layouts the game ships: what each shows when it opens, read from the draw
// list, against the dialog's rules (the other dialog tests use small fixture layouts).
#include "shipped_layout_env.h"

#include "app/PreloadLists.h"
#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/DrawList.h"
#include "platform/core/FileUtils.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "play/GoalDialog.h"
#include "ui/BoosterRules.h"
#include "ui/BuyBooster.h"
#include "ui/CompleteLayer.h"
#include "ui/EndRules.h"
#include "ui/FailureLayer.h"
#include "ui/Loading.h"
#include "ui/LoseLayer.h"
#include "ui/RateLayer.h"
#include "ui/ShopLayer.h"
#include "ui/ShopRules.h"
#include "ui/SignLayer.h"
#include "ui/SignRules.h"

#include <fstream>

namespace {

// Asks the sign-in rules what each day should look like and compares that with what the dialog
// draws, for days before and after claiming, including the state at index 6 both ways.
TEST_F(ShippedLayoutTest, TheSignInShowsEachDayAsItsRulesSay) {
    struct Case {
        int32_t index;
        bool flag;
    } cases[] = {{0, false}, {1, true}, {3, false}, {6, false}, {6, true}};
    for (const Case& c : cases) {
        sign_index = c.index;
        sign_flag = c.flag;
        const SignButtons buttons = prepareSignStrip();
        const auto looks = signDayLooks();
        // The globals are set again so that the dialog starts from this case's state, whatever the
        // rule calls above left in them.
        sign_index = c.index;
        sign_flag = c.flag;
        auto dialog = SignLayer::create();
        show(dialog.get());
        const zb::DrawList list = zb::collectDrawList(*dialog);
        const std::string at = "day " + std::to_string(c.index) + (c.flag ? " claimed" : "");
        expectPicturesDrawn(list, "signLayer.csb");
        EXPECT_EQ(count(list, "Button_sign"), buttons.bShowSign ? 1 : 0) << at;
        EXPECT_EQ(count(list, "Button_tom"), buttons.bShowTomorrow ? 1 : 0) << at;
        EXPECT_EQ(count(list, "Button_close"), 1) << at;
        // Node names count days from 1 and the looks from 0, so looks[0] belongs to Sprite_day1.
        for (int i = 0; i < kSignDays; ++i) {
            const zb::DrawRecord* day = find(list, "Sprite_day" + std::to_string(i + 1));
            ASSERT_NE(day, nullptr) << at << ": day " << i + 1 << " is drawn";
            // An empty picture name means the rules leave the picture open, so there is nothing to
            // compare.
            if (!looks[i].picture.empty()) {
                EXPECT_EQ(day->picture, looks[i].picture) << at << ": day " << i + 1;
            }
            // The ticks of all days share one name, so a tick is matched to its day by position:
            // its centre must lie within the day's box. The glow, reward and label below are found
            // in the same way.
            EXPECT_EQ(inside(list, "Yes", *day) != nullptr, looks[i].bShowYes)
                << at << ": tick of day " << i + 1;
            EXPECT_EQ(inside(list, "Light", *day) != nullptr, looks[i].bShowLight)
                << at << ": glow of day " << i + 1;
            // This flag says hide where the two before it say show, hence the negation.
            EXPECT_EQ(inside(list, "Icon", *day) != nullptr, !looks[i].bHideIcon)
                << at << ": reward of day " << i + 1;
            const zb::DrawRecord* label = inside(list, "Day", *day);
            ASSERT_NE(label, nullptr) << at << ": day " << i + 1 << " names its day";
            if (!looks[i].dayPicture.empty()) {
                EXPECT_EQ(label->picture, looks[i].dayPicture) << at << ": day " << i + 1;
            }
        }
        dialog->removeFromParent();
    }
}

TEST_F(ShippedLayoutTest, TheCompleteDialogLightsTheStarsWonAndCountsTheScore) {
    struct Case {
        int32_t stars;
        bool native; // past level six with the native panel ready: the form without a score
    } cases[] = {{1, false}, {2, false}, {3, false}, {2, true}};
    for (const Case& c : cases) {
        // Level 10 meets the level condition for the native form and level 3 does not.
        const int32_t level = c.native ? 10 : 3;
        g_nLevelIndex = level;
        g_nAvailableLevelIndex = level + 1;
        g_nScore = 4321;
        // Emptied for each case so that a panel made ready by one case cannot carry over into the
        // next.
        m_host.m_sNativeReady.clear();
        if (c.native) m_host.m_sNativeReady.insert("win");
        auto dialog = CompleteLayer::create(c.stars);
        env.scene()->addChild(dialog, 1001);
        // Checked before the long run, because the layout and score expected below depend on which
        // form was chosen.
        ASSERT_EQ(dialog->isNativeForm(), c.native);
        env.run(6.0); // stars, then the score's roll, then the buttons
        const zb::DrawList list = zb::collectDrawList(*dialog);
        const std::string at = std::to_string(c.stars) + " stars" + (c.native ? ", native form" : "");
        expectPicturesDrawn(list, c.native ? "win2Layer.csb" : "winLayer.csb");
        // Each star won lands on its place as the star animation.
        for (int i = 1; i <= 3; ++i) {
            // With two stars won, the boxes of Star_1 and Star_2 must each hold an animation and
            // that of Star_3 must not. The places themselves are drawn in either case.
            const zb::DrawRecord* place = find(list, "Star_" + std::to_string(i));
            ASSERT_NE(place, nullptr) << at << ": star place " << i;
            const zb::DrawRecord* star = inside(list, "win_dh", *place);
            EXPECT_EQ(star != nullptr, i <= c.stars) << at << ": star " << i;
            if (star) {
                EXPECT_EQ(star->kind, "skeleton");
            }
        }
        EXPECT_EQ(dialog->starsShown(), c.stars);
        // The label must have reached exactly 4321 by now; a roll still under way or stopping
        // short would show another text. The native form must draw no such label.
        EXPECT_EQ(count(list, "Bfl_score", "4321"), c.native ? 0 : 1) << at << ": the score, counted up";
        for (const char* button : {"Button_next", "Button_replay", "Button_close"})
            EXPECT_EQ(count(list, button), 1) << at << ": " << button;
        dialog->removeFromParent();
    }
}

TEST_F(ShippedLayoutTest, TheContinueOfferSaysWhatRanOutAndWhatItCosts) {
    // Type 0 is the offer on a level with moves and type 1 on a timed one, so the level opened has
    // to match the type.
    for (int32_t type : {0, 1}) {
        setCoins(777);
        openLevelScreen(type == 1);
        auto dialog = FailureLayer::create(type);
        show(dialog.get());
        const zb::DrawList list = zb::collectDrawList(*dialog);
        expectPicturesDrawn(list, "failureLayer.csb");
        // The layout numbers its parts from 1, so type 0 shows Title_1, Icon_1 and Des1, and their
        // counterparts ending in 2 must be missing from the draw list.
        const char* shown = type == 0 ? "1" : "2";
        const char* hidden = type == 0 ? "2" : "1";
        for (const char* part : {"Title_", "Icon_"}) {
            EXPECT_EQ(count(list, std::string(part) + shown), 1) << "type " << type << ": " << part << shown;
            EXPECT_EQ(count(list, std::string(part) + hidden), 0)
                << "type " << type << ": " << part << hidden;
        }
        EXPECT_EQ(count(list, std::string("Des") + shown), 1) << "type " << type;
        EXPECT_EQ(count(list, std::string("Des") + hidden), 0) << "type " << type;
        // The price is taken from the constant rather than written out, so changing kContinuePrice
        // does not break the test, but a label that ignores it does.
        EXPECT_EQ(count(list, "Bfl_price", std::to_string(kContinuePrice).c_str()), 1) << "type " << type;
        EXPECT_EQ(count(list, "Bfl_coin", "777"), 1) << "type " << type;
        for (const char* button : {"Button_close", "Button_coin", "Button_ad"})
            EXPECT_EQ(count(list, button), 1) << "type " << type << ": " << button;
        dialog->removeFromParent();
        // The level is let go after its dialog has been removed, so the next round opens its own.
        m_pLevel.reset();
    }
}

TEST_F(ShippedLayoutTest, TheBoosterPurchaseShowsItsBoosterItsAmountAndItsPrice) {
    for (int32_t k = 0; k < kBoosterKinds; ++k) {
        // An amount unlike the other numbers on the dialog makes sure that the coin label shows
        // the player's stock.
        setCoins(555);
        openLevelScreen();
        auto dialog = BuyBooster::create(k);
        show(dialog.get());
        const zb::DrawList list = zb::collectDrawList(*dialog);
        expectPicturesDrawn(list, "propsLayer.csb");
        // Every kind is checked against the one on sale, not just the right one. For k = 0, Tool_1
        // and Sprite_x1 must be drawn once and the nodes of the other kinds not at all.
        for (int32_t other = 0; other < kBoosterKinds; ++other) {
            const int want = other == k ? 1 : 0;
            EXPECT_EQ(count(list, "Tool_" + std::to_string(other + 1)), want) << "booster " << k;
            EXPECT_EQ(count(list, "Sprite_x" + std::to_string(other + 1)), want) << "booster " << k;
        }
        // The price comes from the same table entry as the kind, so a dialog that showed another
        // booster's price would fail wherever the two differ.
        EXPECT_EQ(count(list, "Bfl_price", std::to_string(by_price[k]).c_str()), 1) << "booster " << k;
        EXPECT_EQ(count(list, "Bfl_coin", "555"), 1) << "booster " << k;
        for (const char* button : {"Button_close", "Button_shop", "Button_buy", "Button_ad"})
            EXPECT_EQ(count(list, button), 1) << "booster " << k << ": " << button;
        dialog->removeFromParent();
        m_pLevel.reset();
    }
}

TEST_F(ShippedLayoutTest, TheLostAndRateDialogsShowTheirButtons) {
    struct Case {
        const char* layout;
        // A function rather than a finished dialog, so each one is created inside the loop, after
        // the level index is set and the previous dialog is gone. Both are returned as plain nodes
        // to fit one table.
        std::function<zb::Ptr<zb::Node>()> make;
        std::vector<const char*> buttons;
    } cases[] = {
        {"loseLayer.csb",
         [] { return zb::Ptr<zb::Node>(LoseLayer::create()); },
         {"Button_home", "Button_replay"}},
        {"rateLayer.csb",
         [] { return zb::Ptr<zb::Node>(RateLayer::create()); },
         {"Button_rate", "Button_close"}},
    };
    for (const Case& c : cases) {
        g_nLevelIndex = 2;
        auto dialog = c.make();
        show(dialog.get());
        const zb::DrawList list = zb::collectDrawList(*dialog);
        expectPicturesDrawn(list, c.layout);
        for (const char* button : c.buttons)
            EXPECT_EQ(count(list, button), 1) << c.layout << ": " << button;
        dialog->removeFromParent();
    }
}

TEST_F(ShippedLayoutTest, TheShopOffersOneGiftPackBesideItsCoinPacks) {
    for (int32_t index = 0; index < kGiftPackCount; ++index) {
        shop_lb_index = index;
        // The offer is asked for before the shop is created, so that anything the shop does to
        // shop_lb_index cannot alter the expected pack.
        const int32_t offered = offeredGiftPack();
        auto dialog = ShopLayer::create(0);
        show(dialog.get());
        const zb::DrawList list = zb::collectDrawList(*dialog);
        expectPicturesDrawn(list, "shopLayer.csb");
        for (int32_t k = 0; k < kGiftPackCount; ++k) {
            const int want = k == offered ? 1 : 0;
            // Frames are numbered from 1 but buttons from 0: when pack 0 is offered, Lb_frame1 and
            // Button_lb_0 are the pair that must be drawn.
            EXPECT_EQ(count(list, "Lb_frame" + std::to_string(k + 1)), want)
                << "offer " << index << ": frame " << k;
            EXPECT_EQ(count(list, "Button_lb_" + std::to_string(k)), want)
                << "offer " << index << ": button " << k;
        }
        for (int32_t i = 1; i <= kCoinPackCount; ++i)
            EXPECT_EQ(count(list, "Button_coin" + std::to_string(i)), 1)
                << "offer " << index << ": coin pack " << i;
        EXPECT_EQ(count(list, "Button_close"), 1);
        dialog->removeFromParent();
    }
}

TEST_F(ShippedLayoutTest, TheLoadingInterludeShowsOnePicture) {
    // A fresh dialog is made each time and asked which picture it chose, so the test does not
    // depend on the choice. That picture must be drawn once and the other five not at all.
    for (int run = 0; run < 4; ++run) {
        auto dialog = Loading::create();
        show(dialog.get());
        const zb::DrawList list = zb::collectDrawList(*dialog);
        expectPicturesDrawn(list, "loadingLayer.csb");
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(count(list, "Sprite_icon" + std::to_string(i)), i == dialog->iconShown() ? 1 : 0)
                << "picture " << dialog->iconShown() << " chosen";
        dialog->removeFromParent();
    }
}

TEST_F(ShippedLayoutTest, TheGoalDialogShowsTheGoalsOrFromLevelSevenTheGiftBox) {
    struct Case {
        int32_t available;
        bool interstitial;
        bool offer;
    } cases[] = {{3, true, false}, {9, false, false}, {9, true, true}};
    // The gift box needs both conditions: available level 3 with an interstitial ready, or level 9
    // without one, still gives the goals. g_nLevelIndex is 8 in each case, so it is the newest
    // available level that decides.
    for (const Case& c : cases) {
        g_nAvailableLevelIndex = c.available;
        m_host.m_bInterstitialReady = c.interstitial;
        GameLayer& level = openLevelScreen();
        g_nLevelIndex = 8;
        auto dialog = GameTagert::create(level);
        env.scene()->addChild(dialog);
        env.run(1.0);
        ASSERT_EQ(dialog->isOfferMode(), c.offer) << c.available;
        const zb::DrawList list = zb::collectDrawList(*dialog);
        const std::string at = "level " + std::to_string(c.available) +
                               (c.interstitial ? " with" : " without") + " an interstitial";
        // Each check works both ways: in offer mode the node must be drawn exactly once, otherwise
        // any count but one passes.
        EXPECT_EQ(count(list, "Sprite_bg") == 1, c.offer) << at << ": the gift panel of targetLayer.csb";
        EXPECT_EQ(count(list, "Spree_dh") == 1, c.offer) << at << ": the gift box";
        EXPECT_EQ(count(list, "Button_get") == 1, c.offer) << at;
        if (c.offer) {
            EXPECT_EQ(find(list, "Sprite_bg")->source, "targetLayer.csb");
        } else {
            // The goals panel: the goal's count under its picture.
            bool counted = false;
            // The goal's label is looked for by its text, not by a node name, so one label showing
            // the needed count is enough.
            for (const zb::DrawRecord& d : list)
                counted = counted || (d.kind == "label" && d.text == std::to_string(level.goalNeed(0)));
            EXPECT_TRUE(counted) << at;
        }
        dialog->removeFromParent();
        // The dialog was created with a reference to this level, so it is taken out of the scene
        // before the level is released.
        m_pLevel.reset();
    }
}

} // namespace
