// The desktop frame loop: fixed-step runs, scripted drags, screenshots, background and quitting.
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/View.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <vector>

using zb::InputEvent;
using Kind = zb::InputEvent::Kind;

namespace {

// Runs a DesktopLoop on a hidden window with a client that records what the loop calls. SDL events
// are pushed into the queue before run() or runOnce(), and the tests then read the recorded
// touches, step times and counters. A touch is stamped with the number of steps already done,
// which makes its frame number count from 0. When its loop pointer is set, the client also stops
// the loop on going to the background and starts it again on return; with a null pointer it just
// counts.
class RecordingClient final : public zb::LoopClient {
public:
    struct Touch {
        int frame;
        Kind kind;
        float x, y;
    };
    void onInput(const InputEvent& e) override { touches.push_back(Touch{steps, e.kind, e.x, e.y}); }
    void onBackground() override {
        ++backgrounds;
        if (loop) {
            loop->stopAnimation();
        }
    }
    void onForeground() override {
        ++foregrounds;
        if (loop) {
            loop->startAnimation();
        }
    }
    void step(double dt) override {
        ++steps;
        dts.push_back(dt);
    }
    void draw() override {
        ++draws;
        SDL_SetRenderDrawColor(renderer, 200, 10, 10, 255);
        SDL_Rect r{0, 0, 100, 100};
        SDL_RenderFillRect(renderer, &r);
    }

    zb::DesktopLoop* loop = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<Touch> touches;
    std::vector<double> dts;
    int steps = 0, draws = 0, backgrounds = 0, foregrounds = 0;
};

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

class DesktopLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        zbtest::startSdlVideo();
        zb::ViewOptions options;
        options.hidden = true;
        options.vsync = false;
        m_view = zb::View::createWindow(options);
        ASSERT_TRUE(m_view);
        // Creating the window can queue events of its own, such as focus changes. They are dropped
        // so that a test sees just the events it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // draw() uses this renderer without a check, so it has to be set before a loop runs.
        m_client.renderer = m_view->renderer();
    }

    std::unique_ptr<zb::View> m_view;
    RecordingClient m_client;
};

} // namespace

TEST_F(DesktopLoopTest, FixedRunStepsSixtiethsPlaysTheScriptAndWritesTheScreenshot) {
    zbtest::TempDir dir;
    zb::DesktopLoop loop(*m_view, m_client);
    loop.setFixedFrames(20);
    // The 60 points from x = 100 to x = 160 are covered in six moves of 10, so the first move
    // lands on 110. The drag ends on frame 11, well inside the 20 frames of the run.
    zb::ScriptedDrag drag;
    drag.frame = 5;
    drag.x0 = 100;
    drag.y0 = 200;
    drag.x1 = 160;
    drag.y1 = 200;
    loop.setScript(zb::ScriptedInput({drag}));
    loop.setScreenshot(dir.file("shot.png"));
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // a fixed run is not stopped by focus changes

    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(m_client.steps, 20);
    EXPECT_EQ(m_client.draws, 20);
    EXPECT_EQ(m_client.backgrounds, 0);
    // The step time is the exact constant however long the frames really took, which makes a fixed
    // run repeatable.
    for (double dt : m_client.dts) {
        EXPECT_DOUBLE_EQ(dt, 1.0 / 60.0);
    }
    // Press on frame 5 (before its step), six moves, the release with the last move.
    ASSERT_EQ(m_client.touches.size(), 8u);
    EXPECT_EQ(m_client.touches.front().kind, Kind::TouchBegan);
    EXPECT_EQ(m_client.touches.front().frame, 5);
    EXPECT_FLOAT_EQ(m_client.touches.front().x, 100.0f);
    EXPECT_EQ(m_client.touches[1].kind, Kind::TouchMoved);
    EXPECT_FLOAT_EQ(m_client.touches[1].x, 110.0f);
    EXPECT_EQ(m_client.touches.back().kind, Kind::TouchEnded);
    EXPECT_EQ(m_client.touches.back().frame, 5 + zb::ScriptedInput::kDragFrames);
    EXPECT_FLOAT_EQ(m_client.touches.back().x, 160.0f);
    EXPECT_FLOAT_EQ(m_client.touches.back().y, 200.0f);
    EXPECT_TRUE(std::filesystem::exists(dir.file("shot.png")));
}

TEST_F(DesktopLoopTest, MouseEventsArriveAsDesignPointTouches) {
    zb::DesktopLoop loop(*m_view, m_client);
    // A fixed number of frames makes run() return by itself. Both events are queued before it
    // starts.
    loop.setFixedFrames(2);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 256;
    e.button.y = 11;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    loop.run();
    ASSERT_EQ(m_client.touches.size(), 2u);
    EXPECT_EQ(m_client.touches[0].kind, Kind::TouchBegan);
    EXPECT_FLOAT_EQ(m_client.touches[0].x, 256.0f);
    // The window has the design size, so the scale is 1 and just y flips: 911 - 11 = 900.
    EXPECT_FLOAT_EQ(m_client.touches[0].y, 900.0f);
    EXPECT_EQ(m_client.touches[1].kind, Kind::TouchEnded);
}

TEST_F(DesktopLoopTest, BackgroundStopsTheFramesUntilTheForeground) {
    zb::DesktopLoop loop(*m_view, m_client);
    // Without this pointer the client would count the background call but leave the loop
    // animating.
    m_client.loop = &loop;
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(m_client.steps, 1);

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(m_client.backgrounds, 1);
    EXPECT_FALSE(loop.isAnimating());
    // Read after the pass that delivered the focus loss, so the test does not depend on whether
    // that pass still stepped.
    const int stepsBefore = m_client.steps;
    EXPECT_TRUE(loop.runOnce());
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(m_client.steps, stepsBefore) << "no frames while in the background";

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // One pass both delivers the foreground event and plays a frame, since the client restarts the
    // animation from inside the callback.
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(m_client.foregrounds, 1);
    EXPECT_EQ(m_client.steps, stepsBefore + 1);
    // Two passes in the background waited 0.1 s each; none of that time reaches the game.
    EXPECT_LT(m_client.dts.back(), 0.1) << "the time away is not played";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A false result is how runOnce() tells its caller to leave the loop; the passes in the
    // background above still returned true.
    EXPECT_FALSE(loop.runOnce());
}
