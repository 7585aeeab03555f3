// Tests of which nodes a frame visits and in what order when the tree, the nodes' work or the
// scene changes between frames and in the middle of one.
#include "platform/core/Director.h"

#include "platform/core/Actions.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zb;

// Writes "name!" into the log on update and "name" from its timer (when given one).
class LoggedNode final : public Node {
public:
    LoggedNode(std::string name, std::string* log, int* freed)
        : m_strName(std::move(name)), m_pLog(log), m_pFreed(freed) {}
    ~LoggedNode() override {
        if (m_pFreed) ++*m_pFreed;
    }
    void update(float) override { *m_pLog += m_strName + "! "; }
    void startTicking() {
        schedule([this](float) { *m_pLog += m_strName + " "; }, 0.0f, "tick");
    }
    const std::string& name() const { return m_strName; }

private:
    std::string m_strName;
    std::string* m_pLog;
    int* m_pFreed;
};

class ActiveNodesTest : public zbtest::EngineTest {
public:
    // The cases of the tables reach the fixture through these.
    zbtest::TestEnv& environment() { return env; }

    Ptr<LoggedNode> node(const std::string& name) {
        auto n = make<LoggedNode>(name, &m_strLog, &m_nFreed);
        m_mNodes[name] = n.get();
        return n;
    }
    LoggedNode* at(const std::string& name) { return m_mNodes.at(name); }
    // The log of one frame.
    std::string frame() {
        m_strLog.clear();
        env.step();
        return m_strLog;
    }

    // In drawing order: p (no work, below zero), a, b, c (ticking), d (no work, above zero).
    // b runs `change` in its first tick, after its own entry in the log.
    void buildRow(const std::function<void(ActiveNodesTest&)>& change) {
        Scene* scene = env.scene();
        scene->addChild(node("p"), -1);
        for (const char* name : {"a", "b", "c"}) {
            scene->addChild(node(name));
            at(name)->startTicking();
        }
        scene->addChild(node("d"), 1);
        at("b")->scheduleOnce([this, change](float) { change(*this); }, 0.0f, "change");
    }

protected:
    void TearDown() override { Director::getInstance().reset(); } // the nodes log into the fixture

    std::string m_strLog;
    int m_nFreed = 0;
    std::map<std::string, LoggedNode*> m_mNodes;
};

struct MidFrameCase {
    const char* what;
    std::function<void(ActiveNodesTest&)> before; // between frames, before the first one
    std::function<void(ActiveNodesTest&)> change; // in b's timer of the first frame
    const char* firstFrame;
    const char* secondFrame;
};

