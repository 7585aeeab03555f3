// Tests of timed actions: order of steps, side-by-side steps, exact timing, stopping mid-way,
// repeats, reversal and what each action does to its node.
#include "platform/core/Actions.h"

#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zb;

class ActionTest : public zbtest::EngineTest {
protected:
    // Returns a borrowed pointer: the local reference ends here and the scene keeps the node
    // alive, so the pointer is good only while something still holds the node. Being in the
    // running scene is also what gives its actions time.
    Node* addNode() {
        auto node = Node::create();
        env.scene()->addChild(node);
        return node.get();
    }
    // Compared directly with the number of steps taken, which relies on the count starting from 0
    // in each test.
    uint64_t frame() const { return Director::getInstance().getFrameNumber(); }
};

TEST_F(ActionTest, ACallAfterAHalfSecondDelayRunsOnTheThirtiethFrame) {
    Node* node = addNode();
    // 0 stands for not called yet, as the first step is frame 1.
    uint64_t calledAt = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { calledAt = frame(); })));
    // Frame 29 is checked before frame 30 to catch a call that is early as well as one that is
    // late.
    env.step(29);
    EXPECT_EQ(calledAt, 0u);
    env.step();
    EXPECT_EQ(calledAt, 30u);
    // A finished sequence leaves the node by itself.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ShortStepsHandTheRestOfTheFrameOn) {
    // Five delays of 0.01 s end together after 0.05 s, three frames, not five.
    Node* node = addNode();
    uint64_t calledAt = 0;
    ActionList steps;
    for (int i = 0; i < 5; ++i)
        steps.push_back(DelayTime::create(0.01f));
    steps.push_back(CallFunc::create([&] { calledAt = frame(); }));
    node->runAction(Sequence::create(steps));
    // The call has to run in the same frame in which the last delay ends, and rounding in the five
    // small delays must not push it to a fourth frame.
    env.step(3);
    EXPECT_EQ(calledAt, 3u);
}

TEST_F(ActionTest, ACallStepWaitsForEverySideBySideStepBeforeIt) {
    Node* node = addNode();
    std::vector<std::string> log;
    Vec2 atCall;
    // A Spawn lasts as long as its longest part, here the 0.5 s delay. Its own call runs on frame
    // 1, while the call after it waits for frame 30 although the move was over on frame 18.
    node->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.3f, Vec2(30, 0)), DelayTime::create(0.5f), CallFunc::create([&] {
                          log.push_back("with the move at " + std::to_string(frame()));
                      })),
        CallFunc::create([&] {
            log.push_back("after at " + std::to_string(frame()));
            atCall = node->getPosition();
        }),
        MoveBy::create(0.1f, Vec2(0, 10))));
    env.step(18);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0)); // the move ended on frame 18
    env.step(12);
    EXPECT_EQ(log, (std::vector<std::string>{"with the move at 1", "after at 30"}));
    EXPECT_EQ(atCall, Vec2(30, 0));
    // Six frames are the 0.1 s of the last move.
    env.step(6);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-4f);
}

TEST_F(ActionTest, SideBySideStepsProgressInTheSameFrames) {
    Node* node = addNode();
    // MoveTo and MoveBy change the same position at once, so neither may overwrite what the other
    // added in a frame. The end is therefore (100, 60), not the MoveTo target of (100, 50).
    node->runAction(Spawn::create(MoveTo::create(1.0f, Vec2(100, 50)), ScaleTo::create(0.5f, 3.0f),
                                  FadeTo::create(1.0f, 55), MoveBy::create(1.0f, Vec2(0, 10))));
    // A quarter second in, the moves are at 25 percent and the half-second scale is half way from
    // 1 to 3.
    env.step(15);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 12.5f + 2.5f, 1e-3f); // both moves add up
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-4f);
    env.step(45);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3f);
    EXPECT_EQ(node->getScale(), 3.0f);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionStartedDuringAFrameGetsItsFirstTimeInTheNext) {
    Node* node = addNode();
    uint64_t endedAt = 0;
    // The delay ends on frame 6 and its call starts the move from inside the update. The move gets
    // its first time on frame 7, so its 30 frames end on 36.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         node->runAction(
                                             Sequence::create(MoveBy::create(0.5f, Vec2(50, 0)),
                                                              CallFunc::create([&] { endedAt = frame(); })));
                                     })));
    env.step(6);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    env.step(30);
    EXPECT_EQ(endedAt, 36u);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
}

