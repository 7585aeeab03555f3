// A piece's fall and its landing bounce, stepped as the chains of moves and scales they stand for.
#include "board/FallAction.h"

#include "platform/core/Node.h"

#include <algorithm>
#include <cmath>

namespace {

using zb::Ticks;
using zb::Vec2;

constexpr float kMoveSeconds = 0.1f;

// The bounce: each step's time, the scale it squashes to and how far it moves the piece up.
struct BounceStep {
    float fSeconds;
    float fScaleX, fScaleY;
    float fRise;
};
constexpr BounceStep kBounce[] = {
    {0.05f, 1.15f, 0.85f, -6.0f},
    {0.15f, 0.9f, 1.1f, 12.0f},
    {0.1f, 1.0f, 1.0f, -6.0f},
};
constexpr size_t kBounceSteps = sizeof(kBounce) / sizeof(kBounce[0]);

// Times in ticks as the engine's timed actions count them from their seconds.
const Ticks kMoveTicks = zb::secondsToTicks(kMoveSeconds);
const Ticks kBounceTicks[kBounceSteps] = {zb::secondsToTicks(kBounce[0].fSeconds),
                                          zb::secondsToTicks(kBounce[1].fSeconds),
                                          zb::secondsToTicks(kBounce[2].fSeconds)};

// The point t of a duration, as a chain seeks it when it is eased.
Ticks seekTicks(double t, Ticks duration) {
    double clamped = std::min(1.0, std::max(0.0, t));
    return static_cast<Ticks>(std::llround(clamped * static_cast<double>(duration)));
}

} // namespace

// -- FallAction ------------------------------------------------------------------------------------

const Ticks FallAction::s_nMoveTicks = kMoveTicks;

// The steps are left unset: only those added are ever read (m_nSteps of them).
// cppcheck-suppress uninitMemberVar
FallAction::FallAction(Landing pfnLanded, bool bFlag)
    : FiniteTimeAction(0), m_pfnLanded(pfnLanded), m_bLandedFlag(bFlag) {}

void FallAction::wait(Ticks nTicks) {
    addStep(Kind::Wait, Vec2());
    m_nWait = nTicks;
    m_nDuration += nTicks;
}

Ticks FallAction::pathTicks() const {
    return m_nDuration; // the wait and the moves
}

void FallAction::startWithTarget(zb::Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_nStep = 0;
    m_bStepStarted = false;
    m_nTicksLeft = pathTicks();
}

// While the fall moves on, nothing else moves its node (the node's other actions take their turns
// before or after it): the place is kept here and given to the node before the landing call and at
// the end, which is what setting it at every step comes to.
Ticks FallAction::advance(Ticks ticks) {
    if (!m_pTarget) return 0;
    const Ticks given = ticks;
    Vec2 pos = m_pTarget->getPosition();
    bool placed = false;
    while (m_nStep <= m_nSteps) {
        const Kind kind = kindOf(m_nStep);
        if (kind == Kind::Land) {
            m_nStepElapsed = 0;
            m_bStepStarted = true;
            if (placed) m_pTarget->setPosition(pos);
            placed = false;
            if (m_pfnLanded) {
                // The call may stop or drop this very action; keep it alive.
                zb::Ptr<zb::Action> self(this);
                m_pfnLanded(m_pTarget, m_bLandedFlag);
            }
            if (!m_pTarget) return 0; // the landing call stopped the fall
            pos = m_pTarget->getPosition();
            ++m_nStep;
            m_bStepStarted = false;
            continue;
        }
        const Step& step = stepAt(m_nStep);
        if (!m_bStepStarted) {
            m_nStepElapsed = 0;
            if (kind == Kind::Move) {
                m_origin = m_start = m_previous = pos;
                m_delta = step.point() - pos;
            }
            m_bStepStarted = true;
        }
        const Ticks duration = kind == Kind::Move ? kMoveTicks : kind == Kind::Wait ? m_nWait : 0;
        if (kind == Kind::Place) {
            pos = step.point();
            placed = true;
        } else if (duration != 0) {
            m_nStepElapsed += ticks;
            if (m_nStepElapsed < duration) {
                if (kind == Kind::Move) {
                    pos = movedTo(pos, static_cast<double>(m_nStepElapsed) / static_cast<double>(duration));
                    placed = true;
                }
                ticks = 0;
                break;
            }
            ticks = m_nStepElapsed - duration;
            m_nStepElapsed = duration;
            if (kind == Kind::Move) {
                pos = movedTo(pos, 1.0);
                placed = true;
            }
        }
        m_nTicksLeft -= duration;
        ++m_nStep;
        m_bStepStarted = false;
    }
    if (placed) m_pTarget->setPosition(pos);
    m_nElapsed += given - ticks;
    return isDone() ? ticks : 0;
}

