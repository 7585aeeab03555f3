// Tests of timers: exact delays and intervals on the simulated clock, repeats, changes made
// while timers fire, and pausing per target.
#include "platform/core/Scheduler.h"

#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zb::Director;
using zb::Node;

class SchedulerTest : public zbtest::EngineTest {
protected:
    // A node in the running scene.
    Node* addNode() {
        auto node = Node::create();
        env.scene()->addChild(node);
        return node.get();
    }
    uint64_t frame() const { return Director::getInstance().getFrameNumber(); }
};

TEST_F(SchedulerTest, ThirtyFramesFinishAHalfSecondDelay) {
    Node* node = addNode();
    uint64_t firedAt = 0;
    float argument = 0.0f;
    node->scheduleOnce(
        [&](float dt) {
            firedAt = frame();
            argument = dt;
        },
        0.5f, "delay");
    env.step(29);
    EXPECT_EQ(firedAt, 0u);
    EXPECT_TRUE(node->isScheduled("delay"));
    env.step();
    EXPECT_EQ(firedAt, 30u);
    EXPECT_FLOAT_EQ(argument, 0.5f);
    EXPECT_FALSE(node->isScheduled("delay"));
}

TEST_F(SchedulerTest, IntervalsFireExactlyOnTimeOverLongRuns) {
    struct Case {
        float interval;
        int frames;
        int expectedCalls;
        uint64_t firstFrame;
    } cases[] = {
        {1.0f, 600, 10, 60},  // the level clock
        {0.05f, 600, 200, 3}, // the score roll
        {0.1f, 599, 99, 6},
        {1.0f / 60.0f, 90, 90, 1},
    };
    for (const auto& c : cases) {
        env.reset();
        Node* node = addNode();
        std::vector<uint64_t> frames;
        node->schedule([&](float) { frames.push_back(frame()); }, c.interval, "tick");
        env.step(c.frames);
        ASSERT_EQ(static_cast<int>(frames.size()), c.expectedCalls) << c.interval;
        EXPECT_EQ(frames.front(), c.firstFrame) << c.interval;
        // Evenly spaced: the n-th call lands on n times the first call's frame.
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], c.firstFrame * (i + 1)) << c.interval << " call " << i;
    }
}

TEST_F(SchedulerTest, MeasuredFrameTimesAddUpWithoutDrift) {
    // A real clock gives frames of uneven length; their remainders carry over.
    const double frames[] = {0.0166, 0.0167, 0.0167};
    for (int i = 0; i < 3000; ++i)
        Director::getInstance().step(frames[i % 3]);
    EXPECT_EQ(Director::getInstance().getTotalTicks(), zb::secondsToTicks(50.0));
    for (int i = 0; i < 3600; ++i)
        Director::getInstance().step(1.0 / 60.0);
    EXPECT_EQ(Director::getInstance().getTotalTicks(), zb::secondsToTicks(110.0));
}

TEST_F(SchedulerTest, RepeatsDelaysAndLongFrames) {
    Node* node = addNode();
    std::vector<uint64_t> repeated, delayed;
    node->schedule([&](float) { repeated.push_back(frame()); }, 0.1f, 2, 0.0f, "three times");
    node->schedule([&](float) { delayed.push_back(frame()); }, 0.5f, zb::kRepeatForever, 0.25f, "late start");
    env.run(2.0);
    EXPECT_EQ(repeated, (std::vector<uint64_t>{6, 12, 18}));
    EXPECT_EQ(delayed, (std::vector<uint64_t>{15, 45, 75, 105}));

    // One long frame catches up on every call it covers.
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.1f, "catch up");
    Director::getInstance().step(0.35);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, PerFrameCallbacksAndUpdateGetTheFrameTime) {
    struct Ticker final : Node {
        std::vector<float> dts;
        void update(float dt) override { dts.push_back(dt); }
    };
    auto ticker = zb::make<Ticker>();
    env.scene()->addChild(ticker);
    ticker->scheduleUpdate();
    std::vector<float> everyFrame;
    ticker->schedule([&](float dt) { everyFrame.push_back(dt); }, 0.0f, "frame");
    env.step(3);
    EXPECT_EQ(ticker->dts, (std::vector<float>(3, 1.0f / 60.0f)));
    EXPECT_EQ(everyFrame, (std::vector<float>(3, 1.0f / 60.0f)));
    ticker->unscheduleUpdate();
    env.step();
    EXPECT_EQ(ticker->dts.size(), 3u);
}

