// The script language of the whole game: one command a line, run on whatever draws the frames.
//
// Both the headless simulator (zembrilo-sim --game) and the desktop window (zembrilo --script)
// run it. The caller starts the game as usual (GameApp, installGameFlow with soundSink() as the
// level screens' sound sink, applicationDidFinishLaunching), gives the script a stage that
// steps one frame and tells what that frame drew, and calls run() (or runLine() per line).
// Touches go through the engine's touch dispatch in design points, the back key through the key
// dispatch; nothing stands in for a dialog: what the game shows is what the script taps.
#pragma once

#include "platform/core/DrawList.h"
#include "play/GameLayer.h"
#include "script/LevelDump.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class GameApp;

namespace script {

class Recorder;

// What runs the frames: the headless director on the simulated clock, or the window's loop.
class ScriptStage {
public:
    virtual ~ScriptStage() = default;
    // Runs one frame of exactly 1/60 s (the window also draws and shows it).
    virtual void frame() = 0;
    // Frames run since the game started.
    virtual long frames() const = 0;
    // What the last frame drew (the headless stage walks the scene, a window reports its back end).
    virtual zb::DrawList drawList() = 0;
};

class GameScript final {
public:
    enum ExitCode { kDone = 0, kBadScript = 2, kStuck = 3, kMismatch = 4 };
    struct Failure {
        int m_nCode = kDone;
        std::string m_strMessage;
    };

    GameScript(ScriptStage& stage, GameApp& app);

    // The level screens' sounds by name, for `dump` (GameFlowOptions::fnLevelSound).
    GameLayer::SoundSink soundSink();
    // Where `dump` finds the host requests made since the last dump (the caller's relay).
    void setHostRequests(std::function<std::vector<std::string>()> take) {
        m_fnHostRequests = std::move(take);
    }
    // Turns the host's own answers off (`recorded-host`: a recording's `host-post` lines give them).
    void setHostQuieter(std::function<void()> quiet) { m_fnQuietHost = std::move(quiet); }

    // Runs a whole script: messages on err ("line N: ..."), JSON lines on out. The exit code.
    int run(std::istream& in, std::ostream& out, std::ostream& err);
    // Runs one line (lineNo for messages); false when it failed (failure says how).
    bool runLine(const std::string& line, std::ostream& out, Failure& failure);
    bool quitRequested() const { return m_bQuit; }
    // The recording of this session, told what the script sets that no tap hears (seeds, host
    // answers, trips to the background); null: none.
    void setRecorder(Recorder* pRecorder) { m_pRecorder = pRecorder; }
    // Stops the script after the line running now (the game asked to close).
    void stop() { m_bQuit = true; }

private:
    bool command(const std::vector<std::string>& w, std::ostream& out, Failure& failure);
    bool levelCommand(const std::vector<std::string>& w, std::ostream& out, Failure& failure);
    bool openLevel(long nLevel, Failure& failure);
    // Runs until the level screen is ready for a move, the level is decided, a dialog waits for
    // the player over it or the level screen has gone; false after 600 simulated seconds.
    bool settle();
    bool runUntil(const std::function<bool()>& done, long maxFrames);
    void frames(long n);
    // A board point of the level screen in design points.
    static zb::Vec2 boardToWorld(const GameLayer& layer, float x, float y);
    void touch(const zb::Vec2& from, const zb::Vec2& to);
    bool fingerCommand(const std::vector<std::string>& w, Failure& failure);
    // The wall clock of a script: the readings `clock` gave, in order; past them the seed plus the
    // frames run (`seed`), or the last reading again.
    int64_t nextClock();
    void useScriptClock();

    ScriptStage& m_stage;
    GameApp& m_app;
    DumpLists m_lists;
    std::function<std::vector<std::string>()> m_fnHostRequests;
    std::function<void()> m_fnQuietHost;
    long m_nSeed = -1;
    std::deque<int64_t> m_clockReadings;
    int64_t m_nLastClock = 0;
    Recorder* m_pRecorder = nullptr;
    bool m_bQuit = false;
};

// True when the level screen would take a move now.
bool isReadyForMove(const GameLayer& layer);
// True when a dialog over the level screen waits for the player (the shop, a purchase, the pause,
// the continue offer, the level end, the gift box); the goal display closes by itself and the help
// overlay lets the board take moves, so neither counts.
bool isDialogWaiting(const GameLayer& layer);

// The day of a script's leading `day N` line (before any other command; comments and blank lines
// may come first), which must be in place before the game starts; false when there is none.
bool leadingDay(const std::string& text, int& day);

} // namespace script
