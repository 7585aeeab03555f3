// Actions over time: delays, moves, jumps, scales, rotations, fades and tints.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Geometry.h"

#include <cstdint>

namespace zb {

class DelayTime final : public FiniteTimeAction {
public:
    explicit DelayTime(float seconds) : FiniteTimeAction(secondsToTicks(seconds)) {}
    static Ptr<DelayTime> create(float seconds) { return make<DelayTime>(seconds); }
    void update(double) override {}
    unsigned touches() const override { return kTouchesNothing; }
    Ptr<Action> clone() const override { return make<DelayTime>(getDuration()); }
    Ptr<FiniteTimeAction> reverse() const override { return make<DelayTime>(getDuration()); }
};

// Moves by delta. Several moves on one node add up: each adds its own share to wherever the
// node is, so a move inside a side-by-side group does not undo the others.
class MoveBy : public FiniteTimeAction {
public:
    MoveBy(float seconds, const Vec2& delta) : FiniteTimeAction(secondsToTicks(seconds)), m_delta(delta) {}
    static Ptr<MoveBy> create(float seconds, const Vec2& delta) { return make<MoveBy>(seconds, delta); }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    unsigned touches() const override { return kTouchesPosition; }
    Ptr<Action> clone() const override { return make<MoveBy>(getDuration(), m_delta); }
    Ptr<FiniteTimeAction> reverse() const override { return make<MoveBy>(getDuration(), -m_delta); }

protected:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

class MoveTo final : public MoveBy {
public:
    MoveTo(float seconds, const Vec2& position) : MoveBy(seconds, Vec2()), m_end(position) {}
    static Ptr<MoveTo> create(float seconds, const Vec2& position) { return make<MoveTo>(seconds, position); }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Ptr<Action> clone() const override { return make<MoveTo>(getDuration(), m_end); }

private:
    Vec2 m_end;
    Vec2 m_origin; // where it started: what else moved the node is m_start - m_origin
};

// Hops jumps times along delta, each hop height above the straight line.
class JumpBy : public FiniteTimeAction {
public:
    JumpBy(float seconds, const Vec2& delta, float height, int jumps)
        : FiniteTimeAction(secondsToTicks(seconds)), m_delta(delta), m_fHeight(height), m_nJumps(jumps) {}
    static Ptr<JumpBy> create(float seconds, const Vec2& delta, float height, int jumps) {
        return make<JumpBy>(seconds, delta, height, jumps);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    unsigned touches() const override { return kTouchesPosition; }
    Ptr<Action> clone() const override { return make<JumpBy>(getDuration(), m_delta, m_fHeight, m_nJumps); }
    Ptr<FiniteTimeAction> reverse() const override {
        return make<JumpBy>(getDuration(), -m_delta, m_fHeight, m_nJumps);
    }

protected:
    Vec2 m_delta;
    float m_fHeight;
    int m_nJumps;
    Vec2 m_start;
    Vec2 m_previous;
};

class JumpTo final : public JumpBy {
public:
    JumpTo(float seconds, const Vec2& position, float height, int jumps)
        : JumpBy(seconds, Vec2(), height, jumps), m_end(position) {}
    static Ptr<JumpTo> create(float seconds, const Vec2& position, float height, int jumps) {
        return make<JumpTo>(seconds, position, height, jumps);
    }
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override { return make<JumpTo>(getDuration(), m_end, m_fHeight, m_nJumps); }

private:
    Vec2 m_end;
};

class ScaleTo : public FiniteTimeAction {
public:
    ScaleTo(float seconds, float scale) : ScaleTo(seconds, scale, scale) {}
    ScaleTo(float seconds, float scaleX, float scaleY)
        : FiniteTimeAction(secondsToTicks(seconds)), m_fEndX(scaleX), m_fEndY(scaleY) {}
    static Ptr<ScaleTo> create(float seconds, float scale) { return make<ScaleTo>(seconds, scale); }
    static Ptr<ScaleTo> create(float seconds, float scaleX, float scaleY) {
        return make<ScaleTo>(seconds, scaleX, scaleY);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    unsigned touches() const override { return kTouchesScale; }
    Ptr<Action> clone() const override { return make<ScaleTo>(getDuration(), m_fEndX, m_fEndY); }

protected:
    float m_fEndX, m_fEndY;
    float m_fStartX = 1.0f, m_fStartY = 1.0f;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy final : public ScaleTo {
public:
    ScaleBy(float seconds, float scale) : ScaleBy(seconds, scale, scale) {}
    ScaleBy(float seconds, float scaleX, float scaleY)
        : ScaleTo(seconds, scaleX, scaleY), m_fByX(scaleX), m_fByY(scaleY) {}
    static Ptr<ScaleBy> create(float seconds, float scale) { return make<ScaleBy>(seconds, scale); }
    static Ptr<ScaleBy> create(float seconds, float scaleX, float scaleY) {
        return make<ScaleBy>(seconds, scaleX, scaleY);
    }
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override { return make<ScaleBy>(getDuration(), m_fByX, m_fByY); }
    Ptr<FiniteTimeAction> reverse() const override;

private:
    float m_fByX, m_fByY;
};

// Turns to an angle the short way round.
class RotateTo final : public FiniteTimeAction {
public:
    RotateTo(float seconds, float degrees) : FiniteTimeAction(secondsToTicks(seconds)), m_fEnd(degrees) {}
    static Ptr<RotateTo> create(float seconds, float degrees) { return make<RotateTo>(seconds, degrees); }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    unsigned touches() const override { return kTouchesRotation; }
    Ptr<Action> clone() const override { return make<RotateTo>(getDuration(), m_fEnd); }

private:
    float m_fEnd;
    float m_fStart = 0.0f, m_fDiff = 0.0f;
};

class RotateBy final : public FiniteTimeAction {
public:
    RotateBy(float seconds, float degrees) : FiniteTimeAction(secondsToTicks(seconds)), m_fBy(degrees) {}
    static Ptr<RotateBy> create(float seconds, float degrees) { return make<RotateBy>(seconds, degrees); }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    unsigned touches() const override { return kTouchesRotation; }
    Ptr<Action> clone() const override { return make<RotateBy>(getDuration(), m_fBy); }
    Ptr<FiniteTimeAction> reverse() const override { return make<RotateBy>(getDuration(), -m_fBy); }

private:
    float m_fBy;
    float m_fStart = 0.0f;
};

class FadeTo : public FiniteTimeAction {
public:
    FadeTo(float seconds, uint8_t opacity) : FiniteTimeAction(secondsToTicks(seconds)), m_nEnd(opacity) {}
    static Ptr<FadeTo> create(float seconds, uint8_t opacity) { return make<FadeTo>(seconds, opacity); }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    unsigned touches() const override { return kTouchesOpacity; }
    Ptr<Action> clone() const override { return make<FadeTo>(getDuration(), m_nEnd); }

protected:
    uint8_t m_nEnd;
    uint8_t m_nStart = 255;
};

class FadeIn final : public FadeTo {
public:
    explicit FadeIn(float seconds) : FadeTo(seconds, 255) {}
    static Ptr<FadeIn> create(float seconds) { return make<FadeIn>(seconds); }
    Ptr<Action> clone() const override { return make<FadeIn>(getDuration()); }
    Ptr<FiniteTimeAction> reverse() const override;
};

class FadeOut final : public FadeTo {
public:
    explicit FadeOut(float seconds) : FadeTo(seconds, 0) {}
    static Ptr<FadeOut> create(float seconds) { return make<FadeOut>(seconds); }
    Ptr<Action> clone() const override { return make<FadeOut>(getDuration()); }
    Ptr<FiniteTimeAction> reverse() const override { return make<FadeIn>(getDuration()); }
};

class TintTo final : public FiniteTimeAction {
public:
    TintTo(float seconds, const Color3B& color) : FiniteTimeAction(secondsToTicks(seconds)), m_end(color) {}
    static Ptr<TintTo> create(float seconds, const Color3B& color) { return make<TintTo>(seconds, color); }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    unsigned touches() const override { return kTouchesColor; }
    Ptr<Action> clone() const override { return make<TintTo>(getDuration(), m_end); }

private:
    Color3B m_end;
    Color3B m_start;
};

} // namespace zb
