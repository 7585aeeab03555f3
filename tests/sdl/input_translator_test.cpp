// Mouse, touch, keys and window events turned into the game's one-finger input and lifecycle.
#include "platform/sdl/InputTranslator.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

using zb::DesignFit;
using zb::InputEvent;
using zb::InputTranslator;
using Kind = zb::InputEvent::Kind;

namespace {

// Feeds hand-built SDL events through an InputTranslator and compares the game events that come
// out. The small builders zero an SDL_Event and fill in the fields a case needs, feed() runs a
// list through one translator and collects the results, and kinds() drops the positions where just
// the order matters. The translator remembers the finger in use, its last position and whether the
// game is in the background, so the order of events in a list is part of each case.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The which field tells a real mouse from one that SDL makes up from a touch, which carries
// SDL_TOUCH_MOUSEID.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, which comes
// in window pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}

// A non-zero repeat marks a key being held down, which must not count as another press.
SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct Seen {
    Kind kind;
    float x, y;
};

// The translator is passed in and not reset, so a caller can look at its state afterwards. One SDL
// event can give no game event, one or several: losing focus during a touch gives a cancel and
// then the background event. The buffer therefore has the translator's own maximum size, and just
// the first n entries are read.
std::vector<Seen> feed(InputTranslator& in, const DesignFit& fit, const std::vector<SDL_Event>& events) {
    std::vector<Seen> seen;
    for (const SDL_Event& e : events) {
        InputEvent out[InputTranslator::kMaxEventsPerSdlEvent];
        const int n = in.translate(e, fit, out);
        for (int i = 0; i < n; ++i) {
            seen.push_back(Seen{out[i].kind, out[i].x, out[i].y});
        }
    }
    return seen;
}

std::vector<Kind> kinds(const std::vector<Seen>& seen) {
    std::vector<Kind> k;
    for (const Seen& s : seen) {
        k.push_back(s.kind);
    }
    return k;
}

// One row: the SDL events in order and the exact kinds expected from them. An empty expect list
// means that all of them must be swallowed.
struct SequenceCase {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<Kind> expect;
};

} // namespace

TEST(InputTranslator, EventSequencesGiveOneFingerAndTheLifecycle) {
    // Two rules run through the table. One pointer owns the touch from press to release, and
    // others are ignored meanwhile, even their own release. Background and foreground come in
    // pairs: losing focus and then being minimised gives one Background, and Foreground waits
    // until the window is both restored and focused. A release that arrives after a cancel gives
    // nothing, because the touch has already ended.
    const std::vector<SequenceCase> cases = {
        {"mouse press, drag, release",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), mouseMotion(20, 10),
          mouseButton(SDL_MOUSEBUTTONUP, 30, 10)},
         {Kind::TouchBegan, Kind::TouchMoved, Kind::TouchEnded}},
        {"mouse motion without a button is no touch", {mouseMotion(20, 10), mouseMotion(25, 10)}, {}},
        {"right button is ignored",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)},
         {}},
        {"mouse made up from a touch is not seen twice",
         {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 256, 455, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseMotion(260, 455, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONUP, 256, 455, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         {Kind::TouchBegan, Kind::TouchEnded}},
        {"a second finger is ignored until the first lifts",
         {finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
          finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
          finger(SDL_FINGERMOTION, 1, 0.2f, 0.1f), finger(SDL_FINGERUP, 1, 0.2f, 0.1f),
          finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)},
         {Kind::TouchBegan, Kind::TouchMoved, Kind::TouchEnded, Kind::TouchBegan}},
        {"a finger while the mouse is down is ignored",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 3, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONUP, 10, 10)},
         {Kind::TouchBegan, Kind::TouchEnded}},
        {"back keys: Escape, Backspace, Android back; key repeat and other keys are not",
         {key(SDLK_ESCAPE), key(SDLK_ESCAPE, 1), key(SDLK_BACKSPACE), key(SDLK_AC_BACK), key(SDLK_a),
          key(SDLK_RETURN)},
         {Kind::BackKey, Kind::BackKey, Kind::BackKey}},
        {"focus lost and gained",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {Kind::Background, Kind::Foreground}},
        {"minimised while unfocused goes to the background once and comes back once",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
          window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {Kind::Background, Kind::Foreground}},
        {"restored but still unfocused stays in the background",
         {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_FOCUS_LOST),
          window(SDL_WINDOWEVENT_RESTORED)},
         {Kind::Background}},
        {"leaving with a finger down cancels the touch first",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), window(SDL_WINDOWEVENT_FOCUS_LOST),
          mouseButton(SDL_MOUSEBUTTONUP, 10, 10)},
         {Kind::TouchBegan, Kind::TouchCancelled, Kind::Background}},
        {"mobile app events",
         {plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)},
         {Kind::Background, Kind::Foreground}},
        {"resize and quit",
         {window(SDL_WINDOWEVENT_SIZE_CHANGED), plain(SDL_QUIT)},
         {Kind::Resized, Kind::Quit}},
    };
    const DesignFit fit(512, 911);
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new translator for each row, since the restored but unfocused row ends in the
        // background and would upset the row after it.
        InputTranslator in;
        EXPECT_EQ(kinds(feed(in, fit, c.events)), c.expect);
    }
}

TEST(InputTranslator, TouchPositionsAreDesignPoints) {
    // A window twice the design width and the design height: x halves, y flips.
    const DesignFit fit(1024, 911);
    InputTranslator in;
    auto seen = feed(in, fit,
                     {mouseButton(SDL_MOUSEBUTTONDOWN, 512, 0), mouseMotion(1024, 911),
                      mouseButton(SDL_MOUSEBUTTONUP, 0, 455), finger(SDL_FINGERDOWN, 4, 0.25f, 0.5f),
                      finger(SDL_FINGERUP, 4, 1.0f, 0.0f)});
    ASSERT_EQ(seen.size(), 5u);
    // Mouse pixels are halved in x and flipped in y, so (0, 455) becomes (0, 911 - 455) = (0,
    // 456). A finger is first scaled to the window: (0.25, 0.5) is pixel (256, 455.5), which gives
    // the design point (128, 455.5).
    const float expect[5][2] = {{256, 911}, {512, 0}, {0, 456}, {128, 455.5f}, {512, 911}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(seen[i].x, expect[i][0], 1e-3f) << i;
        EXPECT_NEAR(seen[i].y, expect[i][1], 1e-3f) << i;
    }
}

TEST(InputTranslator, CancelledTouchCarriesTheLastPosition) {
    const DesignFit fit(512, 911);
    InputTranslator in;
    // The window event has no position of its own, so the cancel has to reuse the last move: pixel
    // (40, 811) is design point (40, 911 - 811) = (40, 100), not the press at (10, 0).
    auto seen = feed(
        in, fit,
        {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 911), mouseMotion(40, 811), window(SDL_WINDOWEVENT_MINIMIZED)});
    // The cancel must come before the background event, so the game can drop the touch before it
    // is paused. The check is an assert because seen[2] is read below.
    ASSERT_EQ(kinds(seen), (std::vector<Kind>{Kind::TouchBegan, Kind::TouchMoved, Kind::TouchCancelled,
                                              Kind::Background}));
    EXPECT_FLOAT_EQ(seen[2].x, 40.0f);
    EXPECT_FLOAT_EQ(seen[2].y, 100.0f);
    // The cancel also frees the finger; otherwise the next press after coming back would be
    // ignored as a second one.
    EXPECT_FALSE(in.isTouching());
    EXPECT_TRUE(in.isInBackground());
}
