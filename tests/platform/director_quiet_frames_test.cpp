// The clock's jump over quiet frames: for each kind of action and timer, a run that jumps whenever it
// can leaves every node, every call and its frame exactly as a run that steps every frame; the jump
// stops before calls and timers, and never jumps what it cannot answer for.
#include "platform/core/Director.h"

#include "platform/core/Actions.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zb;

// What a case builds: its nodes (already in the scene) and the log its calls write.
struct Stage {
    // Each node is held here by a reference of its own, so a node that removes itself from the
    // scene can still be read by snapshot afterwards.
    std::vector<Ptr<Node>> nodes;
    std::string log;

    Node* add(Scene* scene) {
        auto node = Node::create();
        scene->addChild(node);
        nodes.push_back(node);
        return node.get();
    }
    // A call that logs its name and the frame it runs in.
    std::function<void()> note(const std::string& name) {
        // The function keeps the address of this Stage, so the Stage must stay in place until the
        // actions and timers that log into it are gone; play and playLazily reset the director
        // before theirs goes out of scope.
        return [this, name] {
            // The frame is read when the call runs, not when it is made, so a call that comes one
            // frame late changes the text, for example from "end@57 " to "end@58 ".
            log += name + "@" + std::to_string(Director::getInstance().getFrameNumber()) + " ";
        };
    }
};

struct QuietCase {
    const char* what;
    int frames;
    // True asks for fewer than half of the frames to be stepped, false for every one of them. The
    // lazy test does not read it and compares states alone.
    bool jumps; // whether the run is expected to jump at all
    std::function<void(Scene*, Stage&)> build;
};

std::string snapshot(const Stage& stage) {
    std::ostringstream out;
    // Nine significant digits tell any two different floats apart, so equal text means equal
    // values and not just close ones.
    out.precision(9);
    for (const auto& node : stage.nodes)
        out << node->getPosition().x << ',' << node->getPosition().y << ' ' << node->getScaleX() << ','
            << node->getScaleY() << ' ' << node->getRotation() << ' ' << int(node->getOpacity()) << ' '
            << int(node->getColor().r) << ' ' << node->isVisible() << ' ' << node->getNumberOfRunningActions()
            << ' ' << (node->getParent() != nullptr) << " | ";
    // The whole log goes into each state, so a missing, extra or misplaced call shows in the next
    // state compared.
    return out.str() + stage.log;
}