TEST_F(SchedulerTest, CallbacksMayAddAndRemoveTimersWhileTheyFire) {
    Node* node = addNode();
    std::vector<std::string> calls;
    // Both fall due in frame 6; the first cancels the second and starts a third.
    node->scheduleOnce(
        [&](float) {
            calls.push_back("first");
            node->unschedule("second");
            node->unschedule("first"); // its own, already ending: harmless
            node->scheduleOnce([&](float) { calls.push_back("third"); }, 0.0f, "third");
        },
        0.1f, "first");
    node->scheduleOnce([&](float) { calls.push_back("second"); }, 0.1f, "second");
    env.step(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    env.step(); // a timer added while a frame runs starts with the next frame
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    // A repeating timer that cancels itself stops at once.
    int count = 0;
    node->schedule(
        [&](float) {
            if (++count == 2) node->unschedule("self");
        },
        0.0f, "self");
    env.step(5);
    EXPECT_EQ(count, 2);
}

TEST_F(SchedulerTest, RescheduingAKeyReplacesTheTimer) {
    Node* node = addNode();
    int a = 0, b = 0;
    node->schedule([&](float) { ++a; }, 0.1f, "clock");
    node->schedule([&](float) { ++b; }, 0.5f, "clock");
    env.run(1.0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

TEST_F(SchedulerTest, PausedTargetsHoldTheirTimeAndResumeWithoutCatchingUp) {
    Node* node = addNode();
    Node* other = addNode();
    int calls = 0, otherCalls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "clock");
    other->schedule([&](float) { ++otherCalls; }, 1.0f, "clock");
    env.run(0.5);
    node->pause();
    env.run(10.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(otherCalls, 10);
    node->resume();
    env.run(0.5);
    EXPECT_EQ(calls, 1); // half a second before the pause and half after
}

TEST_F(SchedulerTest, DirectorTimersBelongToTheirOwnerKey) {
    zb::Scheduler& scheduler = Director::getInstance().getScheduler();
    int owner1 = 0, owner2 = 0;
    int calls1 = 0, calls2 = 0;
    scheduler.schedule([&](float) { ++calls1; }, &owner1, 0.5f, false, "roll");
    scheduler.schedule([&](float) { ++calls2; }, &owner2, 0.5f, false, "roll");
    env.run(1.0);
    scheduler.pauseTarget(&owner1);
    env.run(1.0);
    EXPECT_EQ(calls1, 2);
    EXPECT_EQ(calls2, 4);
    scheduler.resumeTarget(&owner1);
    scheduler.unscheduleAllForTarget(&owner2);
    env.run(1.0);
    EXPECT_EQ(calls1, 4);
    EXPECT_EQ(calls2, 4);
    EXPECT_TRUE(scheduler.isScheduled("roll", &owner1));
    EXPECT_FALSE(scheduler.isScheduled("roll", &owner2));
}

TEST_F(SchedulerTest, TimersLiveWithTheirNode) {
    auto node = Node::create();
    env.scene()->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.0f, "frame");
    env.step(2);
    node->removeFromParentAndCleanup(false); // kept, but out of the scene: no time
    env.step(2);
    EXPECT_EQ(calls, 2);
    env.scene()->addChild(node);
    env.step(2);
    EXPECT_EQ(calls, 4);
    node->removeFromParent(); // with cleanup: its timers end
    env.scene()->addChild(node);
    env.step(2);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(node->isScheduled("frame"));
}

} // namespace
