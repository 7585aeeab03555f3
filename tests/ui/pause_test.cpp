// The pause dialog on the simulated clock: switches, closing, leaving, interstitial pacing.
#include "ui_test_env.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/KeyValueStore.h"
#include "ui/PauseLayer.h"
#include "ui/UiCommon.h"

#include <algorithm>

namespace {

// Supplies the pictures the dialog needs and records what it tells the level screen, so the tests
// can drive it by taps and clock steps alone.
class PauseTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addFrame("pause_bj.png", 450.0f, 200.0f);
        for (int i = 1; i <= 8; ++i)
            addFrame("pause_" + std::to_string(i) + ".png", 60.0f, 60.0f);
        // Each call is kept in order, so a test can check both the value and that the hook was
        // called just once.
        levelScreenHooks().setPauseButtonShown = [this](bool shown) { m_vPauseButton.push_back(shown); };
        zb::KeyValueStore::getInstance().setIntegerForKey("AvailableLevelIndex", 20);
    }
    // The game is marked paused before the dialog exists, since the closing tests check that this
    // flag is cleared. The returned pointer keeps the dialog alive after it leaves the scene, so
    // its parent can still be read.
    zb::Ptr<PauseLayer> open() {
        setGamePause(true);
        auto dialog = PauseLayer::create();
        show(dialog.get(), 1000);
        return dialog;
    }
    bool played(const std::vector<std::string>& sounds, const std::string& file) {
        return std::find(sounds.begin(), sounds.end(), file) != sounds.end();
    }
    std::vector<bool> m_vPauseButton;
};

TEST_F(PauseTest, OpensWithTheSwitchesShownAndReportsThePanel) {
    // Only the effects are off, so the two pairs of switches must show opposite sides; a dialog
    // that mixed up music and sound would fail.
    m_pApp->setEffEnable(false);
    auto dialog = open();
    EXPECT_FLOAT_EQ(dialog->m_pPanel->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(dialog->m_pReplay->getScale(), 1.0f);
    EXPECT_TRUE(dialog->m_pMusicOn->isVisible());
    EXPECT_FALSE(dialog->m_pMusicOff->isVisible());
    EXPECT_FALSE(dialog->m_pSoundOn->isVisible());
    EXPECT_TRUE(dialog->m_pSoundOff->isVisible());
    EXPECT_TRUE(dialog->m_pSoundOff->isEnabled());
    EXPECT_TRUE(requested("HideBanner hideBanner"));
    EXPECT_TRUE(requested("pause visible"));
    EXPECT_EQ(count_sum, 1);
}

TEST_F(PauseTest, EverySecondPauseRequestsAnInterstitialHalfASecondLater) {
    for (int pause = 1; pause <= 3; ++pause) {
        setGamePause(true);
        auto dialog = PauseLayer::create();
        env.scene()->addChild(dialog, 1000);
        // The request has to fall between 0.45 and 0.55 seconds after opening. What came earlier
        // is dropped first, so a request made too soon does not count.
        env.run(0.45);
        takeRequests();
        m_vSeenRequests.clear();
        env.run(0.1);
        EXPECT_EQ(requested("Interstitial Inters_Pause"), pause == 2) << "pause " << pause;
        dialog->removeFromParent();
    }
}

TEST_F(PauseTest, MusicSwitchedOffAndOnStartsTheMainTrackAtClose) {
    m_pApp->playBGM(BGM_GAME1, true);
    auto dialog = open();
    takeSounds();
    // The visible switch shows the present state, so tapping m_pMusicOn turns the music off.
    tapOn(dialog->m_pMusicOn);
    EXPECT_FALSE(m_pApp->getBGMEnable());
    EXPECT_TRUE(dialog->m_pMusicOff->isVisible());
    EXPECT_FALSE(dialog->m_pMusicOn->isVisible());
    tapOn(dialog->m_pMusicOff);
    EXPECT_TRUE(m_pApp->getBGMEnable());
    EXPECT_TRUE(dialog->m_bMusicTurnedOn);
    // The sounds of the switching are thrown away here, so the main track found below can only
    // have been started by closing.
    takeSounds();
    tapOn(dialog->m_pClose);
    env.run(0.35);
    std::vector<std::string> sounds = takeSounds();
    EXPECT_TRUE(played(sounds, "music/bgm_main.mp3"));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(g_GamePause);
    EXPECT_EQ(m_vPauseButton, std::vector<bool>{true});
    EXPECT_TRUE(requested("pause gone"));
    EXPECT_TRUE(requested("Banner showBanner"));
}

TEST_F(PauseTest, MusicSwitchedOnThenOffStartsNothing) {
    m_pApp->setBGMEnable(false);
    auto dialog = open();
    // The same two taps in the other order end with the music off, so having been on for a moment
    // must not start a track at close.
    tapOn(dialog->m_pMusicOff);
    tapOn(dialog->m_pMusicOn);
    EXPECT_FALSE(m_pApp->getBGMEnable());
    takeSounds();
    tapOn(dialog->m_pClose);
    env.run(0.35);
    EXPECT_FALSE(played(takeSounds(), "music/bgm_main.mp3"));
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(PauseTest, ATapOutsideThePanelResumes) {
    auto dialog = open();
    takeSounds();
    env.tap(zb::Vec2(400.0f, 800.0f));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/button_close.mp3"});
    // The buttons are disabled as soon as the closing starts, while the dialog is still on its way
    // out.
    EXPECT_FALSE(dialog->m_pHome->isEnabled());
    env.run(0.35);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(g_GamePause);
}

TEST_F(PauseTest, ReplayTappedTwiceChangesTheSceneOnce) {
    auto dialog = open();
    tapOn(dialog->m_pReplay);
    EXPECT_FALSE(dialog->m_pReplay->isEnabled());
    EXPECT_FALSE(dialog->m_pClose->isEnabled());
    tapOn(dialog->m_pReplay);
    // Calling the handler directly gets past the disabled button, so this checks that onReplay
    // itself ignores a repeat.
    dialog->onReplay(nullptr);
    env.run(0.3);
    zb::Scene* loading = zb::Director::getInstance().getRunningScene();
    EXPECT_EQ(loading->getName(), "LoadingScene");
    env.run(1.0);
    // The scenes are compared by pointer because a second loading scene would bear the same name.
    EXPECT_EQ(zb::Director::getInstance().getRunningScene(), loading) << "no second scene change";
    EXPECT_TRUE(requested("pause gone"));
}

TEST_F(PauseTest, HomeGoesToTheMap) {
    auto dialog = open();
    tapOn(dialog->m_pHome);
    env.run(0.2);
    EXPECT_EQ(zb::Director::getInstance().getRunningScene()->getName(), "MapScene");
    env.run(0.5);
}

} // namespace
