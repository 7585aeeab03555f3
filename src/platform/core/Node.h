// The node tree: placement, drawing order, tags, actions, timers and input listeners of one node.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/core/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zb {

class Action;
class EventListener;

// A node is placed in its parent's space: its anchor point (a fraction of its content size) sits
// at its position; scale and rotation (degrees, clockwise, y upwards) turn around the anchor.
// A parent holds a reference to each child, so a tree lives as long as its root is held (the
// director holds the scenes). Nodes get time (timers and actions) and touches only while they
// are part of the running scene and not paused.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    Node();
    ~Node() override;

    static Ptr<Node> create() { return make<Node>(); }

    // -- placement ------------------------------------------------------------------------------
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, getPositionY())); }
    void setPositionY(float y) { setPosition(Vec2(getPositionX(), y)); }
    const Vec2& getPosition() const {
        catchUp();
        return m_position;
    }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }

    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchor; }
    Vec2 getAnchorPointInPoints() const { return {m_anchor.x * m_size.width, m_anchor.y * m_size.height}; }
    // Scenes and layers place their lower-left corner at the position while still scaling and
    // turning around the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchor; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_size; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScale() const { return getScaleX(); } // the x scale, as when both are the same
    float getScaleX() const {
        catchUp();
        return m_fScaleX;
    }
    float getScaleY() const {
        catchUp();
        return m_fScaleY;
    }

    void setRotation(float degrees);
    float getRotation() const {
        catchUp();
        return m_fRotation;
    }

    // -- appearance ------------------------------------------------------------------------------
    void setVisible(bool visible) { m_bVisible = visible; }
    bool isVisible() const { return m_bVisible; }
    // Visible and every ancestor visible.
    bool isVisibleInTree() const;

    virtual void setOpacity(uint8_t opacity) { m_nOpacity = opacity; }
    uint8_t getOpacity() const { return m_nOpacity; }
    // The opacity drawn: own opacity times the displayed opacity of the parent when the parent
    // cascades (the default), so fading a panel fades its contents.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { m_bCascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_bCascadeOpacity; }

    void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }

    // -- identity --------------------------------------------------------------------------------
    void setTag(int tag) { m_nTag = tag; }
    int getTag() const { return m_nTag; }
    void setName(const std::string& name) { m_strName = name; }
    const std::string& getName() const { return m_strName; }

    // -- tree --------------------------------------------------------------------------------------
    // Children are kept in drawing order: by z-order, and among equal z in the order they were
    // added (or last given a z-order).
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    template <class T> void addChild(const Ptr<T>& child) { addChild(static_cast<Node*>(child.get())); }
    template <class T> void addChild(const Ptr<T>& child, int z) {
        addChild(static_cast<Node*>(child.get()), z);
    }
    template <class T> void addChild(const Ptr<T>& child, int z, int tag) {
        addChild(static_cast<Node*>(child.get()), z, tag);
    }

    // cleanup stops the child's actions and timers (and those of its descendants).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return m_pParent; }
    const std::vector<Ptr<Node>>& getChildren() const { return m_vChildren; }
    size_t getChildrenCount() const { return m_vChildren.size(); }
    // The first child with the tag (or name), or nullptr.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T> T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    template <class T> T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Depth-first search of the whole subtree by name.
    Node* findByName(const std::string& name) const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_nZOrder; }
    // Brings a child to the top of its z-order group, as if it had just been added.
    void reorderChild(Node* child, int localZOrder);

    // -- space conversion -----------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // The content rectangle in world space.
    Rect getWorldBoundingBox() const;
    // True when the point (world space) falls on this node's content, the node and its
    // ancestors are visible, and no clipping ancestor hides the point.
    bool hitTest(const Vec2& worldPoint) const;
    // Whether a descendant's content at this world point can be seen through this node; clipping
    // nodes and scroll views narrow it.
    virtual bool isPointVisibleThrough(const Vec2& worldPoint) const;

    // -- actions ------------------------------------------------------------------------------------
    Action* runAction(const Ptr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    // In runs that jump the clock (Director::setLazyActions), a node whose actions only move,
    // scale or turn it, or wait for a call, is moved on only on the frame one of them calls out or
    // ends; until then it owes the frames it missed. Reading or setting its placement, its
    // transform, or changing its actions, running or paused state pays them first, so nobody sees
    // a difference.
    void catchUp() const {
        if (m_nOwedTicks != 0) const_cast<Node*>(this)->payOwedTicks();
    }

    // -- timers ---------------------------------------------------------------------------------------
    // interval 0 means every frame. The timers are the node's own: removing the node with
    // cleanup, or destroying it, ends them.
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame, before the node's other timers.
    void scheduleUpdate();
    void unscheduleUpdate() { m_bUpdateScheduled = false; }
    bool isUpdateScheduled() const { return m_bUpdateScheduled; }
    virtual void update(float dt);
    // For the clock's jump over quiet frames (Director::skipQuietFrames): how many of the next
    // `most` frames (at most) update would spend doing only what skipUpdateFrames does, without
    // changing anything; then doing what that many updates would have done. An update that cannot
    // tell answers 0, and no frame is jumped over while it runs.
    virtual uint64_t quietUpdateFrames(uint64_t most, float dt);
    virtual void skipUpdateFrames(uint64_t frames, float dt);
    // Gives a per-frame timer of this node its answer for the jump (see QuietFrames).
    void setQuietFrames(const std::string& key, QuietFrames quiet);

    // Holds this node's timers, actions and touch listeners (not its children's).
    void pause() {
        catchUp();
        m_bPaused = true;
    }
    void resume() { m_bPaused = false; }
    bool isPaused() const { return m_bPaused; }

    // -- input --------------------------------------------------------------------------------------
    // Listeners belong to the node and hear events while it is in the running scene; the topmost
    // node (last drawn) hears first.
    void addEventListener(const Ptr<EventListener>& listener);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    const std::vector<Ptr<EventListener>>& getEventListeners() const { return m_vListeners; }

    // -- life cycle ---------------------------------------------------------------------------------
    // onEnter runs when the node becomes part of the running scene, onExit when it leaves it.
    // Overrides call the base first (onEnter) or last (onExit).
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_bRunning; }
    // Stops actions and timers of the node and its descendants.
    virtual void cleanup();

    // The director's frame step: timers, then actions of this node alone.
    void advanceTimers(Ticks ticks, uint64_t frame);
    void advanceActions(Ticks ticks, uint64_t frame, bool lazy = false);
    // The jump over quiet frames: how many frames of frameTicks (at most `most`, from frame on)
    // pass before this node's update, timers or actions would do more than move on; then moving
    // them all on by that many frames.
    uint64_t quietTimedFrames(Ticks frameTicks, uint64_t frame, uint64_t most);
    uint64_t quietActionFrames(Ticks frameTicks, uint64_t frame, uint64_t most) const;
    void skipTimedFrames(Ticks frameTicks, uint64_t frame, uint64_t frames);
    void skipActionFrames(Ticks frameTicks, uint64_t frame, uint64_t frames, bool lazy = false);
    // Appends this node and its descendants in drawing order (for the frame step and input).
    void collectTree(std::vector<Ptr<Node>>& out);
    // True when actions that end by themselves or one-shot timers are still pending here.
    bool hasPendingWork() const;
    // True when the frame step has anything to do here: update, timers or actions.
    bool hasFrameWork() const { return hasTimedWork() || !m_vActions.empty(); }
    bool hasTimedWork() const { return m_bUpdateScheduled || (m_pTimers && !m_pTimers->empty()); }