// The frame visits the nodes as they stood when it began: a node taken out, paused or given an
// update later in the order is seen to at its turn, while new timers, new nodes and a new order
// wait for the next frame.
TEST_F(ActiveNodesTest, ChangesInTheMiddleOfAFrame) {
    const std::vector<MidFrameCase> cases = {
        {"nothing", nullptr, [](ActiveNodesTest&) {}, "a b c ", "a b c "},
        {"remove a node still to come", nullptr, [](ActiveNodesTest& t) { t.at("c")->removeFromParent(); },
         "a b ", "a b "},
        {"remove a node already seen", nullptr, [](ActiveNodesTest& t) { t.at("a")->removeFromParent(); },
         "a b c ", "b c "},
        {"pause a node still to come", nullptr, [](ActiveNodesTest& t) { t.at("c")->pause(); }, "a b ",
         "a b "},
        {"resume a node still to come", [](ActiveNodesTest& t) { t.at("c")->pause(); },
         [](ActiveNodesTest& t) { t.at("c")->resume(); }, "a b c ", "a b c "},
        {"update for a ticking node still to come", nullptr,
         [](ActiveNodesTest& t) { t.at("c")->scheduleUpdate(); }, "a b c! c ", "a b c! c "},
        {"update for an idle node still to come", nullptr,
         [](ActiveNodesTest& t) { t.at("d")->scheduleUpdate(); }, "a b c d! ", "a b c d! "},
        {"update for an idle node already passed", nullptr,
         [](ActiveNodesTest& t) { t.at("p")->scheduleUpdate(); }, "a b c ", "p! a b c "},
        {"update for a node already seen", nullptr, [](ActiveNodesTest& t) { t.at("a")->scheduleUpdate(); },
         "a b c ", "a! a b c "},
        {"update for an idle node that left and came back", nullptr,
         [](ActiveNodesTest& t) {
             Ptr<Node> keep(t.at("d"));
             t.at("d")->removeFromParentAndCleanup(false);
             t.environment().scene()->addChild(keep, -2);
             t.at("d")->scheduleUpdate();
         },
         "a b c d! ", "d! a b c "},
        {"timer for an idle node still to come", nullptr,
         [](ActiveNodesTest& t) { t.at("d")->startTicking(); }, "a b c ", "a b c d "},
        {"a node restarts its timer", nullptr, [](ActiveNodesTest& t) { t.at("c")->startTicking(); }, "a b ",
         "a b c "},
        {"an update scheduled and dropped again", nullptr,
         [](ActiveNodesTest& t) {
             t.at("d")->scheduleUpdate();
             t.at("d")->unscheduleUpdate();
         },
         "a b c ", "a b c "},
        {"move a node still to come in front", nullptr,
         [](ActiveNodesTest& t) {
             Ptr<Node> keep(t.at("c"));
             t.at("c")->removeFromParentAndCleanup(false);
             t.at("a")->addChild(keep, -1);
         },
         "a b c ", "c a b "},
        {"reorder a node already seen", nullptr, [](ActiveNodesTest& t) { t.at("a")->setLocalZOrder(5); },
         "a b c ", "b c a "},
        {"a child beneath its parent moves above it in its place",
         [](ActiveNodesTest& t) {
             auto e = t.node("e");
             t.at("a")->addChild(e, -1);
             e->startTicking();
         },
         [](ActiveNodesTest& t) { t.at("e")->setLocalZOrder(0); }, "e a b c ", "a e b c "},
        {"add a ticking node in front", nullptr,
         [](ActiveNodesTest& t) {
             auto e = t.node("e");
             t.environment().scene()->addChild(e, -3);
             e->startTicking();
         },
         "a b c ", "e a b c "},
        {"a node added in the frame, with an update", nullptr,
         [](ActiveNodesTest& t) {
             auto e = t.node("e");
             t.environment().scene()->addChild(e, 3);
             e->scheduleUpdate();
         },
         "a b c ", "a b c e! "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Director::getInstance().reset();
        m_mNodes.clear();
        buildRow(c.change);
        if (c.before) c.before(*this);
        EXPECT_EQ(frame(), c.firstFrame);
        EXPECT_EQ(frame(), c.secondFrame);
    }
}

struct ActionCase {
    const char* what;
    // Gets the node (at 0, 0, off the tree) and the scene; may already step frames.
    std::function<void(const Ptr<Node>&, Scene*, ActiveNodesTest&)> setup;
    float xAfterThreeFrames; // three frames more after the setup
};

// A 60 px move over one second: one pixel a frame once it gets time.
TEST_F(ActiveNodesTest, ActionsOfNodesThatJoinLeaveOrPause) {
    auto move = [] { return MoveBy::create(1.0f, Vec2(60.0f, 0.0f)); };
    const std::vector<ActionCase> cases = {
        {"started off the tree, added before the frame",
         [&](const Ptr<Node>& n, Scene* s, ActiveNodesTest&) {
             n->runAction(move());
             s->addChild(n);
         },
         3.0f},
        {"started off the tree, added by a timer in the first frame",
         [&](const Ptr<Node>& n, Scene* s, ActiveNodesTest&) {
             n->runAction(move());
             s->scheduleOnce([n, s](float) { s->addChild(n); }, 0.0f, "add");
         },
         2.0f},
        {"started on the tree by a timer in the first frame",
         [&](const Ptr<Node>& n, Scene* s, ActiveNodesTest&) {
             s->addChild(n);
             s->scheduleOnce([n, move](float) { n->runAction(move()); }, 0.0f, "run");
         },
         2.0f},
        {"taken off and put back without cleanup",
         [&](const Ptr<Node>& n, Scene* s, ActiveNodesTest& t) {
             s->addChild(n);
             n->runAction(move());
             t.environment().step();
             n->removeFromParentAndCleanup(false);
             t.environment().step();
             s->addChild(n);
         },
         4.0f},
        {"taken off with cleanup",
         [&](const Ptr<Node>& n, Scene* s, ActiveNodesTest& t) {
             s->addChild(n);
             n->runAction(move());
             t.environment().step();
             n->removeFromParent();
             s->addChild(n);
         },
         1.0f},
        {"paused by a node drawn before it for one frame",
         [&](const Ptr<Node>& n, Scene* s, ActiveNodesTest&) {
             s->addChild(n);
             n->runAction(move());
             s->scheduleOnce([n](float) { n->pause(); }, 0.0f, "pause");
             s->scheduleOnce([n](float) { n->resume(); }, 2.0f / 60.0f, "resume");
         },
         2.0f},
        {"ends its only action, then gets a new one between frames",
         [&](const Ptr<Node>& n, Scene* s, ActiveNodesTest& t) {
             s->addChild(n);
             n->runAction(MoveBy::create(1.0f / 60.0f, Vec2(1.0f, 0.0f)));
             t.environment().step(2);
             EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
             n->runAction(move());
         },
         4.0f},
        {"its parent joins the tree with it",
         [&](const Ptr<Node>& n, Scene* s, ActiveNodesTest&) {
             auto parent = Node::create();
             parent->addChild(n);
             n->runAction(move());
             s->addChild(parent);
         },
         3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Director::getInstance().reset();
        auto n = Node::create();
        c.setup(n, env.scene(), *this);
        env.step(3);
        EXPECT_FLOAT_EQ(n->getPositionX(), c.xAfterThreeFrames);
    }
}

// A node taken out in a frame, held by nothing else, stays usable to the end of that frame's
// timers and actions and is freed after them.
TEST_F(ActiveNodesTest, ANodeRemovedInAFrameLivesToTheEndOfIt) {
    Scene* scene = env.scene();
    scene->addChild(node("a"));
    scene->addChild(node("b"));
    scene->addChild(node("c"));
    LoggedNode* b = at("b");
    b->startTicking();
    std::string seenLater;
    at("a")->scheduleOnce([b](float) { b->removeFromParent(); }, 0.0f, "remove");
    at("c")->runAction(CallFunc::create([b, &seenLater] { seenLater = b->name(); }));
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(seenLater, "b");
    EXPECT_EQ(m_nFreed, 1);
    EXPECT_EQ(frame(), "");
}

// One that joined the tree in the frame is not in its lists: taken out again in that frame, it is
// freed at once.
TEST_F(ActiveNodesTest, ANodeAddedAndRemovedInOneFrameIsFreedAtOnce) {
    Scene* scene = env.scene();
    scene->addChild(node("a"));
    scene->addChild(node("b"));
    int freedInTheFrame = -1;
    at("a")->scheduleOnce(
        [this, scene](float) {
            auto added = node("c");
            scene->addChild(added);
            at("c")->startTicking();
        },
        0.0f, "add");
    at("b")->scheduleOnce(
        [this, &freedInTheFrame](float) {
            at("c")->removeFromParent();
            freedInTheFrame = m_nFreed;
        },
        0.0f, "remove");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(freedInTheFrame, 1);
}

// A node that leaves the tree between frames is freed at once, and the next frame does not
// reach for it.
TEST_F(ActiveNodesTest, ANodeFreedBetweenFramesIsForgotten) {
    Scene* scene = env.scene();
    scene->addChild(node("a"));
    scene->addChild(node("b"));
    at("a")->startTicking();
    at("b")->startTicking();
    at("b")->scheduleUpdate();
    EXPECT_EQ(frame(), "a b! b ");
    at("b")->removeFromParent();
    EXPECT_EQ(m_nFreed, 1);
    EXPECT_EQ(frame(), "a ");
    // Again with the tree otherwise still, and with a new node in its place.
    scene->addChild(node("c"));
    at("c")->startTicking();
    EXPECT_EQ(frame(), "a c ");
}

// Only the running scene gets time: a scene covered by another waits, and the frame in which a
// change is asked still runs in the old scene.
TEST_F(ActiveNodesTest, SceneChangesSwitchTheNodesThatGetTime) {
    Director& director = Director::getInstance();
    Ptr<Scene> first(env.scene()); // its node is looked at after the scene was replaced
    first->addChild(node("a"));
    at("a")->startTicking();
    auto second = Scene::create();
    second->addChild(node("b"));
    at("b")->startTicking();
    at("a")->scheduleOnce([&](float) { director.pushScene(second); }, 0.0f, "push");
    EXPECT_EQ(frame(), "a ");
    EXPECT_EQ(frame(), "b ");
    at("b")->scheduleOnce([&](float) { director.popScene(); }, 0.0f, "pop");
    EXPECT_EQ(frame(), "b ");
    EXPECT_EQ(frame(), "a ");

    // A replaced scene is cleaned up; the new one starts in the next frame.
    auto third = Scene::create();
    third->addChild(node("c"));
    at("c")->startTicking();
    director.replaceScene(third);
    EXPECT_EQ(frame(), "a ");
    EXPECT_EQ(frame(), "c ");
    EXPECT_FALSE(at("a")->isScheduled("tick"));
}

// Writes its name into one log from its timer and into another from its action, each frame.
class ShuffledNode final : public Node {
public:
    ShuffledNode(std::string name, std::string* timerLog, std::string* actionLog, uint64_t frame)
        : m_strName(std::move(name)), m_nMadeInFrame(frame) {
        schedule([this, timerLog](float) { *timerLog += m_strName + " "; }, 0.0f, "tick");
        runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(1.0f / 60.0f),
                             CallFunc::create([this, actionLog] { *actionLog += m_strName + " "; }))));
    }
    const std::string& name() const { return m_strName; }
    uint64_t madeInFrame() const { return m_nMadeInFrame; }

