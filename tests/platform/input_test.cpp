// Tests of touch and key input: topmost first, claiming, swallowing, dialogs on top, back key.
#include "platform/core/EventDispatcher.h"

#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zb;

// Fixture whose log is the thing under test: addTouchable puts named nodes into the scene, their
// listeners append one line per call, and the tests compare the whole sequence. This checks the
// order of calls and also the absence of calls.
class InputTest : public zbtest::EngineTest {
protected:
    // A node in the running scene with a listener that logs and claims when the touch hits it.
    Node* addTouchable(const std::string& name, const Rect& area, bool swallow, Node* parent = nullptr,
                       int z = 0) {
        auto node = Node::create();
        node->setName(name);
        node->setPosition(area.origin);
        node->setContentSize(area.size);
        (parent ? parent : env.scene())->addChild(node, z);
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The callbacks hold a plain pointer, since an owning one would let a listener keep its
        // own node alive. The pointer, also returned to the caller, is good only while the parent
        // holds the node.
        Node* raw = node.get();
        listener->onTouchBegan = [this, raw](Touch* t, Event*) {
            bool hit = raw->hitTest(t->getLocation());
            // Misses are logged too, so the log shows who was asked as well as who claimed.
            m_vLog.push_back("began " + raw->getName() + (hit ? "" : " (missed)"));
            // The return value is the claim: a listener that returns false gets no move and no end
            // for this touch.
            return hit;
        };
        listener->onTouchMoved = [this, raw](Touch* t, Event*) {
            // The step is cut to a whole number to keep the expected texts simple.
            m_vLog.push_back("moved " + raw->getName() + " by " + std::to_string(int(t->getDelta().x)));
        };
        listener->onTouchEnded = [this, raw](Touch*, Event*) { m_vLog.push_back("ended " + raw->getName()); };
        listener->onTouchCancelled = [this, raw](Touch*, Event*) {
            m_vLog.push_back("cancelled " + raw->getName());
        };
        node->addEventListener(listener);
        return raw;
    }
    std::vector<std::string> m_vLog;
};

TEST_F(InputTest, TheTopmostNodeHearsFirstAndASwallowingClaimStopsTheRest) {
    addTouchable("board", Rect(0, 0, 400, 400), false);
    addTouchable("piece", Rect(88, 88, 88, 88), true);
    addTouchable("label", Rect(300, 300, 50, 50), false);
    env.tap({100, 100});
    // The label was added last and is asked first although it misses. The piece covers 88 to 176
    // both ways, so it claims (100, 100) and swallows it, and the board is not asked.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"began label (missed)", "began piece", "ended piece"}));

    m_vLog.clear();
    env.tap({10, 10});
    // Swallowing works only together with a claim: the piece misses (10, 10), so the touch goes on
    // to the board.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"began label (missed)", "began piece (missed)", "began board",
                                                "ended board"}));
}

TEST_F(InputTest, ZOrderDecidesWhoIsOnTop) {
    Node* low = addTouchable("raised", Rect(0, 0, 100, 100), true, nullptr, 5);
    addTouchable("later", Rect(0, 0, 100, 100), true);
    env.tap({50, 50});
    EXPECT_EQ(m_vLog.front(), "began raised");
    m_vLog.clear();
    // Below the other node's z of 0, the raised node loses its place on top; the order must follow
    // a change made after adding.
    low->setLocalZOrder(-1);
    env.tap({50, 50});
    EXPECT_EQ(m_vLog.front(), "began later");
}

TEST_F(InputTest, ADialogOnTopSwallowsEveryTouch) {
    addTouchable("board", Rect(0, 0, 512, 911), false);
    auto dialog = Layer::create();
    env.scene()->addChild(dialog, 100);
    auto blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // Claiming each touch without a hit test is what makes the dialog modal. It logs nothing, so
    // it shows only by the board's silence.
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    dialog->addEventListener(blocker);
    // As a child of the dialog the button is asked before the blocker; otherwise the blocker would
    // swallow the touch and the button could not be pressed.
    addTouchable("Button_close", Rect(400, 800, 60, 60), true, dialog.get());

    env.tap({200, 200});
    EXPECT_TRUE(m_vLog == (std::vector<std::string>{"began Button_close (missed)"}));
    m_vLog.clear();
    env.tap({410, 810});
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"began Button_close", "ended Button_close"}));

    // Once the dialog has gone, the board hears again.
    dialog->removeFromParent();
    m_vLog.clear();
    env.tap({200, 200});
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"began board", "ended board"}));
}

TEST_F(InputTest, ClaimersHearTheMovesAndTheEnd) {
    addTouchable("under", Rect(0, 0, 200, 200), false);
    addTouchable("over", Rect(0, 0, 200, 200), false);
    // The drag covers 40 points in 2 steps, so each move reports 20. Neither node swallows, so
    // both claim, and each step reaches both in the order of their claims.
    env.drag({10, 10}, {50, 10}, 2);
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"began over", "began under", "moved over by 20",
                                                "moved under by 20", "moved over by 20", "moved under by 20",
                                                "ended over", "ended under"}));
}

