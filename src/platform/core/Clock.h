// Simulated time: exact integer ticks, and the frame clock the director is driven by.
#pragma once

#include <cstdint>

namespace zb {

// Time is counted in ticks of 1/60000 s, so a 1/60 s frame (1000), 0.05 s (3000), every whole
// millisecond (60) and 1.0 s (60000) are whole numbers and long runs never drift.
using Ticks = int64_t;
constexpr Ticks kTicksPerSecond = 60000;
constexpr Ticks kTicksPerFrame = kTicksPerSecond / 60;

// Nearest whole tick; negative times count as zero.
// The longest time the clock counts: a billion seconds (about 31 years); longer times, and endless
// ones read from damaged files, are cut to it so the count never overflows.
constexpr double kMaxClockSeconds = 1.0e9;
Ticks secondsToTicks(double seconds);
inline double ticksToSeconds(Ticks ticks) {
    return static_cast<double>(ticks) / kTicksPerSecond;
}

// Where frame times come from: the desktop back end measures them, tests and the simulator use a
// fixed step.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds since the previous frame.
    virtual double nextFrameSeconds() = 0;
};

class FixedFrameClock final : public FrameClock {
public:
    explicit FixedFrameClock(double seconds = 1.0 / 60.0) : m_fSeconds(seconds) {}
    double nextFrameSeconds() override { return m_fSeconds; }

private:
    double m_fSeconds;
};

// Turns a stream of frame times in seconds into whole ticks, keeping the rounding remainder so a
// measured clock adds up over time.
class TickCounter final {
public:
    Ticks advance(double seconds);
    void reset() { m_dCarry = 0.0; }

private:
    double m_dCarry = 0.0;
};

} // namespace zb
