// The level-start goal dialog: its two forms, its timing, the gift box and what the level screen gets.
#include "play/GoalDialog.h"

#include "app/Progress.h"
#include "board/BoardModel.h"
#include "board/CandyArray.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Layout.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/SpriteFrameCache.h"
#include "play/GameLayer.h"
#include "play/PlayDialogs.h"
#include "services/RecordingHost.h"
#include "services/ServiceBridge.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The level screen's other dialogs are not under test here: the goal dialog is added by hand.
class SilentDialogs final : public PlayDialogs {
public:
    // Nothing is shown here because each test adds its own GameTagert in open(); play then waits
    // until that dialog reports that it has left.
    void showGoalDialog(GameLayer&) override {}
    bool showHelpOverlay(GameLayer&) override { return false; }
    void showContinueOffer(GameLayer&, int32_t) override {}
    void showLevelLost(GameLayer&) override {}
    void showLevelComplete(GameLayer&, int32_t) override {}
    void showPause(GameLayer&) override {}
    void levelBegin(int32_t) override {}
    void levelSucceeded(int32_t) override {}
};

// The gift box layout: the panel and its three buttons.
constexpr const char* kTargetLayout = R"({"format": "zembrilo-layout", "version": 1, "name": "targetLayer",
 "size": [512, 911],
 "root": {"name": "root", "type": "Node", "size": [512, 911], "children": [
  {"name": "Panel_frame", "type": "Panel", "x": 0, "y": 0, "anchor": [0, 0], "size": [512, 911], "children": [
   {"name": "Sprite_bg", "type": "Sprite", "x": 256, "y": 455.5, "size": [420, 440], "children": [
    {"name": "Button_close", "type": "Button", "normal": "b.png", "x": 392, "y": 384, "size": [50, 50]},
    {"name": "Button_get", "type": "Button", "normal": "b.png", "x": 210, "y": 60, "size": [120, 50]},
    {"name": "Button_play", "type": "Button", "normal": "b.png", "x": 210, "y": 60, "size": [120, 50],
     "visible": false}]}]}]}})";

// Goal i asks for 5 + i pieces of colour i, so nGoals = 2 gives
// <target_s0>5</target_s0><target_s1>6</target_s1>. The board is declared with four colours, which
// limits how many goals make sense.
std::string levelText(int nGoals) {
    std::string targets;
    for (int i = 0; i < nGoals; ++i)
        targets += "<target_s" + std::to_string(i) + ">" + std::to_string(5 + i) + "</target_s" +
                   std::to_string(i) + ">";
    // The two alternating symbol rows hold no three equal neighbours in a row or a column, so
    // nothing bursts at the start and the count of special pieces changes by the gift alone.
    return "<level><config><row_count>5</row_count><column_count>5</column_count><color_count>4</color_count>"
           "<moves_total>20</moves_total></config><target>" +
           targets +
           "<target_score_star1>100</target_score_star1><target_score_star2>200</target_score_star2>"
           "<target_score_star3>300</target_score_star3></target>"
           "<screen><map>\n11111\n11111\n11111\n11111\n11111\n</map>"
           "<symbol>\n0,1,2,3,0\n2,3,0,1,2\n0,1,2,3,0\n2,3,0,1,2\n0,1,2,3,0\n</symbol></screen></level>";
}

// Puts a frame of the given size into the shared cache under the name the dialog looks up. The
// size matters more than the picture: positions inside a panel are worked out from it.
void addFrame(const std::string& name, float w, float h) {
    zb::SpriteFrameCache::getInstance().addSpriteFrame(zb::make<zb::SpriteFrame>(
        name, "fixture.png", zb::Rect(0.0f, 0.0f, w, h), false, zb::Vec2(), zb::Size(w, h), 1.0f));
}

// Gives the world point to tap. The centre is taken in the node's own coordinates and then
// converted, so it follows the node's position at the moment of the call; work it out again after
// the panel has moved.
zb::Vec2 centreOf(const zb::Node* node) {
    const zb::Size& size = node->getContentSize();
    return node->convertToWorldSpace(zb::Vec2(size.width / 2.0f, size.height / 2.0f));
}

