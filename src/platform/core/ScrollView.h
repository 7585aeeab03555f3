// A vertical scroll view: a window onto a taller container that the finger drags up and down.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Node.h"

#include <functional>

namespace zb {

// The view's content size is the window; the container (a child) holds the scrolled nodes and
// its content size is the scrolled area. The content offset is the container's position, kept
// between getMinContainerOffset() (the bottom shown) and getMaxContainerOffset() (the top).
// Only what lies inside the window can be hit. Items inside should not swallow touches, so a
// drag that starts on them still scrolls; on release they ask isTouchMoved() to tell a drag
// from a tap.
class ScrollView : public Node {
public:
    ScrollView(const Size& viewSize, const Ptr<Node>& container);
    static Ptr<ScrollView> create(const Size& viewSize, const Ptr<Node>& container = nullptr) {
        return make<ScrollView>(viewSize, container);
    }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return m_pContainer.get(); }
    // The scrolled area (the container's size).
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;

    // Clamped to the allowed range; the x offset stays 0.
    void setContentOffset(const Vec2& offset);
    // Moves there over seconds (clamped first).
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    bool isDragging() const { return m_bDragging; }
    // The finger has moved more than the tap distance since it went down.
    bool isTouchMoved() const { return m_bTouchMoved; }
    static constexpr float kTapDistance = 5.0f;

    // Called after every change of the offset.
    void setScrollCallback(std::function<void(ScrollView*)> callback) { m_onScroll = std::move(callback); }

    bool isPointVisibleThrough(const Vec2& worldPoint) const override;

private:
    Ptr<Node> m_pContainer;
    Ptr<EventListenerTouchOneByOne> m_pListener;
    bool m_bDragging = false;
    bool m_bTouchMoved = false;
    std::function<void(ScrollView*)> m_onScroll;
};

} // namespace zb
