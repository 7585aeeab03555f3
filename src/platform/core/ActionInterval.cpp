// Moves, jumps, scales, rotations, fades and tints.
#include "platform/core/ActionInterval.h"

#include "platform/core/Node.h"

#include <cmath>

namespace zb {

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(double t) {
    if (!m_pTarget) return;
    // Whatever else moved the node since the last step is kept.
    Vec2 current = m_pTarget->getPosition();
    m_start += current - m_previous;
    Vec2 next = m_start + m_delta * static_cast<float>(t);
    m_pTarget->setPosition(next);
    m_previous = next;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_origin = m_start;
    m_delta = m_end - target->getPosition();
}

void MoveTo::update(double t) {
    // Lands exactly, free of rounding, unless something else moved the node meanwhile: that is kept,
    // however many steps the way took (so the jump over quiet frames lands where every frame does).
    if (m_pTarget && t >= 1.0 && m_start + (m_pTarget->getPosition() - m_previous) == m_origin) {
        m_pTarget->setPosition(m_end);
        m_previous = m_end;
        return;
    }
    MoveBy::update(t);
}

void JumpBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void JumpBy::update(double t) {
    if (!m_pTarget) return;
    double frac = std::fmod(t * m_nJumps, 1.0);
    if (t >= 1.0) frac = 0.0;
    float y = static_cast<float>(m_fHeight * 4.0 * frac * (1.0 - frac) + m_delta.y * t);
    float x = static_cast<float>(m_delta.x * t);
    Vec2 current = m_pTarget->getPosition();
    m_start += current - m_previous;
    Vec2 next = m_start + Vec2(x, y);
    m_pTarget->setPosition(next);
    m_previous = next;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - target->getPosition();
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_fStartX = target->getScaleX();
    m_fStartY = target->getScaleY();
}

void ScaleTo::update(double t) {
    if (!m_pTarget) return;
    if (t == 1.0) { // land exactly on the end scale
        m_pTarget->setScale(m_fEndX, m_fEndY);
        return;
    }
    m_pTarget->setScale(static_cast<float>(m_fStartX + (m_fEndX - m_fStartX) * t),
                        static_cast<float>(m_fStartY + (m_fEndY - m_fStartY) * t));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_fEndX = m_fStartX * m_fByX;
    m_fEndY = m_fStartY * m_fByY;
}

Ptr<FiniteTimeAction> ScaleBy::reverse() const {
    return make<ScaleBy>(getDuration(), m_fByX != 0.0f ? 1.0f / m_fByX : 0.0f,
                         m_fByY != 0.0f ? 1.0f / m_fByY : 0.0f);
}

void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_fStart = std::fmod(target->getRotation(), 360.0f);
    m_fDiff = std::fmod(m_fEnd, 360.0f) - m_fStart;
    if (m_fDiff > 180.0f) m_fDiff -= 360.0f;
    if (m_fDiff < -180.0f) m_fDiff += 360.0f;
}

void RotateTo::update(double t) {
    if (m_pTarget) m_pTarget->setRotation(static_cast<float>(m_fStart + m_fDiff * t));
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_fStart = target->getRotation();
}

void RotateBy::update(double t) {
    if (m_pTarget) m_pTarget->setRotation(static_cast<float>(m_fStart + m_fBy * t));
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_nStart = target->getOpacity();
}

namespace {

uint8_t blendByte(uint8_t from, uint8_t to, double t) {
    double v = from + (static_cast<double>(to) - from) * t;
    if (v < 0.0) v = 0.0;
    if (v > 255.0) v = 255.0;
    return static_cast<uint8_t>(std::lround(v));
}

} // namespace

void FadeTo::update(double t) {
    if (m_pTarget) m_pTarget->setOpacity(blendByte(m_nStart, m_nEnd, t));
}

Ptr<FiniteTimeAction> FadeIn::reverse() const {
    return make<FadeOut>(getDuration());
}

void TintTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(double t) {
    if (m_pTarget)
        m_pTarget->setColor(Color3B(blendByte(m_start.r, m_end.r, t), blendByte(m_start.g, m_end.g, t),
                                    blendByte(m_start.b, m_end.b, t)));
}

} // namespace zb