// Each test calls open() to get a running level screen with the dialog on it, then moves time on
// with env.run() and taps through env. Sounds collect in m_vSounds and requests to the host in
// m_host, and the tests read both to see what the dialog did.
class GoalDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout is JSON text although the file name ends in .csb. It must be written, and its
        // directory added to the search path, before open() creates the dialog.
        std::ofstream(env.tempDir() + "/targetLayer.csb") << kTargetLayout;
        zb::FileUtils::getInstance().addSearchPath(env.tempDir());
        // An earlier test may have left a layout of the same name in the cache; without this the
        // dialog could be built from that one. TearDown clears it again for the tests that follow.
        zb::clearLayoutCache();
        zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile("frames/jewels.plist");
        addFrame("game_target.png", 420.0f, 220.0f);
        // The gift is not known in advance, so every name in items_names gets a frame.
        for (const char* gift : items_names)
            addFrame(gift, 80.0f, 80.0f);
        // The bridge must have its transport before a dialog is created, since the choice between
        // the two forms depends on what the host says about the network and the advert.
        ServiceBridge::setTransport(&m_host);
        resetProgressGlobals();
        g_nLevelIndex = 1;
    }
    void TearDown() override {
        // The running scene holds the level screen too, so the director lets go of it before the
        // fixture drops its own pointer.
        zb::Director::getInstance().reset();
        m_pLevel.reset();
        // The bridge was given the address of a fixture member, which must not stay there once the
        // fixture is destroyed.
        ServiceBridge::setTransport(nullptr);
        zb::clearLayoutCache();
    }

    // A level screen with nGoals colour goals and, on it, the goal dialog for the newest open level nOpen.
    GameTagert& open(int32_t nOpen, int nGoals = 1) {
        // The newest open level is kept both in a global and in the key-value store; both are set
        // so that they agree whichever one is read. Set the host's flags before calling open(),
        // because the dialog's form is checked right after it.
        g_nAvailableLevelIndex = nOpen;
        zb::KeyValueStore::getInstance().setIntegerForKey("AvailableLevelIndex", nOpen);
        m_pLevel = GameLayer::create(&m_dialogs, [this](const std::string& s) { m_vSounds.push_back(s); });
        zb::Director::getInstance().runWithScene(GameLayer::createScene(m_pLevel));
        EXPECT_TRUE(m_pLevel->createFromText(levelText(nGoals), "fixture"))
            << m_pLevel->levelReport().fullText();
        // Sounds made while the level was being built are dropped, so played() counts from the
        // dialog's creation onwards.
        m_vSounds.clear();
        m_pDialog = GameTagert::create(*m_pLevel);
        m_pLevel->addChild(m_pDialog, 1100);
        return *m_pDialog;
    }
    // The fixture's own pointer keeps the dialog alive after it leaves the screen, so having a
    // parent is the sign that it is shown, and its panel and gift can still be read afterwards.
    bool dialogShown() const { return m_pDialog && m_pDialog->getParent() != nullptr; }
    int played(const std::string& name) const {
        return static_cast<int>(std::count(m_vSounds.begin(), m_vSounds.end(), name));
    }
    int specials(int32_t nSpecial) const {
        int n = 0;
        for (size_t i = 0; i < m_pLevel->board()->candys().size(); ++i)
            if (m_pLevel->board()->candys().at(i)->m_nSpecial == nSpecial) ++n;
        return n;
    }
    // Both texts must stand in the same request; an interstitial for another placement does not
    // count.
    bool interstitialAsked(const std::string& placement) const {
        for (const std::string& r : m_host.m_vRequests)
            if (r.find("\"Interstitial\"") != std::string::npos && r.find(placement) != std::string::npos)
                return true;
        return false;
    }

    // Members are destroyed from the last to the first, so the dialog and the level go before
    // m_dialogs and m_host, which they use, and env goes last.
    zbtest::TestEnv env;
    RecordingHost m_host;
    SilentDialogs m_dialogs;
    zb::Ptr<GameLayer> m_pLevel;
    zb::Ptr<GameTagert> m_pDialog;
    std::vector<std::string> m_vSounds;
};

