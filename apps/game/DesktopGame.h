// The desktop game put together: window, application object, game flow, host, drawing and loop.
#pragma once

#include "platform/sdl/LaunchOptions.h"

#include <functional>
#include <memory>
#include <string>

namespace script {
class Recorder;
} // namespace script

namespace zb {
class AudioEngine;
class DesktopLoop;
struct InputEvent;
} // namespace zb

// One run of the desktop game. The whole game starts on its loading screen; a level named on the
// command line opens as the map opens it (the same preloads, the level scene of the game's flow with
// its goal dialog, help overlay and continue offer). Input reaches the game only through the engine's
// touch and key dispatch, and every sound through the application object.
class DesktopGame final {
public:
    // audio: the sound back end (a recording one in tests).
    DesktopGame(const zb::LaunchOptions& options, std::shared_ptr<zb::AudioEngine> audio);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Opens the window and the first scene; false with the reason in error.
    bool start(std::string& error);
    // Runs the loop to its end (quit, or the fixed frames), then writes what the options ask for.
    // The exit code: 0, or 1 when a picture or a dump could not be written.
    int run();
    // One pass of the loop; false once it should end.
    bool runOnce();
    // Input as the window delivers it, in design points.
    void input(const zb::InputEvent& event);
    long frames() const;
    zb::DesktopLoop* loop() const;
    // Where this session is recorded (--record, or "last-session.zscript" beside the saved
    // progress); empty when it is not.
    std::string recordingPath() const;

private:
    struct Parts;

    // The script to run in the window (--script, or the --drag shorthand); false with the reason.
    bool readScript(std::string& text, std::string& error) const;
    // Starts the session's recording; false (with the reason) only when --record names a file
    // that cannot be written.
    bool openRecording(std::string& error);

    zb::LaunchOptions m_options;
    std::shared_ptr<zb::AudioEngine> m_pAudio;
    // Told the name of each sound a level screen plays (a script lists them); empty: nobody listens.
    std::function<void(const std::string&)> m_fnLevelSound;
    // Opened before the application object: the launch reads the wall clock.
    std::unique_ptr<script::Recorder> m_pRecorder;
    std::unique_ptr<Parts> m_pParts;
};