TEST_F(ActionTest, StoppingMidWayLeavesTheNodeWhereItWasAndSkipsLaterSteps) {
    Node* node = addNode();
    bool called = false;
    node->runAction(
        Sequence::create(MoveBy::create(1.0f, Vec2(60, 0)), CallFunc::create([&] { called = true; })));
    Action* spin = node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
    spin->setTag(7);
    env.step(30);
    // Untagged actions carry kInvalidTag, so this stops the move's sequence and spares the spin
    // tagged 7.
    node->stopAllActionsByTag(Action::kInvalidTag);
    env.step(60);
    // Half of the one-second move was done, and stopping neither finishes nor undoes it.
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_FALSE(called);
    // The spin turns 6 degrees a frame for 90 frames. The angle is not wrapped at 360.
    EXPECT_NEAR(node->getRotation(), 540.0f, 1e-2f) << "the tagged spin runs on";
    node->stopActionByTag(7);
    env.step(10);
    EXPECT_NEAR(node->getRotation(), 540.0f, 1e-2f);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(ActionTest, ACallMayStopOrRemoveItsOwnNode) {
    Node* node = addNode();
    int laterSteps = 0;
    // The middle call stops the very sequence that is running it, so the sequence has to notice
    // this before it moves on to the next step.
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++laterSteps; })));
    env.step(10);
    EXPECT_EQ(laterSteps, 0);

    auto flyer = Node::create();
    Node* flyerRaw = flyer.get();
    env.scene()->addChild(flyer);
    flyer.reset(); // the scene holds the last reference
    // RemoveSelf gives up the scene's reference, so the node leaves in the middle of its own
    // actions. The final call must be skipped, and flyerRaw must not be used after that step.
    flyerRaw->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(5, 5)), RemoveSelf::create(),
                                         CallFunc::create([&] { ++laterSteps; })));
    // Still under way when the node is removed, so the update also has to cope with a second
    // action whose node has gone.
    flyerRaw->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    // Counted before stepping, with the flyer and the first node included.
    size_t before = env.scene()->getChildrenCount();
    env.step(10);
    EXPECT_EQ(env.scene()->getChildrenCount(), before - 1);
    EXPECT_EQ(laterSteps, 0);
}

