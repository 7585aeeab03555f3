// Delivery of touches and keys to listeners, topmost first, with claiming and swallowing.
#include "platform/core/EventDispatcher.h"

#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace zb {

bool EventListener::canHear() const {
    if (!m_bEnabled) return false;
    if (!m_bOfNode) return true;
    return m_pOwner && m_pOwner->isRunning() && !m_pOwner->isPaused();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const Ptr<EventListener>& listener, Node* node) {
    if (node) node->addEventListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(const Ptr<EventListener>& listener, int priority) {
    if (!listener || listener->m_bOfNode) return;
    removeEventListener(listener.get());
    listener->m_nFixedPriority = priority;
    // Stable among equal priorities: first added hears first.
    auto at = std::upper_bound(m_vFixed.begin(), m_vFixed.end(), priority,
                               [](int p, const Ptr<EventListener>& l) { return p < l->m_nFixedPriority; });
    m_vFixed.insert(at, listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    if (Node* owner = listener->m_pOwner) {
        owner->removeEventListener(listener);
        return;
    }
    m_vFixed.erase(std::remove(m_vFixed.begin(), m_vFixed.end(), listener), m_vFixed.end());
}

template <class L> std::vector<Ptr<L>> EventDispatcher::listenersInOrder() const {
    std::vector<Ptr<L>> out;
    auto addFixed = [&](bool before) {
        for (const auto& l : m_vFixed) {
            if ((l->m_nFixedPriority < 0) != before || !l->isEnabled()) continue;
            if (auto typed = ptr_cast<L>(l)) out.push_back(typed);
        }
    };
    addFixed(true);
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        std::vector<Ptr<Node>> nodes;
        scene->collectTree(nodes);
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            Node* node = it->get();
            if (node->getEventListeners().empty() || !node->isRunning() || node->isPaused() ||
                !node->isVisibleInTree())
                continue;
            for (const auto& l : node->getEventListeners())
                if (l->isEnabled())
                    if (auto typed = ptr_cast<L>(l)) out.push_back(typed);
        }
    }
    addFixed(false);
    return out;
}

void EventDispatcher::dispatchTouchBegan(const Vec2& location, int id) {
    if (m_fnTap) m_fnTap({InputNote::Kind::TouchBegan, location, id, KeyCode::Other});
    if (!m_bEnabled) return;
    if (m_bTouchDown) dispatchTouchCancelled();
    m_touch.m_nId = id;
    m_touch.m_location = m_touch.m_previous = m_touch.m_start = location;
    m_bTouchDown = true;
    m_vClaimed.clear();
    Event event;
    for (const auto& listener : listenersInOrder<EventListenerTouchOneByOne>()) {
        if (!listener->onTouchBegan || !listener->canHear()) continue;
        event.m_pCurrentTarget = listener->getOwner();
        if (listener->onTouchBegan(&m_touch, &event)) {
            m_vClaimed.push_back(listener);
            if (listener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchMoved(const Vec2& location, int id) {
    if (m_fnTap) m_fnTap({InputNote::Kind::TouchMoved, location, id, KeyCode::Other});
    if (!m_bEnabled || !m_bTouchDown || id != m_touch.m_nId) return;
    m_touch.m_previous = m_touch.m_location;
    m_touch.m_location = location;
    Event event;
    const auto claimed = m_vClaimed;
    for (const auto& listener : claimed) {
        if (!listener->canHear()) continue;
        event.m_pCurrentTarget = listener->getOwner();
        if (listener->onTouchMoved) listener->onTouchMoved(&m_touch, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::finishTouch(const Vec2& location, bool cancelled) {
    m_touch.m_previous = m_touch.m_location;
    m_touch.m_location = location;
    m_bTouchDown = false;
    Event event;
    std::vector<Ptr<EventListenerTouchOneByOne>> claimed;
    claimed.swap(m_vClaimed);
    for (const auto& listener : claimed) {
        if (!listener->canHear()) continue;
        event.m_pCurrentTarget = listener->getOwner();
        const auto& handler = cancelled ? listener->onTouchCancelled : listener->onTouchEnded;
        if (handler) handler(&m_touch, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchEnded(const Vec2& location, int id) {
    if (m_fnTap) m_fnTap({InputNote::Kind::TouchEnded, location, id, KeyCode::Other});
    if (!m_bEnabled || !m_bTouchDown || id != m_touch.m_nId) return;
    finishTouch(location, false);
}

void EventDispatcher::dispatchTouchCancelled() {
    if (m_fnTap) m_fnTap({InputNote::Kind::TouchCancelled, Vec2(), 0, KeyCode::Other});
    if (m_bTouchDown) finishTouch(m_touch.m_location, true);
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    if (m_fnTap) m_fnTap({InputNote::Kind::KeyPressed, Vec2(), 0, key});
    if (!m_bEnabled) return;
    Event event;
    for (const auto& listener : listenersInOrder<EventListenerKeyboard>()) {
        if (!listener->canHear()) continue;
        event.m_pCurrentTarget = listener->getOwner();
        if (listener->onKeyPressed) listener->onKeyPressed(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    if (m_fnTap) m_fnTap({InputNote::Kind::KeyReleased, Vec2(), 0, key});
    if (!m_bEnabled) return;
    Event event;
    for (const auto& listener : listenersInOrder<EventListenerKeyboard>()) {
        if (!listener->canHear()) continue;
        event.m_pCurrentTarget = listener->getOwner();
        if (listener->onKeyReleased) listener->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::setEnabled(bool enabled) {
    // The game's own cancel, not input: the input tap does not hear it.
    if (!enabled && m_bTouchDown) finishTouch(m_touch.m_location, true);
    m_bEnabled = enabled;
}

void EventDispatcher::reset() {
    m_vFixed.clear();
    m_vClaimed.clear();
    m_bTouchDown = false;
    m_bEnabled = true;
    m_touch = Touch();
}

} // namespace zb
