// The shake: a fixed wobble pattern (it draws no random numbers, so the game's sequence is untouched).
#include "ui/ShakeAction.h"

#include "platform/core/Node.h"

#include <cmath>

ShakeAction::ShakeAction(float seconds, float strengthX, float strengthY)
    : FiniteTimeAction(zb::secondsToTicks(seconds)), m_fStrengthX(strengthX), m_fStrengthY(strengthY) {}

void ShakeAction::startWithTarget(zb::Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_origin = target->getPosition();
}

void ShakeAction::update(double t) {
    if (!m_pTarget) return;
    if (t >= 1.0) {
        m_pTarget->setPosition(m_origin);
        return;
    }
    double phase = t * 40.0;
    m_pTarget->setPosition(m_origin.x + m_fStrengthX * static_cast<float>(std::sin(phase * 1.7)),
                           m_origin.y + m_fStrengthY * static_cast<float>(std::cos(phase * 2.3)));
}

void ShakeAction::stop() {
    if (m_pTarget) m_pTarget->setPosition(m_origin);
    FiniteTimeAction::stop();
}

zb::Ptr<zb::Action> ShakeAction::clone() const {
    return zb::make<ShakeAction>(getDuration(), m_fStrengthX, m_fStrengthY);
}
