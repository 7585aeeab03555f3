// Hints for a player who waits: the choice of the move to show, its wobble, and its end.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"

#include <functional>

namespace {

// Seconds of quiet before a hint.
constexpr float kHintIdle = 5.0f;
constexpr int kHintDepth = 2000;

// The wobble of a hinted piece, 1.8 s: turning to 45 degrees, to -45, to 45 and back to 0, growing
// and lifting meanwhile; then the call, when there is one.
void playHint(CandyBlock* pCandy, std::function<void()> fnEnd) {
    pCandy->setLocalZOrder(kHintDepth);
    zb::ActionList turn = {zb::RotateTo::create(0.3f, 45.0f), zb::RotateTo::create(0.6f, -45.0f),
                           zb::RotateTo::create(0.6f, 45.0f), zb::RotateTo::create(0.3f, 0.0f)};
    if (fnEnd) {
        turn.push_back(zb::CallFunc::create(std::move(fnEnd)));
    }
    pCandy->runAction(zb::Sequence::create(std::move(turn)));
    pCandy->runAction(zb::Sequence::create(zb::ScaleTo::create(0.6f, 1.1f), zb::DelayTime::create(0.6f),
                                           zb::ScaleTo::create(0.6f, 1.0f)));
    pCandy->runAction(zb::Sequence::create(zb::MoveBy::create(0.6f, zb::Vec2(0.0f, 10.0f)),
                                           zb::DelayTime::create(0.6f),
                                           zb::MoveBy::create(0.6f, zb::Vec2(0.0f, -10.0f))));
}

} // namespace

bool GameBoard::isTipDue(float fIdle) const {
    return !(m_bTipsShown || fIdle <= kHintIdle || g_GamePause || g_GameOver || g_GameWin);
}

void GameBoard::addTips() {
    if (!isTipDue(m_fIdleTime)) {
        return;
    }
    if (m_pHost && (m_pHost->isTargetCompleteCheck() || m_pHost->isBoosterInUse())) {
        return;
    }
    if (m_pHost) {
        m_pHost->playEffect(EFFECT_TIPS_MATCH);
    }
    for (CandyBlock* p : *g_pCandys) {
        if (p->m_bMoving) {
            return;
        }
    }
    CandyBlock* best = nullptr;
    int32_t bestDir = 0;
    int32_t bestScore = 0;
    bool combination = false;
    for (size_t i = 0; i < g_pCandys->size() && !combination; ++i) {
        CandyBlock* p = g_pCandys->at(i);
        for (int32_t dir = 1; dir <= 4 && !combination; ++dir) {
            int32_t r = canSwapCandy(p->getIndex(), dir, 0);
            if (r > 99) {
                best = p;
                bestDir = dir;
                combination = true;
            } else if (r > 0) {
                // Ties keep the earlier move.
                int32_t score = r / 65536 + r % 65536 + 2;
                if (score > bestScore) {
                    bestScore = score;
                    best = p;
                    bestDir = dir;
                }
            }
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
    playHint(best, nullptr);
    playHint(other, [this]() { setRemoveTips(); });
}

void GameBoard::setRemoveTips() {
    if (!m_pTipCandy1 || !m_bTipsShown) {
        return;
    }
    m_fIdleTime = 0.0f;
    m_bTipsShown = false;
    CandyPtr hinted[2] = {m_pTipCandy1, m_pTipCandy2};
    m_pTipCandy1 = nullptr;
    m_pTipCandy2 = nullptr;
    for (const CandyPtr& p : hinted) {
        if (!p) {
            continue;
        }
        p->stopAllActions();
        p->setRotation(0.0f);
        p->setRealPosition();
    }
}