TEST_F(InputTest, HiddenPausedAndDetachedNodesHearNothing) {
    Node* hidden = addTouchable("hidden", Rect(0, 0, 100, 100), false);
    Node* paused = addTouchable("paused", Rect(0, 0, 100, 100), false);
    auto detached = Node::create();
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
        m_vLog.push_back("detached");
        return true;
    };
    // The node is not added to the scene, so its listener must stay unheard although it would
    // claim any touch.
    detached->addEventListener(listener);
    hidden->setVisible(false);
    paused->pause();
    env.tap({50, 50});
    EXPECT_TRUE(m_vLog.empty());
    hidden->setVisible(true);
    env.tap({50, 50});
    // The paused node lies above the hidden one and would be first in the log if it were still
    // heard.
    EXPECT_EQ(m_vLog.front(), "began hidden");
}

TEST_F(InputTest, AListenerMayRemoveItsNodeWhileHearing) {
    Node* button = addTouchable("button", Rect(0, 0, 100, 100), false);
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // The node is removed in the middle of dispatch, from a callback of its own listener, so the
    // dispatcher has to cope with its lists changing under it.
    listener->onTouchEnded = [button](Touch*, Event*) { button->removeFromParent(); };
    button->addEventListener(listener);
    env.tap({50, 50});
    EXPECT_EQ(env.scene()->getChildrenCount(), 0u);
    // A second tap at the same place shows that nothing of the removed button is called any more.
    env.tap({50, 50});
}

TEST_F(InputTest, ListenersOfANodeRemovedMidTouchHearNoMore) {
    // The close button hears first and closes its dialog; the dialog's own claim must not be
    // called on a dialog that is gone.
    auto dialog = Layer::create();
    Layer* dialogRaw = dialog.get();
    env.scene()->addChild(dialog, 10);
    // The test gives up its own reference so that removal from the scene really destroys the
    // dialog. With it kept, a late call would go to a living object and the test would prove less.
    dialog.reset();
    auto blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [this](Touch*, Event*) {
        m_vLog.push_back("began dialog");
        return true;
    };
    blocker->onTouchEnded = [this, dialogRaw](Touch*, Event*) {
        m_vLog.push_back("ended dialog " + dialogRaw->getName());
    };
    dialogRaw->addEventListener(blocker);
    Node* close = addTouchable("close", Rect(0, 0, 50, 50), false, dialogRaw);
    auto closer = EventListenerTouchOneByOne::create();
    closer->onTouchBegan = [](Touch*, Event*) { return true; };
    // This second listener sits on the same node as the logging one and runs after it, so "ended
    // close" is logged before the dialog goes.
    closer->onTouchEnded = [dialogRaw](Touch*, Event*) { dialogRaw->removeFromParent(); };
    close->addEventListener(closer);

    env.tap({10, 10});
    // The dialog had claimed the touch, yet no "ended dialog" follows: its claim is dropped with
    // the node.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"began close", "began dialog", "ended close"}));
    EXPECT_EQ(env.scene()->getChildrenCount(), 0u);
}

TEST_F(InputTest, ANewTouchCancelsTheOneStillDown) {
    addTouchable("piece", Rect(0, 0, 100, 100), true);
    env.touchBegan({10, 10});
    env.touchBegan({20, 20});
    env.touchEnded({20, 20});
    // The cancel comes before the new start, so a listener does not have two touches open at once.
    EXPECT_EQ(m_vLog,
              (std::vector<std::string>{"began piece", "cancelled piece", "began piece", "ended piece"}));
    env.touchEnded({20, 20}); // no touch is down: nothing heard
    EXPECT_EQ(m_vLog.size(), 4u);
}

TEST_F(InputTest, TheBackKeyGoesTopmostFirstUntilOneStopsIt) {
    auto addKeys = [this](const std::string& name, bool stop, int z) {
        auto node = Node::create();
        env.scene()->addChild(node, z);
        auto keys = EventListenerKeyboard::create();
        // The name and the flag are copied into the callback because it outlives this call of
        // addKeys.
        keys->onKeyReleased = [this, name, stop](KeyCode key, Event* e) {
            if (key != KeyCode::Back) return;
            m_vLog.push_back(name);
            if (stop) e->stopPropagation();
        };
        node->addEventListener(keys);
        return node.get();
    };
    addKeys("map", false, 0);
    // The nodes are added as map, dialog, label but heard by z: dialog 10, label 5, map 0. The
    // dialog stops the key, so the other two hear it only once it is removed.
    Node* dialog = addKeys("dialog", true, 10);
    addKeys("label", false, 5);
    env.pressBack();
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"dialog"}));
    dialog->removeFromParent();
    m_vLog.clear();
    env.pressBack();
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"label", "map"}));
}

TEST_F(InputTest, FixedListenersHearBeforeOrAfterTheScene) {
    addTouchable("scene", Rect(0, 0, 100, 100), false);
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    // Priority 1 is registered before -1 on purpose, so the expected order can come only from the
    // numbers: negative before the scene, positive after it.
    for (int priority : {1, -1}) {
        auto fixed = EventListenerTouchOneByOne::create();
        fixed->onTouchBegan = [this, priority](Touch*, Event*) {
            m_vLog.push_back("fixed " + std::to_string(priority));
            // Without a claim the touch passes on, and the scene node claims without swallowing,
            // so the last listener still hears it.
            return false;
        };
        dispatcher.addEventListenerWithFixedPriority(fixed, priority);
    }
    env.touchBegan({50, 50});
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"fixed -1", "began scene", "fixed 1"}));
}

} // namespace
