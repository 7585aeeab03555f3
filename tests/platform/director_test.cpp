// Tests of the director: scene changes at the end of the frame, fades, the scene stack, pausing
// the frame loop and the simulated clock.
#include "platform/core/Director.h"

#include "platform/core/Actions.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zb;

// Records its life cycle into a shared log.
class LoggedScene final : public Scene {
public:
    LoggedScene(std::string name, std::vector<std::string>* log) : m_strName(std::move(name)), m_pLog(log) {}
    void onEnter() override {
        // The line is logged after the base has entered, and the one in onExit before the base
        // leaves, so both are written between the base's own enter and exit.
        Scene::onEnter();
        m_pLog->push_back("enter " + m_strName);
    }
    void onExit() override {
        m_pLog->push_back("exit " + m_strName);
        Scene::onExit();
    }

private:
    std::string m_strName;
    std::vector<std::string>* m_pLog;
};

class DirectorTest : public zbtest::EngineTest {
protected:
    // The scenes log into this fixture: end them while the log still exists.
    void TearDown() override { director().reset(); }
    Ptr<LoggedScene> scene(const std::string& name) { return make<LoggedScene>(name, &m_vLog); }
    static Director& director() { return Director::getInstance(); }
    std::vector<std::string> m_vLog;
};

TEST_F(DirectorTest, AReplaceWaitsForTheEndOfTheFrame) {
    auto map = scene("map");
    director().runWithScene(map);
    EXPECT_EQ(director().getRunningScene(), map.get());

    // A timer of the old scene asks for the change; the rest of that frame still runs there.
    auto level = scene("level");
    int oldSceneFrames = 0;
    auto ticker = Node::create();
    map->addChild(ticker);
    ticker->schedule([&](float) { ++oldSceneFrames; }, 0.0f, "tick");
    auto asker = Node::create();
    map->addChild(asker, -1); // ticks before the ticker
    asker->scheduleOnce([&](float) { director().replaceScene(level); }, 0.0f, "go");
    env.step();
    // The asker ticks first, so a count of 1 shows that the ticker still ran after the change was
    // asked for.
    EXPECT_EQ(oldSceneFrames, 1);
    EXPECT_EQ(director().getRunningScene(), level.get());
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"enter map", "exit map", "enter level"}));
    EXPECT_FALSE(ticker->isScheduled("tick")) << "the replaced scene was cleaned up";
}

TEST_F(DirectorTest, ChangesAskedTogetherHappenInOrder) {
    director().runWithScene(scene("a"));
    director().pushScene(scene("b"));
    director().replaceScene(scene("c"));
    // Both changes are only queued here, and the stack still holds just a. The step then pushes b
    // on a and replaces the top, b, by c, which leaves a and c.
    EXPECT_EQ(director().getSceneCount(), 1u);
    env.step();
    EXPECT_EQ(director().getSceneCount(), 2u);
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "enter c"}));
    m_vLog.clear();
    director().popScene();
    env.step();
    // The push only covered a and left it on the stack, so popping c enters the same scene again.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"exit c", "enter a"}));
}

TEST_F(DirectorTest, APushedSceneHoldsTheOneBelow) {
    auto below = scene("below");
    director().runWithScene(below);
    auto mover = Node::create();
    below->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // The node gains 1 point a frame: 30 here, and one more in the frame that does the push.
    env.run(0.5);
    director().pushScene(scene("top"));
    env.step(); // the push happens at the end of this frame, which still moves
    EXPECT_NEAR(mover->getPositionX(), 31.0f, 1e-3f);
    env.run(2.0);
    EXPECT_NEAR(mover->getPositionX(), 31.0f, 1e-3f);
    director().popScene();
    // The pop waits for the end of the first of these 30 frames, so 29 are left to move in: 31 +
    // 29 = 60, just the end of the move.
    env.run(0.5);
    EXPECT_NEAR(mover->getPositionX(), 60.0f, 1e-3f);
}