const QuietCase kCases[] = {
    {"a sequence of moves and waits ending in a call", 120, true,
     [](Scene* scene, Stage& s) {
         // At 60 frames a second the three steps take 18, 15 and 24 frames, so the call falls
         // about frame 57 and the rest of the 120 frames have nothing to do.
         s.add(scene)->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(30, 10)),
                                                  DelayTime::create(0.25f), MoveTo::create(0.4f, Vec2(-5, 7)),
                                                  CallFunc::create(s.note("end"))));
     }},
    {"side by side, eased, turned, faded, tinted", 100, true,
     [](Scene* scene, Stage& s) {
         // No two actions here change the same property at once. Inside the Spawn the scaling ends
         // after 30 frames and the move after 48, so a jump has to carry on one part when the
         // other is over.
         Node* n = s.add(scene);
         n->runAction(Spawn::create(ScaleTo::create(0.5f, 1.7f, 0.6f),
                                    EaseBackOut::create(MoveBy::create(0.8f, Vec2(40, -20)))));
         n->runAction(Sequence::create(RotateBy::create(0.35f, 200.0f), RotateTo::create(0.3f, 10.0f)));
         n->runAction(Sequence::create(FadeTo::create(0.45f, 40), FadeIn::create(0.2f)));
         n->runAction(TintTo::create(0.7f, Color3B(10, 200, 30)));
     }},
    {"repeats with calls, and a spin for ever", 150, true,
     [](Scene* scene, Stage& s) {
         s.add(scene)->runAction(Repeat::create(
             Sequence::create(JumpBy::create(0.3f, Vec2(12, 0), 8.0f, 2), CallFunc::create(s.note("hop"))),
             3));
         s.add(scene)->runAction(RepeatForever::create(RotateBy::create(0.4f, 90.0f)));
     }},
    {"showing, hiding, placing and removing itself", 90, true,
     [](Scene* scene, Stage& s) {
         s.add(scene)->runAction(Sequence::create(
             DelayTime::create(0.2f), Hide::create(), Place::create(Vec2(3, 4)), DelayTime::create(0.3f),
             Show::create(), DelayTime::create(0.4f), RemoveSelf::create()));
     }},
    {"timers: an interval, a one-shot and a delayed repeat", 130, true,
     [](Scene* scene, Stage& s) {
         Node* n = s.add(scene);
         // An interval of 0.25 s is 15 frames, so at most 14 quiet frames lie between two ticks;
         // the one-shot comes about frame 42, between the ticks at 30 and 45.
         n->schedule([&s](float) { s.note("tick")(); }, 0.25f, "tick");
         n->scheduleOnce([&s](float) { s.note("once")(); }, 0.7f, "once");
         n->schedule([&s](float) { s.note("rep")(); }, 0.1f, 2, 0.9f, "rep");
         n->runAction(MoveBy::create(2.0f, Vec2(100, 0)));
     }},
    {"a per-frame timer that answers for its quiet frames", 70, true,
     [](Scene* scene, Stage& s) {
         Node* n = s.add(scene);
         auto sum = std::make_shared<float>(0.0f);
         n->schedule(
             [n, sum](float dt) {
                 *sum += dt;
                 n->setRotation(*sum);
             },
             0.0f, "sum");
         // Quiet while the sum stays below one second; the rotation is set once, at the end.
         n->setQuietFrames("sum", {[sum](uint64_t most, float dt) {
                                       // Works on a copy, as asking must not change the sum. With
                                       // a sum of 0.5 and a dt of 0.25, f = 0 gives 0.75 and f = 1
                                       // gives 1.0, so it returns 1: one quiet frame, then the
                                       // frame that reaches a second is stepped.
                                       float t = *sum;
                                       for (uint64_t f = 0; f < most; ++f)
                                           if ((t += dt) >= 1.0f) return f;
                                       return most;
                                   },
                                   [n, sum](uint64_t frames, float dt) {
                                       // Adds dt once per frame rather than frames * dt, because
                                       // each float addition rounds and a single product could end
                                       // in other last digits than the stepped run.
                                       for (uint64_t f = 0; f < frames; ++f)
                                           *sum += dt;
                                       n->setRotation(*sum);
                                   },
                                   nullptr, nullptr});
         // Logs the sum every 30 frames, so a jump must have added exactly the frames before this
         // call, or the logged number differs.
         n->schedule([&s, sum](float) { s.note("sum " + std::to_string(*sum))(); }, 0.5f, "show");
     }},
    {"an interval timer whose calls can be replayed", 100, true,
     [](Scene* scene, Stage& s) {
         Node* n = s.add(scene);
         auto count = std::make_shared<int>(0);
         n->schedule([n, count](float) { n->setPositionX(static_cast<float>(++*count)); }, 0.05f, "count");
         // An interval timer gives the last two functions instead: how many of the coming calls
         // may be replayed, and the replay itself. The count is looked at once for the whole
         // batch, so a batch begun below 25 is allowed in full.
         n->setQuietFrames("count",
                           {nullptr, nullptr, [count](uint64_t most) { return *count < 25 ? most : 0; },
                            [n, count](uint64_t calls) {
                                *count += static_cast<int>(calls);
                                // The position follows from the final count alone: with a count of
                                // 3 and 4 calls to replay, x goes straight to 7.
                                n->setPositionX(static_cast<float>(*count));
                            }});
         n->runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create(s.note("done"))));
     }},
    {"a call gives a quiet node new work, another pauses and resumes one", 150, true,
     [](Scene* scene, Stage& s) {
         Node* a = s.add(scene);
         Node* b = s.add(scene);
         Node* c = s.add(scene);
         a->runAction(MoveBy::create(2.0f, Vec2(50, 0)));
         c->runAction(Sequence::create(MoveBy::create(1.0f, Vec2(0, 30)), CallFunc::create(s.note("c"))));
         // These calls come about frames 18 and 48. The first gives a an action due long before
         // its move ends and holds c for 30 frames, so c's own call slides from about frame 60 to
         // 90; a jump length worked out before the call no longer holds after it.
         b->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([a, c, &s] {
                                           a->runAction(Sequence::create(DelayTime::create(0.2f),
                                                                         CallFunc::create(s.note("a"))));
                                           c->pause();
                                       }),
                                       DelayTime::create(0.5f), CallFunc::create([c] { c->resume(); })));
     }},
    {"a node of many delayed calls, one of them stopped and run again", 110, true,
     [](Scene* scene, Stage& s) {
         Node* n = s.add(scene);
         // Its first call comes at once: run again, it is due again in the next frame.
         Ptr<Action> again = Sequence::create(CallFunc::create(s.note("again")), DelayTime::create(0.8f),
                                              CallFunc::create(s.note("late")));
         n->runAction(again);
         for (int i = 1; i <= 6; ++i)
             n->runAction(Sequence::create(DelayTime::create(0.15f * static_cast<float>(i)),
                                           CallFunc::create(s.note("call" + std::to_string(i)))));
         n->runAction(Sequence::create(DelayTime::create(0.35f), CallFunc::create([n, again] {
                                           // Stopped about frame 21, the action must not make its
                                           // late call at frame 48; run again, it counts its 48
                                           // frames from here. The captured Ptr keeps it alive
                                           // between the two lines.
                                           n->stopAction(again.get());
                                           n->runAction(again);
                                       })));
         n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([n, &s] {
                                           n->runAction(Sequence::create(DelayTime::create(0.2f),
                                                                         CallFunc::create(s.note("added"))));
                                       })));
     }},
    {"two moves of one node add up frame by frame: not jumped", 50, false,
     [](Scene* scene, Stage& s) {
         // Both moves change the position, and float additions round in each frame, so the result
         // depends on every step in between. The moves last 54 frames, longer than the 50 played,
         // so neither ends within the case.
         Node* n = s.add(scene);
         n->runAction(MoveBy::create(0.9f, Vec2(33.3f, 0)));
         n->runAction(MoveBy::create(0.9f, Vec2(0.7f, 17.1f)));
     }},
    {"a wait, then a move beside a move of the same node: not jumped", 55, false,
     [](Scene* scene, Stage& s) {
         // The wait takes 24 frames, the second move runs to frame 60 and the case ends at 55. No
         // jump is expected even during the wait, when only one move is running.
         Node* n = s.add(scene);
         n->runAction(EaseSineInOut::create(MoveBy::create(1.5f, Vec2(40.3f, -7.7f))));
         n->runAction(Sequence::create(DelayTime::create(0.4f),
                                       EaseIn::create(MoveBy::create(0.6f, Vec2(3.1f, 9.9f))),
                                       DelayTime::create(0.1f), CallFunc::create(s.note("moved"))));
     }},
    {"a repeat whose next round moves, beside a move", 200, true,
     [](Scene* scene, Stage& s) {
         // A round is 12 frames of moving and 18 of waiting, so three rounds end at frame 90 and
         // the long move at 96. The 104 idle frames after that are enough for fewer than half of
         // the 200 to be stepped.
         Node* n = s.add(scene);
         n->runAction(EaseSineInOut::create(MoveBy::create(1.6f, Vec2(40.3f, -7.7f))));
         n->runAction(Repeat::create(Sequence::create(EaseIn::create(MoveBy::create(0.2f, Vec2(3.1f, 9.9f))),
                                                      DelayTime::create(0.3f)),
                                     3));
     }},
    {"a per-frame timer that cannot tell: not jumped", 40, false,
     [](Scene* scene, Stage& s) {
         Node* n = s.add(scene);
         // This timer has no quiet-frame functions, so each of its calls needs a stepped frame,
         // even after the move ends at frame 30.
         n->schedule([n](float) { n->setScale(n->getScale() * 1.01f); }, 0.0f, "grow");
         n->runAction(MoveBy::create(0.5f, Vec2(5, 5)));
     }},
};

