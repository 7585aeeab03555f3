// The desktop frame loop: events in, one game step, one picture out, sixty times a second.
#pragma once

#include "platform/sdl/FramePacer.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/ScriptedInput.h"

#include <string>
#include <vector>

namespace zb {

class View;

// What the loop drives. Touch positions arrive in design points.
class LoopClient {
public:
    virtual ~LoopClient() = default;
    virtual void onInput(const InputEvent& event) = 0; // touches and the back key
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
    virtual void step(double dt) = 0;
    // Draws the frame on the view's renderer, which the loop has cleared.
    virtual void draw() = 0;
    // After a frame: true when nothing on show moves or waits on time (no actions, timers or
    // animations), so the loop may idle until input comes, stepping only a few times a second.
    virtual bool isStill() const { return false; }
};

class DesktopLoop final {
public:
    // While the client is still, the loop waits this long for input between frames.
    static constexpr int kStillWaitMs = 100;

    DesktopLoop(View& view, LoopClient& client);

    // Runs exactly this many frames of 1/60 s each, as fast as the machine can, then stops;
    // focus changes are not passed on, so such a run always ends the same way.
    void setFixedFrames(int frames) { m_nFixedFrames = frames; }
    // Every frame is exactly 1/60 s and focus changes are not passed on, with no end of its own (a
    // script in the window: it decides how many frames run).
    void setFixedStep(bool on) { m_bFixedStep = on; }
    // Paced as usual, but every frame advances the game by exactly 1/60 s (a recorded session
    // replays frame by frame).
    void setSteadyStep(bool on) { m_bSteadyStep = on; }
    // Scripted drags are played as left-button mouse events of the window on their frames.
    void setScript(ScriptedInput script) { m_script = std::move(script); }
    // After the last fixed frame, the picture is written here as PNG.
    void setScreenshot(const std::string& path) { m_strScreenshot = path; }

    // The game's requests when it goes to the background and back: the loop stops stepping and
    // drawing (and waits for events) until started again.
    void stopAnimation() { m_bAnimating = false; }
    void startAnimation();
    bool isAnimating() const { return m_bAnimating; }

    // Returns 0, or 1 when the screenshot could not be written.
    int run();
    // One pass: events, then (when animating) one frame. False once the loop should end.
    bool runOnce();
    void quit() { m_bQuit = true; }
    int frameCount() const { return m_nFrame; }

private:
    void dispatch(const InputEvent& event);
    void pushScriptedEvents();
    double now() const;
    double displayInterval() const; // 1 / the display's refresh rate

    View& m_view;
    LoopClient& m_client;
    InputTranslator m_translator;
    FramePacer m_pacer;
    ScriptedInput m_script;
    std::vector<InputEvent> m_vScripted;
    std::string m_strScreenshot;
    int m_nFixedFrames = 0;
    int m_nFrame = 0;
    int m_nExitCode = 0;
    bool m_bAnimating = true;
    bool m_bQuit = false;
    bool m_bPacerStarted = false;
    bool m_bFixedStep = false;
    bool m_bSteadyStep = false;
    bool m_bStill = false;
};

} // namespace zb
