// The director: the scene stack, scene changes (deferred to the end of the frame, with or
// without a fade), the frame step on an injected clock, and the director's timers and input.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/core/Scheduler.h"

#include <memory>
#include <vector>

namespace zb {

class Node;
class Scene;

class Director final {
public:
    // The process-wide director the game runs on; tests reset it between cases.
    static Director& getInstance() {
        static Director s_director; // inline: nodes ask for it at every change and every action
        return s_director;
    }

    // -- the design area ---------------------------------------------------------------------------
    void setDesignResolutionSize(const Size& size);
    const Size& getWinSize() const { return m_winSize; }
    // The part of the design area the screen shows (the back end sets it; all of it by default).
    void setVisibleRect(const Rect& rect) { m_visibleRect = rect; }
    Size getVisibleSize() const { return m_visibleRect.size; }
    Vec2 getVisibleOrigin() const { return m_visibleRect.origin; }

    // -- scenes --------------------------------------------------------------------------------------
    // The first scene starts at once; every other change waits for the end of the frame, and
    // several changes asked for in one frame happen in the order asked.
    void runWithScene(const Ptr<Scene>& scene);
    void replaceScene(const Ptr<Scene>& scene);
    // Fades to the colour in half the time, swaps the scenes, fades back in the other half.
    // Input is off during the fade.
    void replaceScene(const Ptr<Scene>& scene, float fadeSeconds, const Color3B& color = Color3B::BLACK);
    void pushScene(const Ptr<Scene>& scene);
    void popScene();
    void popToRootScene();

    Scene* getRunningScene() const;
    size_t getSceneCount() const { return m_vStack.size(); }
    bool isInTransition() const { return m_bFading; }
    // The fade colour's opacity the back end draws over the scene (0 when no fade runs).
    uint8_t getFadeOpacity() const;
    const Color3B& getFadeColor() const { return m_fadeColor; }
    bool hasPendingSceneChange() const { return !m_vRequests.empty() || m_bFading; }

    // -- the frame loop ------------------------------------------------------------------------------
    // One frame: the director's timers, then the timers and the actions of every node of the
    // running scene in drawing order, then scene changes.
    void step(double seconds);
    void stepTicks(Ticks ticks);
    // One frame with the time the frame clock gives.
    void mainLoop();
    // The jump over quiet frames, for the simulator, tests and tools on the fixed 1/60 s step (the
    // game window steps every frame): moves the clock on by as many whole frames as pass (at most
    // `most`) before anything but running actions and timers moving on would happen: a timer
    // firing, a call step of an action, an update or per-frame timer that cannot tell
    // (Node::quietUpdateFrames, QuietFrames), a scene change or fade. An action may end in the
    // last frame jumped over. Everything ends up as after stepping those frames one by one; the
    // frame number counts them. Returns the frames jumped (0: the next frame has work; step it).
    // Call it after a frame: changes made from outside since (a touch) are first seen by a frame.
    uint64_t skipQuietFrames(uint64_t most);
    // With lazy actions (for runs that jump the clock; the window steps every frame without), a
    // node whose actions only move, scale or turn it is moved on only when one of them calls out
    // or ends, or when someone reads or sets what they set (Node::catchUp): the same states at a
    // fraction of the work. Turning it off catches every node up.
    void setLazyActions(bool lazy);
    bool isLazyActions() const { return m_bLazyActions; }
    void setFrameClock(std::shared_ptr<FrameClock> clock);
    // While paused (the app in the background), frames advance no time.
    void pause() { m_bPaused = true; }
    void resume() { m_bPaused = false; }
    bool isPaused() const { return m_bPaused; }

    // The number of the frame being run (or the last one run); things started in a frame get
    // their first time in the next one.
    uint64_t getFrameNumber() const { return m_nFrame; }
    Ticks getTotalTicks() const { return m_nTotalTicks; }
    double getTotalTime() const { return ticksToSeconds(m_nTotalTicks); }
    bool isInsideFrame() const { return m_bInsideFrame; }

    Scheduler& getScheduler() { return m_scheduler; }
    EventDispatcher& getEventDispatcher() { return m_dispatcher; }

