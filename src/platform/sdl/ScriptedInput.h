// Finger drags given on the command line, played as touches on given frames (tests, reviews).
#pragma once

#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/LaunchOptions.h"

#include <vector>

namespace zb {

class ScriptedInput final {
public:
    // Frames a drag takes from press to release; the finger moves evenly in between.
    static constexpr int kDragFrames = 6;

    explicit ScriptedInput(std::vector<ScriptedDrag> drags = {});

    // Appends the touches of the frame to out.
    void eventsForFrame(int frame, std::vector<InputEvent>& out) const;
    // The last frame on which a scripted touch happens (-1 with no drags).
    int lastFrame() const;
    bool empty() const { return m_vDrags.empty(); }

private:
    std::vector<ScriptedDrag> m_vDrags;
};

} // namespace zb
