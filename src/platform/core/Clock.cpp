// Conversions between seconds and ticks.
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace zb {

Ticks secondsToTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;
    seconds = std::min(seconds, kMaxClockSeconds);
    // Rounded half away from zero, as llround does, without the library call (every action made
    // asks): x - floor(x) is exact here.
    const double x = seconds * static_cast<double>(kTicksPerSecond);
    const double whole = std::floor(x);
    return static_cast<Ticks>(whole) + (x - whole >= 0.5 ? 1 : 0);
}

Ticks TickCounter::advance(double seconds) {
    if (!(seconds > 0.0)) return 0;
    seconds = std::min(seconds, kMaxClockSeconds);
    double exact = seconds * static_cast<double>(kTicksPerSecond) + m_dCarry;
    Ticks whole = static_cast<Ticks>(std::llround(exact));
    m_dCarry = exact - static_cast<double>(whole);
    return whole;
}

} // namespace zb
