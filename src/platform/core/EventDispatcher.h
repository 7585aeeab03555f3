// Input: single touches and keys, delivered to listeners topmost first, with swallowing.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

#include <functional>
#include <vector>

namespace zb {

class Node;

// One finger (or the mouse). Locations are in world space (design points, y upwards).
class Touch final {
public:
    int getId() const { return m_nId; }
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

private:
    friend class EventDispatcher;
    int m_nId = 0;
    Vec2 m_location, m_previous, m_start;
};

class Event final {
public:
    // Later listeners do not hear this event.
    void stopPropagation() { m_bStopped = true; }
    bool isStopped() const { return m_bStopped; }
    // The node whose listener is hearing the event (nullptr for listeners of no node).
    Node* getCurrentTarget() const { return m_pCurrentTarget; }

private:
    friend class EventDispatcher;
    bool m_bStopped = false;
    Node* m_pCurrentTarget = nullptr;
};

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    bool isEnabled() const { return m_bEnabled; }
    // The node the listener belongs to, or nullptr for a listener of fixed priority.
    Node* getOwner() const { return m_pOwner; }

protected:
    EventListener() = default;

private:
    friend class Node;
    friend class EventDispatcher;
    // A listener of a node hears only while that node is alive and in the running scene; this
    // is checked before every call, since an earlier listener may have removed the node.
    bool canHear() const;

    bool m_bEnabled = true;
    bool m_bOfNode = false;
    Node* m_pOwner = nullptr;
    int m_nFixedPriority = 0;
};

// A listener claims a touch by returning true from onTouchBegan; it then hears the moves and
// the end of that touch. A swallowing listener that claims a touch keeps it from every listener
// below it (a dialog on top swallows the touches meant for what lies beneath).
class EventListenerTouchOneByOne final : public EventListener {
public:
    static Ptr<EventListenerTouchOneByOne> create() { return make<EventListenerTouchOneByOne>(); }

    void setSwallowTouches(bool swallow) { m_bSwallow = swallow; }
    bool isSwallowTouches() const { return m_bSwallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool m_bSwallow = false;
};

enum class KeyCode { Back, Menu, Other };

class EventListenerKeyboard final : public EventListener {
public:
    static Ptr<EventListenerKeyboard> create() { return make<EventListenerKeyboard>(); }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

// The director's dispatcher. Listeners of nodes hear events in scene order, topmost (last drawn)
// first, while their node is in the running scene, visible and not paused. Listeners of fixed
// priority hear before the scene (priority < 0) or after it (priority > 0), lowest first.
class EventDispatcher final {
public:
    void addEventListenerWithSceneGraphPriority(const Ptr<EventListener>& listener, Node* node);
    void addEventListenerWithFixedPriority(const Ptr<EventListener>& listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeAllFixedListeners() { m_vFixed.clear(); }

    // Feeds the input of the window (or a test). One touch at a time: a new touch cancels the
    // one still down.
    void dispatchTouchBegan(const Vec2& location, int id = 0);
    void dispatchTouchMoved(const Vec2& location, int id = 0);
    void dispatchTouchEnded(const Vec2& location, int id = 0);
    void dispatchTouchCancelled();
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

    // While off (scene fades), input is dropped and a touch in progress is cancelled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_bEnabled; }
    bool isTouchDown() const { return m_bTouchDown; }
    // Forgets fixed listeners and the touch in progress (the input tap stays).
    void reset();

    // Told every input fed to the dispatcher, before it is dispatched (a recording of the session
    // listens here); null: nobody listens.
    struct InputNote {
        enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
        Kind m_kind;
        Vec2 m_location;
        int m_nId = 0;
        KeyCode m_key = KeyCode::Other;
    };
    void setInputTap(std::function<void(const InputNote&)> tap) { m_fnTap = std::move(tap); }

private:
    template <class L> std::vector<Ptr<L>> listenersInOrder() const;
    void finishTouch(const Vec2& location, bool cancelled);

    std::vector<Ptr<EventListener>> m_vFixed;
    std::vector<Ptr<EventListenerTouchOneByOne>> m_vClaimed;
    Touch m_touch;
    bool m_bTouchDown = false;
    bool m_bEnabled = true;
    std::function<void(const InputNote&)> m_fnTap;
};

} // namespace zb
