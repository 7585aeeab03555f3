// Sequences, side-by-side groups, repeats, reversed playback and eased playback.
#include "platform/core/ActionComposite.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {

Ticks sumDurations(const ActionList& steps) {
    Ticks total = 0;
    for (const auto& step : steps) {
        if (!step) continue;
        if (step->getDurationTicks() == Action::kEndless) return Action::kEndless;
        total += step->getDurationTicks();
    }
    return total;
}

Ticks maxDuration(const ActionList& steps) {
    Ticks longest = 0;
    for (const auto& step : steps)
        if (step) longest = std::max(longest, step->getDurationTicks());
    return longest;
}

ActionList withoutNulls(ActionList steps) {
    steps.erase(std::remove(steps.begin(), steps.end(), Ptr<FiniteTimeAction>()), steps.end());
    return steps;
}

// Sums of tick counts that may be endless.
Ticks addTicks(Ticks a, Ticks b) {
    if (a == Action::kEndless || b == Action::kEndless) return Action::kEndless;
    return a + b;
}

ActionList cloneAll(const ActionList& steps) {
    ActionList copies;
    for (const auto& step : steps)
        copies.push_back(step->cloneAction());
    return copies;
}

// Moves a composite forward to the point t of its duration (eases drive composites this way;
// a composite never runs backwards).
Ticks seekTicks(double t, Ticks duration) {
    if (duration == Action::kEndless) return 0;
    double clamped = std::min(1.0, std::max(0.0, t));
    return static_cast<Ticks>(std::llround(clamped * static_cast<double>(duration)));
}

} // namespace

// -- Sequence ------------------------------------------------------------------------------------

Sequence::Sequence(ActionList steps) : FiniteTimeAction(0), m_vSteps(withoutNulls(std::move(steps))) {
    m_nDuration = sumDurations(m_vSteps);
    m_bFixedTouches = m_vSteps.size() <= kFixedSteps &&
                      std::all_of(m_vSteps.begin(), m_vSteps.end(),
                                  [](const Ptr<FiniteTimeAction>& step) { return step->hasFixedTouches(); });
    if (m_bFixedTouches) {
        static_assert(kTouchesCall <= 0xffu, "a step's touches fit in a byte");
        unsigned bits = kTouchesNothing;
        for (size_t i = m_vSteps.size(); i-- > 0;) {
            bits |= m_vSteps[i]->touches();
            m_nTouchesFrom |= uint64_t{bits} << (8 * i);
        }
    }
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_nIndex = 0;
    m_bStepStarted = false;
}

void Sequence::stop() {
    if (m_nIndex < m_vSteps.size() && m_bStepStarted) m_vSteps[m_nIndex]->stop();
    FiniteTimeAction::stop();
}

bool Sequence::isEndless() const {
    return m_nDuration == kEndless;
}

Ticks Sequence::advance(Ticks ticks) {
    if (!m_pTarget) return 0;
    const Ticks given = ticks;
    while (m_nIndex < m_vSteps.size()) {
        FiniteTimeAction* step = m_vSteps[m_nIndex].get(); // held by the steps, which never change
        if (!m_bStepStarted) {
            step->startWithTarget(m_pTarget);
            m_bStepStarted = true;
        }
        ticks = step->advance(ticks);
        if (!m_pTarget) return 0; // a call step stopped the sequence
        if (!step->isDone()) {
            ticks = 0;
            break;
        }
        step->stop();
        ++m_nIndex;
        m_bStepStarted = false;
    }
    m_nElapsed += given - ticks;
    return isDone() ? ticks : 0;
}

unsigned Sequence::touches() const {
    const size_t from = m_bStarted ? m_nIndex : 0;
    if (m_bFixedTouches)
        return from < m_vSteps.size() ? static_cast<unsigned>(m_nTouchesFrom >> (8 * from)) & 0xffu
                                      : kTouchesNothing;
    unsigned bits = kTouchesNothing;
    for (size_t i = from; i < m_vSteps.size(); ++i)
        bits |= m_vSteps[i]->touches();
    return bits;
}

// The steps ahead run one after the other: the first call is the running step's, or that of a
// later step once every step before it has run out.
Ticks Sequence::quietTicks() const {
    if (!m_bStarted) return quietTicksFromStart();
    Ticks before = 0;
    for (size_t i = m_nIndex; i < m_vSteps.size(); ++i) {
        const FiniteTimeAction& step = *m_vSteps[i];
        const bool running = i == m_nIndex && m_bStepStarted;
        Ticks quiet = running ? step.quietTicks() : step.quietTicksFromStart();
        if (quiet != kEndless) return addTicks(before, quiet);
        before = addTicks(before, running ? step.ticksLeft() : step.getDurationTicks());
        if (before == kEndless) return kEndless;
    }
    return kEndless;
}

Ticks Sequence::quietTicksFromStart() const {
    Ticks before = 0;
    for (const auto& step : m_vSteps) {
        Ticks quiet = step->quietTicksFromStart();
        if (quiet != kEndless) return addTicks(before, quiet);
        before = addTicks(before, step->getDurationTicks());
        if (before == kEndless) return kEndless;
    }
    return kEndless;
}

