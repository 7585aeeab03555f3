// The desktop frame loop.
#include "platform/sdl/DesktopLoop.h"

#include "platform/core/Log.h"
#include "platform/sdl/View.h"

#include <SDL.h>

#include <cmath>

#ifdef __EMSCRIPTEN__
// In a web page the loop gives the browser back its thread until the next animation frame
// (apps/web/frame.js).
extern "C" void zembrilo_wait_for_frame();
#endif

namespace zb {

DesktopLoop::DesktopLoop(View& view, LoopClient& client) : m_view(view), m_client(client) {}

double DesktopLoop::displayInterval() const {
    SDL_DisplayMode mode;
    SDL_Window* window = m_view.window();
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / mode.refresh_rate;
    }
    return FramePacer::kFrameInterval;
}

double DesktopLoop::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void DesktopLoop::startAnimation() {
    if (!m_bAnimating) {
        m_bAnimating = true;
        m_pacer.restart(now());
    }
}

void DesktopLoop::dispatch(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Quit:
        m_bQuit = true;
        break;
    case InputEvent::Kind::Resized:
        m_view.refreshSize();
        break;
    case InputEvent::Kind::Background:
        if (m_nFixedFrames == 0 && !m_bFixedStep) {
            m_client.onBackground();
        }
        break;
    case InputEvent::Kind::Foreground:
        if (m_nFixedFrames == 0 && !m_bFixedStep) {
            m_client.onForeground();
        }
        break;
    default:
        m_client.onInput(event);
        break;
    }
}

// Scripted drags enter as mouse events of the window, so they take the same way as a player's.
void DesktopLoop::pushScriptedEvents() {
    m_vScripted.clear();
    m_script.eventsForFrame(m_nFrame, m_vScripted);
    const Uint32 windowId = m_view.window() ? SDL_GetWindowID(m_view.window()) : 0;
    for (const InputEvent& e : m_vScripted) {
        float wx = 0.0f, wy = 0.0f;
        m_view.windowFit().designToTarget(e.x, e.y, wx, wy);
        SDL_Event sdl{};
        if (e.kind == InputEvent::Kind::TouchMoved) {
            sdl.type = SDL_MOUSEMOTION;
            sdl.motion.windowID = windowId;
            sdl.motion.state = SDL_BUTTON_LMASK;
            sdl.motion.x = static_cast<Sint32>(std::lround(wx));
            sdl.motion.y = static_cast<Sint32>(std::lround(wy));
        } else {
            sdl.type = e.kind == InputEvent::Kind::TouchBegan ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            sdl.button.windowID = windowId;
            sdl.button.button = SDL_BUTTON_LEFT;
            sdl.button.state = e.kind == InputEvent::Kind::TouchBegan ? SDL_PRESSED : SDL_RELEASED;
            sdl.button.clicks = 1;
            sdl.button.x = static_cast<Sint32>(std::lround(wx));
            sdl.button.y = static_cast<Sint32>(std::lround(wy));
        }
        SDL_PushEvent(&sdl);
    }
}

bool DesktopLoop::runOnce() {
    const bool fixed = m_nFixedFrames > 0 || m_bFixedStep;
    if (m_bAnimating || fixed) {
        pushScriptedEvents();
    }
    SDL_Event event;
    // In the background the loop only waits for events; while the picture is still it waits a
    // while for input before the next frame.
#ifdef __EMSCRIPTEN__
    const bool poll = true; // a web page never waits inside a frame: the next animation frame is the wait
#else
    const bool poll = fixed || (m_bAnimating && !m_bStill);
#endif
    bool have = poll ? SDL_PollEvent(&event) != 0
                     : SDL_WaitEventTimeout(&event, m_bAnimating ? kStillWaitMs : 100) != 0;
    while (have) {
        InputEvent out[InputTranslator::kMaxEventsPerSdlEvent];
        const int n = m_translator.translate(event, m_view.windowFit(), out);
        for (int i = 0; i < n; ++i) {
            dispatch(out[i]);
        }
        have = SDL_PollEvent(&event) != 0;
    }
    if (m_bQuit) {
        return false;
    }
    if (!m_bAnimating && !fixed) {
        return true;
    }

    double dt = FramePacer::kFrameInterval;
    if (!fixed) {
        if (!m_bPacerStarted) {
            m_pacer.setInterval(displayInterval());
            m_pacer.start(now());
            m_bPacerStarted = true;
        }
        dt = m_pacer.beginFrame(now());
        if (m_bSteadyStep) {
            dt = FramePacer::kFrameInterval;
        }
    }
    m_client.step(dt);

    SDL_Renderer* renderer = m_view.renderer();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    m_client.draw();
    ++m_nFrame;
    if (m_nFixedFrames > 0 && m_nFrame >= m_nFixedFrames) {
        if (!m_strScreenshot.empty() && !m_view.savePng(m_strScreenshot)) {
            m_nExitCode = 1;
        }
        SDL_RenderPresent(renderer);
        return false;
    }
    SDL_RenderPresent(renderer);
    m_bStill = !fixed && m_client.isStill();
#ifndef __EMSCRIPTEN__ // in a web page the browser's animation frames pace the loop
    // A display that paces the frames lets the loop go on at once; one that only says so (the
    // frames come far faster than it shows them) is waited for like one without vsync.
    if (!fixed && !m_bStill && !(m_view.hasVsync() && m_pacer.vsyncHolds())) {
        const double wait = m_pacer.waitAfterFrame(now());
        if (wait > 0.0) {
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
#endif
    return true;
}

int DesktopLoop::run() {
    while (runOnce()) {
#ifdef __EMSCRIPTEN__
        zembrilo_wait_for_frame();
#endif
    }
    return m_nExitCode;
}

} // namespace zb
