// Points of destroyed elements, the level score and its stars, and the praise at the end of a turn.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "board/ScoreTables.h"

namespace {

// Praise level by groups removed in the turn.
constexpr int32_t praiseLevel(int32_t nGroups) {
    return nGroups <= 2 ? 0 : nGroups <= 4 ? 1 : nGroups <= 6 ? 2 : nGroups == 7 ? 3 : nGroups == 8 ? 4 : 5;
}

// The element table and the score table must agree on every kind they share.
constexpr bool scoresAgree() {
    for (int32_t k = 0; k < kScoreKinds; ++k) {
        if (nScoreAddArray[k] != jewelScore(k)) {
            return false;
        }
    }
    return true;
}
static_assert(scoresAgree(), "nScoreAddArray and vJewels give different points");

} // namespace

int32_t comboBonus(int32_t nCombo) {
    // Combo counts beyond the table keep its last entry.
    return nScoreAddCombo[nCombo < 0 ? 0 : nCombo >= kComboBonusCount ? kComboBonusCount - 1 : nCombo];
}

int32_t CandyBlock::getMarkForType() const {
    int32_t k = m_nType;
    int32_t p = k >= 0 && k < kScoreKinds ? nScoreAddArray[k] : 0;
    GameBoard* board = GameBoard::g_this;
    if (k >= JEWEL_COLOR_0 && k <= JEWEL_BOMB_5) {
        p += comboBonus(board ? board->m_nComboCount : 0);
        if (board && board->getCover(m_nIndex) && !board->getMask(m_nIndex)) {
            p += nScoreAddArray[JEWEL_JELLY_1];
        }
    }
    if (isLineOrBombKind(k)) {
        p += nScoreAddArray[(k - 6) % 3];
    } else if (m_bTimeBomb) {
        p += 1000;
    }
    return p;
}

void GameBoard::showScoreToGame(int32_t /*nCell*/, int32_t nPoints) {
    g_nScore += nPoints;
    if (m_pHost) {
        for (int32_t s = 0; s < 3; ++s) {
            if (!m_pHost->isStarReached(s) &&
                static_cast<float>(g_nScore) >= m_levelInfo.target_score_star[s]) {
                m_pHost->markStarReached(s);
                // The flying star reaches its marker 0.8 s later.
                BoardHost* host = m_pHost;
                runAfter(0.8f, [host, s]() { host->setStarAni(s); });
            }
        }
        m_pHost->startUpdate();
    }
}

void GameBoard::detect_Msg() {
    int32_t level = praiseLevel(m_nCascadeCount);
    if (level > 0 && m_pHost) {
        m_pHost->showMsg(level);
    }
}
