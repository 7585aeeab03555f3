// Points of destroyed elements, the level score and its stars, and the praise at the end of a turn.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "board/ScoreTables.h"
#include "platform/core/Actions.h"
#include "platform/core/Label.h"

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

// The points over their cell: rising one cell in 0.8 s, shrinking a little, then fading.
constexpr const char* kScoreFont = "fonts/score_num2.fnt";
constexpr float kScoreScale = 1.1f;
constexpr float kScoreRaise = 52.8f; // above the cell's foot
constexpr int kScoreZ = 1000;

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

zb::Vec2 GameBoard::showScoreNumber(int32_t nCell, int32_t nPoints) {
    const zb::Vec2 at(static_cast<float>(cellCol(nCell)) * kCellSize + kCellSize / 2.0f,
                      static_cast<float>(cellRow(nCell)) * kCellSize + kScoreRaise);
    if (m_pHost && !m_pHost->areEffectsShown()) {
        return at; // the flying star still sets off from the number's place
    }
    zb::Ptr<zb::Label> number = zb::Label::createWithBMFont(kScoreFont, std::to_string(nPoints));
    number->setName("score_number");
    number->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
    number->setPosition(at);
    number->setScale(kScoreScale);
    addChild(number, kScoreZ);
    number->runAction(zb::Sequence::create(
        zb::Spawn::create(zb::MoveBy::create(0.8f, zb::Vec2(0.0f, kCellSize)),
                          zb::Sequence::create(zb::ScaleTo::create(0.3f, 0.88f), zb::FadeOut::create(0.5f))),
        zb::RemoveSelf::create()));
    return at;
}

void GameBoard::showScoreToGame(int32_t nCell, int32_t nPoints) {
    const zb::Vec2 at = showScoreNumber(nCell, nPoints);
    g_nScore += nPoints;
    if (m_pHost) {
        for (int32_t s = 0; s < 3; ++s) {
            if (!m_pHost->isStarReached(s) &&
                static_cast<float>(g_nScore) >= m_levelInfo.target_score_star[s]) {
                m_pHost->markStarReached(s);
                const zb::Vec2 from = toEffectSpace(at.x, at.y);
                m_pHost->showFlyingStar(s, from.x, from.y);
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
