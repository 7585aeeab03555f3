// Moves and the clock, the win and loss tests, the loss sequence, the bonus phase and the recorded result.
#include "play/GameLayer.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/Rand48.h"
#include "platform/core/WallClock.h"

#include <algorithm>
#include <cstdio>

namespace {
// How far the warning sign slides in from the left edge.
constexpr float kMovesSignSlide = 130.0f, kTimeSignSlide = 128.0f;
} // namespace

// Takes one move away, in mode 1 only. At zero it returns at once, so the count never goes
// negative.
void GameLayer::increaseMoves() {
    if (m_nMode != 1 || m_nMovesLeft == 0) {
        return;
    }
    --m_nMovesLeft;
    // Spent after a move bonus that came on the last move, the moves are back and so is the player.
    no_moves_flag = m_nMovesLeft == 0;
    // The flag lets the sign slide in once, even if extra moves lift the count and it passes 5
    // again.
    if (m_nMovesLeft == 5 && !m_bFiveMovesWarned) {
        m_bFiveMovesWarned = true;
        showWarningSign(kMovesSignSlide, EFFECT_NEED_STEP);
    }
    pulseMovesLabel();
}

void GameLayer::startTimer() {
    // A second call does nothing, so one "clock" callback runs and each second is counted once.
    if (!m_bTimerRunning) {
        m_bTimerRunning = true;
        schedule([this](float) { isUpateTime(); }, 1.0f, "clock");
    }
}

void GameLayer::isUpateTime() {
    if (g_GameOver || g_GamePause) {
        return;
    }
    // A timed level's clock stops at zero: the second before the continue offer opens must not
    // take a second from the seconds it gives.
    if (m_nMode == 2 && m_nTimeLeft <= 0) {
        return;
    }
    // Outside mode 2 nothing stops the count at zero, so it can go negative; the sound test below
    // therefore has a lower bound.
    --m_nTimeLeft;
    if (m_nTimeLeft == 0) {
        no_times_flag = true;
    }
    // No flag guards this one: a timed level whose seconds are topped up above 20 warns again on
    // the way down.
    if (m_nTimeLeft == 20) {
        showWarningSign(kTimeSignSlide, EFFECT_NEED_TIME);
    }
    if (m_nTimeLeft >= 0 && m_nTimeLeft <= 19) {
        play(EFFECT_TIME_COUNT);
    }
}

// Overshooting a goal counts as meeting it, and a level with no goals passes the loop. Pieces
// still flying to their goals hold the win back until they land.
bool GameLayer::isWinDue() const {
    for (int32_t s = 0; s < m_nGoalCount; ++s) {
        if (m_nGoalNeed[s] - m_nGoalDone[s] > 0) {
            return false;
        }
    }
    return m_vFlyingGoals.empty();
}

// While a failure is pending this stays false, so repeated detect_Failed calls cannot queue a
// second one during the delay.
bool GameLayer::isLossDue() const {
    if (!m_vFlyingGoals.empty() || m_bFailPending) {
        return false;
    }
    return (m_nMode == 1 && m_nMovesLeft <= 0) || (m_nMode == 2 && m_nTimeLeft <= 0);
}

bool GameLayer::detect_Win() {
    if (!isWinDue()) {
        return false;
    }
    // If this runs twice before the delay ends, the first ShowLevelComplete sets g_GameOver and
    // the next one returns on it.
    g_GameWin = true;
    runAfter(0.5f, [this]() { ShowLevelComplete(); });
    return true;
}

void GameLayer::detect_Failed() {
    if (isLossDue()) {
        failed(m_nMode == 1 ? FAIL_TYPE_MOVES : FAIL_TYPE_TIME, 1.0f);
    }
}

void GameLayer::failed(int32_t nType, float fDelay) {
    m_bFailPending = true;
    runAfter(fDelay, [this, nType]() { ShowFailed(nType); });
}

