// Timers: per-frame callbacks, interval callbacks and one-shot delayed calls on exact ticks.
#pragma once

#include "platform/core/Clock.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zb {

// The argument is the frame's dt for per-frame callbacks, the interval for interval callbacks and
// the delay for one-shot calls, in seconds.
using TimerCallback = std::function<void(float)>;

// For the clock's jump over quiet frames (Director::skipQuietFrames), a timer may say how many of
// its coming calls it can do without: a per-frame timer answers with quiet(most, dt), how many of
// the next `most` frames (at most) its calls would only do what skip(frames, dt) then does for
// them; an interval timer with quietCalls(most), how many of its next `most` calls only do what
// replayCalls(calls) then does. The questions change nothing, and the answers change no timer.
// The jump stops before any other call of a timer.
struct QuietFrames {
    std::function<uint64_t(uint64_t most, float dt)> quiet;
    std::function<void(uint64_t frames, float dt)> skip;
    std::function<uint64_t(uint64_t most)> quietCalls;
    std::function<void(uint64_t calls)> replayCalls;
};

// repeat counts the calls after the first one; kRepeatForever never stops.
constexpr unsigned kRepeatForever = UINT_MAX - 1;

// A list of timers. Each node owns one for its own timers, and the director owns one for timers
// of no node (keyed by an owner pointer). Firing runs over a copy of the list, so a callback may
// add or remove any timer, its own included. A timer added while a frame runs starts counting
// from the next frame, as if it had been added at the end of this one.
class Scheduler final {
public:
    // Calls callback every interval seconds (every frame when interval is 0), first after delay
    // seconds when delay > 0, else after one interval; repeat more times after the first. The
    // same key and target again replace the earlier timer.
    void schedule(TimerCallback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(TimerCallback callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    // One call after delay seconds (the next frame for 0).
    void scheduleOnce(TimerCallback callback, const void* target, float delay, const std::string& key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
    }

    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // Gives a per-frame timer its answer for the jump over quiet frames.
    void setQuietFrames(const std::string& key, const void* target, QuietFrames quiet);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every unpaused timer by ticks; frame is the number of the frame being run.
    void update(Ticks ticks, uint64_t frame, Ticks frameTicks);
    // The frame number stamped on timers added from now on (the director's current frame).
    void setCurrentFrame(uint64_t frame) { m_nFrame = frame; }

    size_t size() const { return m_vTimers.size(); }
    bool empty() const { return m_vTimers.empty(); }
    // True when a timer that will end by itself (a finite repeat) is still waiting.
    bool hasFiniteTimers() const;

    // The jump over quiet frames of frameTicks each, frame being the number of the first of them:
    // how many frames (at most `most`) pass before a timer would fire (and a per-frame timer's
    // answer allows), then moving every timer on by that many frames without firing any.
    uint64_t quietFrames(Ticks frameTicks, uint64_t frame, uint64_t most) const;
    void skipFrames(Ticks frameTicks, uint64_t frame, uint64_t frames);

private:
    struct Timer {
        TimerCallback callback;
        const void* target = nullptr;
        std::string key;
        Ticks interval = 0;
        Ticks elapsed = 0;
        Ticks next = 0; // elapsed time of the next call
        unsigned repeat = 0;
        unsigned fired = 0;
        uint64_t addedFrame = 0;
        bool cancelled = false;
        float argument = 0.0f;
        QuietFrames quiet;
    };

    bool isCounting(const Timer& timer, uint64_t frame) const;
    static bool isQuietEveryFrame(const Timer& timer, Ticks frameTicks);
    // The calls of an interval timer due within that many ticks from now.
    static uint64_t callsWithin(const Timer& timer, Ticks ticks);

    void cancel(Timer* timer);
    void fire(Timer& timer, Ticks frameTicks);
    static std::vector<std::shared_ptr<Timer>>& firingTimers();

    std::vector<std::shared_ptr<Timer>> m_vTimers;
    std::set<const void*> m_sPausedTargets;
    uint64_t m_nFrame = 0;
};

} // namespace zb
