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

    // The display's frame time (1 / its refresh rate); the waits keep to it. At most a quarter
    // second; 0 or less keeps sixty frames a second.
    void setInterval(double seconds);
    double interval() const { return m_dInterval; }
    // Whether a display said to pace the frames (vsync) really does: frames that come in less
    // than half the display's frame time, several in a row, mean it does not (software drawing
    // on some systems), and from then on the pacer waits instead.
    bool vsyncHolds() const { return m_nFastFrames < kFastFramesToDistrust; }

private:
    static constexpr int kFastFramesToDistrust = 5;

    double m_dInterval = kFrameInterval;
    double m_dLast = 0.0;
    double m_dNextDue = 0.0;
    int m_nFastFrames = 0;
    bool m_bStarted = false;
};

} // namespace zb