TEST_F(GoalDialogTest, TheGiftBoxIsOfferedFromLevelSevenWithTheNetworkAndAnAdvertReady) {
    struct Case {
        int32_t nOpen;
        bool bNetwork;
        bool bAdvert;
        bool bOffer;
    };
    // Levels 6 and 7 stand on either side of the limit, and the two rows after that take away the
    // network and the advert one at a time, so each condition is seen to matter alone.
    const Case cases[] = {{5, true, true, false},  {6, true, true, false},  {7, true, true, true},
                          {7, false, true, false}, {7, true, false, false}, {40, true, true, true}};
    for (const Case& c : cases) {
        m_host.m_bNetwork = c.bNetwork;
        m_host.m_bInterstitialReady = c.bAdvert;
        GameTagert& dialog = open(c.nOpen);
        EXPECT_EQ(dialog.isOfferMode(), c.bOffer) << "level " << c.nOpen << " net " << c.bNetwork;
        EXPECT_EQ(dialog.giftPanel()->isVisible(), c.bOffer);
        EXPECT_EQ(dialog.goalPanel()->isVisible(), !c.bOffer);
        zb::Director::getInstance().reset();
    }
}

TEST_F(GoalDialogTest, TheUsualFormDropsInRestsAndLeavesByItselfThenPlayStarts) {
    GameTagert& dialog = open(5);
    ASSERT_FALSE(dialog.isOfferMode());
    EXPECT_FLOAT_EQ(dialog.goalPanel()->getPositionY(), kGoalPanelEnterY);
    EXPECT_FALSE(m_pLevel->board()->isTicking());

    // A touch on the board while the dialog shows reaches nothing below it.
    zb::Vec2 cell = m_pLevel->board()->convertToWorldSpace(zb::Vec2(44.0f, 44.0f));
    // The point (44, 44) is the middle of the 88-unit corner cell, which holds a piece, so a touch
    // that got through would have something to select.
    env.touchBegan(cell);
    env.touchEnded(cell);
    EXPECT_EQ(m_pLevel->board()->selectedCandy(), nullptr);

    // The times add up over the following steps: 0.15, 0.85, 1.75, 1.85, 1.95 and 2.4 s. Changing
    // one step shifts all the checks after it.
    env.run(0.15);
    EXPECT_EQ(played("EFFECT_TARGET_POPUP"), 1);
    env.run(0.7); // 0.85 s: in place
    EXPECT_NEAR(dialog.goalPanel()->getPositionY(), kGoalPanelY, 0.01f);
    env.run(0.9); // 1.75 s: still resting
    EXPECT_FALSE(dialog.isClosing());
    env.run(0.1); // 1.85 s: leaving
    EXPECT_TRUE(dialog.isClosing());
    env.run(0.1);
    EXPECT_EQ(played("EFFECT_TARGET_BACK"), 1);
    EXPECT_TRUE(dialogShown());
    env.run(0.45); // 2.4 s: gone
    EXPECT_FALSE(dialogShown());
    EXPECT_NEAR(dialog.goalPanel()->getPositionY(), kGoalPanelOutY, 0.01f);
    EXPECT_FALSE(m_pLevel->board()->isTicking());
    env.run(1.3); // the level screen starts play 1.2 s after the dialog has left
    EXPECT_TRUE(m_pLevel->board()->isTicking());
    EXPECT_EQ(specials(5) + specials(4) + specials(3) + specials(2) + specials(1), 0)
        << "no gift in the usual form";
}

