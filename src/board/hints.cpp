// Hints for a player who waits: the choice of the move to show, its wobble, and its end.
#include "board/GameBoard.h"

#include "board/GameFlags.h"

#include <utility>

namespace {

// Seconds of quiet before a hint.
constexpr float kHintIdle = 5.0f;
constexpr int kHintDepth = 2000;

// To 45 degrees, to -45, to 45, back to 0.
std::vector<Timeline::Step> wobble() {
    return {Timeline::rotateBy(0.3, 45.0f), Timeline::rotateBy(0.6, -90.0f), Timeline::rotateBy(0.6, 90.0f),
            Timeline::rotateBy(0.3, -45.0f)};
}

void playHint(CandyBlock* pCandy, std::vector<Timeline::Step> rotation) {
    pCandy->m_nZOrder = kHintDepth;
    Timeline& a = pCandy->actions();
    a.run(std::move(rotation));
    a.run({Timeline::scaleTo(0.6, 1.1f, 1.1f), Timeline::delay(0.6), Timeline::scaleTo(0.6, 1.0f, 1.0f)});
    a.run({Timeline::moveBy(0.6, 0.0f, 10.0f), Timeline::delay(0.6), Timeline::moveBy(0.6, 0.0f, -10.0f)});
}

} // namespace

void GameBoard::addTips() {
    if (m_bTipsShown || m_fIdleTime <= kHintIdle || g_GamePause || g_GameOver || g_GameWin) {
        return;
    }
    if (m_pHost && (m_pHost->isTargetCompleteCheck() || m_pHost->isBoosterInUse())) {
        return;
    }
    if (m_pHost) {
        m_pHost->playEffect("EFFECT_TIPS_MATCH");
    }
    CandyBlock* best = nullptr;
    int32_t bestDir = 0;
    int32_t bestScore = 0;
    bool combination = false;
    for (CandyBlock* p : g_pCandys->snapshot()) {
        if (p->m_bMoving) {
            return;
        }
    }
    for (CandyBlock* p : g_pCandys->snapshot()) {
        for (int32_t dir = 1; dir <= 4 && !combination; ++dir) {
            int32_t r = canSwapCandy(p->getIndex(), dir, 0);
            if (r > 99) {
                best = p;
                bestDir = dir;
                combination = true;
            } else if (r > 0) {
                int32_t score = r / 65536 + r % 65536 + 2;
                if (score > bestScore) {
                    bestScore = score;
                    best = p;
                    bestDir = dir;
                }
            }
        }
        if (combination) {
            break;
        }
    }
    g_pDeletedCandys->clear();
    if (!best) {
        return;
    }
    CandyBlock* other = getCandy(getPos(best->getIndex(), bestDir));
    if (!other) {
        return;
    }
    m_bTipsShown = true;
    m_pTipCandy1 = best;
    m_pTipCandy2 = other;
    // Held while they are hinted, so neither can be reused under the hint.
    best->retain();
    other->retain();
    playHint(best, wobble());
    std::vector<Timeline::Step> rotation = wobble();
    rotation.push_back(Timeline::call([this]() { setRemoveTips(); }));
    playHint(other, std::move(rotation));
}

void GameBoard::setRemoveTips() {
    if (!m_pTipCandy1 || !m_bTipsShown) {
        return;
    }
    m_fIdleTime = 0.0f;
    m_bTipsShown = false;
    CandyBlock* hinted[2] = {m_pTipCandy1, m_pTipCandy2};
    m_pTipCandy1 = nullptr;
    m_pTipCandy2 = nullptr;
    for (CandyBlock* p : hinted) {
        if (!p) {
            continue;
        }
        p->actions().stopAll();
        p->m_fRotation = 0.0f;
        p->setRealPosition();
        p->release();
    }
}
