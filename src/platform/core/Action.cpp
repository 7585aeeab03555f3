// The action base: binding to a node and advancing by ticks.
#include "platform/core/Action.h"

#include "platform/core/ActionComposite.h"

namespace zb {

void Action::startWithTarget(Node* target) {
    m_pTarget = target;
}

void Action::stop() {
    m_pTarget = nullptr;
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_nElapsed = 0;
    m_bStarted = true;
}

Ticks FiniteTimeAction::advance(Ticks ticks) {
    if (!m_pTarget) return 0;
    if (m_nDuration == 0) {
        update(1.0);
        return ticks;
    }
    m_nElapsed += ticks;
    if (m_nDuration != kEndless && m_nElapsed >= m_nDuration) {
        Ticks over = m_nElapsed - m_nDuration;
        m_nElapsed = m_nDuration;
        update(1.0);
        return over;
    }
    update(static_cast<double>(m_nElapsed) / static_cast<double>(m_nDuration));
    return 0;
}

Ticks FiniteTimeAction::ticksLeft() const {
    if (isEndless()) return kEndless;
    return m_nDuration > m_nElapsed ? m_nDuration - m_nElapsed : 0;
}

Ptr<FiniteTimeAction> FiniteTimeAction::reverse() const {
    return ReverseTime::create(cloneAction());
}

Ptr<FiniteTimeAction> FiniteTimeAction::cloneAction() const {
    return ptr_cast<FiniteTimeAction>(clone());
}

} // namespace zb