private:
    std::string m_strName;
    uint64_t m_nMadeInFrame;
};

// Pieces come and go and change depth all the time, in their layer and deeper in the tree, between
// frames and while the nodes get their turn: every frame still visits the nodes in the drawing order
// the tree had as the frame began (read here from the tree itself), for timers and actions alike.
TEST_F(ActiveNodesTest, TheFramesFollowTheDrawingOrderThroughManyChanges) {
    Director& director = Director::getInstance();
    Scene* scene = env.scene();
    std::string timerLog, actionLog, expected;
    std::vector<Ptr<ShuffledNode>> all, away; // away: taken out without cleanup, to come back
    std::mt19937 random(20261226u);
    const auto pick = [&random](size_t count) { return static_cast<size_t>(random() % count); };
    const auto depth = [&random] { return static_cast<int>(random() % 6) - 2; };
    int made = 0;
    const auto inTree = [&] {
        std::vector<ShuffledNode*> nodes;
        for (const auto& n : all)
            if (n->getParent()) nodes.push_back(n.get());
        return nodes;
    };
    // Three layers hold most of the nodes, as the board's layers hold the pieces.
    std::vector<Ptr<Node>> layers;
    for (int z : {-1, 0, 2}) {
        layers.push_back(Node::create());
        scene->addChild(layers.back(), z);
    }
    // One change: a new depth, a new leaf, a node (with what hangs below it) taken out or put back.
    const auto change = [&] {
        const std::vector<ShuffledNode*> nodes = inTree();
        // Mostly a layer, else a node in the tree or one taken out.
        Node* parent = layers[pick(layers.size())].get();
        if (!nodes.empty() && pick(3) == 0) parent = nodes[pick(nodes.size())];
        if (!away.empty() && pick(8) == 0) parent = away[pick(away.size())].get();
        const size_t what = nodes.empty() ? 8 : pick(20);
        if (what < 8) {
            nodes[pick(nodes.size())]->setLocalZOrder(depth());
        } else if (what < 13) {
            auto n = make<ShuffledNode>("n" + std::to_string(made++), &timerLog, &actionLog,
                                        director.getFrameNumber());
            parent->addChild(n, depth());
            all.push_back(n);
        } else if (what < 17) {
            Ptr<ShuffledNode> n(nodes[pick(nodes.size())]);
            n->removeFromParentAndCleanup(false);
            away.push_back(n);
        } else if (!away.empty()) {
            const size_t i = pick(away.size());
            Ptr<ShuffledNode> n = away[i];
            away.erase(away.begin() + static_cast<std::ptrdiff_t>(i));
            bool ownDescendant = false;
            for (Node* p = parent; p; p = p->getParent())
                ownDescendant = ownDescendant || p == n.get();
            (ownDescendant ? layers.front().get() : parent)->addChild(n, depth());
        }
    };
    // The order as the nodes begin their turn; nodes made in this frame wait for the next.
    const auto expect = [&] {
        std::vector<Ptr<Node>> tree;
        scene->collectTree(tree);
        expected.clear();
        for (const auto& node : tree)
            if (auto* n = dynamic_cast<ShuffledNode*>(node.get());
                n && n->madeInFrame() < director.getFrameNumber())
                expected += n->name() + " ";
    };
    // Three frames a round: changes before the nodes' turn, changes in the middle of it (by a
    // timer drawn first), then a frame with no change.
    int round = 0;
    director.getScheduler().schedule(
        [&](float) {
            if (round % 3 == 0)
                for (int i = 0, count = 1 + static_cast<int>(pick(12)); i < count; ++i)
                    change();
            expect();
        },
        this, 0.0f, false, "before");
    auto editor = Node::create();
    scene->addChild(editor, -100);
    editor->schedule(
        [&](float) {
            if (round % 3 == 1)
                for (int i = 0, count = 1 + static_cast<int>(pick(12)); i < count; ++i)
                    change();
        },
        0.0f, "during");
    for (round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        timerLog.clear();
        actionLog.clear();
        env.step();
        if (round % 3 == 1) continue; // nodes taken out before their turn skip it
        ASSERT_EQ(timerLog, expected);
        ASSERT_EQ(actionLog, expected);
    }
    EXPECT_GT(inTree().size(), 20u);
}

} // namespace