// Lazy actions: calls that read nodes moved on only when someone looks.
const QuietCase kLazyCases[] = {
    {"a call reads its own node while another action of it moves it", 80, true,
     [](Scene* scene, Stage& s) {
         Node* n = s.add(scene);
         // The call comes first in the node's list: in its frame the move has not moved on yet.
         n->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([n, &s] {
                                           s.log += "x=" + std::to_string(n->getPositionX()) + " ";
                                       })));
         // After 6 frames the node is back at its start, then it gains 20 in 30 frames. The call
         // about frame 18 must read the place of frame 17, near 7.33, and not the 8 that this
         // frame will reach.
         n->runAction(Sequence::create(MoveBy::create(0.05f, Vec2(5, 5)), MoveBy::create(0.05f, Vec2(-5, -5)),
                                       MoveBy::create(0.5f, Vec2(20, 0))));
     }},
    {"calls read, move and scale nodes that fell behind", 160, true,
     [](Scene* scene, Stage& s) {
         Node* a = s.add(scene);
         Node* b = s.add(scene);
         Node* c = s.add(scene);
         b->runAction(
             Sequence::create(MoveTo::create(0.4f, Vec2(80, 40)), MoveBy::create(0.6f, Vec2(-30, 9))));
         b->runAction(ScaleTo::create(1.1f, 2.5f, 0.5f));
         c->runAction(RepeatForever::create(RotateBy::create(0.3f, 45.0f)));
         c->runAction(Sequence::create(DelayTime::create(1.9f), CallFunc::create(s.note("c"))));
         // Reads come before writes: a height read while b is still behind would put the 3 points
         // on an old place. The bounding box depends on both place and scale, so it checks the two
         // together.
         auto look = [a, b, c, &s] {
             std::ostringstream out;
             out.precision(9);
             out << b->getPositionX() << ',' << b->getPositionY() << ' ' << b->getScaleY() << ' '
                 << c->getRotation() << ' ' << b->getBoundingBox().origin.x << ' ';
             s.log += out.str();
             b->setPositionY(b->getPositionY() + 3.0f); // a move from outside that the move keeps
             c->setScale(c->getScale() * 1.5f);
             a->runAction(MoveBy::create(0.2f, Vec2(1, 1)));
         };
         // The looks come about frames 15, 42 and 90: in b's first move, in its second, and after
         // its moves and its scaling have ended.
         a->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create(look),
                                       DelayTime::create(0.45f), CallFunc::create(look),
                                       DelayTime::create(0.8f), CallFunc::create(look)));
     }},
    {"delayed calls left behind are read by a call and called on time when alone", 90, true,
     [](Scene* scene, Stage& s) {
         Node* n = s.add(scene);
         const auto delayed = [&s](float seconds, const std::string& name) {
             return Sequence::create(DelayTime::create(seconds), CallFunc::create(s.note(name)));
         };
         // The call reads one delayed call ahead of it in the list and one after it.
         n->runAction(delayed(1.2f, "ahead"))->setTag(8);
         n->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([n, &s] {
                                           // Tag 8 has already taken this frame and tag 7 has not,
                                           // so about frame 15 the ticks read are worth 15 and 14
                                           // frames. Both actions run on, until frames 72 and 54,
                                           // so both are found.
                                           for (int tag : {8, 7}) {
                                               const auto* action = static_cast<const FiniteTimeAction*>(
                                                   n->getActionByTag(tag));
                                               s.log += std::to_string(action->getElapsedTicks()) + " ";
                                           }
                                       })));
         n->runAction(delayed(0.9f, "after"))->setTag(7);
         n->runAction(delayed(0.4f, "c"));
         n->runAction(MoveBy::create(0.5f, Vec2(4, 2)));
     }},
    {"a node that fell behind is paused, taken out and put back", 120, true,
     [](Scene* scene, Stage& s) {
         Node* a = s.add(scene);
         Node* b = s.add(scene);
         b->runAction(MoveBy::create(1.5f, Vec2(60, -6)));
         // The move must be brought up to the frame of the pause, and the 12 paused frames must
         // not be added on resuming, so it ends about frame 102 rather than 90.
         a->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([b] { b->pause(); }),
                                       DelayTime::create(0.2f), CallFunc::create([b] { b->resume(); }),
                                       DelayTime::create(0.2f), CallFunc::create([b, scene] {
                                           Ptr<Node> keep(b);
                                           // Removed without cleanup, the node keeps its half-done
                                           // move and goes on with it once it is back in the
                                           // scene.
                                           b->removeFromParentAndCleanup(false);
                                           scene->addChild(b);
                                       })));
     }},
};

