// The node tree: placement, drawing order, space conversion, and the node's own actions, timers
// and listeners.
#include "platform/core/Node.h"

#include "platform/core/Action.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace zb {

namespace {

uint64_t s_nArrivalCounter = 0;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

} // namespace

Node::Node() : m_nArrival(++s_nArrivalCounter) {}

Node::~Node() {
    for (auto& action : m_vActions)
        action->stop();
    for (auto& child : m_vChildren)
        child->m_pParent = nullptr;
    for (auto& listener : m_vListeners)
        listener->m_pOwner = nullptr;
}

// -- placement ------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    catchUp();
    m_position = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchor = anchor;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_bIgnoreAnchor = ignore;
}
void Node::setContentSize(const Size& size) {
    m_size = size;
}

void Node::setScale(float scale) {
    catchUp();
    m_fScaleX = m_fScaleY = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    catchUp();
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
}
void Node::setScaleX(float scaleX) {
    catchUp();
    m_fScaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    catchUp();
    m_fScaleY = scaleY;
}
void Node::setRotation(float degrees) {
    catchUp();
    m_fRotation = degrees;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_pParent)
        if (!n->m_bVisible) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned opacity = m_nOpacity;
    for (const Node* p = m_pParent; p && p->m_bCascadeOpacity; p = p->m_pParent)
        opacity = opacity * p->m_nOpacity / 255;
    return static_cast<uint8_t>(opacity);
}

// -- tree -------------------------------------------------------------------------------------------

namespace {

// Moves the child at `from` to `to`, the ones between shifting by one place. Each child keeps its
// one reference, so the counted pointers are moved as the plain pointers they hold.
void shiftChild(std::vector<Ptr<Node>>& children, size_t from, size_t to) {
    static_assert(sizeof(Ptr<Node>) == sizeof(Node*) && std::is_standard_layout<Ptr<Node>>::value,
                  "a counted pointer is a plain pointer");
    if (from == to) return;
    void* const data = children.data();
    auto* const slots = static_cast<unsigned char*>(data);
    constexpr size_t size = sizeof(Ptr<Node>);
    unsigned char held[size];
    std::memcpy(held, slots + from * size, size);
    if (to > from)
        std::memmove(slots + from * size, slots + (from + 1) * size, (to - from) * size);
    else
        std::memmove(slots + (to + 1) * size, slots + to * size, (from - to) * size);
    std::memcpy(slots + to * size, held, size);
}

} // namespace

void Node::insertChild(Node* child, int z) {
    child->m_nZOrder = z;
    child->m_nArrival = ++s_nArrivalCounter;
    // After every child of the same or lower z: equal z keeps the order of arrival.
    auto at = std::upper_bound(m_vChildren.begin(), m_vChildren.end(), z,
                               [](int value, const Ptr<Node>& c) { return value < c->m_nZOrder; });
    const size_t place = static_cast<size_t>(at - m_vChildren.begin());
    m_vChildren.emplace_back(child);
    shiftChild(m_vChildren, m_vChildren.size() - 1, place);
    orderChanged();
    Director::getInstance().childPlaced(this, place, false);
}

void Node::orderChanged() {
    for (Node* node = this; node && node->m_bOrderCached; node = node->m_pParent)
        node->m_bOrderCached = false;
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_nZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    if (child->m_pParent) {
        // A node has one parent; adding it twice would put it in two trees.
        logError("addChild: the node already has a parent; remove it from there first");
        return;
    }
    for (const Node* p = this; p; p = p->m_pParent) {
        if (p == child) {
            logError("addChild: a node cannot become its own descendant");
            return;
        }
    }
    insertChild(child, localZOrder);
    child->m_pParent = this;
    if (m_bRunning) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

inline size_t Node::childIndex(const Node* child) const {
    // The children stand by z-order, then by arrival (insertChild keeps it so): found by halving.
    const int z = child->m_nZOrder;
    const uint64_t arrival = child->m_nArrival;
    size_t first = 0;
    for (size_t count = m_vChildren.size(); count > 0;) {
        const size_t half = count / 2;
        const Node* c = m_vChildren[first + half].get();
        if (c->m_nZOrder < z || (c->m_nZOrder == z && c->m_nArrival < arrival)) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    if (first < m_vChildren.size() && m_vChildren[first].get() == child) return first;
    return static_cast<size_t>(std::find(m_vChildren.begin(), m_vChildren.end(), child) -
                               m_vChildren.begin());
}

void Node::detachChild(size_t index, bool cleanup) {
    Ptr<Node> child = m_vChildren[index];
    child->catchUp(); // a node out of the tree gets no time
    Director& director = Director::getInstance();
    director.nodeLeftTree(child.get());
    if (child->m_bRunning) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have changed the children; find the child again.
    const bool stillThere = index < m_vChildren.size() && m_vChildren[index] == child;
    if (!stillThere) index = childIndex(child.get());
    if (index < m_vChildren.size()) {
        shiftChild(m_vChildren, index, m_vChildren.size() - 1);
        m_vChildren.pop_back();
        director.childRemoved(this, child.get());
    }
    orderChanged();
    child->m_pParent = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const size_t index = childIndex(child);
    if (index < m_vChildren.size()) {
        detachChild(index, cleanup);
        return;
    }
    if (child->m_pParent == this)
        child->m_pParent = nullptr; // a stencil: held by its clipping node, not a child
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!m_vChildren.empty())
        detachChild(m_vChildren.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_pParent) {
        Ptr<Node> self(this); // the parent may hold the last reference
        m_pParent->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : m_vChildren)
        if (child->m_nTag == tag) return child.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : m_vChildren)
        if (child->m_strName == name) return child.get();
    return nullptr;
}

