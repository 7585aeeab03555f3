// Frame timing of the desktop loop: measured frame times for the game, and how long to wait so
// frames come every 1/60 s when the display does not pace them (no vsync).
#pragma once

namespace zb {

class FramePacer final {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;
    // A frame time longer than this (a debugger stop, a dragged window) counts as this long, so
    // the game does not jump ahead.
    static constexpr double kLongestFrame = 0.25;

    // Starts measuring at time now (seconds of any monotonic clock).
    void start(double now);
    // Called at the start of a frame: the seconds the game advances by.
    double beginFrame(double now);
    // Called after presenting: seconds to sleep before the next frame (0 when late). A late frame
    // does not make the next ones hurry.
    double waitAfterFrame(double now);
    // After the loop was stopped (background): the first frame back counts as one interval.
    void restart(double now);

private:
    double m_dLast = 0.0;
    double m_dNextDue = 0.0;
    bool m_bStarted = false;
};

} // namespace zb