TEST_F(DirectorTest, AFadeSwapsHalfWayAndBlocksInputUntilItEnds) {
    auto first = scene("first");
    auto second = scene("second");
    director().runWithScene(first);
    int touches = 0;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    director().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    director().replaceScene(second, 1.0f);
    env.step(); // the fade begins at the end of this frame
    EXPECT_TRUE(director().isInTransition());
    std::vector<int> opacity;
    for (int i = 0; i < 60; ++i) {
        // The 60 frames make two halves: the opacity rises over 30 frames, the scenes are swapped
        // at i = 29, and then it falls again.
        env.tap({10, 10}); // one frame each
        opacity.push_back(director().getFadeOpacity());
        if (i == 28) {
            EXPECT_EQ(director().getRunningScene(), first.get());
        }
        if (i == 29) {
            EXPECT_EQ(director().getRunningScene(), second.get());
        }
    }
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(touches, 0);
    // After 15 of 30 frames the opacity is 255 * 15 / 30 = 127.5, cut to 127; after 29 it is
    // 246.5, cut to 246. On the way back, i = 44 is the 15th frame of its half.
    EXPECT_EQ(opacity[14], 127);
    EXPECT_EQ(opacity[28], 246);
    EXPECT_EQ(opacity[44], 127);
    EXPECT_EQ(opacity[59], 0);
    env.tap({10, 10});
    // The same tap now arrives, so the zero above came from the fade and not from a listener that
    // does not work.
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, ThePausedLoopAdvancesNoTime) {
    director().runWithScene(scene("s"));
    int calls = 0;
    director().getRunningScene()->schedule([&](float) { ++calls; }, 0.5f, "half");
    director().pause();
    env.run(3.0);
    EXPECT_EQ(calls, 0);
    director().resume();
    env.run(3.0);
    // Three seconds hold six half seconds. If the paused time had been saved up, there would be
    // more calls than that.
    EXPECT_EQ(calls, 6);
}

TEST_F(DirectorTest, TheFrameClockDrivesTheMainLoop) {
    director().runWithScene(scene("s"));
    director().setFrameClock(std::make_shared<FixedFrameClock>(0.05));
    for (int i = 0; i < 20; ++i)
        director().mainLoop();
    // Twenty frames of 0.05 s make one second. The comparison is exact, so no rounding may build
    // up from frame to frame.
    EXPECT_EQ(director().getTotalTicks(), kTicksPerSecond);
    EXPECT_EQ(director().getFrameNumber(), 20u);
}

TEST_F(DirectorTest, ResetEndsEveryScene) {
    director().runWithScene(scene("a"));
    director().pushScene(scene("b"));
    env.step();
    // This change is still waiting when the reset comes and has to be dropped with it: "never"
    // does not show in the log, even after another step.
    director().replaceScene(scene("never"));
    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getFrameNumber(), 0u);
    env.step();
    // The push had already made a exit, so the reset ends only b, and a is not logged a second
    // time.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b"}));
}

} // namespace

namespace {

using SettleTest = zbtest::EngineTest;

TEST_F(SettleTest, SettleWaitsForWhatEndsAndIgnoresWhatRunsForEver) {
    Scene* scene = env.scene();
    auto spinner = Node::create();
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
    spinner->schedule([](float) {}, 1.0f, "clock"); // repeats for ever
    bool done = false;
    spinner->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([&] {
                                            // This timer starts only when the call comes at 2.0 s,
                                            // so settle has to look for new work as it goes; 2.0 +
                                            // 1.5 gives the 3.5 s expected below.
                                            spinner->scheduleOnce([&](float) { done = true; }, 1.5f, "later");
                                        })));
    EXPECT_TRUE(env.settle());
    EXPECT_TRUE(done);
    EXPECT_NEAR(env.now(), 3.5, 1.0 / 60.0 + 1e-9);

    spinner->runAction(MoveBy::create(10.0f, Vec2(1, 0)));
    EXPECT_FALSE(env.settle(5.0)) << "a limit shorter than the work";
}

} // namespace