void GameLayer::ShowFailed(int32_t nType) {
    // The goals may have been completed during the delay set by failed(); the offer is then
    // dropped.
    if (m_bGoalsComplete) {
        return;
    }
    g_GameOver = true;
    if (m_pDialogs) {
        m_pDialogs->showContinueOffer(*this, nType);
    }
}

// Lifts both blocks so the clock and the loss test work again. It adds no moves or seconds itself:
// with the count still at zero, the next detect_Failed starts the loss again.
void GameLayer::failureBack() {
    g_GameOver = false;
    m_bFailPending = false;
    play(EFFECT_CONTINUE);
}

// Goes to showLose without the continue offer. g_GameOver is set before the delay, so the clock
// stands still meanwhile.
void GameLayer::setGameOverTimeBombAndMonster(float fDelay) {
    g_GameOver = true;
    runAfter(fDelay, [this]() { showLose(); });
}

void GameLayer::showLose() {
    m_bLevelDecided = true;
    if (m_pDialogs) {
        m_pDialogs->showLevelLost(*this);
    }
}

void GameLayer::ShowLevelComplete() {
    if (g_GamePause || g_GameOver) {
        return;
    }
    g_GameOver = true;
    if (m_nMode == 1) {
        // At most 20 moves become bonus shots; the rest pay 1000 points each. With 27 left, 7000
        // points are added and 20 shots remain.
        if (m_nMovesLeft > 20) {
            g_nScore += (m_nMovesLeft - 20) * 1000;
            m_nMovesLeft = 20;
        }
        m_nBonusCount = m_nMovesLeft;
    } else {
        int32_t t = m_nTimeLeft;
        // One shot per ten seconds, with a remainder above 5 rounding up and a minimum of one: 47
        // gives 5, 45 gives 4, 3 gives 1.
        m_nBonusCount = t <= 10 ? 1 : t / 10 + (t % 10 > 5 ? 1 : 0);
    }
    runAction(zb::Sequence::create(
        zb::DelayTime::create(0.5f), zb::CallFunc::create([this]() { showCompleteArm(); }),
        zb::DelayTime::create(1.5f), zb::CallFunc::create([this]() { explodeRowCols(); })));
}

void GameLayer::showCompleteArm() {
    play(EFFECT_BONUS_TIME);
    showBonusTitle();
    runAfter(1.5f, [this]() { playMusic(BGM_BONUS_TIME); });
}

// Runs again and again until the board is settled. Each pass sets off up to five special pieces
// and schedules the next; with none left it hands over to processGetCoins, or to ShowWin once the
// bonus count is used up.
void GameLayer::explodeRowCols() {
    std::vector<CandyBlock*> specials;
    for (CandyBlock* p : m_pBoard->candys()) {
        if (p->m_nSpecial >= SPECIAL_ROW && p->m_nSpecial <= SPECIAL_SAME) {
            if (p->m_nSpecial == SPECIAL_BOMB) {
                p->m_bCanSecondBomb = false;
            }
            specials.push_back(p);
        }
    }
    GameBoard* board = m_pBoard.get();
    if (!specials.empty()) {
        std::reverse(specials.begin(), specials.end());
        size_t n = std::min<size_t>(5, specials.size());
        for (size_t k = 1; k <= n; ++k) {
            CandyBlock* p = specials[k - 1];
            if (board->getMask(p->getIndex())) {
                board->deleteCandy(p, 0.0f);
            }
            // The handle keeps the piece alive until its turn, even if an earlier blast has taken
            // it off the board. The third piece goes at 0.54 s.
            CandyPtr h(p);
            board->runAfter(0.18f * static_cast<float>(k),
                            [board, h]() { board->deleteCandy(h.get(), 0.0f); });
        }
        runAfter(0.18f * static_cast<float>(n) + 0.5f, [this]() { explodeRowCols(); });
        return;
    }
    if (!g_GameOver) {
        return;
    }
    bool still = m_vFlyingGoals.empty();
    for (CandyBlock* p : m_pBoard->candys()) {
        still = still && !p->m_bMoving;
    }
    if (m_nBonusCount < 1) {
        if (still) {
            runAfter(0.8f, [this]() { ShowWin(); });
        } else {
            runAfter(0.5f, [this]() { explodeRowCols(); });
        }
    } else if (still) {
        runAfter(0.5f, [this]() { processGetCoins(); });
    } else {
        runAfter(0.5f, [this]() { explodeRowCols(); });
    }
}