Node* Node::findByName(const std::string& name) const {
    for (const auto& child : m_vChildren) {
        if (child->m_strName == name) return child.get();
        if (Node* found = child->findByName(name)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (m_pParent)
        m_pParent->reorderChild(this, z);
    else
        m_nZOrder = z;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) return;
    const int z = child->m_nZOrder;
    const auto it = m_vChildren.begin() + static_cast<std::ptrdiff_t>(childIndex(child));
    if (it == m_vChildren.end()) return;
    // Taking the child out and putting it back after every sibling of its new z or lower often
    // leaves it where it stands (a landing piece that led the falling ones): then only its z and
    // arrival change, and the drawing order stays, so nothing is rebuilt.
    const bool sameSide = (z < 0) == (localZOrder < 0);
    const bool afterPrevious = it == m_vChildren.begin() || (*(it - 1))->m_nZOrder <= localZOrder;
    const bool beforeNext = it + 1 == m_vChildren.end() || (*(it + 1))->m_nZOrder > localZOrder;
    if (sameSide && afterPrevious && beforeNext) {
        child->m_nZOrder = localZOrder;
        child->m_nArrival = ++s_nArrivalCounter;
        return;
    }
    // Otherwise only the children between its old and its new place shift by one.
    const size_t from = static_cast<size_t>(it - m_vChildren.begin());
    // Its new place is on the side of its old one that its new z lies on.
    const auto upper = [localZOrder](const Ptr<Node>& c) { return c->m_nZOrder <= localZOrder; };
    const size_t after =
        static_cast<size_t>((localZOrder >= z ? std::partition_point(it + 1, m_vChildren.end(), upper)
                                              : std::partition_point(m_vChildren.begin(), it, upper)) -
                            m_vChildren.begin());
    const size_t to = after > from ? after - 1 : after; // counted without the child itself
    shiftChild(m_vChildren, from, to);
    child->m_nZOrder = localZOrder;
    child->m_nArrival = ++s_nArrivalCounter;
    orderChanged();
    Director::getInstance().childPlaced(this, to, true);
}

// -- space conversion -------------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    catchUp();
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 position = m_position;
    if (m_bIgnoreAnchor) position += anchor;
    // Most nodes are not turned: exactly 1 and 0 then, without the library's sine and cosine.
    float cosR = 1.0f, sinR = 0.0f;
    if (m_fRotation != 0.0f) {
        const float radians = m_fRotation * kDegreesToRadians;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    // p' = position + R(S(p - anchor)); rotation is clockwise with y upwards.
    AffineTransform t;
    t.a = cosR * m_fScaleX;
    t.b = -sinR * m_fScaleX;
    t.c = sinR * m_fScaleY;
    t.d = cosR * m_fScaleY;
    t.tx = position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_pParent; p; p = p->m_pParent)
        t = p->getNodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0.0f, 0.0f, m_size.width, m_size.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(0.0f, 0.0f, m_size.width, m_size.height));
}

bool Node::isPointVisibleThrough(const Vec2&) const {
    return true;
}

