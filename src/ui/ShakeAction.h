// A short shake of a node around its place (the level-complete panel when a star lands).
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Geometry.h"

class ShakeAction final : public zb::FiniteTimeAction {
public:
    ShakeAction(float seconds, float strengthX, float strengthY);
    static zb::Ptr<ShakeAction> create(float seconds, float strengthX, float strengthY) {
        return zb::make<ShakeAction>(seconds, strengthX, strengthY);
    }

    void startWithTarget(zb::Node* target) override;
    void update(double t) override;
    void stop() override;
    zb::Ptr<zb::Action> clone() const override;

private:
    float m_fStrengthX, m_fStrengthY;
    zb::Vec2 m_origin;
};
