// Turns SDL window, mouse, touch and key events into the game's input.
#include "platform/sdl/InputTranslator.h"

#include <SDL.h>

namespace zb {

namespace {

// Takes window points and stores design points, so the upward-growing y is settled here and the
// game never sees window coordinates.
InputEvent touch(InputEvent::Kind kind, const DesignFit& window, float windowX, float windowY) {
    InputEvent e;
    e.kind = kind;
    window.targetToDesign(windowX, windowY, e.x, e.y);
    return e;
}

// For events without a place; x and y keep their default of 0.
InputEvent simple(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

} // namespace

// Reports a change of state, not each window event: losing focus and then being minimised gives
// one Background, since the second call finds the state unchanged. The caller must read
// wasBackground before it alters a flag. With a touch held, the cancel goes out before Background,
// which makes the two events that kMaxEventsPerSdlEvent leaves room for.
int InputTranslator::lifecycle(bool wasBackground, InputEvent* out) {
    bool nowBackground = isInBackground();
    if (nowBackground == wasBackground) {
        return 0;
    }
    int n = 0;
    if (nowBackground && m_source != Source::None) {
        // A finger held while the game leaves will never be seen lifting.
        InputEvent cancel = simple(InputEvent::Kind::TouchCancelled);
        // A window event carries no touch position, so the cancel is given the last one reported.
        cancel.x = m_fLastX;
        cancel.y = m_fLastY;
        out[n++] = cancel;
        // With the source cleared, a release that still arrives later is dropped instead of ending
        // a touch that was already cancelled.
        m_source = Source::None;
    }
    out[n++] = simple(nowBackground ? InputEvent::Kind::Background : InputEvent::Kind::Foreground);
    return n;
}

// Touch cases break out of the switch so that their position is remembered at the end; the other
// cases return directly and leave it alone.
int InputTranslator::translate(const SDL_Event& event, const DesignFit& window, InputEvent* out) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // A press is refused while any touch is held, so a mouse click cannot start a second touch
        // during a finger's.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            m_source != Source::None) {
            return 0;
        }
        m_source = Source::Mouse;
        out[0] = touch(InputEvent::Kind::TouchBegan, window, static_cast<float>(event.button.x),
                       static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEMOTION:
        // Movement without a held left button stops here, so plain hovering never reaches the
        // game.
        if (event.motion.which == SDL_TOUCH_MOUSEID || m_source != Source::Mouse) {
            return 0;
        }
        out[0] = touch(InputEvent::Kind::TouchMoved, window, static_cast<float>(event.motion.x),
                       static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            m_source != Source::Mouse) {
            return 0;
        }
        m_source = Source::None;
        out[0] = touch(InputEvent::Kind::TouchEnded, window, static_cast<float>(event.button.x),
                       static_cast<float>(event.button.y));
        break;
    case SDL_FINGERDOWN:
        if (m_source != Source::None) {
            return 0;
        }
        m_source = Source::Finger;
        // Later motion and lift events are matched against this id, which keeps a second finger
        // from moving or ending the touch.
        m_nFingerId = event.tfinger.fingerId;
        // SDL gives finger positions as fractions of the window, so they are scaled up first: 0.5
        // in a target 1024 wide becomes 512. The fit passed in must therefore be the window's, not
        // one made for pixels.
        out[0] = touch(InputEvent::Kind::TouchBegan, window, event.tfinger.x * window.targetWidth(),
                       event.tfinger.y * window.targetHeight());
        break;
    case SDL_FINGERMOTION:
        if (m_source != Source::Finger || event.tfinger.fingerId != m_nFingerId) {
            return 0;
        }
        out[0] = touch(InputEvent::Kind::TouchMoved, window, event.tfinger.x * window.targetWidth(),
                       event.tfinger.y * window.targetHeight());
        break;
    case SDL_FINGERUP:
        if (m_source != Source::Finger || event.tfinger.fingerId != m_nFingerId) {
            return 0;
        }
        m_source = Source::None;
        out[0] = touch(InputEvent::Kind::TouchEnded, window, event.tfinger.x * window.targetWidth(),
                       event.tfinger.y * window.targetHeight());
        break;
    case SDL_KEYDOWN:
        // A key held down repeats its event; only the first press counts, so holding Escape goes
        // back one step.
        if (event.key.repeat != 0) {
            return 0;
        }
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            out[0] = simple(InputEvent::Kind::BackKey);
            return 1;
        default:
            return 0;
        }
    case SDL_WINDOWEVENT: {
        // Taken before the flags change below, because lifecycle compares the old state with the
        // new one.
        const bool wasBackground = isInBackground();
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_bFocused = false;
            return lifecycle(wasBackground, out);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_bFocused = true;
            return lifecycle(wasBackground, out);
        case SDL_WINDOWEVENT_MINIMIZED:
            m_bMinimized = true;
            return lifecycle(wasBackground, out);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Focus is left as it was: a window restored without focus stays in the background
            // until focus is gained.
            m_bMinimized = false;
            return lifecycle(wasBackground, out);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out[0] = simple(InputEvent::Kind::Resized);
            return 1;
        default:
            return 0;
        }
    }
    case SDL_APP_WILLENTERBACKGROUND: {
        const bool wasBackground = isInBackground();
        m_bMinimized = true;
        return lifecycle(wasBackground, out);
    }
    case SDL_APP_DIDENTERFOREGROUND: {
        const bool wasBackground = isInBackground();
        m_bMinimized = false;
        // Focus is set as well, since a focus loss noted earlier would otherwise keep the game in
        // the background.
        m_bFocused = true;
        return lifecycle(wasBackground, out);
    }
    case SDL_QUIT:
        out[0] = simple(InputEvent::Kind::Quit);
        return 1;
    default:
        return 0;
    }
    // Kept in design points, so a cancel sent after a resize still names the right place.
    m_fLastX = out[0].x;
    m_fLastY = out[0].y;
    return 1;
}

} // namespace zb
