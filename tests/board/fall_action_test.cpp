// A piece's fall and landing bounce as one action each move the node, call and answer the clock's
// jump exactly as the chain of waits, moves, placings, calls and scales they replace, frame by frame
// and bit for bit.
#include "board/FallAction.h"

#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zb;

constexpr int kFallTag = 1;
constexpr int kBounceTag = 2;

// One cell of a path: a move to `to`; through a channel, then a jump to `out`.
struct PathStep {
    PathStep(Vec2 down) : to(down) {}
    PathStep(Vec2 mouth, Vec2 exit) : to(mouth), bChannel(true), out(exit) {}

    Vec2 to;
    bool bChannel = false;
    Vec2 out;
};

struct FallCase {
    const char* what;
    Vec2 from;
    float fScale;
    float fWait; // seconds; 0: none
    std::vector<PathStep> path;
    Vec2 land;   // where the landing call puts the piece
    Vec2 pushBy; // another move on the node alongside the fall, over 0.55 s (zero: none)
};

const FallCase kCases[] = {
    {"a new piece waits its turn, then falls three cells",
     {132.0f, 748.0f},
     1.0f,
     0.2f,
     {{{132.0f, 660.0f}}, {{132.0f, 572.0f}}, {{132.0f, 484.0f}}},
     {132.0f, 484.0f},
     {}},
    {"slides down to the side and on, from a squashed scale",
     {39.7f, 301.3f},
     0.9f,
     0.0f,
     {{{127.7f, 213.3f}}, {{127.7f, 125.3f}}, {{215.7f, 37.3f}}},
     {215.7f, 37.3f},
     {}},
    {"through a pass channel and on",
     {308.0f, 396.0f},
     1.0f,
     0.1f,
     {{{308.0f, 308.0f}}, {{308.0f, 220.0f}, {572.0f, 660.0f}}, {{572.0f, 572.0f}}},
     {572.0f, 572.0f},
     {}},
    {"pushed by another move while it falls",
     {44.1f, 660.3f},
     1.0f,
     0.0f,
     {{{44.1f, 572.3f}}, {{44.1f, 484.3f}}},
     {44.0f, 484.0f},
     {3.3f, -1.7f}},
    {"pushed all through its bounce",
     {220.0f, 220.0f},
     1.0f,
     0.3f,
     {{{220.0f, 132.0f}}},
     {220.0f, 132.0f},
     {-0.7f, 2.9f}},
    {"a long way down from an oversized scale, where adding up misses the cells by a bit",
     {44.1f, 660.3f},
     5.1f,
     0.0f,
     {{{44.1f, 0.7f}}, {{132.3f, 0.07f}}},
     {132.3f, 0.07f},
     {}},
    {"a new piece waits, then falls a whole column of nine cells",
     {396.0f, 836.0f},
     1.0f,
     0.3f,
     {{{396.0f, 748.0f}},
      {{396.0f, 660.0f}},
      {{396.0f, 572.0f}},
      {{396.0f, 484.0f}},
      {{396.0f, 396.0f}},
      {{396.0f, 308.0f}},
      {{396.0f, 220.0f}},
      {{396.0f, 132.0f}},
      {{396.0f, 44.0f}}},
     {396.0f, 44.0f},
     {}},
    {"a long way through a channel, past the steps kept in the action, pushed",
     {132.0f, 748.0f},
     1.0f,
     0.2f,
     {{{132.0f, 660.0f}},
      {{132.0f, 572.0f}},
      {{132.0f, 484.0f}},
      {{132.0f, 396.0f}},
      {{132.0f, 308.0f}},
      {{132.0f, 220.0f}, {396.0f, 660.0f}},
      {{396.0f, 572.0f}},
      {{396.0f, 484.0f}}},
     {396.0f, 484.0f},
     {1.3f, 0.6f}},
    {"through a channel straight into its landing cell",
     {308.0f, 396.0f},
     1.0f,
     0.0f,
     {{{308.0f, 308.0f}, {572.0f, 660.0f}}},
     {572.0f, 660.0f},
     {}},
    {"no cell to move through: only the wait and the landing",
     {44.0f, 44.0f},
     1.0f,
     0.1f,
     {},
     {44.0f, 44.0f},
     {}},
};

// The chain of small actions a fall and its bounce are made of.
Ptr<FiniteTimeAction> chainedBounce() {
    return Spawn::create(
        Sequence::create(ScaleTo::create(0.05f, 1.15f, 0.85f), ScaleTo::create(0.15f, 0.9f, 1.1f),
                         ScaleTo::create(0.1f, 1.0f, 1.0f)),
        Sequence::create(MoveBy::create(0.05f, Vec2(0.0f, -6.0f)), MoveBy::create(0.15f, Vec2(0.0f, 12.0f)),
                         MoveBy::create(0.1f, Vec2(0.0f, -6.0f))));
}

Ptr<Action> chainedFall(const FallCase& c, const std::function<void()>& landed) {
    ActionList steps;
    if (c.fWait > 0.0f) steps.push_back(DelayTime::create(c.fWait));
    for (const PathStep& s : c.path) {
        steps.push_back(MoveTo::create(0.1f, s.to));
        if (s.bChannel) steps.push_back(Place::create(s.out));
    }
    steps.push_back(CallFunc::create(landed));
    return Sequence::create(std::move(steps));
}

// The landing of the fall playing now (one plays at a time): the one action's plain landing call
// runs it, and the call is given the flag the fall was made with.
const std::function<void()>* s_pLanded = nullptr;

void runLanded(Node* /*pTarget*/, bool bFlag) {
    EXPECT_TRUE(bFlag);
    if (s_pLanded) (*s_pLanded)();
}

