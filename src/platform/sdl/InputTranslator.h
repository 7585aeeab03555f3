// Turns SDL window, mouse, touch and key events into the game's input: one touch, the back key,
// going to the background and back.
#pragma once

#include "platform/sdl/DesignFit.h"

#include <cstdint>

union SDL_Event;

namespace zb {

struct InputEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        BackKey,
        Background,
        Foreground,
        Resized,
        Quit
    };
    Kind kind = Kind::Quit;
    float x = 0.0f; // design points, for touches
    float y = 0.0f;
};

// The game knows one finger. The mouse (left button) is that finger; on a touch screen the first
// finger down is, and further fingers are ignored until it lifts. Mouse events that SDL makes up
// from touches are dropped so one finger is never seen twice.
class InputTranslator final {
public:
    static constexpr int kMaxEventsPerSdlEvent = 2;

    // Fills out with up to kMaxEventsPerSdlEvent events and returns how many. window maps window
    // points to design points.
    int translate(const SDL_Event& event, const DesignFit& window, InputEvent* out);

    bool isTouching() const { return m_source != Source::None; }
    bool isInBackground() const { return m_bMinimized || !m_bFocused; }

private:
    enum class Source { None, Mouse, Finger };

    int lifecycle(bool wasBackground, InputEvent* out);

    Source m_source = Source::None;
    int64_t m_nFingerId = 0;
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
    bool m_bFocused = true;
    bool m_bMinimized = false;
};

} // namespace zb