void Sequence::update(double t) {
    Ticks target = seekTicks(t, m_nDuration);
    if (target > m_nElapsed || (t >= 1.0 && !isDone())) advance(std::max<Ticks>(0, target - m_nElapsed));
}

Ptr<Action> Sequence::clone() const {
    return make<Sequence>(cloneAll(m_vSteps));
}

Ptr<FiniteTimeAction> Sequence::reverse() const {
    ActionList reversed;
    for (auto it = m_vSteps.rbegin(); it != m_vSteps.rend(); ++it)
        reversed.push_back((*it)->reverse());
    return make<Sequence>(std::move(reversed));
}

// -- Spawn ---------------------------------------------------------------------------------------

Spawn::Spawn(ActionList steps) : FiniteTimeAction(0), m_vSteps(withoutNulls(std::move(steps))) {
    m_nDuration = maxDuration(m_vSteps);
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    for (auto& step : m_vSteps)
        step->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& step : m_vSteps)
        step->stop();
    FiniteTimeAction::stop();
}

bool Spawn::isDone() const {
    if (!m_bStarted) return false;
    return std::all_of(m_vSteps.begin(), m_vSteps.end(),
                       [](const Ptr<FiniteTimeAction>& s) { return s->isDone(); });
}

Ticks Spawn::advance(Ticks ticks) {
    if (!m_pTarget) return 0;
    const Ticks end = m_nElapsed + ticks;
    // The steps never change after construction, and whoever advances the group holds it.
    for (const auto& step : m_vSteps) {
        if (step->isDone()) continue;
        step->advance(ticks);
        if (!m_pTarget) return 0;
    }
    if (!isDone()) {
        m_nElapsed = end;
        return 0;
    }
    // The group ends with its longest step; the rest of the frame goes to what follows.
    m_nElapsed = std::min(end, m_nDuration);
    return std::max<Ticks>(0, end - m_nDuration);
}

unsigned Spawn::touches() const {
    unsigned bits = kTouchesNothing;
    for (const auto& step : m_vSteps)
        if (!m_bStarted || !step->isDone()) bits |= step->touches();
    return bits;
}

// Side-by-side steps that set the same thing on the node interleave frame by frame: no jump then.
Ticks Spawn::quietOf(bool bFromStart) const {
    Ticks quiet = kEndless;
    unsigned seen = kTouchesNothing;
    for (const auto& step : m_vSteps) {
        if (!bFromStart && step->isDone()) continue;
        unsigned bits = step->touches() & ~kTouchesCall;
        if ((bits & seen) != 0) return 0;
        seen |= bits;
        quiet = std::min(quiet, bFromStart ? step->quietTicksFromStart() : step->quietTicks());
    }
    return quiet;
}

Ticks Spawn::quietTicks() const {
    return m_bStarted ? quietOf(false) : quietOf(true);
}

Ticks Spawn::quietTicksFromStart() const {
    return quietOf(true);
}

void Spawn::update(double t) {
    Ticks target = seekTicks(t, m_nDuration);
    if (target > m_nElapsed || (t >= 1.0 && !isDone())) advance(std::max<Ticks>(0, target - m_nElapsed));
}

Ptr<Action> Spawn::clone() const {
    return make<Spawn>(cloneAll(m_vSteps));
}

Ptr<FiniteTimeAction> Spawn::reverse() const {
    ActionList reversed;
    for (const auto& step : m_vSteps)
        reversed.push_back(step->reverse());
    return make<Spawn>(std::move(reversed));
}

// -- Repeat --------------------------------------------------------------------------------------

Repeat::Repeat(const Ptr<FiniteTimeAction>& action, unsigned times)
    : FiniteTimeAction(0), m_pInner(action), m_nTimes(action ? times : 0) {
    if (m_pInner)
        m_nDuration =
            m_pInner->getDurationTicks() == kEndless ? kEndless : m_pInner->getDurationTicks() * times;
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_nDone = 0;
    if (m_pInner && m_nTimes > 0) {
        m_pInner->startWithTarget(target);
        m_nRoundTouches = m_pInner->touches(); // a round just started sets all a round sets
    }
}

unsigned Repeat::touches() const {
    if (!m_pInner) return kTouchesNothing;
    const unsigned bits = m_pInner->touches();
    return m_bStarted && m_nDone + 1 < m_nTimes ? bits | m_nRoundTouches : bits;
}

void Repeat::stop() {
    if (m_pInner) m_pInner->stop();
    FiniteTimeAction::stop();
}

Ticks Repeat::advance(Ticks ticks) {
    if (!m_pTarget) return 0;
    const Ticks given = ticks;
    while (m_nDone < m_nTimes) {
        ticks = m_pInner->advance(ticks);
        if (!m_pTarget) return 0;
        if (!m_pInner->isDone()) {
            ticks = 0;
            break;
        }
        ++m_nDone;
        if (m_nDone < m_nTimes) m_pInner->startWithTarget(m_pTarget);
    }
    m_nElapsed += given - ticks;
    return isDone() ? ticks : 0;
}