bool Node::hitTest(const Vec2& worldPoint) const {
    if (!isVisibleInTree() || m_size.width <= 0.0f || m_size.height <= 0.0f) return false;
    AffineTransform toWorld = getNodeToWorldTransform();
    if (!toWorld.isInvertible()) return false;
    Vec2 local = toWorld.inverse().apply(worldPoint);
    if (!Rect(0.0f, 0.0f, m_size.width, m_size.height).containsPoint(local)) return false;
    for (const Node* p = m_pParent; p; p = p->m_pParent)
        if (!p->isPointVisibleThrough(worldPoint)) return false;
    return true;
}

// -- actions ------------------------------------------------------------------------------------------

namespace {

// The actions of the node being advanced or stopped, held meanwhile: a step may stop or replace
// any of them. Used as a stack, so the buffer is reused from frame to frame.
std::vector<Ptr<Action>> s_vRunningActions;

} // namespace

Action* Node::runAction(const Ptr<Action>& action) {
    if (!action) return nullptr;
    catchUp();
    if (action->getTarget()) action->stop(); // one action runs on one node at a time
    action->setStartFrame(Director::getInstance().getFrameNumber());
    action->m_bAsked = false;
    action->m_nOwed = 0;
    action->startWithTarget(this);
    m_vActions.push_back(action);
    m_quietActions.bKnown = false;
    Director::getInstance().nodeGainedWork(this, Director::Work::Actions);
    return action.get();
}

void Node::stopAllActions() {
    catchUp();
    if (m_vActions.empty()) return;
    // Held on the running stack while they stop (a stop may start or stop actions here); the
    // node's list keeps its room for the next.
    const size_t first = s_vRunningActions.size();
    for (auto& action : m_vActions)
        s_vRunningActions.push_back(std::move(action));
    m_vActions.clear();
    m_quietActions.bKnown = false;
    const size_t last = s_vRunningActions.size();
    for (size_t i = first; i < last; ++i)
        s_vRunningActions[i]->stop();
    while (s_vRunningActions.size() > first) {
        Ptr<Action> done = std::move(s_vRunningActions.back());
        s_vRunningActions.pop_back();
    }
}

void Node::stopAction(Action* action) {
    catchUp();
    auto it = std::find(m_vActions.begin(), m_vActions.end(), action);
    if (it == m_vActions.end()) return;
    Ptr<Action> keep = *it;
    m_vActions.erase(it);
    m_quietActions.bKnown = false;
    keep->stop();
}

void Node::stopActionByTag(int tag) {
    for (auto& action : m_vActions) {
        if (action->getTag() == tag) {
            stopAction(action.get());
            return;
        }
    }
}

void Node::stopAllActionsByTag(int tag) {
    catchUp();
    std::vector<Ptr<Action>> keep, stopped;
    for (auto& action : m_vActions)
        (action->getTag() == tag ? stopped : keep).push_back(action);
    m_vActions.swap(keep);
    m_quietActions.bKnown = false;
    for (auto& action : stopped)
        action->stop();
}

Action* Node::getActionByTag(int tag) const {
    catchUp(); // the caller may look at its state
    if (m_bCallsOwe) payDelayedCalls();
    for (const auto& action : m_vActions)
        if (action->getTag() == tag) return action.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return m_vActions.size();
}

void Node::advanceAction(Action* action, Ticks ticks, uint64_t frame) {
    if (action->getTarget() != this || action->getStartFrame() >= frame) return;
    action->advance(ticks);
    if (action->getTarget() == this && action->isDone()) stopAction(action);
}

void Node::advanceActions(Ticks ticks, uint64_t frame, bool lazy) {
    if (m_vActions.empty()) return;
    m_nActionTicks += ticks;
    // The frames owed first, then this one action by action, as when every frame was run: a call
    // of one action this frame sees the others where they were as the frame began.
    if (m_nOwedTicks != 0) payOwedTicks(lazy);
    moveActionsOn(ticks, frame, lazy);
}

void Node::payOwedTicks(bool lazy) {
    const Ticks owed = m_nOwedTicks;
    m_nOwedTicks = 0;
    // Every action here was running when the frames were owed (a change of the list pays first).
    if (!m_vActions.empty()) moveActionsOn(owed, m_nOwedFrame, lazy);
}

// A delayed call that owes ticks sets nothing before its call, so only its own state is behind.
void Node::payDelayedCalls() const {
    m_bCallsOwe = false;
    for (const auto& action : m_vActions) {
        const Ticks owed = action->m_nOwed;
        action->m_nOwed = 0;
        if (owed != 0 && action->getTarget() == this) action->advance(owed);
    }
}

