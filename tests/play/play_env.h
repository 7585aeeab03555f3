// Test environment of the level screen: a level file, stand-in dialogs that record, the frame clock.
#pragma once

#include "play/GameLayer.h"
#include "play/PlayDialogs.h"
#include "support/TestEnv.h"

#include <memory>
#include <string>
#include <vector>

class RecordingDialogs final : public PlayDialogs {
public:
    std::vector<std::string> m_vRequests;
    bool m_bContinue = false; // answer the continue offer by continuing

    void showGoalDialog(GameLayer& layer) override;
    bool showHelpOverlay(GameLayer&) override;
    void showContinueOffer(GameLayer& layer, int32_t nFailType) override;
    void showLevelLost(GameLayer&) override { m_vRequests.push_back("level_lost"); }
    void showLevelComplete(GameLayer&, int32_t nStars) override;
    void showPause(GameLayer&) override { m_vRequests.push_back("pause_dialog"); }
    void levelBegin(int32_t nLevel) override {
        m_vRequests.push_back("level_begin " + std::to_string(nLevel));
    }
    void levelSucceeded(int32_t nLevel) override {
        m_vRequests.push_back("level_sus " + std::to_string(nLevel));
    }
    void showBuyBooster(GameLayer&, int32_t nBooster) override {
        m_vRequests.push_back("buy_booster " + std::to_string(nBooster));
    }
    void useBooster(int32_t nNumber) override {
        m_vRequests.push_back("use_booster " + std::to_string(nNumber));
    }
    void showBanner(bool bShown) override {
        m_vRequests.push_back(bShown ? "banner shown" : "banner hidden");
    }
    bool asked(const std::string& request) const;
};

class PlayEnv {
public:
    // Builds the level screen on tests/fixtures/board/<fixture> (or on the given level text).
    explicit PlayEnv(const std::string& fixture, long seed = 42);
    static std::unique_ptr<PlayEnv> fromText(const std::string& text, long seed = 42);
    // The same on the fixture tests/fixtures/board/<fixture>, with the built assets of the game
    // (its atlases, animations, fonts, node files and particles) as the game preloads them; null
    // when the assets have not been built. The level plays as level number `level` (0: a level
    // opened from a file, as `--level-file` opens it).
    static std::unique_ptr<PlayEnv> withGameAssets(const std::string& fixture, long seed = 42, int level = 1);
    // bEffectsShown false builds the level screen as runs that nothing draws do
    // (GameLayer::setEffectsShown).
    static std::unique_ptr<PlayEnv> withGameAssetsText(const std::string& text, long seed = 42, int level = 1,
                                                       bool bEffectsShown = true);
    // Whether the game's assets have been built (the tests on them skip otherwise).
    static bool gameAssetsBuilt();
    ~PlayEnv();

    GameLayer& layer() { return *m_pLayer; }
    GameBoard& board() { return *m_pLayer->board(); }
    RecordingDialogs& dialogs() { return m_dialogs; }
    const std::vector<std::string>& sounds() const { return m_vSounds; }
    bool played(const std::string& name) const;

    void step(int frames = 1);
    void run(float seconds);
    // Until the player could move, or the level is decided; false after 600 s.
    bool settle();
    void swap(int col, int row, const std::string& dir);

private:
    PlayEnv() = default;
    void open(const std::string& text, long seed);

    zbtest::TestEnv m_env;
    RecordingDialogs m_dialogs;
    std::vector<std::string> m_vSounds;
    zb::Ptr<GameLayer> m_pLayer;
    long m_nFrames = 0;
    long m_nSeed = 0;
    int m_nLevel = 1;
    bool m_bGameAssets = false;
    bool m_bEffectsShown = true;
};
