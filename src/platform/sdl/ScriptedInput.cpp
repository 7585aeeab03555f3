// Finger drags played as touches on given frames.
#include "platform/sdl/ScriptedInput.h"

#include <algorithm>
#include <utility>

namespace zb {

ScriptedInput::ScriptedInput(std::vector<ScriptedDrag> drags) : m_vDrags(std::move(drags)) {
    std::stable_sort(m_vDrags.begin(), m_vDrags.end(),
                     [](const ScriptedDrag& a, const ScriptedDrag& b) { return a.frame < b.frame; });
}

void ScriptedInput::eventsForFrame(int frame, std::vector<InputEvent>& out) const {
    for (const ScriptedDrag& d : m_vDrags) {
        const int step = frame - d.frame;
        if (step < 0 || step > kDragFrames) {
            continue;
        }
        InputEvent e;
        if (step == 0) {
            e.kind = InputEvent::Kind::TouchBegan;
            e.x = d.x0;
            e.y = d.y0;
            out.push_back(e);
            continue;
        }
        const float t = static_cast<float>(step) / kDragFrames;
        e.kind = InputEvent::Kind::TouchMoved;
        e.x = d.x0 + (d.x1 - d.x0) * t;
        e.y = d.y0 + (d.y1 - d.y0) * t;
        out.push_back(e);
        if (step == kDragFrames) {
            e.kind = InputEvent::Kind::TouchEnded;
            out.push_back(e);
        }
    }
}

int ScriptedInput::lastFrame() const {
    int last = -1;
    for (const ScriptedDrag& d : m_vDrags) {
        last = std::max(last, d.frame + kDragFrames);
    }
    return last;
}

} // namespace zb
