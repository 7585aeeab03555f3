// A bar that shows a share of a sprite set by percentage, and the actions that fill it.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Node.h"
#include "platform/core/Sprite.h"

namespace zb {

// Shows the part of its sprite given by the percentage, growing in its direction. The sprite is
// the bar's picture, not a child; the bar takes its size.
class ProgressBar : public Node {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    explicit ProgressBar(const Ptr<Sprite>& sprite);
    static Ptr<ProgressBar> create(const Ptr<Sprite>& sprite) { return make<ProgressBar>(sprite); }

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_fPercentage; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    Sprite* getSprite() const { return m_pSprite.get(); }
    void setSprite(const Ptr<Sprite>& sprite);

    // The part of the bar shown, in the bar's own space.
    Rect getVisibleRect() const;

private:
    Ptr<Sprite> m_pSprite;
    float m_fPercentage = 0.0f;
    Direction m_direction = Direction::LeftToRight;
};

// Fills a progress bar from its percentage (or a given one) to another over time.
class ProgressFromTo final : public FiniteTimeAction {
public:
    ProgressFromTo(float seconds, float from, float to)
        : FiniteTimeAction(secondsToTicks(seconds)), m_fFrom(from), m_fTo(to) {}
    static Ptr<ProgressFromTo> create(float seconds, float from, float to) {
        return make<ProgressFromTo>(seconds, from, to);
    }
    void update(double t) override;
    unsigned touches() const override { return kTouchesOther; }
    Ptr<Action> clone() const override { return make<ProgressFromTo>(getDuration(), m_fFrom, m_fTo); }
    Ptr<FiniteTimeAction> reverse() const override {
        return make<ProgressFromTo>(getDuration(), m_fTo, m_fFrom);
    }

private:
    float m_fFrom, m_fTo;
};

class ProgressTo final : public FiniteTimeAction {
public:
    ProgressTo(float seconds, float to) : FiniteTimeAction(secondsToTicks(seconds)), m_fTo(to) {}
    static Ptr<ProgressTo> create(float seconds, float to) { return make<ProgressTo>(seconds, to); }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    unsigned touches() const override { return kTouchesOther; }
    Ptr<Action> clone() const override { return make<ProgressTo>(getDuration(), m_fTo); }

private:
    float m_fFrom = 0.0f, m_fTo;
};

} // namespace zb
