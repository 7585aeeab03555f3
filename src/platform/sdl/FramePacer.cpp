// Frame timing of the desktop loop.
#include "platform/sdl/FramePacer.h"

#include <algorithm>

namespace zb {

void FramePacer::setInterval(double seconds) {
    m_dInterval = seconds > 0.0 ? std::min(seconds, kLongestFrame) : kFrameInterval;
}

void FramePacer::start(double now) {
    m_dLast = now - m_dInterval;
    m_dNextDue = now;
    m_bStarted = true;
}

void FramePacer::restart(double now) {
    start(now);
}

double FramePacer::beginFrame(double now) {
    if (!m_bStarted) {
        start(now);
    }
    const double dt = std::min(kLongestFrame, std::max(0.0, now - m_dLast));
    m_dLast = now;
    if (m_nFastFrames < kFastFramesToDistrust) {
        m_nFastFrames = dt < 0.5 * m_dInterval ? m_nFastFrames + 1 : 0;
    }
    return dt;
}

double FramePacer::waitAfterFrame(double now) {
    m_dNextDue += m_dInterval;
    if (m_dNextDue <= now) {
        // Late: start counting again from now rather than rushing frames to catch up.
        m_dNextDue = now;
        return 0.0;
    }
    return m_dNextDue - now;
}

} // namespace zb
