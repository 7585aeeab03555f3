// The mapping between the 512 x 911 design area and a window or its pixels: exact fit or letterbox.
#pragma once

namespace zb {

// Design points have their origin at the lower left and grow upwards; window and pixel
// coordinates have theirs at the upper left and grow downwards.
// ExactFit stretches the design area to the whole target in both directions independently (the
// game's own choice: no bars, no cropping). Letterbox keeps the proportions and centres the area,
// leaving bars on two sides.
class DesignFit final {
public:
    enum class Policy { ExactFit, Letterbox };

    static constexpr float kDesignWidth = 512.0f;
    static constexpr float kDesignHeight = 911.0f;

    DesignFit() = default;
    DesignFit(float targetWidth, float targetHeight, Policy policy = Policy::ExactFit) : m_policy(policy) {
        setTarget(targetWidth, targetHeight);
    }

    void setPolicy(Policy policy);
    Policy policy() const { return m_policy; }
    void setTarget(float targetWidth, float targetHeight);
    float targetWidth() const { return m_fTargetWidth; }
    float targetHeight() const { return m_fTargetHeight; }
    float scaleX() const { return m_fScaleX; }
    float scaleY() const { return m_fScaleY; }
    // Where the design area's upper left corner lies in the target (non-zero only when letterboxed).
    float offsetX() const { return m_fOffsetX; }
    float offsetY() const { return m_fOffsetY; }

    void designToTarget(float x, float y, float& outX, float& outY) const;
    void targetToDesign(float x, float y, float& outX, float& outY) const;
    // True when a target point lies on the design area (always, for an exact fit).
    bool containsTarget(float x, float y) const;

private:
    void update();

    Policy m_policy = Policy::ExactFit;
    float m_fTargetWidth = kDesignWidth;
    float m_fTargetHeight = kDesignHeight;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
};

} // namespace zb
