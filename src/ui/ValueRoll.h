// A number display that rolls to a new value in ten even steps (coin balances, the score).
#pragma once

#include <cstdint>

class ValueRoll final {
public:
    static constexpr int kSteps = 10;

    explicit ValueRoll(float fShown = 0.0f) : m_fShown(fShown) {}

    // Starts rolling from the value shown now towards target: one tenth of the distance a tick.
    void rollTo(int32_t target);
    // One tick; returns true while the roll goes on (false once the target is shown).
    bool tick();
    bool isRolling() const { return m_bRolling; }
    float shown() const { return m_fShown; }
    // The value the label shows, truncated to an integer.
    int32_t shownInt() const { return static_cast<int32_t>(m_fShown); }
    int32_t target() const { return m_nTarget; }

private:
    float m_fShown = 0.0f;
    float m_fStep = 0.0f;
    int32_t m_nTarget = 0;
    int m_nTicks = 0;
    bool m_bRolling = false;
};
