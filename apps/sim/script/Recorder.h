// The recording of a session: a script of the game's command language that replays it.
//
// Everything that reaches the game from outside becomes a line at its frame: the wall-clock
// readings (`clock`, `day`), the seeds a script set (`seed`), every touch (`finger-down`,
// `finger-move`, `finger-up`, `finger-cancel`) and the back key (`back`), the trips to the
// background and back (`background`, `foreground`) and the host's answers a script gave (`host`).
// Between them `step N` runs the frames that passed. Before each touch, key, trip and answer, every
// 600 frames and at the end an `expect` line carries the checksum of the state (StateChecksum.h), so
// a replay that drifts stops at the first frame that differs. A reading the game takes while it
// handles an input is written before that input's line, so the replay has it in hand in time. Each
// line is flushed as it is written (an input's once the game has handled it, at the latest when the
// next frame starts): a session that is killed leaves a file that replays up to that moment.
#pragma once

#include "platform/core/EventDispatcher.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace script {

class Recorder final {
public:
    // frames: the frames the game has run so far (a reading taken inside a frame belongs to the
    // next frame boundary the replay reaches with `step`).
    explicit Recorder(std::function<long()> frames);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Creates (or replaces) the file and starts listening to the wall clock and the input; false
    // with the reason when the file cannot be written.
    bool open(const std::string& path, std::string& error);
    // Writes the last checksum and stops listening. The destructor closes an open recording.
    void close();
    bool isOpen() const { return m_pFile != nullptr; }
    const std::string& path() const { return m_strPath; }

    // What the taps do not see: the application's trips, a script's host answers and seeds.
    void lifecycle(bool background);
    void hostAnswer(const std::string& text);
    void seed(long seed);
    // Before and after each frame (a checksum every 600 frames).
    void frameStart();
    void frameDone();

    // Every 600 frames of a long stretch without input, the state is checked again.
    static constexpr long kCheckEvery = 600;

private:
    void input(const zb::EventDispatcher::InputNote& note);
    // An outside event: brought to its frame, the state checked (check), and its line kept waiting
    // until the game has handled it, so the readings it made the game take come before it.
    void event(const std::string& text, bool check);
    void flushPending();
    // Brings the file to the frame now (a `step` line when frames passed).
    void toNow();
    void checkpoint();
    void line(const std::string& text);

    std::function<long()> m_fnFrames;
    std::FILE* m_pFile = nullptr;
    std::string m_strPath;
    std::string m_strPending; // the outside event being handled now
    long m_nWritten = 0;      // the frame the file has reached
    long m_nChecked = -1;     // the frame of the last checksum
};

} // namespace script