// Where the running move puts the node, from where it is, at point t of the move.
Vec2 FallAction::movedTo(const Vec2& pos, double t) {
    const Vec2 end = stepAt(m_nStep).point();
    // Lands exactly, free of rounding, unless something else moved the node during the move: that
    // is kept, however many steps the move took, as a move of the engine keeps it.
    if (t >= 1.0 && m_start + (pos - m_previous) == m_origin) {
        m_previous = end;
        return end;
    }
    // Whatever else moved the node since the last step is kept.
    m_start += pos - m_previous;
    Vec2 next = m_start + m_delta * static_cast<float>(t);
    m_previous = next;
    return next;
}

unsigned FallAction::touches() const {
    const size_t from = m_bStarted ? m_nStep : 0;
    unsigned bits = zb::kTouchesNothing;
    if (from < m_nMovesEnd) bits |= zb::kTouchesPosition;
    if (from <= m_nSteps) bits |= zb::kTouchesCall;
    return bits;
}

// The landing call is the only step that calls out: quiet up to the moment it is due.
Ticks FallAction::quietTicks() const {
    if (!m_bStarted) return quietTicksFromStart();
    if (m_nStep > m_nSteps) return kEndless;
    if (m_nStep == m_nSteps) return m_bStepStarted ? kEndless : 0; // a running call has run
    return m_nTicksLeft - (m_bStepStarted ? m_nStepElapsed : 0);
}

Ticks FallAction::quietTicksFromStart() const {
    return pathTicks();
}

void FallAction::update(double t) {
    Ticks target = seekTicks(t, m_nDuration);
    if (target > m_nElapsed || (t >= 1.0 && !isDone())) advance(std::max<Ticks>(0, target - m_nElapsed));
}

zb::Ptr<zb::Action> FallAction::clone() const {
    auto copy = create(m_pfnLanded, m_bLandedFlag);
    for (size_t i = 0; i < m_nSteps && i < kInlineSteps; ++i)
        copy->m_aSteps[i] = m_aSteps[i];
    copy->m_vMoreSteps = m_vMoreSteps;
    copy->m_nSteps = m_nSteps;
    copy->m_nMovesEnd = m_nMovesEnd;
    copy->m_nWait = m_nWait;
    copy->m_nDuration = m_nDuration;
    return copy;
}

// -- LandingBounce ---------------------------------------------------------------------------------

LandingBounce::LandingBounce() : FiniteTimeAction(0) {
    for (size_t i = 0; i < kBounceSteps; ++i)
        m_nDuration += kBounceTicks[i];
}

void LandingBounce::startWithTarget(zb::Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_nStep = 0;
    m_bStepStarted = false;
}

bool LandingBounce::isDone() const {
    return m_bStarted && m_nStep >= kBounceSteps;
}

unsigned LandingBounce::touches() const {
    return isDone() ? zb::kTouchesNothing : zb::kTouchesScale | zb::kTouchesPosition;
}

// The scale and the move of one step together: they set different things, so doing both at once
// is doing the two chains one after the other.
void LandingBounce::applyStep(double t) {
    const BounceStep& step = kBounce[m_nStep];
    if (t == 1.0) { // land exactly on the end scale
        m_pTarget->setScale(step.fScaleX, step.fScaleY);
    } else {
        m_pTarget->setScale(static_cast<float>(m_fStartX + (step.fScaleX - m_fStartX) * t),
                            static_cast<float>(m_fStartY + (step.fScaleY - m_fStartY) * t));
    }
    // Whatever else moved the node since the last step is kept.
    Vec2 current = m_pTarget->getPosition();
    m_start += current - m_previous;
    Vec2 next = m_start + Vec2(0.0f, step.fRise) * static_cast<float>(t);
    m_pTarget->setPosition(next);
    m_previous = next;
}

Ticks LandingBounce::advance(Ticks ticks) {
    if (!m_pTarget) return 0;
    const Ticks end = m_nElapsed + ticks;
    Ticks left = ticks;
    while (m_nStep < kBounceSteps) {
        if (!m_bStepStarted) {
            m_nStepElapsed = 0;
            m_fStartX = m_pTarget->getScaleX();
            m_fStartY = m_pTarget->getScaleY();
            m_start = m_previous = m_pTarget->getPosition();
            m_bStepStarted = true;
        }
        const Ticks duration = kBounceTicks[m_nStep];
        m_nStepElapsed += left;
        if (m_nStepElapsed < duration) {
            applyStep(static_cast<double>(m_nStepElapsed) / static_cast<double>(duration));
            break;
        }
        left = m_nStepElapsed - duration;
        m_nStepElapsed = duration;
        applyStep(1.0);
        ++m_nStep;
        m_bStepStarted = false;
    }
    if (!isDone()) {
        m_nElapsed = end;
        return 0;
    }
    // The bounce ends with its last step; the rest of the frame goes to what follows.
    m_nElapsed = std::min(end, m_nDuration);
    return std::max<Ticks>(0, end - m_nDuration);
}

void LandingBounce::update(double t) {
    Ticks target = seekTicks(t, m_nDuration);
    if (target > m_nElapsed || (t >= 1.0 && !isDone())) advance(std::max<Ticks>(0, target - m_nElapsed));
}