    // Ends every scene and forgets timers, listeners, time and frame count; the design size
    // goes back to 512 x 911.
    void reset();

private:
    enum class Change { Replace, Push, Pop, PopToRoot };
    struct Request {
        Change change;
        Ptr<Scene> scene;
        Ticks fade = 0;
        Color3B color;
    };

    // Nodes tell the director when the tree of the running scene may have changed and when they
    // start work (actions, timers, update), so a frame visits only the nodes that have work.
    friend class Node;
    enum class Work { Actions, Timers, Update };
    void treeChanged() { m_bOrderDirty = true; }
    // A child put at `place` among its parent's children (added, or moved there when `moved`), or
    // taken out: a leaf is put in its place in the order (or taken out of it) at once, anything
    // bigger has the order built again.
    void childPlaced(Node* parent, size_t place, bool moved);
    void childRemoved(Node* parent, Node* child);
    void nodeGainedWork(Node* node, Work work);
    void nodeLeftTree(Node* node);
    bool wasListedAtFrameStart(const Node* node) const;
    size_t frameStartPlace(const Node* node) const;
    void keepFrameStartOrder() {
        if (m_bNodePhase && !m_bFrameStartKept) copyFrameStartOrder();
    }
    void copyFrameStartOrder();
    void numberOrder(size_t from, size_t to);
    void listLater(Node* node);
    void unlist(Node* node);
    static void sortByOrder(std::vector<Node*>& nodes);
    void listActiveNodes(Scene* scene);
    void forgetOrder();
    static void catchUpTree(Node* node);

    void applyRequests();
    void apply(const Request& request);
    void enterTop();
    void exitTop(bool cleanup);
    void advanceFade(Ticks ticks);

    Size m_winSize;
    Rect m_visibleRect;
    std::vector<Ptr<Scene>> m_vStack;
    std::vector<Request> m_vRequests;

    bool m_bFading = false;
    bool m_bFadeSwapped = false;
    Ticks m_nFadeTotal = 0;
    Ticks m_nFadeElapsed = 0;
    Ptr<Scene> m_pFadeScene;
    Color3B m_fadeColor = Color3B::BLACK;

    Scheduler m_scheduler;
    EventDispatcher m_dispatcher;
    std::shared_ptr<FrameClock> m_pClock;
    TickCounter m_tickCounter;
    uint64_t m_nFrame = 0;
    Ticks m_nTotalTicks = 0;
    bool m_bPaused = false;
    bool m_bInsideFrame = false;
    bool m_bLazyActions = false;

    // Every node of the running scene in drawing order, rebuilt only after the tree changed, and
    // the nodes of it a frame visits: those with an update or timers, and those with actions. These
    // are rebuilt only when a node not in them gains work; a node whose work is over stays until
    // then and costs a frame next to nothing.
    std::vector<Node*> m_vOrder;
    // The order as the frame's nodes began their turn, kept once it is first changed in place
    // meanwhile: who is still to come is decided by it.
    std::vector<Node*> m_vFrameStartOrder;
    bool m_bFrameStartKept = false;
    uint64_t m_nNodePhase = 0; // counts the frames' node turns, so a node knows it joined in this one
    std::vector<Node*> m_vTimed;
    std::vector<Node*> m_vMoving;
    // Nodes of the order that gained work or joined it with work since the lists were made.
    std::vector<Node*> m_vJoining;
    uint64_t m_nJoiningBuild = 1; // counts up for ever, as the builds do
    // Nodes that were in the tree as the frame's nodes got their turn and were taken out since:
    // held to the end of that part of the frame, as the callbacks running then may still use them
    // (and the lists above still name them).
    std::vector<Ptr<Node>> m_vLeftNodes;
    const Scene* m_pOrderRoot = nullptr;
    uint64_t m_nOrderBuild = 0;  // counts up for ever, so no node keeps a stale mark after reset
    uint64_t m_nActiveBuild = 0; // the same for m_vTimed and m_vMoving
    size_t m_nFrameCursor = 0;
    bool m_bOrderDirty = true;
    bool m_bActiveDirty = true;
    bool m_bUpdatePhase = false;
    bool m_bNodePhase = false;

    Director();
    ~Director();
};

} // namespace zb
