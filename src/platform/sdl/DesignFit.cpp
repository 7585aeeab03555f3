// The mapping between the design area and a window or its pixels.
#include "platform/sdl/DesignFit.h"

#include <algorithm>

namespace zb {

// The fit is worked out again at once from the last accepted target size, so the policy and the
// size may be set in either order.
void DesignFit::setPolicy(Policy policy) {
    m_policy = policy;
    update();
}

void DesignFit::setTarget(float targetWidth, float targetHeight) {
    // A zero-sized target (a minimised window) keeps the last usable mapping.
    if (targetWidth <= 0.0f || targetHeight <= 0.0f) {
        return;
    }
    m_fTargetWidth = targetWidth;
    m_fTargetHeight = targetHeight;
    update();
}

// Letterbox takes the smaller scale for both axes: a 1024 x 911 target gives 2 and 1, so 1 is
// used, with bars 256 wide left and right.
void DesignFit::update() {
    m_fScaleX = m_fTargetWidth / kDesignWidth;
    m_fScaleY = m_fTargetHeight / kDesignHeight;
    m_fOffsetX = 0.0f;
    m_fOffsetY = 0.0f;
    if (m_policy == Policy::Letterbox) {
        const float scale = std::min(m_fScaleX, m_fScaleY);
        m_fScaleX = scale;
        m_fScaleY = scale;
        m_fOffsetX = (m_fTargetWidth - kDesignWidth * scale) * 0.5f;
        m_fOffsetY = (m_fTargetHeight - kDesignHeight * scale) * 0.5f;
    }
}

void DesignFit::designToTarget(float x, float y, float& outX, float& outY) const {
    outX = m_fOffsetX + x * m_fScaleX;
    outY = m_fOffsetY + (kDesignHeight - y) * m_fScaleY;
}

// The scales divided by here stay above zero because setTarget refuses empty sizes.
void DesignFit::targetToDesign(float x, float y, float& outX, float& outY) const {
    outX = (x - m_fOffsetX) / m_fScaleX;
    outY = kDesignHeight - (y - m_fOffsetY) / m_fScaleY;
}

// The bars on opposite sides are equal, so one offset gives both edges; the edges themselves count
// as inside.
bool DesignFit::containsTarget(float x, float y) const {
    return x >= m_fOffsetX && x <= m_fTargetWidth - m_fOffsetX && y >= m_fOffsetY &&
           y <= m_fTargetHeight - m_fOffsetY;
}

} // namespace zb