class QuietFramesTest : public zbtest::EngineTest {
protected:
    // A fresh director (lazy or not) running a scene with the case's nodes in it.
    static void start(const QuietCase& c, Stage& stage, bool bLazy) {
        Director& director = Director::getInstance();
        director.reset();
        // Set after the reset, because the reset turns lazy actions off.
        director.setLazyActions(bLazy);
        auto scene = Scene::create();
        director.runWithScene(scene);
        c.build(scene.get(), stage);
    }
    // Runs the case for its frames; with bSkip, jumps after every stepped frame. Returns the state
    // after each frame stepped or jumped to, by frame number, and counts the frames stepped.
    std::vector<std::pair<uint64_t, std::string>> play(const QuietCase& c, bool bSkip, int& stepped) {
        Director& director = Director::getInstance();
        Stage stage;
        start(c, stage, false);
        std::vector<std::pair<uint64_t, std::string>> states;
        const uint64_t first = director.getFrameNumber();
        stepped = 0;
        // Counts by the clock and not by steps, since one pass may cover many frames.
        while (director.getFrameNumber() - first < static_cast<uint64_t>(c.frames)) {
            env.step();
            ++stepped;
            states.emplace_back(director.getFrameNumber(), snapshot(stage));
            // Keeps a jump from passing the last frame: after the first of 120 frames at most 119
            // may be jumped. Both runs then end on the same frame.
            const uint64_t left = static_cast<uint64_t>(c.frames) - (director.getFrameNumber() - first);
            if (bSkip && left > 0 && director.skipQuietFrames(left) > 0)
                states.emplace_back(director.getFrameNumber(), snapshot(stage));
        }
        director.reset();
        return states;
    }
    // The same with lazy actions and the jump, looking at the nodes only every `every` frames (and at
    // the end), so nodes fall behind for many frames between looks.
    std::vector<std::pair<uint64_t, std::string>> playLazily(const QuietCase& c, uint64_t every) {
        Director& director = Director::getInstance();
        Stage stage;
        start(c, stage, true);
        std::vector<std::pair<uint64_t, std::string>> states;
        const uint64_t first = director.getFrameNumber();
        const uint64_t end = first + static_cast<uint64_t>(c.frames);
        while (director.getFrameNumber() < end) {
            env.step();
            if (director.getFrameNumber() < end)
                director.skipQuietFrames(std::min(every, end - director.getFrameNumber()));
            // With every at 7, a pass that lands on frame 8 takes no state and one that lands on
            // 14 does. Looking brings the nodes up to date, so a state taken at each landing would
            // leave them little to catch up.
            if ((director.getFrameNumber() - first) % every == 0 || director.getFrameNumber() == end)
                states.emplace_back(director.getFrameNumber(), snapshot(stage));
        }
        director.reset();
        EXPECT_FALSE(director.isLazyActions());
        return states;
    }
};

