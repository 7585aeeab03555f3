// Calls, showing, hiding, placing and removing the node.
#include "platform/core/ActionInstant.h"

#include "platform/core/Node.h"

namespace zb {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_bExecuted = false;
}

void ActionInstant::update(double) {
    if (m_bExecuted || !m_pTarget) return;
    m_bExecuted = true;
    execute();
}

void CallFunc::execute() {
    if (m_function) {
        // The call may stop or drop this very action; keep it (and so the function, which never
        // changes) alive.
        Ptr<Action> self(this);
        m_function();
    }
}

void CallFuncN::execute() {
    if (m_function) {
        Ptr<Action> self(this);
        Ptr<Node> target(m_pTarget);
        m_function(target.get());
    }
}

void Show::execute() {
    m_pTarget->setVisible(true);
}

Ptr<FiniteTimeAction> Show::reverse() const {
    return make<Hide>();
}

void Hide::execute() {
    m_pTarget->setVisible(false);
}

void Place::execute() {
    m_pTarget->setPosition(m_position);
}

void RemoveSelf::execute() {
    Ptr<Node> target(m_pTarget);
    target->removeFromParentAndCleanup(true);
}

} // namespace zb