// What the actions tell of their next call and first end (quiet, left: ticks from now); the answer
// is kept while the list stays as it is and every action could tell. False when two actions set
// the same thing: they interleave frame by frame and are never jumped.
inline bool Node::askActions(uint64_t frame, Ticks& quiet, Ticks& left) const {
    quiet = left = Action::kEndless;
    const QuietActions& known = m_quietActions;
    if (known.bKnown && (known.callAt == Action::kEndless || m_nActionTicks < known.callAt)) {
        if (known.callAt != Action::kEndless) quiet = known.callAt - m_nActionTicks;
        if (known.endAt != Action::kEndless) left = known.endAt - m_nActionTicks;
        return true;
    }
    return askEachAction(frame, quiet, left);
}

void Node::passActionTicks(Ticks ticks, uint64_t frame, bool lazy) {
    if (lazy && !m_vActions.empty()) {
        const QuietActions& known = m_quietActions;
        if (!known.bKnown || (known.callAt != Action::kEndless && m_nActionTicks >= known.callAt)) {
            Ticks quiet = 0, left = 0;
            askActions(frame, quiet, left); // keeps its answer when it can
        }
        // Owed only while no call falls due and nothing ends, this frame included.
        if (known.bKnown && known.bLazy && ticks < known.lazyUntil - m_nActionTicks) {
            m_nActionTicks += ticks;
            m_nOwedTicks += ticks;
            m_nOwedFrame = frame;
            return;
        }
    }
    advanceActions(ticks, frame, lazy);
}

void Node::moveActionsOn(Ticks ticks, uint64_t frame, bool lazy) {
    Ptr<Node> self(this);
    if (m_vActions.size() == 1) {
        Ptr<Action> action = m_vActions.front();
        if (action->m_nOwed != 0) payDelayedCalls();
        advanceAction(action.get(), ticks, frame);
        return;
    }
    const size_t first = s_vRunningActions.size();
    s_vRunningActions.insert(s_vRunningActions.end(), m_vActions.begin(), m_vActions.end());
    const size_t last = s_vRunningActions.size();
    for (size_t i = first; i < last; ++i) {
        Action& action = *s_vRunningActions[i];
        // A delayed call whose call is not due by the end of these ticks (nor its end) owes them.
        if (lazy && action.m_bOnlyCalls && action.m_bAsked && m_nActionTicks < action.m_nCallAt &&
            m_nActionTicks < action.m_nEndAt && action.getTarget() == this &&
            action.getStartFrame() < frame) {
            action.m_nOwed += ticks;
            m_bCallsOwe = true;
            continue;
        }
        if (action.m_nOwed != 0 && action.getTarget() == this) {
            const Ticks owed = action.m_nOwed;
            action.m_nOwed = 0;
            action.advance(owed);
        }
        advanceAction(&action, ticks, frame);
    }
    while (s_vRunningActions.size() > first) {
        Ptr<Action> done = std::move(s_vRunningActions.back());
        s_vRunningActions.pop_back();
    }
}

// -- timers -----------------------------------------------------------------------------------------

namespace {

Scheduler& timersOf(std::unique_ptr<Scheduler>& timers) {
    if (!timers) timers = std::make_unique<Scheduler>();
    timers->setCurrentFrame(Director::getInstance().getFrameNumber());
    return *timers;
}

} // namespace

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    timersOf(m_pTimers).schedule(std::move(callback), nullptr, interval, false, key);
    Director::getInstance().nodeGainedWork(this, Director::Work::Timers);
}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    timersOf(m_pTimers).schedule(std::move(callback), nullptr, interval, repeat, delay, false, key);
    Director::getInstance().nodeGainedWork(this, Director::Work::Timers);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    timersOf(m_pTimers).scheduleOnce(std::move(callback), nullptr, delay, key);
    Director::getInstance().nodeGainedWork(this, Director::Work::Timers);
}

void Node::scheduleUpdate() {
    m_bUpdateScheduled = true;
    Director::getInstance().nodeGainedWork(this, Director::Work::Update);
}

void Node::unschedule(const std::string& key) {
    if (m_pTimers) m_pTimers->unschedule(key, nullptr);
}

void Node::unscheduleAllCallbacks() {
    if (m_pTimers) m_pTimers->unscheduleAll();
    m_bUpdateScheduled = false;
}

bool Node::isScheduled(const std::string& key) const {
    return m_pTimers && m_pTimers->isScheduled(key, nullptr);
}

void Node::update(float) {}

