// Progress bars and the actions that fill them.
#include "platform/core/ProgressBar.h"

#include <algorithm>

namespace zb {

ProgressBar::ProgressBar(const Ptr<Sprite>& sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
}

void ProgressBar::setSprite(const Ptr<Sprite>& sprite) {
    m_pSprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressBar::setPercentage(float percentage) {
    m_fPercentage = std::min(100.0f, std::max(0.0f, percentage));
}

Rect ProgressBar::getVisibleRect() const {
    const Size& size = getContentSize();
    float share = m_fPercentage / 100.0f;
    switch (m_direction) {
    case Direction::LeftToRight:
        return Rect(0.0f, 0.0f, size.width * share, size.height);
    case Direction::RightToLeft:
        return Rect(size.width * (1.0f - share), 0.0f, size.width * share, size.height);
    case Direction::BottomToTop:
        return Rect(0.0f, 0.0f, size.width, size.height * share);
    case Direction::TopToBottom:
        return Rect(0.0f, size.height * (1.0f - share), size.width, size.height * share);
    }
    return Rect();
}

void ProgressFromTo::update(double t) {
    if (auto* bar = dynamic_cast<ProgressBar*>(m_pTarget))
        bar->setPercentage(static_cast<float>(m_fFrom + (m_fTo - m_fFrom) * t));
}

void ProgressTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (auto* bar = dynamic_cast<ProgressBar*>(target)) m_fFrom = bar->getPercentage();
}

void ProgressTo::update(double t) {
    if (auto* bar = dynamic_cast<ProgressBar*>(m_pTarget))
        bar->setPercentage(static_cast<float>(m_fFrom + (m_fTo - m_fFrom) * t));
}

} // namespace zb
