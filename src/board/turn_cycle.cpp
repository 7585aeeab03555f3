// The board tick: waiting, falling, matching, working off special pieces, ending the turn; the busy timer.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"

void GameBoard::onResume() {
    m_bDelaying = false;
    m_bCountingDown = false;
    m_fDelayTime = 0.0f;
    unschedule("delay");
    resume();
    m_bTickedSinceResume = false;
    m_bLastTickAtRest = false;
    m_bScheduled = true;
    scheduleUpdate();
}

void GameBoard::runAfter(float fSeconds, std::function<void()> fn) {
    runAction(zb::Sequence::create(zb::DelayTime::create(fSeconds), zb::CallFunc::create(std::move(fn))));
}

void GameBoard::delayToRun(float fSeconds) {
    if (fSeconds > m_fDelayTime) {
        m_fDelayTime = fSeconds;
        if (!m_bDelaying) {
            m_bDelaying = true;
            m_bCountingDown = true;
            schedule([this](float dt) { delayCountdown(dt); }, 0.0f, "delay");
            setQuietFrames("delay", {[this](uint64_t most, float dt) { return quietDelayFrames(most, dt); },
                                     [this](uint64_t frames, float dt) { skipDelayFrames(frames, dt); },
                                     nullptr, nullptr});
        }
    }
}

void GameBoard::delayCountdown(float dt) {
    if (!m_bCountingDown) {
        return;
    }
    m_fDelayTime -= dt;
    if (!m_bOver && m_fDelayTime < 0.0f) {
        unschedule("delay");
        m_bCountingDown = false;
        m_bDelaying = false;
        m_fDelayTime = 0.0f;
    }
}

bool GameBoard::isCantouch() {
    bool result = true;
    if (isPieceMoving()) {
        m_fTickTime = 0.0f;
        m_fIdleTime = 0.0f;
        result = false;
    }
    if (m_pHost && m_pHost->hasFlyingGoals()) {
        m_fTickTime = 0.0f;
        m_fIdleTime = 0.0f;
        result = false;
    }
    return result;
}

// What every tick does first, stepped or jumped: it clears what the last tick found (a blocked or
// waiting tick has not looked at the board) and asks the level screen whether the goals are met.
// False when the board is blocked and the tick ends here.
bool GameBoard::beginTick() {
    m_bTickedSinceResume = true;
    m_bLastTickFilled = false;
    m_bLastTickMatched = false;
    m_bLastTickAtRest = false;
    if (isBlocked()) {
        m_fTickTime = 0.0f;
        m_fIdleTime = 0.0f;
        return false;
    }
    if (m_pHost) {
        m_bGoalsComplete = m_pHost->isTargetCompleteCheck();
        m_pHost->setGoalsComplete(m_bGoalsComplete);
    }
    return true;
}

void GameBoard::update(float dt) {
    if (!beginTick()) {
        return;
    }
    if (fillBoard(false) > 0) {
        m_bDropped = true;
        m_bLastTickFilled = true;
        return;
    }
    if (m_bDropped && m_bPlayerMoved) {
        m_bDropped = false;
        BoardHost* host = m_pHost;
        if (host) {
            runAfter(0.1f, [host]() { host->playEffect(EFFECT_FRUIT_DROP); });
        }
    }
    m_bChainDelay = true;
    m_nChainCount = 0;
    float d = deleteEquals();
    if (d > 0.0f) {
        delayToRun(d);
        m_bChainDelay = false;
        m_bFruitSpawned = false;
        m_bLastTickMatched = true;
        return;
    }
    if (!isCantouch()) {
        return;
    }
    m_bLastTickAtRest = true;
    m_fTickTime += dt;
    m_fIdleTime += dt;
    bool busy = false;
    if (m_fTickTime > 0.1f) {
        m_fTickTime = 0.0f;
        if (!g_pCandy_Bombs->empty()) {
            setBombSecondBomb();
            busy = true;
        } else if (!g_pCandy_Fives->empty() && !m_bFiveBatch) {
            playColAndRowWithAni5(1);
            busy = true;
        } else if (!g_pCandy_Wheel_Changes->empty()) {
            playColAndRowWithAni5(2);
            m_bLastTickAtRest = false;
        } else if (!m_vWheels.empty()) {
            playAniWithWheel();
            m_bLastTickAtRest = false;
        } else if (isCanDeleteGORMEle()) {
            delayToRun(1.0f);
        } else if (makeDropDelete() != 0) {
            // drop items left through an exit (their cells fill on the next tick); the turn ends on a
            // later step
            m_bLastTickAtRest = false;
        } else if (m_bPlayerMoved) {
            // The move's matches are over: a swap whose line fell apart before the match pass saw it
            // must not keep its pieces selected, or no touch is taken again.
            m_pSelCandy = nullptr;
            m_pSwapCandy = nullptr;
            detect_Msg();
            m_nCascadeCount = 0;
            m_nComboCount = 0;
            setSpecialCandyAction();
        }
    }
    if (busy) {
        m_bLastTickAtRest = false;
    }
    if (!m_bBuffCombine && m_fIdleTime > 0.5f && isNoMatch()) {
        m_fIdleTime = 0.0f;
        delayToRun(0.8f);
        processNoMatch();
    }
    if (!busy && !m_bDropDeleted && !m_bDelayedDelete && !m_bWheelDeleting && m_pHost) {
        if (!m_pHost->detect_Win()) {
            m_pHost->detect_Failed();
        }
    }
    addTips();
}

bool GameBoard::isReadyForMove() const {
    // Ready only when the last tick saw the board as it is now: the flags below tell what has
    // started since, the tick's own look tells that nothing is left to fall or to match.
    if (!m_bTickedSinceResume || !m_bLastTickAtRest || m_bDelaying || m_bOver || m_bPlayerMoved ||
        m_bBuffCombine || m_bBuffCombineWheel || m_bWheelDeleting || m_bBuffWheel || m_pSelCandy ||
        getNumberOfRunningActions() > 0) {
        return false;
    }
    if (isPieceMoving()) {
        return false;
    }
    if (m_pHost && m_pHost->hasFlyingGoals()) {
        return false;
    }
    return g_pCandy_Bombs->empty() && g_pCandy_Fives->empty() && g_pCandy_Wheel_Changes->empty() &&
           m_vWheels.empty();
}