TEST_F(GoalDialogTest, GoalsStandSideBySideAroundTheSameCentre) {
    for (int n = 1; n <= 3; ++n) {
        GameTagert& dialog = open(3, n);
        // These must match the size given to game_target.png in SetUp, because the pictures are
        // placed by fractions of the panel.
        const float w = 420.0f, h = 220.0f;
        ASSERT_EQ(static_cast<int>(dialog.goalPictures().size()), n);
        for (int i = 0; i < n; ++i) {
            const zb::Sprite* picture = dialog.goalPictures()[static_cast<size_t>(i)].get();
            // The middle is 0.68 * 420 = 285.6. Two goals stand at 230.6 and 340.6, three at
            // 175.6, 285.6 and 395.6, and a single goal on the middle itself.
            float expected = 0.68f * w + (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * 110.0f;
            EXPECT_NEAR(picture->getPositionX(), expected, 0.01f) << n << " goals, goal " << i;
            EXPECT_NEAR(picture->getPositionY(), 0.38f * h, 0.01f);
            EXPECT_FLOAT_EQ(picture->getScaleX(), 0.8f);
            EXPECT_EQ(picture->getContentSize().width > 0.0f, true) << "the goal kind's picture";
        }
        zb::Director::getInstance().reset();
    }
    // Three goals: the outer ones 110 points either side of 0.68 w.
    EXPECT_FLOAT_EQ(GameTagert::goalPicturePlace(0, 3, 100.0f, 10.0f).x, 68.0f - 110.0f);
    EXPECT_FLOAT_EQ(GameTagert::goalPicturePlace(2, 3, 100.0f, 10.0f).x, 68.0f + 110.0f);
}

TEST_F(GoalDialogTest, ClosingTheOfferWithoutOpeningTheBoxStartsWithoutGift) {
    GameTagert& dialog = open(9);
    ASSERT_TRUE(dialog.isOfferMode());
    env.run(1.0);
    env.tap(centreOf(dialog.closeButton()));
    env.tap(centreOf(dialog.closeButton())); // a second tap while it falls does nothing
    EXPECT_TRUE(dialog.isClosing());
    env.run(0.7);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(dialog.gift(), -1);
    // Two taps were made, so a single sound shows that the second one did not start the closing
    // again.
    EXPECT_EQ(played("EFFECT_TARGET_BACK"), 1);
    EXPECT_FALSE(interstitialAsked("Inters_Lb"));
    env.run(1.3);
    EXPECT_TRUE(m_pLevel->board()->isTicking());
    EXPECT_EQ(specials(5) + specials(4) + specials(3) + specials(2) + specials(1), 0);
}

TEST_F(GoalDialogTest, OpeningTheBoxCostsAnAdvertAndPlayStartsWithTheGiftOnTheBoard) {
    // The special form each gift puts on the board.
    constexpr int32_t kGiftForm[5] = {1, 2, 3, 4, 5};
    GameTagert& dialog = open(9);
    ASSERT_TRUE(dialog.isOfferMode());
    env.run(1.0);
    env.tap(centreOf(dialog.getButton()));
    EXPECT_EQ(played("EFFECT_BUTTON_CLICK"), 1);
    EXPECT_TRUE(interstitialAsked("Inters_Lb"));
    EXPECT_FALSE(dialog.getButton()->isVisible());
    EXPECT_FALSE(dialog.closeButton()->isVisible());
    EXPECT_TRUE(dialog.playButton()->isVisible());
    EXPECT_FALSE(dialog.playButton()->isEnabled()) << "play waits for the gift";
    EXPECT_FLOAT_EQ(dialog.giftBox()->getSpeedScale(), 1.5f);
    env.tap(centreOf(dialog.boxButton())); // the box opens once
    // The count is still 1 from the first button, which shows that tapping the opened box had no
    // effect.
    EXPECT_EQ(played("EFFECT_BUTTON_CLICK"), 1);

    env.run(0.55);
    // The range is asserted before the value is used as an index into items_names and kGiftForm.
    ASSERT_GE(dialog.gift(), 0);
    ASSERT_LE(dialog.gift(), 4);
    EXPECT_FALSE(dialog.giftBox()->isVisible());
    ASSERT_NE(dialog.giftPicture(), nullptr);
    EXPECT_EQ(dialog.giftPicture()->getSpriteFrameName(), items_names[dialog.gift()]);
    EXPECT_EQ(played("EFFECT_GET_PROPS"), 1);
    EXPECT_TRUE(dialog.playButton()->isEnabled());

    const int32_t form = kGiftForm[dialog.gift()];
    // Counted before play is tapped, so the check below is for one more piece of this form. Gift
    // 2, for example, must add one piece of form 3.
    const int before = specials(form);
    env.tap(centreOf(dialog.playButton()));
    env.run(0.8);
    EXPECT_FALSE(dialogShown());
    // The gift comes after the dialog has gone, so the wait of up to 2 s leaves room for the level
    // screen's delay before play.
    EXPECT_TRUE(env.runUntil([&] { return specials(form) == before + 1; }, 2.0)) << "gift " << dialog.gift();
    EXPECT_EQ(played("EFFECT_BUFF_VIC"), 1);
}

} // namespace
