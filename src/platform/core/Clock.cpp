// Conversions between seconds and ticks.
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace zb {

Ticks secondsToTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;
    seconds = std::min(seconds, kMaxClockSeconds);
    return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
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
