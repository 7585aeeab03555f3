// Actions made of actions: in order, side by side, repeated, played backwards, and the eases.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Ease.h"

#include <vector>

namespace zb {

using ActionList = std::vector<Ptr<FiniteTimeAction>>;

// A step played on a curve or backwards: a plain step stays plain; steps made of steps are driven
// by seeking, whose result depends on the frames it was sampled at, so they count as calls.
inline unsigned wrappedTouches(const FiniteTimeAction& inner) {
    return inner.touches() | (inner.isComposite() ? kTouchesCall : kTouchesNothing);
}

// Steps run strictly one after the other; a call step runs only once every step before it has
// finished, in the same frame as the last of them.
class Sequence final : public FiniteTimeAction {
public:
    explicit Sequence(ActionList steps);
    static Ptr<Sequence> create(ActionList steps) { return make<Sequence>(std::move(steps)); }
    template <class... A> static Ptr<Sequence> create(const A&... steps) {
        return make<Sequence>(ActionList{Ptr<FiniteTimeAction>(steps)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    Ticks advance(Ticks ticks) override;
    bool isDone() const override { return m_bStarted && m_nIndex >= m_vSteps.size(); }
    bool isEndless() const override;
    unsigned touches() const override;
    Ticks quietTicks() const override;
    Ticks quietTicksFromStart() const override;
    // The steps ahead set nothing that they do not set at their start (none is made of steps).
    bool onlyCallsAhead() const override {
        return m_bFixedTouches && (touches() & ~static_cast<unsigned>(kTouchesCall)) == 0;
    }
    bool isComposite() const override { return true; }
    void update(double t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

private:
    // What the steps from each one on may set, a byte a step (ActionTouches fits in one), when there
    // are at most kFixedSteps and each always answers the same (most sequences: waits, moves, calls).
    static constexpr size_t kFixedSteps = 8;

    ActionList m_vSteps;
    size_t m_nIndex = 0;
    bool m_bStepStarted = false;
    bool m_bFixedTouches = false;
    uint64_t m_nTouchesFrom = 0;
};

// Steps run side by side, all starting together; done when the longest is.
class Spawn final : public FiniteTimeAction {
public:
    explicit Spawn(ActionList steps);
    static Ptr<Spawn> create(ActionList steps) { return make<Spawn>(std::move(steps)); }
    template <class... A> static Ptr<Spawn> create(const A&... steps) {
        return make<Spawn>(ActionList{Ptr<FiniteTimeAction>(steps)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    Ticks advance(Ticks ticks) override;
    bool isDone() const override;
    unsigned touches() const override;
    Ticks quietTicks() const override;
    Ticks quietTicksFromStart() const override;
    bool isComposite() const override { return true; }
    void update(double t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

private:
    Ticks quietOf(bool bFromStart) const;

    ActionList m_vSteps;
};

class Repeat final : public FiniteTimeAction {
public:
    Repeat(const Ptr<FiniteTimeAction>& action, unsigned times);
    static Ptr<Repeat> create(const Ptr<FiniteTimeAction>& action, unsigned times) {
        return make<Repeat>(action, times);
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    Ticks advance(Ticks ticks) override;
    bool isDone() const override { return m_bStarted && m_nDone >= m_nTimes; }
    // The rest of this round, and a whole round again when one follows.
    unsigned touches() const override;
    Ticks quietTicks() const override;
    Ticks quietTicksFromStart() const override;
    bool isComposite() const override { return true; }
    void update(double t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

private:
    Ptr<FiniteTimeAction> m_pInner;
    unsigned m_nTimes;
    unsigned m_nDone = 0;
    unsigned m_nRoundTouches = kTouchesNothing; // what a whole round sets
};

// Restarts its action each time it ends, for ever (an action that takes no time runs once a frame).
class RepeatForever final : public FiniteTimeAction {
public:
    explicit RepeatForever(const Ptr<FiniteTimeAction>& action);
    static Ptr<RepeatForever> create(const Ptr<FiniteTimeAction>& action) {
        return make<RepeatForever>(action);
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    Ticks advance(Ticks ticks) override;
    bool isDone() const override { return false; }
    // The rest of this round and the rounds after it.
    unsigned touches() const override {
        return m_pInner ? m_pInner->touches() | m_nRoundTouches : kTouchesNothing;
    }
    Ticks quietTicks() const override;
    Ticks quietTicksFromStart() const override;
    bool isComposite() const override { return true; }
    void update(double) override {}
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override;

private:
    Ptr<FiniteTimeAction> m_pInner;
    unsigned m_nRoundTouches = kTouchesNothing; // what a whole round sets
};

// Plays a simple action (a move, scale, fade...) backwards in time; sequences and groups reverse
// themselves with reverse().
class ReverseTime final : public FiniteTimeAction {
public:
    explicit ReverseTime(const Ptr<FiniteTimeAction>& action);
    static Ptr<ReverseTime> create(const Ptr<FiniteTimeAction>& action) { return make<ReverseTime>(action); }

    void startWithTarget(Node* target) override;
    void stop() override;
    unsigned touches() const override { return wrappedTouches(*m_pInner); }
    bool hasFixedTouches() const override { return m_pInner->hasFixedTouches(); }
    void update(double t) override;
    Ptr<Action> clone() const override;
    Ptr<FiniteTimeAction> reverse() const override { return m_pInner->cloneAction(); }

private:
    Ptr<FiniteTimeAction> m_pInner;
};

// Reverse::create(action): the action that undoes it (its reverse()).
struct Reverse final {
    static Ptr<FiniteTimeAction> create(const Ptr<FiniteTimeAction>& action) {
        return action ? action->reverse() : nullptr;
    }
};

// Runs an action along an easing curve. The named eases below build one.
class EaseAction final : public FiniteTimeAction {
public:
    EaseAction(const Ptr<FiniteTimeAction>& action, EaseKind kind, double param, bool mirrored = false);
    static Ptr<EaseAction> create(const Ptr<FiniteTimeAction>& action, EaseKind kind, double param = 0.0) {
        return make<EaseAction>(action, kind, param);
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    unsigned touches() const override { return m_pInner ? wrappedTouches(*m_pInner) : kTouchesNothing; }
    bool hasFixedTouches() const override { return !m_pInner || m_pInner->hasFixedTouches(); }
    void update(double t) override;
    Ptr<Action> clone() const override;
    // The reversed action on the mirrored curve, so the motion retraces itself exactly.
    Ptr<FiniteTimeAction> reverse() const override;
    EaseKind getKind() const { return m_kind; }

private:
    Ptr<FiniteTimeAction> m_pInner;
    EaseKind m_kind;
    double m_dParam;
    bool m_bMirrored;
};

constexpr double defaultEaseParam(EaseKind kind) {
    return kind == EaseKind::In || kind == EaseKind::Out || kind == EaseKind::InOut ? 2.0
           : kind == EaseKind::ElasticIn || kind == EaseKind::ElasticOut || kind == EaseKind::ElasticInOut
               ? 0.3
               : 0.0;
}

// EaseElasticIn::create(action, period), EaseIn::create(action, rate), EaseBackOut::create(action).
template <EaseKind Kind> struct NamedEase final {
    static Ptr<EaseAction> create(const Ptr<FiniteTimeAction>& action,
                                  float param = float(defaultEaseParam(Kind))) {
        return EaseAction::create(action, Kind, param);
    }
};

using EaseIn = NamedEase<EaseKind::In>;
using EaseOut = NamedEase<EaseKind::Out>;
using EaseInOut = NamedEase<EaseKind::InOut>;
using EaseSineIn = NamedEase<EaseKind::SineIn>;
using EaseSineOut = NamedEase<EaseKind::SineOut>;
using EaseSineInOut = NamedEase<EaseKind::SineInOut>;
using EaseExponentialIn = NamedEase<EaseKind::ExponentialIn>;
using EaseExponentialOut = NamedEase<EaseKind::ExponentialOut>;
using EaseExponentialInOut = NamedEase<EaseKind::ExponentialInOut>;
using EaseBackIn = NamedEase<EaseKind::BackIn>;
using EaseBackOut = NamedEase<EaseKind::BackOut>;
using EaseBackInOut = NamedEase<EaseKind::BackInOut>;
using EaseBounceIn = NamedEase<EaseKind::BounceIn>;
using EaseBounceOut = NamedEase<EaseKind::BounceOut>;
using EaseBounceInOut = NamedEase<EaseKind::BounceInOut>;
using EaseElasticIn = NamedEase<EaseKind::ElasticIn>;
using EaseElasticOut = NamedEase<EaseKind::ElasticOut>;
using EaseElasticInOut = NamedEase<EaseKind::ElasticInOut>;

} // namespace zb