void Node::advanceTimers(Ticks ticks, uint64_t frame) {
    Ptr<Node> self(this);
    if (m_bUpdateScheduled) update(static_cast<float>(ticksToSeconds(ticks)));
    if (m_pTimers && m_bRunning && !m_bPaused) m_pTimers->update(ticks, frame, ticks);
}

uint64_t Node::quietUpdateFrames(uint64_t, float) {
    return 0;
}

void Node::skipUpdateFrames(uint64_t, float) {}

void Node::setQuietFrames(const std::string& key, QuietFrames quiet) {
    if (m_pTimers) m_pTimers->setQuietFrames(key, nullptr, std::move(quiet));
}

uint64_t Node::quietTimedFrames(Ticks frameTicks, uint64_t frame, uint64_t most) {
    const float dt = static_cast<float>(ticksToSeconds(frameTicks));
    if (m_bUpdateScheduled && most > 0) most = std::min(most, quietUpdateFrames(most, dt));
    if (m_pTimers && most > 0) most = std::min(most, m_pTimers->quietFrames(frameTicks, frame, most));
    return most;
}

void Node::skipTimedFrames(Ticks frameTicks, uint64_t frame, uint64_t frames) {
    if (m_bUpdateScheduled) skipUpdateFrames(frames, static_cast<float>(ticksToSeconds(frameTicks)));
    if (m_pTimers) m_pTimers->skipFrames(frameTicks, frame, frames);
}

// Each action runs up to its next call; one that ends does so at most in the last frame jumped
// over, so whatever waits for it sees it end on the same frame. Two actions setting the same thing
// (two moves add up) interleave frame by frame and are never jumped.
bool Node::askEachAction(uint64_t frame, Ticks& quiet, Ticks& left) const {
    QuietActions& known = m_quietActions;
    known.bKnown = false;
    bool bWhole = true; // every action answered: the answer holds until the list changes
    unsigned seen = kTouchesNothing, all = kTouchesNothing;
    if (m_vActions.size() == 1 && m_vActions.front()->m_nOwed == 0) {
        // One action (most nodes): its answer is the node's, kept as such.
        const Action& action = *m_vActions.front();
        if (action.getTarget() != this || action.getStartFrame() >= frame) {
            bWhole = false;
        } else {
            all = action.touches();
            quiet = std::min(quiet, action.quietTicks());
            left = std::min(left, action.ticksLeft());
        }
    } else {
        Ticks callAt = Action::kEndless, endAt = Action::kEndless; // the soonest, in the node's ticks
        for (const auto& action : m_vActions) {
            if (action->getTarget() != this || action->getStartFrame() >= frame) {
                bWhole = false;
                continue;
            }
            // An action's call and end stay put in the node's ticks until its call is due, so an
            // action asked before answers again without being asked (a node may hold dozens of
            // delayed calls); so does what a delayed call sets.
            Action& asked = *action;
            unsigned touched = kTouchesNothing;
            if (!asked.m_bAsked || m_nActionTicks >= asked.m_nCallAt || m_nActionTicks >= asked.m_nEndAt) {
                const Ticks actionQuiet = asked.quietTicks(), actionLeft = asked.ticksLeft();
                const Ticks at = m_nActionTicks - asked.m_nOwed; // where its own state is
                asked.m_bAsked = true;
                asked.m_nCallAt = actionQuiet == Action::kEndless ? Action::kEndless : at + actionQuiet;
                asked.m_nEndAt = actionLeft == Action::kEndless ? Action::kEndless : at + actionLeft;
                touched = asked.touches();
                asked.m_nTouches = static_cast<uint8_t>(touched);
                asked.m_bOnlyCalls = (touched & ~kTouchesCall) == 0 && asked.onlyCallsAhead();
            } else {
                touched = asked.m_bOnlyCalls ? asked.m_nTouches : asked.touches();
            }
            all |= touched;
            const unsigned bits = touched & ~kTouchesCall;
            if ((bits & seen) != 0) return false;
            seen |= bits;
            callAt = std::min(callAt, asked.m_nCallAt); // kEndless is the greatest
            endAt = std::min(endAt, asked.m_nEndAt);
        }
        if (callAt != Action::kEndless) quiet = std::min(quiet, callAt - m_nActionTicks);
        if (endAt != Action::kEndless) left = std::min(left, endAt - m_nActionTicks);
    }
    if (bWhole && quiet > 0) {
        known.bKnown = true;
        known.bLazy = (all & ~(kTouchesPosition | kTouchesScale | kTouchesRotation | kTouchesCall)) == 0;
        known.callAt = quiet == Action::kEndless ? Action::kEndless : m_nActionTicks + quiet;
        known.endAt = left == Action::kEndless ? Action::kEndless : m_nActionTicks + left;
        known.lazyUntil = std::min(known.callAt, known.endAt);
    }
    return true;
}