TEST_F(QuietFramesTest, LazyActionsLeaveEverythingAsSteppingEveryFrame) {
    std::vector<const QuietCase*> cases;
    for (const QuietCase& c : kCases)
        cases.push_back(&c);
    for (const QuietCase& c : kLazyCases)
        cases.push_back(&c);
    for (const QuietCase* c : cases) {
        // With 1, each frame the clock lands on is looked at; 1000 is longer than the longest
        // case, so there the test itself looks only once, at the end.
        for (uint64_t every : {uint64_t{1}, uint64_t{7}, uint64_t{1000}}) {
            SCOPED_TRACE(std::string(c->what) + ", looking every " + std::to_string(every) + " frames");
            int everyFrame = 0;
            const auto slow = play(*c, false, everyFrame);
            const auto fast = playLazily(*c, every);
            ASSERT_FALSE(fast.empty());
            EXPECT_EQ(slow.back().first, fast.back().first);
            for (const auto& state : fast) {
                // The stepped run has one state per frame without gaps, so the distance from its
                // first frame is the index: if that is frame 1, frame 8 is slow[7].
                const auto& same = slow[static_cast<size_t>(state.first - slow.front().first)];
                ASSERT_EQ(same.first, state.first);
                ASSERT_EQ(same.second, state.second) << "at frame " << state.first;
            }
        }
    }
}

TEST_F(QuietFramesTest, JumpingLeavesEverythingAsSteppingEveryFrame) {
    for (const QuietCase& c : kCases) {
        SCOPED_TRACE(c.what);
        int everyFrame = 0, jumping = 0;
        const auto slow = play(c, false, everyFrame);
        const auto fast = play(c, true, jumping);
        ASSERT_EQ(slow.size(), static_cast<size_t>(c.frames));
        ASSERT_EQ(slow.back().first, fast.back().first);
        for (const auto& state : fast) {
            const auto& same = slow[static_cast<size_t>(state.first - slow.front().first)];
            ASSERT_EQ(same.first, state.first);
            ASSERT_EQ(same.second, state.second) << "at frame " << state.first;
        }
        // For 120 frames, fewer than 60 may be stepped. Equal states alone would also pass if the
        // director never jumped.
        if (c.jumps)
            EXPECT_LT(jumping * 2, c.frames) << "stepped " << jumping;
        else
            EXPECT_EQ(jumping, c.frames);
    }
}

TEST_F(QuietFramesTest, NothingIsJumpedWhileAFadeOrASceneChangeIsDue) {
    Director& director = Director::getInstance();
    auto first = Scene::create();
    director.runWithScene(first);
    first->runAction(MoveBy::create(5.0f, Vec2(10, 0)));
    env.step();
    // Shows first that a jump is possible here, with only a 5 s move running, so the zeros below
    // come from the scene change.
    EXPECT_GT(director.skipQuietFrames(10), 0u);
    director.replaceScene(Scene::create(), 1.0f);
    // The change is asked for but waits for the end of a stepped frame, and a jump would pass over
    // the frame that begins the fade.
    EXPECT_EQ(director.skipQuietFrames(10), 0u);
    env.step();
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(director.skipQuietFrames(10), 0u);
}

} // namespace