void GameLayer::processGetCoins() {
    zb::zsrand48(static_cast<long>(zb::wallClockMillis()));
    for (int32_t i = 0; i < m_nBonusCount; ++i) {
        runAfter(0.2f + 0.2f * static_cast<float>(i), [this]() { shootStar(); });
    }
    // The shots are still waiting here, so the count is still full. With 20 shots, the last fires
    // at 4.0 s and the board is looked at again at 5.0 s.
    runAfter(1.0f + 0.2f * static_cast<float>(m_nBonusCount), [this]() { explodeRowCols(); });
}

void GameLayer::shootStar() {
    m_bBonusPhase = true;
    GameBoard* board = m_pBoard.get();
    std::vector<CandyBlock*> candidates;
    for (CandyBlock* p : board->candys()) {
        if (p->m_nType >= JEWEL_COLOR_0 && p->m_nType <= JEWEL_COLOR_5 && p->m_nSpecial == 0 &&
            !p->m_bMoving && !board->getMask(p->getIndex()) && !board->deletedCandys().contains(p)) {
            candidates.push_back(p);
        }
    }
    // With no plain piece to turn, the remaining bonus is cancelled; otherwise explodeRowCols
    // would keep coming back for shots that cannot happen.
    if (candidates.empty()) {
        m_nBonusCount = 0;
        m_nBonusShown = 0;
        return;
    }
    if (m_nBonusCount > 0) {
        --m_nBonusCount;
        if (m_nMode == 2) {
            // Each shot uses up ten seconds on the display, ending at zero: 47, 37, 27, 17, 7, 0
            // over five shots.
            m_nTimeLeft = m_nTimeLeft <= 9 ? 0 : m_nTimeLeft - 10;
        } else {
            m_nBonusShown = m_nBonusCount;
        }
    }
    CandyBlock* p = candidates[static_cast<size_t>(zb::zlrand48()) % candidates.size()];
    p->setLocalZOrder(2000);
    p->setTag(888);
    // The quotient lies in 0 up to but not including 1, so the form is 1 or 2 with equal chance.
    int32_t form = 1 + static_cast<int32_t>(2.0 * (static_cast<double>(zb::zlrand48()) / 2147483648.0));
    p->runCandyAction(form);
    board->addCombineANi(p);
    play(EFFECT_BUFF_VIC);
    board->showScoreToGame(p->getIndex(), 2000);
}

void GameLayer::ShowWin() {
    // A board that is still busy sends control back to explodeRowCols, which retries ShowWin
    // later, so the result is recorded only once the board accepts touches.
    if (!m_pBoard->isCantouch()) {
        explodeRowCols();
        return;
    }
    setGamePause(true);
    m_pBoard->setOver();
    recordResult();
    m_bLevelDecided = true;
    if (m_pDialogs) {
        m_pDialogs->showLevelComplete(*this, m_nStars);
    }
}

void GameLayer::recordResult() {
    // The copy makes sure levelSucceeded gets the level just played, even if recording the result
    // moves g_nLevelIndex on.
    int32_t level = g_nLevelIndex;
    recordLevelResult(level, m_nStars);
    // The win, the next level and the star coins are on disk before the dialog shows them.
    saveProgress();
    if (m_pDialogs) {
        m_pDialogs->levelSucceeded(level);
    }
}
