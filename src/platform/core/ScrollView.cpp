// Vertical scrolling by dragging.
#include "platform/core/ScrollView.h"

#include "platform/core/ActionComposite.h"
#include "platform/core/ActionInstant.h"
#include "platform/core/ActionInterval.h"

#include <algorithm>

namespace zb {

namespace {
constexpr int kScrollActionTag = 0x5C011;
}

ScrollView::ScrollView(const Size& viewSize, const Ptr<Node>& container) {
    setContentSize(viewSize);
    m_pContainer = container ? container : Node::create();
    addChild(m_pContainer);

    m_pListener = EventListenerTouchOneByOne::create();
    m_pListener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!hitTest(touch->getLocation())) return false;
        m_pContainer->stopActionByTag(kScrollActionTag);
        m_bDragging = true;
        m_bTouchMoved = false;
        return true;
    };
    m_pListener->onTouchMoved = [this](Touch* touch, Event*) {
        if (!m_bDragging) return;
        if (touch->getLocation().distance(touch->getStartLocation()) > kTapDistance) m_bTouchMoved = true;
        // The finger moves in world space; the container in the view's space.
        Vec2 from = convertToNodeSpace(touch->getPreviousLocation());
        Vec2 to = convertToNodeSpace(touch->getLocation());
        setContentOffset(getContentOffset() + Vec2(0.0f, to.y - from.y));
    };
    auto finish = [this](Touch*, Event*) { m_bDragging = false; };
    m_pListener->onTouchEnded = finish;
    m_pListener->onTouchCancelled = finish;
    addEventListener(m_pListener);
}

void ScrollView::setViewSize(const Size& size) {
    setContentSize(size);
    setContentOffset(getContentOffset());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    m_pContainer->setContentSize(size);
    setContentOffset(getContentOffset());
}

const Size& ScrollView::getInnerContainerSize() const {
    return m_pContainer->getContentSize();
}

Vec2 ScrollView::getMinContainerOffset() const {
    return Vec2(0.0f,
                getContentSize().height - m_pContainer->getContentSize().height * m_pContainer->getScaleY());
}

Vec2 ScrollView::getMaxContainerOffset() const {
    // A container shorter than the window stays at the top.
    return Vec2(0.0f, std::max(0.0f, getMinContainerOffset().y));
}

void ScrollView::setContentOffset(const Vec2& offset) {
    float y = std::min(getMaxContainerOffset().y, std::max(getMinContainerOffset().y, offset.y));
    m_pContainer->setPosition(0.0f, y);
    if (m_onScroll) m_onScroll(this);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    float y = std::min(getMaxContainerOffset().y, std::max(getMinContainerOffset().y, offset.y));
    m_pContainer->stopActionByTag(kScrollActionTag);
    auto move = Sequence::create(MoveTo::create(seconds, Vec2(0.0f, y)), CallFunc::create([this] {
                                     if (m_onScroll) m_onScroll(this);
                                 }));
    move->setTag(kScrollActionTag);
    m_pContainer->runAction(move);
}

Vec2 ScrollView::getContentOffset() const {
    return m_pContainer->getPosition();
}

void ScrollView::setTouchEnabled(bool enabled) {
    m_pListener->setEnabled(enabled);
    if (!enabled) m_bDragging = false;
}

bool ScrollView::isTouchEnabled() const {
    return m_pListener->isEnabled();
}

bool ScrollView::isPointVisibleThrough(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

} // namespace zb