// A call in the step comes again in each round still to play.
Ticks Repeat::quietTicks() const {
    if (!m_bStarted) return quietTicksFromStart();
    if (isDone() || !m_pInner) return kEndless;
    Ticks quiet = m_pInner->quietTicks();
    if (quiet != kEndless) return quiet;
    Ticks next = m_pInner->quietTicksFromStart();
    if (next == kEndless || m_nDone + 1 >= m_nTimes) return kEndless;
    return addTicks(m_pInner->ticksLeft(), next);
}

Ticks Repeat::quietTicksFromStart() const {
    return m_pInner && m_nTimes > 0 ? m_pInner->quietTicksFromStart() : kEndless;
}

void Repeat::update(double t) {
    Ticks target = seekTicks(t, m_nDuration);
    if (target > m_nElapsed || (t >= 1.0 && !isDone())) advance(std::max<Ticks>(0, target - m_nElapsed));
}

Ptr<Action> Repeat::clone() const {
    return make<Repeat>(m_pInner->cloneAction(), m_nTimes);
}

Ptr<FiniteTimeAction> Repeat::reverse() const {
    return make<Repeat>(m_pInner->reverse(), m_nTimes);
}

// -- RepeatForever ---------------------------------------------------------------------------------

RepeatForever::RepeatForever(const Ptr<FiniteTimeAction>& action)
    : FiniteTimeAction(kEndless), m_pInner(action) {}

void RepeatForever::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (m_pInner) {
        m_pInner->startWithTarget(target);
        m_nRoundTouches = m_pInner->touches(); // a round just started sets all a round sets
    }
}

void RepeatForever::stop() {
    if (m_pInner) m_pInner->stop();
    FiniteTimeAction::stop();
}

Ticks RepeatForever::advance(Ticks ticks) {
    if (!m_pTarget || !m_pInner) return 0;
    for (;;) {
        ticks = m_pInner->advance(ticks);
        if (!m_pTarget || !m_pInner->isDone()) return 0;
        m_pInner->startWithTarget(m_pTarget);
        // A round that takes no time would loop without end inside one frame.
        if (ticks == 0 || m_pInner->getDurationTicks() == 0) return 0;
    }
}

// A round that takes no time runs once a frame, whatever the frame's length: never jumped.
Ticks RepeatForever::quietTicks() const {
    if (!m_bStarted) return quietTicksFromStart();
    if (!m_pInner) return kEndless;
    if (m_pInner->getDurationTicks() == 0) return 0;
    Ticks quiet = m_pInner->quietTicks();
    if (quiet != kEndless) return quiet;
    Ticks next = m_pInner->quietTicksFromStart();
    return next == kEndless ? kEndless : addTicks(m_pInner->ticksLeft(), next);
}

Ticks RepeatForever::quietTicksFromStart() const {
    if (!m_pInner) return kEndless;
    return m_pInner->getDurationTicks() == 0 ? 0 : m_pInner->quietTicksFromStart();
}

Ptr<Action> RepeatForever::clone() const {
    return make<RepeatForever>(m_pInner->cloneAction());
}

Ptr<FiniteTimeAction> RepeatForever::reverse() const {
    return make<RepeatForever>(m_pInner->reverse());
}

// -- ReverseTime ---------------------------------------------------------------------------------

ReverseTime::ReverseTime(const Ptr<FiniteTimeAction>& action)
    : FiniteTimeAction(action ? action->getDurationTicks() : 0), m_pInner(action) {}

void ReverseTime::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void ReverseTime::stop() {
    m_pInner->stop();
    FiniteTimeAction::stop();
}

void ReverseTime::update(double t) {
    m_pInner->update(1.0 - t);
}

Ptr<Action> ReverseTime::clone() const {
    return make<ReverseTime>(m_pInner->cloneAction());
}

// -- EaseAction ------------------------------------------------------------------------------------

EaseAction::EaseAction(const Ptr<FiniteTimeAction>& action, EaseKind kind, double param, bool mirrored)
    : FiniteTimeAction(action ? action->getDurationTicks() : 0), m_pInner(action), m_kind(kind),
      m_dParam(param), m_bMirrored(mirrored) {}

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void EaseAction::stop() {
    m_pInner->stop();
    FiniteTimeAction::stop();
}

void EaseAction::update(double t) {
    double eased = m_bMirrored ? 1.0 - easeValue(m_kind, 1.0 - t, m_dParam) : easeValue(m_kind, t, m_dParam);
    m_pInner->update(eased);
}

Ptr<Action> EaseAction::clone() const {
    return make<EaseAction>(m_pInner->cloneAction(), m_kind, m_dParam, m_bMirrored);
}

Ptr<FiniteTimeAction> EaseAction::reverse() const {
    return make<EaseAction>(m_pInner->reverse(), m_kind, m_dParam, !m_bMirrored);
}

} // namespace zb