private:
    // Appends this subtree in drawing order; each node keeps its subtree's order until its children
    // change, so the director's order after a change walks only the changed branch.
    void collectOrder(std::vector<Node*>& out);
    void orderChanged();
    void advanceAction(Action* action, Ticks ticks, uint64_t frame);
    void moveActionsOn(Ticks ticks, uint64_t frame, bool lazy);
    void payOwedTicks(bool lazy = false);
    void payDelayedCalls() const;
    bool askActions(uint64_t frame, Ticks& quiet, Ticks& left) const;
    bool askEachAction(uint64_t frame, Ticks& quiet, Ticks& left) const;
    // One frame (or a jump) of `ticks` for a node with actions: moved on, or owed when lazy.
    void passActionTicks(Ticks ticks, uint64_t frame, bool lazy);
    void insertChild(Node* child, int z);
    size_t childIndex(const Node* child) const; // the number of children when it is none of them
    void detachChild(size_t index, bool cleanup);

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_size;
    float m_fScaleX = 1.0f, m_fScaleY = 1.0f;
    float m_fRotation = 0.0f;
    bool m_bIgnoreAnchor = false;

    bool m_bVisible = true;
    uint8_t m_nOpacity = 255;
    bool m_bCascadeOpacity = true;
    Color3B m_color;

    int m_nTag = kInvalidTag;
    std::string m_strName;

    Node* m_pParent = nullptr;
    std::vector<Ptr<Node>> m_vChildren;
    std::vector<Node*> m_vOrderCache; // this subtree in drawing order, while m_bOrderCached
    bool m_bOrderCached = false;      // never true while an ancestor's is false
    int m_nZOrder = 0;
    uint64_t m_nArrival = 0;

    std::vector<Ptr<Action>> m_vActions;
    // For the jump over quiet frames: the ticks the actions have been moved on by in all, and, while
    // the list stays as it is, when (in those ticks) the next call of any of them is due and the
    // first of them ends. Until a call is due, both only draw nearer as the actions move on.
    struct QuietActions {
        bool bKnown = false;
        bool bLazy = false; // every action only moves, scales, turns or waits for a call
        Ticks callAt = 0, endAt = 0;
        Ticks lazyUntil = 0; // the sooner of the two
    };
    Ticks m_nActionTicks = 0; // owed ticks included
    Ticks m_nOwedTicks = 0;
    uint64_t m_nOwedFrame = 0; // the last frame that left ticks owed
    mutable QuietActions m_quietActions;
    mutable bool m_bCallsOwe = false; // a delayed call here owes ticks (Action::m_nOwed)
    std::unique_ptr<Scheduler> m_pTimers;
    bool m_bUpdateScheduled = false;
    bool m_bPaused = false;
    bool m_bRunning = false;

    std::vector<Ptr<EventListener>> m_vListeners;

    // The director's bookkeeping: the build of its drawing order this node was last listed in,
    // its place there, and the builds of its lists of nodes with an update or timers and of nodes
    // with actions that last held it.
    uint64_t m_nOrderBuild = 0;
    size_t m_nOrderIndex = 0;
    uint64_t m_nActiveBuild = 0;
    uint64_t m_nMovingBuild = 0;
    uint64_t m_nJoinedPhase = 0;  // the frame's node turn in which it was put in the order
    uint64_t m_nJoiningBuild = 0; // waits to be listed while it equals the director's

    friend class ClippingNode;
    friend class Director;
};

} // namespace zb
