// The whole game headless: the application, the preloading scene, the game flow and the desktop
// host on the simulated clock, driven by a script (zembrilo-sim --game).
#pragma once

#include "app/DirectorPlatform.h"
#include "app/GameApp.h"
#include "script/GameScript.h"
#include "script/HostRelay.h"
#include "script/Recorder.h"
#include "services/DesktopHost.h"

#include "TempStore.h"

#include <iosfwd>
#include <memory>
#include <string>

class GameSession final : public script::ScriptStage {
public:
    struct Options {
        std::string m_strAssets; // the asset root; empty: the build's
        std::string m_strStore;  // the store file; empty: a fresh temporary store
        std::string m_strRecord; // where the session's recording goes; empty: not recorded
    };

    // A recording that cannot be written is logged and the session runs unrecorded
    // (recordingError() tells why).
    explicit GameSession(Options options);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs the script; the exit code (script::GameScript::ExitCode).
    int run(std::istream& in, std::ostream& out, std::ostream& err);
    // The script runner, for a caller that feeds lines one at a time.
    script::GameScript& script() { return *m_pScript; }
    const std::string& recordingError() const { return m_strRecordError; }

    void frame() override;
    long frames() const override { return m_nFrames; }
    zb::DrawList drawList() override;

private:
    Options m_options;
    script::Recorder m_recorder{[this] { return m_nFrames; }};
    std::string m_strRecordError;
    std::unique_ptr<TempStore> m_pTempStore; // the store's folder, when no store was given
    DesktopHost m_host;
    script::HostRelay m_relay;
    DirectorPlatform m_platform;
    std::unique_ptr<GameApp> m_pApp;
    std::unique_ptr<script::GameScript> m_pScript;
    long m_nFrames = 0;
};