Ptr<Action> oneActionFall(const FallCase& c) {
    Ptr<FallAction> fall = FallAction::create(&runLanded, true);
    if (c.fWait > 0.0f) fall->wait(secondsToTicks(c.fWait));
    for (const PathStep& s : c.path) {
        fall->moveTo(s.to);
        if (s.bChannel) fall->placeAt(s.out);
    }
    return fall;
}

uint32_t bitsOf(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

std::string ticksText(Ticks t) {
    return t == Action::kEndless ? "endless" : std::to_string(t);
}

// The node bit for bit, and how each of its two actions answers the jump.
std::string stateOf(const Node& node, const std::string& log) {
    std::ostringstream out;
    out << std::hex << bitsOf(node.getPositionX()) << ' ' << bitsOf(node.getPositionY()) << ' '
        << bitsOf(node.getScaleX()) << ' ' << bitsOf(node.getScaleY()) << std::dec << " actions "
        << node.getNumberOfRunningActions();
    for (int tag : {kFallTag, kBounceTag}) {
        if (const Action* a = node.getActionByTag(tag))
            out << " | " << tag << ": touches " << a->touches() << " quiet " << ticksText(a->quietTicks())
                << " left " << ticksText(a->ticksLeft()) << " done " << a->isDone();
    }
    return out.str() + " | " + log;
}

// LazyLooking: lazy actions, every frame stepped, the node read only every kLookEvery frames (its
// actions then move on over several steps at once, when it is read or a call is due).
enum class Clock { EveryFrame, Jumping, UnevenFrames, LazyLooking };
constexpr uint64_t kLookEvery = 7;

// Frame lengths of a clock that does not keep time evenly, cycled: some end a step part-way.
constexpr Ticks kUneven[] = {1000, 700, 2300, 1000, 4100, 300, 1600, 5000, 999};

class FallActionTest : public zbtest::EngineTest {
protected:
    // Plays the fall on a fresh node; the states after each frame stepped or jumped to, by frame.
    std::vector<std::pair<uint64_t, std::string>> play(const FallCase& c, bool bOneAction, Clock clock) {
        Director& director = Director::getInstance();
        director.reset();
        director.setLazyActions(clock == Clock::LazyLooking);
        auto scene = Scene::create();
        director.runWithScene(scene);
        Ptr<Node> node = Node::create();
        scene->addChild(node);
        node->setPosition(c.from);
        node->setScale(c.fScale);
        std::string log;
        Node* n = node.get();
        auto landed = [n, &c, &log, bOneAction] {
            log += "landed@" + std::to_string(Director::getInstance().getFrameNumber()) + " ";
            n->setPosition(c.land);
            Ptr<Action> bounce =
                bOneAction ? Ptr<Action>(LandingBounce::create()) : Ptr<Action>(chainedBounce());
            bounce->setTag(kBounceTag);
            n->runAction(bounce);
        };
        const std::function<void()> landedCall = landed;
        s_pLanded = &landedCall;
        Ptr<Action> fall = bOneAction ? oneActionFall(c) : chainedFall(c, landedCall);
        fall->setTag(kFallTag);
        node->runAction(fall);
        if (c.pushBy != Vec2()) node->runAction(MoveBy::create(0.55f, c.pushBy));

        std::vector<std::pair<uint64_t, std::string>> states;
        const uint64_t first = director.getFrameNumber();
        constexpr uint64_t kFrames = 90;
        size_t uneven = 0;
        while (director.getFrameNumber() - first < kFrames) {
            if (clock == Clock::UnevenFrames)
                director.stepTicks(kUneven[uneven++ % (sizeof(kUneven) / sizeof(kUneven[0]))]);
            else
                env.step();
            const uint64_t played = director.getFrameNumber() - first;
            if (clock != Clock::LazyLooking || played % kLookEvery == 0 || played >= kFrames)
                states.emplace_back(director.getFrameNumber(), stateOf(*node, log));
            const uint64_t left = kFrames - (director.getFrameNumber() - first);
            if (clock == Clock::Jumping && left > 0 && director.skipQuietFrames(left) > 0)
                states.emplace_back(director.getFrameNumber(), stateOf(*node, log));
        }
        director.reset();
        s_pLanded = nullptr;
        return states;
    }
};

TEST_F(FallActionTest, MovesCallsAndAnswersAsTheChainOfStepsItReplaces) {
    for (const FallCase& c : kCases) {
        for (Clock clock : {Clock::EveryFrame, Clock::Jumping, Clock::UnevenFrames, Clock::LazyLooking}) {
            SCOPED_TRACE(std::string(c.what) + (clock == Clock::EveryFrame ? ", every frame"
                                                : clock == Clock::Jumping  ? ", jumping"
                                                : clock == Clock::UnevenFrames
                                                    ? ", uneven frames"
                                                    : ", lazy, looked at now and then"));
            const auto chained = play(c, false, clock);
            const auto single = play(c, true, clock);
            ASSERT_EQ(chained.size(), single.size());
            for (size_t i = 0; i < chained.size(); ++i) {
                ASSERT_EQ(chained[i].first, single[i].first);
                ASSERT_EQ(chained[i].second, single[i].second) << "at frame " << chained[i].first;
            }
            // The fall landed and its bounce ran out within the frames played.
            EXPECT_NE(single.back().second.find("landed@"), std::string::npos);
            EXPECT_NE(single.back().second.find("actions 0"), std::string::npos);
            // Alone on its node, a fall is jumped over between its landings and step ends.
            if (clock == Clock::Jumping && c.pushBy == Vec2()) {
                EXPECT_LT(single.size(), 90u);
            }
        }
    }
}

} // namespace