TEST_F(ActionTest, RepeatsRunTheirCountAndForeverRunsOn) {
    Node* node = addNode();
    int calls = 0;
    // Three rounds of 0.1 s move 10 each and end after 0.3 s, well inside the second that is run.
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; })), 3));
    // One round takes 0.5 s and doubles the scale, so the second that is run takes it from 1 to 2
    // to 4. Each round starts from the scale the last one left.
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), ScaleBy::create(0.25f, 2.0f))));
    env.run(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(node->getScale(), 4.0f, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ReversedActionsRetraceTheirSteps) {
    Node* node = addNode();
    node->setPosition(10, 10);
    // The steps add up to 1.4 s and end at x 10 + 40 - 5 = 45 and y 10 + 30 = 40; the jump's
    // height adds nothing once it lands.
    auto out = Sequence::create(MoveBy::create(0.2f, Vec2(40, 0)),
                                EaseElasticOut::create(MoveBy::create(0.5f, Vec2(0, 30)), 0.3f),
                                JumpBy::create(0.3f, Vec2(-5, 0), 20.0f, 2), ScaleBy::create(0.2f, 2.0f),
                                RotateBy::create(0.1f, 45.0f), FadeOut::create(0.1f));
    // The reversed half undoes the last step first, so the fade comes back before the moves do,
    // and the second 1.4 s has to restore the starting state.
    node->runAction(Sequence::create(out, Reverse::create(out)));
    env.run(1.4);
    EXPECT_NEAR(node->getPositionX(), 45.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-3f);
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-4f);
    EXPECT_EQ(node->getOpacity(), 0);
    env.run(1.4);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-3f);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, EachActionEndsOnItsTarget) {
    struct Case {
        const char* what;
        // A factory rather than a ready action, so that each action is made just before its node
        // runs it.
        std::function<Ptr<FiniteTimeAction>()> make;
        std::function<void(Node&)> check;
    };
    const Case cases[] = {
        {"jump lands and peaks", [] { return JumpBy::create(0.5f, Vec2(20, 0), 30.0f, 1); },
         [](Node& n) {
             EXPECT_NEAR(n.getPositionX(), 20.0f, 1e-3f);
             EXPECT_NEAR(n.getPositionY(), 0.0f, 1e-3f);
         }},
        {"jump to", [] { return JumpTo::create(0.5f, Vec2(7, 9), 30.0f, 3); },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7, 9)); }},
        {"rotate the short way", [] { return RotateTo::create(0.5f, 10.0f); },
         [](Node& n) { EXPECT_NEAR(n.getRotation(), 10.0f + 360.0f, 1e-3f); }},
        {"scale to x and y", [] { return ScaleTo::create(0.5f, 0.5f, 2.0f); },
         [](Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.5f);
             EXPECT_EQ(n.getScaleY(), 2.0f);
         }},
        {"fade in", [] { return FadeIn::create(0.5f); }, [](Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"tint", [] { return TintTo::create(0.5f, Color3B(10, 20, 30)); },
         [](Node& n) { EXPECT_EQ(n.getColor(), Color3B(10, 20, 30)); }},
        {"hide", [] { return Hide::create(); }, [](Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"place", [] { return Place::create(Vec2(3, 4)); },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(3, 4)); }},
        {"bounce", [] { return EaseBounceOut::create(MoveTo::create(0.5f, Vec2(0, -100))); },
         [](Node& n) { EXPECT_NEAR(n.getPositionY(), -100.0f, 1e-3f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = addNode();
        // The start values matter to two cases: the rotation to 10 goes the short way from 350 and
        // ends at 370, and the fade in has to start from 0 to show anything.
        node->setRotation(350.0f);
        node->setOpacity(0);
        node->runAction(c.make());
        // As long as the timed actions in the table; Hide and Place take no time of their own.
        env.run(0.5);
        c.check(*node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, RotateToHalfWayCrossesZeroTheShortWay) {
    Node* node = addNode();
    node->setRotation(350.0f);
    node->runAction(RotateTo::create(1.0f, 10.0f));
    env.run(0.5);
    // The long way, down from 350 to 10, would be at 180 here.
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3f);
}

TEST_F(ActionTest, JumpPeaksHalfWay) {
    Node* node = addNode();
    node->runAction(JumpBy::create(0.2f, Vec2(-15, -15), 10.0f, 1));
    env.step(6);
    // Six of twelve frames is the top of the single jump, where its height of 10 is added to half
    // of the (-15, -15) travel.
    EXPECT_NEAR(node->getPositionX(), -7.5f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 10.0f - 7.5f, 1e-3f);
}

TEST_F(ActionTest, EaseCurvesKeepTheirEndsAndShapes) {
    struct Case {
        EaseKind kind;
        // The exponent for In, Out and InOut and the period for the elastic kinds; 0 in the rows
        // whose curve takes none.
        double param;
        double at, expected;
    } cases[] = {
        {EaseKind::In, 2.0, 0.5, 0.25},          {EaseKind::Out, 2.0, 0.25, 0.5},
        {EaseKind::InOut, 2.0, 0.25, 0.125},     {EaseKind::SineOut, 0, 0.5, 0.70710678},
        {EaseKind::SineIn, 0, 0.5, 0.29289322},  {EaseKind::SineInOut, 0, 0.25, 0.14644661},
        {EaseKind::ExponentialOut, 0, 0.1, 0.5}, {EaseKind::ExponentialIn, 0, 0.9, 0.5},
        {EaseKind::BounceOut, 0, 0.5, 0.765625}, {EaseKind::BounceIn, 0, 0.5, 0.234375},
        {EaseKind::BackOut, 0, 0.5, 1.0876975},  {EaseKind::BackIn, 0, 0.5, -0.0876975},
        {EaseKind::ElasticOut, 0.3, 0.1, 1.25},  {EaseKind::ElasticIn, 1.0, 0.5, -0.0312500},
        {EaseKind::ElasticInOut, 0.3, 0.5, 0.5}, {EaseKind::ElasticInOut, 0.3, 0.6, 1.0625},
    };
    for (const auto& c : cases) {
        // In with exponent 2, for instance, gives 0.5 * 0.5 = 0.25, and BounceIn at 0.5 is 1 minus
        // BounceOut there, 1 - 0.765625 = 0.234375. Back and elastic curves may leave the range 0
        // to 1 between their ends.
        EXPECT_NEAR(easeValue(c.kind, c.at, c.param), c.expected, 1e-6) << int(c.kind) << " at " << c.at;
        // The ends are held to a tighter bound, since a curve that missed 1 would leave its action
        // beside the target.
        EXPECT_NEAR(easeValue(c.kind, 0.0, c.param), 0.0, 1e-9) << int(c.kind);
        EXPECT_NEAR(easeValue(c.kind, 1.0, c.param), 1.0, 1e-9) << int(c.kind);
    }
}

TEST_F(ActionTest, AnElasticDropLeavesTheScreenAndEndsExactly) {
    // A dialog's panel closing: to (256, -911) in 0.5 s, elastic in with period 1.0.
    Node* panel = addNode();
    panel->setPosition(256, 455.5f);
    bool removed = false;
    panel->runAction(Sequence::create(EaseElasticIn::create(MoveTo::create(0.5f, Vec2(256, -911)), 1.0f),
                                      CallFunc::create([&] { removed = true; })));
    // A third of the way in, the curve is near -0.005. The whole move is -1366.5, so the panel
    // sits about 6.7 above its start.
    env.step(10);
    EXPECT_GT(panel->getPositionY(), 455.5f) << "the elastic start pulls back first";
    env.step(20);
    EXPECT_TRUE(removed);
    // Compared without tolerance: the last frame has to land on the target itself, not on a
    // rounded sum.
    EXPECT_EQ(panel->getPosition(), Vec2(256, -911));
}

TEST_F(ActionTest, NodesOutsideTheRunningSceneOrPausedGetNoTime) {
    // Kept alive by this variable alone and not added to a scene.
    auto loose = Node::create();
    loose->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    Node* paused = addNode();
    paused->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    paused->pause();
    // Twice the length of the moves, so either would be finished if it got time.
    env.run(1.0);
    EXPECT_EQ(loose->getPositionX(), 0.0f);
    EXPECT_EQ(paused->getPositionX(), 0.0f);
    paused->resume();
    // The pause is not made up for: 15 frames after resume are half of the move.
    env.step(15);
    EXPECT_NEAR(paused->getPositionX(), 5.0f, 1e-3f);
}

} // namespace
