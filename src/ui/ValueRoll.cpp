// The ten-step number roll.
#include "ui/ValueRoll.h"

void ValueRoll::rollTo(int32_t target) {
    m_nTarget = target;
    m_fStep = (static_cast<float>(target) - m_fShown) / kSteps;
    m_nTicks = 0;
    m_bRolling = m_fShown != static_cast<float>(target);
}

bool ValueRoll::tick() {
    if (!m_bRolling) return false;
    const float target = static_cast<float>(m_nTarget);
    m_fShown += m_fStep;
    // Clamped in the direction of travel, and exact on the tenth tick, so float rounding neither
    // overshoots the target nor adds an eleventh step.
    if (++m_nTicks >= kSteps || (m_fStep >= 0.0f && m_fShown >= target) ||
        (m_fStep < 0.0f && m_fShown <= target))
        m_fShown = target;
    m_bRolling = m_fShown != target;
    return m_bRolling;
}
