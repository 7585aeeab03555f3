// The board's answer for the clock's jump over quiet frames: which coming ticks only wait, and what they do.
#include "board/GameBoard.h"

#include "board/GameFlags.h"

namespace {

// The tick's own timings (turn_cycle.cpp): the turn step every 0.1 s of quiet, the no-move check
// after 0.5 s of quiet.
constexpr float kTurnStep = 0.1f;
constexpr float kNoMoveIdle = 0.5f;

} // namespace

bool GameBoard::isBlocked() const {
    return m_bDelaying || m_bOver || m_bBuffCombine || m_bBuffCombineWheel || m_bWheelDeleting ||
           m_bBuffWheel;
}

bool GameBoard::isPieceMoving() const {
    // From the newest piece back: the pieces a fill has just made are the ones still falling.
    for (size_t i = g_pCandys->size(); i-- > 0;) {
        if (g_pCandys->at(i)->m_bMoving) {
            return true;
        }
    }
    return false;
}

// Whether the turn step of a quiet tick would do anything (the chain of tests in update).
bool GameBoard::isTurnStepDue() const {
    if (!g_pCandy_Bombs->empty() || (!g_pCandy_Fives->empty() && !m_bFiveBatch) ||
        !g_pCandy_Wheel_Changes->empty() || !m_vWheels.empty() || m_bPlayerMoved) {
        return true;
    }
    for (const SpelGInfo& g : m_vSpecialG) {
        if (isSpecialGFinished(g)) {
            return true;
        }
    }
    if (!g_GameWin) {
        for (const CandyBlock* p : *g_pCandys) {
            if (isDropLeaving(p)) {
                return true;
            }
        }
    }
    return false;
}

uint64_t GameBoard::quietDelayFrames(uint64_t most, float dt) const {
    if (!m_bCountingDown) {
        return most;
    }
    float left = m_fDelayTime;
    for (uint64_t frame = 0; frame < most; ++frame) {
        left -= dt;
        if (!m_bOver && left < 0.0f) {
            return frame;
        }
    }
    return most;
}

void GameBoard::skipDelayFrames(uint64_t frames, float dt) {
    if (!m_bCountingDown) {
        return;
    }
    for (uint64_t frame = 0; frame < frames; ++frame) {
        m_fDelayTime -= dt;
    }
}

// The quiet ticks (nothing to fill or match, nothing moving): the timings add up as in update,
// frame by frame in the same float steps, up to the first tick that would act.
uint64_t GameBoard::quietTicks(uint64_t most, float dt, bool bSkip) {
    const bool endTested = !m_bDropDeleted && !m_bDelayedDelete && !m_bWheelDeleting && m_pHost;
    if (endTested && m_pHost->isWinOrLossDue()) {
        return 0;
    }
    float tick = m_fTickTime;
    float idle = m_fIdleTime;
    int noMove = -1; // not asked yet
    uint64_t frame = 0;
    for (; frame < most; ++frame) {
        tick += dt;
        idle += dt;
        if (tick > kTurnStep) {
            if (isTurnStepDue()) {
                break;
            }
            tick = 0.0f;
        }
        if (!m_bBuffCombine && idle > kNoMoveIdle) {
            if (noMove < 0) {
                // The check fills and empties the list of pieces to delete; it must be empty.
                if (!g_pDeletedCandys->empty()) {
                    break;
                }
                noMove = isNoMatch() ? 1 : 0;
            }
            if (noMove == 1) {
                break;
            }
        }
        if (isTipDue(idle)) {
            break;
        }
    }
    if (bSkip) {
        m_fTickTime = tick;
        m_fIdleTime = idle;
    }
    return frame;
}

uint64_t GameBoard::quietUpdateFrames(uint64_t most, float dt) {
    // The first tick after a resume, a fill or a match resets what readiness reads; that may be
    // jumped over only while readiness stays out of reach for another reason all along (busy, or a
    // piece moving), so no frame in between could have been the ready one.
    const bool bFirstTick = !m_bTickedSinceResume || m_bLastTickFilled || m_bLastTickMatched;
    if (isBlocked()) {
        return most;
    }
    if (isFillDue() || (m_bDropped && m_bPlayerMoved)) {
        return 0;
    }
    // Whether deleteEquals would find a line (nothing while a piece moves or a bomb waits) and
    // whether a piece moves, in one walk over the pieces: a moving piece answers both.
    bool waiting = false;
    for (size_t i = g_pCandys->size(); i-- > 0;) { // newest first, as in isPieceMoving
        const CandyBlock* p = g_pCandys->at(i);
        if (p->m_bMoving) {
            return most;
        }
        waiting = waiting || p->m_bWaitSecondBomb;
    }
    if (!waiting && hasLine()) {
        return 0;
    }
    if (bFirstTick) {
        return 0;
    }
    if (m_pHost && m_pHost->hasFlyingGoals()) {
        return most;
    }
    // The first tick that finds the board at rest after ticks that did not look: stepped too.
    if (!m_bLastTickAtRest) {
        return 0;
    }
    return quietTicks(most, dt, false);
}

void GameBoard::skipUpdateFrames(uint64_t frames, float dt) {
    if (frames == 0) {
        return;
    }
    if (!beginTick()) {
        return;
    }
    for (int32_t& n : m_nSpawnCount) {
        n = 0;
    }
    m_bChainDelay = true;
    m_nChainCount = 0;
    if (isPieceMoving() || (m_pHost && m_pHost->hasFlyingGoals())) {
        m_fTickTime = 0.0f;
        m_fIdleTime = 0.0f;
        return;
    }
    m_bLastTickAtRest = true;
    quietTicks(frames, dt, true);
}