// Each action runs up to its next call; one that ends does so at most in the last frame jumped
// over, so whatever waits for it sees it end on the same frame.
uint64_t Node::quietActionFrames(Ticks frameTicks, uint64_t frame, uint64_t most) const {
    Ticks quiet = Action::kEndless, left = Action::kEndless;
    if (!askActions(frame, quiet, left)) return 0;
    if (quiet != Action::kEndless)
        most = std::min(most,
                        quiet <= frameTicks ? uint64_t{0} : static_cast<uint64_t>((quiet - 1) / frameTicks));
    if (left != Action::kEndless)
        most =
            std::min(most, static_cast<uint64_t>((std::max<Ticks>(left, 0) + frameTicks - 1) / frameTicks));
    return most;
}

void Node::skipActionFrames(Ticks frameTicks, uint64_t frame, uint64_t frames, bool lazy) {
    // Their next call is further off, so many frames are one advance, as one frame is.
    passActionTicks(static_cast<Ticks>(frames) * frameTicks, frame, lazy);
}

bool Node::hasPendingWork() const {
    for (const auto& action : m_vActions)
        if (!action->isEndless()) return true;
    return m_pTimers && m_pTimers->hasFiniteTimers();
}

// -- input ------------------------------------------------------------------------------------------

void Node::addEventListener(const Ptr<EventListener>& listener) {
    if (!listener || listener->m_pOwner) return;
    listener->m_pOwner = this;
    listener->m_bOfNode = true;
    m_vListeners.push_back(listener);
}

void Node::removeEventListener(EventListener* listener) {
    auto it = std::find(m_vListeners.begin(), m_vListeners.end(), listener);
    if (it == m_vListeners.end()) return;
    (*it)->m_pOwner = nullptr;
    m_vListeners.erase(it);
}

void Node::removeAllEventListeners() {
    for (auto& listener : m_vListeners)
        listener->m_pOwner = nullptr;
    m_vListeners.clear();
}

// -- life cycle -------------------------------------------------------------------------------------

void Node::onEnter() {
    m_bRunning = true;
    const std::vector<Ptr<Node>> children = m_vChildren;
    for (const auto& child : children)
        if (child->m_pParent == this && !child->m_bRunning) child->onEnter();
}

void Node::onExit() {
    catchUp();
    const std::vector<Ptr<Node>> children = m_vChildren;
    for (const auto& child : children)
        if (child->m_bRunning) child->onExit();
    m_bRunning = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<Ptr<Node>> children = m_vChildren;
    for (const auto& child : children)
        child->cleanup();
}

void Node::collectTree(std::vector<Ptr<Node>>& out) {
    // Drawing order: children below zero, the node, then the rest.
    size_t i = 0;
    for (; i < m_vChildren.size() && m_vChildren[i]->m_nZOrder < 0; ++i)
        m_vChildren[i]->collectTree(out);
    out.emplace_back(this);
    for (; i < m_vChildren.size(); ++i)
        m_vChildren[i]->collectTree(out);
}

void Node::collectOrder(std::vector<Node*>& out) {
    if (m_vChildren.empty()) {
        m_bOrderCached = true; // a leaf's order is itself; a first child changes it
        out.push_back(this);
        return;
    }
    if (!m_bOrderCached) {
        m_vOrderCache.clear();
        // A leaf child (most of them: the pieces) is its own order, taken here without a call.
        const auto take = [this](Node* child) {
            if (child->m_vChildren.empty()) {
                child->m_bOrderCached = true;
                m_vOrderCache.push_back(child);
            } else {
                child->collectOrder(m_vOrderCache);
            }
        };
        size_t i = 0;
        for (; i < m_vChildren.size() && m_vChildren[i]->m_nZOrder < 0; ++i)
            take(m_vChildren[i].get());
        m_vOrderCache.push_back(this);
        for (; i < m_vChildren.size(); ++i)
            take(m_vChildren[i].get());
        m_bOrderCached = true;
    }
    out.insert(out.end(), m_vOrderCache.begin(), m_vOrderCache.end());
}

} // namespace zb
