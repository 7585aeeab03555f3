// Every number a dialog shows is what its rule pays: with the shipped layouts, the number is read
// from the draw list, the drawn button is tapped, and the balance or stock must grow by it. Also
// what the shop offers, how the video buttons look, the loading timeline and the way back from a
// map screen under the clouds.
#include "shipped_layout_env.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "ui/BoosterRules.h"
#include "ui/BuyBooster.h"
#include "ui/EndRules.h"
#include "ui/FailureLayer.h"
#include "ui/LevelLayer.h"
#include "ui/Loading.h"
#include "ui/MapRules.h"
#include "ui/RateLayer.h"
#include "ui/ShopLayer.h"
#include "ui/ShopRules.h"
#include "ui/SignLayer.h"
#include "ui/SignRules.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// The dialog cases share one pattern: set the progress globals, open a dialog, take its draw list,
// read a number from it, tap where a button was drawn and compare the change in the globals with
// the number read. The expected value thus comes from the screen and not from a table here, so a
// layout and its rule cannot drift apart unnoticed.
class DialogNumbersTest : public ShippedLayoutTest {
protected:
    // The number a label shows, without its sign or "x" ("x4" -> 4, "+200" -> 200); -1 for none.
    static int shownNumber(const zb::DrawRecord* label) {
        // A missing record gives the same -1 as a text that is no number, so callers may pass a
        // failed lookup straight in and test the result with a plain "> 0".
        if (!label || label->kind != "label") return -1;
        std::string digits = label->text;
        // One leading mark at most is cut off. "+200" becomes "200", while "-5" or "1,200" keeps
        // its odd character and ends as -1 below.
        if (!digits.empty() && (digits[0] == 'x' || digits[0] == '+')) digits.erase(0, 1);
        // all_of is true for an empty range, so without the empty check a bare "x" would reach
        // stoi and throw.
        if (digits.empty() ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return -1;
        return std::stoi(digits);
    }
    // Taps the middle of what was drawn, where the player would put a finger.
    void tapDrawn(const zb::DrawRecord* d) {
        // The assertion leaves this helper and not the test that called it: after a missing button
        // the case goes on and its later expectations report the rest.
        ASSERT_NE(d, nullptr);
        env.tap(zb::Vec2(d->x + d->w / 2, d->y + d->h / 2));
    }
    static bool within(const zb::DrawRecord& d, const zb::DrawRecord& outer) {
        // Half a unit absorbs float rounding, so a picture flush with the frame's edge still
        // counts as inside: with an outer right edge at 110, a record may end at 110.5.
        const float slack = 0.5f;
        return d.x >= outer.x - slack && d.y >= outer.y - slack && d.x + d.w <= outer.x + outer.w + slack &&
               d.y + d.h <= outer.y + outer.h + slack;
    }
    // The tallest band across the panel in which nothing but the panel is drawn.
    static float largestEmptyBand(const zb::DrawList& list, const zb::DrawRecord& panel) {
        std::vector<std::pair<float, float>> spans;
        for (const zb::DrawRecord& d : list) {
            const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
            // A record belongs to the panel when its centre does. Whatever shares the panel's name
            // is left out, since the panel itself would fill the whole height and hide every gap.
            if (d.name == panel.name || cx < panel.x || cx > panel.x + panel.w || cy < panel.y ||
                cy > panel.y + panel.h)
                continue;
            // Parts that stick out are clipped to the panel, so the sweep below works between the
            // panel's own edges.
            spans.emplace_back(std::max(d.y, panel.y), std::min(d.y + d.h, panel.y + panel.h));
        }
        // Pairs sort by their lower edge first, which the sweep relies on: it compares the next
        // low edge with the highest point covered so far.
        std::sort(spans.begin(), spans.end());
        float reached = panel.y, gap = 0.0f;
        for (const auto& [low, high] : spans) {
            // Example with a panel from 0 to 100 and spans 0-30, 20-50 and 70-90: the second span
            // overlaps (20 - 30 is negative), the third leaves 70 - 50 = 20, and the strip above
            // it is 10, so the answer is 20.
            gap = std::max(gap, low - reached);
            // The maximum matters when a tall picture encloses a later, shorter one: the covered
            // height must not fall back.
            reached = std::max(reached, high);
        }
        // The strip above the last span counts too. With no spans at all this is the full height
        // of the panel.
        return std::max(gap, panel.y + panel.h - reached);
    }
};

TEST_F(DialogNumbersTest, EachCoinRowPaysTheCoinsItShows) {
    for (int32_t i = 0; i < kCoinPackCount; ++i) {
        // A base other than zero tells adding from overwriting: a row showing 200 must leave 300,
        // while a balance simply set to 200 would give a difference of 100.
        setCoins(100);
        auto shop = ShopLayer::create(SHOP_FROM_MAP);
        show(shop.get());
        const zb::DrawList list = zb::collectDrawList(*shop);
        // Items count from 0 but the layout's names from 1, so item 0 is looked up as Coin_frame1
        // and Button_coin1.
        const std::string row = "Coin_frame" + std::to_string(i + 1);
        const zb::DrawRecord* frame = find(list, row);
        ASSERT_NE(frame, nullptr) << row;
        // The rows use the same label name, so the search is confined to this row's frame.
        const int shown = shownNumber(inside(list, "Bfl_amount", *frame));
        ASSERT_GT(shown, 0) << row << " shows its coins";
        tapDrawn(find(list, "Button_coin" + std::to_string(i + 1)));
        const std::string product = std::to_string(shopProductOf(i));
        EXPECT_TRUE(requested("Buy " + product)) << row;
        // The test plays the host here: the tap sent the purchase request, and this answer with
        // the same product number completes it.
        answer("BuyCallBack", 1, product);
        EXPECT_EQ(g_nCoin - 100, shown) << row;
        // Time for this shop to close before the next round opens its own.
        env.run(1.0);
    }
}

TEST_F(DialogNumbersTest, OnlyTheGiftPackOnOfferIsShownAndItPaysWhatItShows) {
    // The order follows the indices of g_nBoosterCount, because the same b reads the label and the
    // stock further down.
    const char* const boosters[kBoosterKinds] = {"Bfl_hammer", "Bfl_bomb", "Bfl_same"};
    shop_lb_index = 0;
    // One round more than there are packs: with four packs the offers run 0, 1, 2, 3, 3, so the
    // last one is bought twice. The purchase itself moves the offer; the loop does not set it
    // again.
    for (int32_t bought = 0; bought <= kGiftPackCount; ++bought) {
        // Kept from before the purchase, because the answer below moves the offer on.
        const int32_t offered = offeredGiftPack();
        setCoins(0);
        // From an empty stock and no coins, the amounts after the purchase are the pack's contents
        // themselves.
        for (int32_t& stock : g_nBoosterCount)
            stock = 0;
        auto shop = ShopLayer::create(SHOP_FROM_MAP);
        show(shop.get());
        const zb::DrawList list = zb::collectDrawList(*shop);
        const std::string at = "after " + std::to_string(bought) + " packs bought";
        for (int32_t k = 0; k < kGiftPackCount; ++k) {
            EXPECT_EQ(count(list, "Lb_frame" + std::to_string(k + 1)), k == offered ? 1 : 0)
                << at << ": frame " << k;
            // Frames are numbered from 1 and buttons from 0: for offer 2 the list must hold
            // Lb_frame3 and Button_lb_2, once each, and none of the other packs' names.
            EXPECT_EQ(count(list, "Button_lb_" + std::to_string(k)), k == offered ? 1 : 0)
                << at << ": button " << k;
        }
        const zb::DrawRecord* frame = find(list, "Lb_frame" + std::to_string(offered + 1));
        ASSERT_NE(frame, nullptr) << at;
        // The pack's pictures and numbers lie wholly inside its frame: nothing cut off.
        int contents = 0;
        // The centre decides whether a record belongs to the frame, the edges whether it fits. A
        // picture half cut off is therefore caught, while neighbours outside are ignored. The
        // frame is skipped by address.
        for (const zb::DrawRecord& d : list) {
            const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
            if (&d == frame || cx < frame->x || cx > frame->x + frame->w || cy < frame->y ||
                cy > frame->y + frame->h)
                continue;
            ++contents;
            EXPECT_TRUE(within(d, *frame))
                << at << ": " << d.name << " (" << d.picture << ") sticks out of the frame";
        }
        // With three boosters that is 2 * 3 + 3 = 9 records. The lower bound also keeps the loop
        // above from passing on an empty frame.
        EXPECT_GE(contents, 2 * kBoosterKinds + 3)
            << at << ": the gift, three boosters and the coins, each with its number";
        std::array<int, kBoosterKinds> shownBoosters{};
        for (int32_t b = 0; b < kBoosterKinds; ++b) {
            shownBoosters[b] = shownNumber(inside(list, boosters[b], *frame));
            ASSERT_GT(shownBoosters[b], 0) << at << ": " << boosters[b];
        }
        const int shownCoins = shownNumber(inside(list, "Bfl_coin", *frame));
        ASSERT_GT(shownCoins, 0) << at;
        // The panel is filled from its title to its foot.
        const zb::DrawRecord* panel = find(list, "Sprite_bg");
        ASSERT_NE(panel, nullptr);
        // An eighth of the height is the limit: a panel 800 high may have gaps of less than 100.
        EXPECT_LT(largestEmptyBand(list, *panel), panel->h / 8) << at << ": an empty band across the shop";

        // A pack not on offer cannot be bought, even when asked for.
        const int32_t other = kCoinPackCount + (offered + 1) % kGiftPackCount;
        // Empties the record, so that requests made while the shop opened are not taken for the
        // refused one.
        takeRequests();
        // Called directly, since a pack not on offer has no drawn button to tap.
        shop->onBuy(nullptr, other);
        EXPECT_TRUE(takeRequests().empty()) << at << ": pack " << other - kCoinPackCount << " was asked for";
        // The refusal must not lock the shop: the real purchase follows from this same dialog.
        EXPECT_TRUE(shop->packButton(kCoinPackCount + offered)->isEnabled()) << at;

        tapDrawn(find(list, "Button_lb_" + std::to_string(offered)));
        const std::string product = std::to_string(shopProductOf(kCoinPackCount + offered));
        EXPECT_TRUE(requested("Buy " + product)) << at;
        answer("BuyCallBack", 1, product);
        for (int32_t b = 0; b < kBoosterKinds; ++b)
            EXPECT_EQ(g_nBoosterCount[b], shownBoosters[b]) << at << ": " << boosters[b];
        EXPECT_EQ(g_nCoin, shownCoins) << at;
        env.run(1.0);
        ASSERT_EQ(shop->getParent(), nullptr);
    }
    EXPECT_EQ(shop_lb_index, kGiftPackCount - 1) << "the last pack stays on offer";
}

TEST_F(DialogNumbersTest, EachSignInCardShowsTheCoinsItsClaimPays) {
    for (int32_t day = 0; day < kSignDays; ++day) {
        // The index counts the days claimed so far, so with nothing claimed today the card at this
        // same index is the one that can be claimed.
        sign_index = day;
        sign_flag = false;
        setCoins(0);
        auto dialog = SignLayer::create();
        show(dialog.get());
        const zb::DrawList list = zb::collectDrawList(*dialog);
        const std::string at = "claiming day " + std::to_string(day + 1);
        // Stays -1 if today's card shows no number, and then the comparison with the balance
        // fails.
        int claimable = -1;
        for (int32_t i = 0; i < kSignDays; ++i) {
            const zb::DrawRecord* card = find(list, "Sprite_day" + std::to_string(i + 1));
            ASSERT_NE(card, nullptr) << at;
            const int shown = shownNumber(inside(list, "Bfl_coin", *card));
            // Days claimed before show their label without the reward.
            EXPECT_EQ(shown > 0, i >= day) << at << ": card " << i + 1;
            if (i == day) claimable = shown;
        }
        tapDrawn(find(list, "Button_sign"));
        EXPECT_EQ(g_nCoin, claimable) << at;
        EXPECT_EQ(sign_index, day + 1) << at;
        env.run(2.0);
    }
}

TEST_F(DialogNumbersTest, TheRateDialogNamesTheCoinsItsTapPays) {
    setCoins(40);
    // The tap must set this flag as well as pay; once it is set, isRateLevel makes no further
    // offer.
    init_rate = false;
    auto dialog = RateLayer::create();
    show(dialog.get());
    const zb::DrawList list = zb::collectDrawList(*dialog);
    const int shown = shownNumber(find(list, "Bfl_reward"));
    ASSERT_GT(shown, 0);
    tapDrawn(find(list, "Button_rate"));
    EXPECT_EQ(g_nCoin - 40, shown);
    EXPECT_TRUE(init_rate);
}

TEST_F(DialogNumbersTest, TheBoosterPurchaseShowsWhatTheVideoAndABuyGive) {
    for (int32_t k = 0; k < kBoosterKinds; ++k) {
        const std::string at = "booster " + std::to_string(k);
        // Enough for the price of one booster, with coins left over, so the purchase cannot fail
        // for lack of them.
        setCoins(1000);
        g_nBoosterCount[k] = 0;
        openLevelScreen();
        auto dialog = BuyBooster::create(k);
        show(dialog.get());
        zb::DrawList list = zb::collectDrawList(*dialog);
        const zb::DrawRecord* amount = find(list, "Sprite_x" + std::to_string(k + 1));
        ASSERT_NE(amount, nullptr) << at;
        const int shownAmount = shownNumber(inside(list, "Bfl_amount", *amount));
        const zb::DrawRecord* video = find(list, "Button_ad");
        ASSERT_NE(video, nullptr) << at;
        EXPECT_EQ(video->picture, "ui_btn_video_coins_off.png") << at << ": grey until a video can be played";
        const int shownVideo = shownNumber(inside(list, "Bfl_video", *video));
        ASSERT_GT(shownVideo, 0) << at << ": the video button names its coins";

        tapDrawn(find(list, "Button_buy"));
        EXPECT_EQ(g_nBoosterCount[k], shownAmount) << at;
        // The price is checked as the drop in the balance: a label of 150 must leave 850.
        EXPECT_EQ(1000 - g_nCoin, shownNumber(find(list, "Bfl_price"))) << at;

        // Tells the dialog that a video is ready. The name carries its own quotation marks, unlike
        // the bare product numbers of the shop cases.
        answer("hasReward", 1, "\"Video_Tool\"");
        env.run(0.6);
        // The new list replaces the one that the earlier records point into, so the video button
        // is looked up again before it is used.
        list = zb::collectDrawList(*dialog);
        video = find(list, "Button_ad");
        ASSERT_NE(video, nullptr) << at;
        EXPECT_EQ(video->picture, "ui_btn_video_coins.png") << at;
        // Taken after the purchase, so that the price paid does not distort what the video gives.
        const int32_t before = g_nCoin;
        tapDrawn(video);
        answer("VideoCallBack", 1, "\"Video_Back\"");
        EXPECT_EQ(g_nCoin - before, shownVideo) << at;
        dialog->removeFromParent();
        m_pLevel.reset();
    }
}

TEST_F(DialogNumbersTest, TheContinueOfferShowsItsGainAndAGreyVideoUntilOneCanPlay) {
    for (int32_t type : {0, 1}) {
        const std::string at = type == 0 ? "out of moves" : "out of time";
        setCoins(1000);
        GameLayer& level = openLevelScreen(type == 1);
        // The level as it stands when it ran out, its clock running.
        env.scene()->addChild(m_pLevel.get());
        // The level is set up by hand as one that has just run out, so neither a whole game nor a
        // full countdown has to be played.
        level.startTimer();
        setGamePause(false); // the goals were shown, play had begun
        if (type == 1)
            level.m_nTimeLeft = 0;
        else
            level.m_nMovesLeft = 0;
        g_GameOver = true;
        auto dialog = FailureLayer::create(type);
        show(dialog.get(), 1001);
        zb::DrawList list = zb::collectDrawList(*dialog);
        const zb::DrawRecord* video = find(list, "Button_ad");
        ASSERT_NE(video, nullptr) << at;
        EXPECT_EQ(video->picture, "ui_btn_video_off.png") << at << ": no video yet";
        // The offer has one icon for each type, and the gain is read from the one that belongs to
        // this type.
        const zb::DrawRecord* icon = find(list, type == 0 ? "Icon_1" : "Icon_2");
        ASSERT_NE(icon, nullptr) << at;
        const int shownGain = shownNumber(inside(list, "Bfl_gain", *icon));
        ASSERT_GT(shownGain, 0) << at;

        answer("hasReward", 1, "\"Video_Back\"");
        env.step();
        list = zb::collectDrawList(*dialog);
        video = find(list, "Button_ad");
        ASSERT_NE(video, nullptr) << at;
        EXPECT_EQ(video->picture, "ui_btn_video.png") << at << ": a video can be played";

        tapDrawn(find(list, "Button_coin"));
        EXPECT_FALSE(g_GameOver) << at << ": the level plays on";
        // Play resumes after the clock's next step (or the move count's refresh).
        env.run(1.0);
        // The counter stood at 0, so its value now is the gain itself: an icon showing +5 must
        // leave 5.
        EXPECT_EQ(type == 0 ? level.m_nMovesLeft : level.m_nTimeLeft, shownGain) << at;
        // The scene took the level as a child, so it is detached there before the fixture lets go
        // of it and the next round opens another.
        m_pLevel->removeFromParent();
        m_pLevel.reset();
    }
}

TEST_F(DialogNumbersTest, TheLoadingInterludePlaysItsTimeline) {
    auto loading = Loading::create();
    env.scene()->addChild(loading);
    // The interlude picks its picture itself, so the test asks which one to follow.
    const std::string icon = "Sprite_icon" + std::to_string(loading->iconShown());
    std::vector<float> heights;
    for (int k = 0; k < 6; ++k) {
        const zb::DrawList list = zb::collectDrawList(*loading); // held: the record found points into it
        const zb::DrawRecord* d = find(list, icon);
        ASSERT_NE(d, nullptr);
        heights.push_back(d->y);
        env.run(0.1);
    }
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    // Six samples cover half a second. A picture whose timeline does not run gives a difference of
    // 0.
    EXPECT_GT(*high - *low, 20.0f) << "the sweet bounces";
}

TEST_F(DialogNumbersTest, BeyondTheNewestLevelTheWayBackShowsAboveTheCloudsAndWorks) {
    g_nAvailableLevelIndex = 30; // screen 2 is the newest, and the map shows it
    g_nLevelIndex = 30;
    init_flag = false;
    zb::Director& director = zb::Director::getInstance();
    if (director.getRunningScene())
        director.replaceScene(LevelLayer::scene());
    else
        director.runWithScene(LevelLayer::scene());
    env.step();
    LevelLayer* map = LevelLayer::g_levellayer;
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(load_map_index, 2);
    ASSERT_NE(map->passButton(1), nullptr);
    // Goes one screen up through the handler itself; the drawn button and the real tap are kept
    // for the way back.
    map->OnLoadMap(map->passButton(1), 1);
    ASSERT_EQ(load_map_index, 3);
    env.run(0.5);
    const zb::DrawList list = zb::collectDrawList(zb::Director::getInstance());
    // A position in the list is the painting order, later over earlier, so comparing two positions
    // tells which picture lies on top.
    int cloud = -1, down = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        // Both searches keep the last match, so the button has to come after the last of the
        // clouds.
        if (list[i].picture == "map/main_cloud.png") cloud = static_cast<int>(i);
        if (list[i].name == "pass_down") down = static_cast<int>(i);
    }
    ASSERT_GE(cloud, 0) << "the screen is under the clouds";
    ASSERT_GE(down, 0) << "the way back is drawn";
    EXPECT_GT(down, cloud) << "and drawn above the clouds";
    EXPECT_EQ(find(list, "pass_up"), nullptr) << "no way further up";
    // Tapped at its drawn place, so a cloud that swallowed the touch would fail the next check.
    tapDrawn(&list[down]);
    EXPECT_EQ(load_map_index, 2) << "the tap leads back to the newest screen";
}

} // namespace
