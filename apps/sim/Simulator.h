// The headless simulator: runs a script of level, swap, step and dump commands on the simulated clock.
#pragma once

#include "app/GameApp.h"
#include "app/NullPlatform.h"
#include "play/GameLayer.h"
#include "play/PlayDialogs.h"
#include "services/RecordingHost.h"

#include "TempStore.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class Simulator final : public PlayDialogs {
public:
    enum ExitCode { kDone = 0, kCheckFailed = 1, kBadScript = 2, kStuck = 3 };

    struct Options {
        std::string m_strAssets; // the asset root; empty: the build's
        std::string m_strStore;  // the store file; empty: a fresh temporary store
        // Jump the clock over quiet frames (zb::Director::skipQuietFrames) between the frames it
        // steps: the same dumps, fewer frames run.
        bool m_bSkipQuietFrames = false;
        // Build no effects, only play their sounds (for runs nothing draws, such as the playtester;
        // a `draw` then lists no effects). The dumps are the same.
        bool m_bEffectsUnseen = false;
    };

    explicit Simulator(Options options);
    ~Simulator() override;

    // Runs the script; messages go to err, dumps to out. Returns the exit code.
    int run(std::istream& in, std::ostream& out, std::ostream& err);
    // Checks level files; one line per broken limit on out. 0 when all are good, 1 otherwise.
    static int check(const std::vector<std::string>& files, std::ostream& out);

    // The state as one JSON object on one line.
    std::string dump();
    // Frames simulated since start, and how many of them were run one by one (the rest were jumped).
    long frames() const { return m_nFrames; }
    long framesStepped() const { return m_nFramesStepped; }

    // PlayDialogs: the simulator's stand-in answers, recorded as requests.
    void showGoalDialog(GameLayer& layer) override;
    bool showHelpOverlay(GameLayer& layer) override;
    void showContinueOffer(GameLayer& layer, int32_t nFailType) override;
    void showLevelLost(GameLayer& layer) override;
    void showLevelComplete(GameLayer& layer, int32_t nStars) override;
    void showPause(GameLayer& layer) override;
    void levelBegin(int32_t nLevel) override;
    void levelSucceeded(int32_t nLevel) override;
    void showBuyBooster(GameLayer& layer, int32_t nBooster) override;
    void useBooster(int32_t nNumber) override;

private:
    struct Failure {
        int m_nCode;
        std::string m_strMessage;
    };

    // Delivers one answer text to the service bridge, as the host would.
    void hostAnswer(const std::string& text);
    // Runs one command line; a failure stops the script.
    bool command(const std::vector<std::string>& words, std::ostream& out, Failure& failure);
    bool start(Failure& failure);
    void frame();
    // The jump over quiet frames, after a frame: at most `most` frames; returns those jumped.
    long skipQuiet(long most);
    bool settle();
    bool isReady() const;
    bool isDecided() const;

    Options m_options;
    NullPlatform m_platform; // no window: the application object only loads and saves the progress
    std::unique_ptr<GameApp> m_pApp;
    std::unique_ptr<TempStore> m_pTempStore; // the store's folder, when no store was given
    zb::Ptr<GameLayer> m_pLayer;
    int32_t m_nLevel = -1; // 0 for a level file
    std::string m_strLevelFile;
    bool m_bSeedGiven = false;
    long m_nSeed = 0;
    long m_nFrames = 0;
    long m_nFramesStepped = 0;
    std::vector<std::string> m_vSounds;
    std::vector<std::string> m_vRequests;
    // The host: records the game's bridge requests, answers nothing by itself.
    RecordingHost m_host;
};
