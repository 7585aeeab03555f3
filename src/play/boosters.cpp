// Boosters in play: picking one from stock, applying hammer, bomb or colour to a cell, and the level-start
// gift.
#include "play/GameLayer.h"

#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/Rand48.h"

#include <cmath>
#include <string>

namespace {

// A finger that moved further than this applies the booster where it went down.
constexpr float kBoosterDragLimit = 10.0f;

constexpr int32_t kHammer = 0;
constexpr int32_t kBomb = 1;
constexpr int32_t kColour = 2;

// The effect each booster shows on its cell.
constexpr int32_t kBoosterEffect[kBoosterKinds] = {122, 123, 124};

} // namespace

void GameLayer::addBoosterTool() {
    for (int32_t i = 0; i < kBoosterKinds; ++i) {
        m_pBoosterSelected[i] = nullptr;
        m_bBoosterEnabled[i] = true;
    }
    m_bBoosterShade = false;
    updateBooster();
}

bool GameLayer::isBoosterPicked(int32_t nIndex) const {
    const zb::Node* effect = m_pBoosterSelected[nIndex].get();
    return effect && effect->isVisible();
}

void GameLayer::OnToolSelect(zb::Node* pButton, int32_t nIndex) {
    // A disabled button takes no press.
    if (nIndex < 0 || nIndex >= kBoosterKinds || !m_pBoard || (pButton && !m_bBoosterEnabled[nIndex])) {
        return;
    }
    if (!m_pBoard->isCantouch() || m_pBoard->getRuning() || g_GamePause || g_GameOver || g_GameWin ||
        m_bHelpVisible) {
        return;
    }
    bool acting = m_bBoosterInUse;
    if (acting && m_bBoosterEnabled[0] && m_bBoosterEnabled[1] && m_bBoosterEnabled[2]) {
        return;
    }
    if (!acting && g_nBoosterCount[nIndex] < 1 && pButton) {
        play(EFFECT_BUTTON_CLICK);
        setGamePause(true);
        if (m_pDialogs) {
            m_pDialogs->showBuyBooster(*this, nIndex);
        }
        return;
    }
    if (isBoosterPicked(nIndex)) {
        m_bBoosterShade = false;
        for (bool& enabled : m_bBoosterEnabled) {
            enabled = true;
        }
        showBoosterPick(nIndex, false);
        if (!m_bBoosterInUse) {
            m_nSelectedBooster = -1;
        }
        play(EFFECT_BUTTON_CLOSE);
        return;
    }
    for (int32_t i = 0; i < kBoosterKinds; ++i) {
        m_bBoosterEnabled[i] = i == nIndex;
    }
    m_nSelectedBooster = nIndex;
    showBoosterPick(nIndex, true);
    m_bBoosterShade = true;
    play(EFFECT_BUTTON_CLICK);
}

bool GameLayer::onBoosterTouchBegan(const zb::Vec2& point) {
    if (g_GameOver || g_GamePause || g_GameWin || m_bBoosterInUse || m_bGoalsComplete || !m_pBoard ||
        !m_pBoard->isCantouch() || m_nSelectedBooster < 0) {
        return false;
    }
    m_ptBoosterTouch = point;
    return true;
}

void GameLayer::onBoosterTouchEnded(const zb::Vec2& point) {
    zb::Vec2 at = point;
    if (std::hypot(point.x - m_ptBoosterTouch.x, point.y - m_ptBoosterTouch.y) > kBoosterDragLimit) {
        at = m_ptBoosterTouch;
    }
    int32_t booster = m_nSelectedBooster;
    if (booster < 0 || !m_pBoard) {
        return;
    }
    GameBoard& board = *m_pBoard;
    float bx = (at.x - board.getPositionX()) / board.getScaleX();
    float by = (at.y - board.getPositionY()) / board.getScaleY();
    if (!(bx > 0.0f && by > 0.0f)) {
        return;
    }
    CandyBlock* target = nullptr;
    for (CandyBlock* p : board.candys()) {
        if (p->boxContains(bx, by)) {
            target = p;
            break;
        }
    }
    if (!target) {
        return;
    }
    int32_t cell = target->getIndex();
    int32_t col = board.cellCol(cell);
    int32_t row = board.cellRow(cell);
    if (m_bBoosterInUse || board.mapValue(col, row) < 1) {
        return;
    }
    board.setRemoveTips();
    CandyBlock* piece = board.getCandy(cell);
    int32_t colour = -1;
    if (booster == kColour) {
        int32_t kind = piece ? piece->m_nType : -1;
        if (kind >= JEWEL_COLOR_0 && kind <= JEWEL_COLOR_5) {
            colour = kind;
        } else if (isLineOrBombKind(kind)) {
            colour = (kind - JEWEL_ROW_0) / 3;
        } else {
            return;
        }
    } else if (booster == kHammer && piece &&
               (piece->m_nType == JEWEL_FRUIT_12 || piece->m_nType == JEWEL_FRUIT_13 ||
                piece->m_nType == JEWEL_MONSTER)) {
        return;
    }
    board.resetComboCount();
    m_bBoosterInUse = true;
    OnToolSelect(nullptr, booster);
    playBoardEffect(kBoosterEffect[booster], board.cellCentreX(cell), board.cellCentreY(cell), 0, false);
    switch (booster) {
    case kHammer:
        runAfter(1.0f, [this, cell]() { hammerEnded(cell); });
        takeBooster(kHammer);
        play(EFFECT_HAMMER_BEGIN);
        if (m_pDialogs) {
            m_pDialogs->useBooster(1);
        }
        break;
    case kBomb:
        runAfter(1.5f, [this, col, row]() { pengpengLine(col, row); });
        takeBooster(kBomb);
        play(EFFECT_CROSS_BEGIN);
        if (m_pDialogs) {
            m_pDialogs->useBooster(2);
        }
        break;
    default:
        board.delayToRun(1.5f);
        board.processFiveCandyAction(nullptr, colour);
        board.addBuffMoveAni(cell, 2, 0);
        runAfter(1.0f, [this]() { setFlagBtCandy(); });
        takeBooster(kColour);
        if (m_pDialogs) {
            m_pDialogs->useBooster(3);
        }
        break;
    }
    // A used booster is gone even if the level is never finished.
    saveProgress();
    updateBooster();
}

void GameLayer::hammerEnded(int32_t nCell) {
    play(EFFECT_HAMMER_HIT);
    m_pBoard->addBuffMoveAni(nCell, 2, 0);
    if (CandyBlock* piece = m_pBoard->getCandy(nCell)) {
        m_pBoard->delayToRun(0.5f);
        m_pBoard->deleteCandy(piece, 0.0f);
    }
    runAfter(1.0f, [this]() { setFlagBtCandy(); });
}

void GameLayer::pengpengLine(int32_t nCol, int32_t nRow) {
    // The row and column beams each show one of six looks.
    float x = m_pBoard->cellCentreX(m_pBoard->cellIndex(nCol, nRow));
    float y = m_pBoard->cellCentreY(m_pBoard->cellIndex(nCol, nRow));
    playBoardEffect(106, x, y, static_cast<int32_t>(zb::zlrand48() % 6), false);
    playBoardEffect(107, x, y, static_cast<int32_t>(zb::zlrand48() % 6), false);
    play(EFFECT_CROSS_HIT);
    pengpengEnded(nCol, nRow);
}

void GameLayer::pengpengEnded(int32_t nCol, int32_t nRow) {
    GameBoard& board = *m_pBoard;
    board.addBuffMoveAni(board.cellIndex(nCol, nRow), 3, 0);
    board.delayToRun(0.5f);
    for (int32_t c = 0; c < board.colCount(); ++c) {
        if (CandyBlock* p = board.getCandy(c, nRow)) {
            board.deleteCandy(p, 0.0f);
        }
    }
    for (int32_t r = 0; r < board.rowCount(); ++r) {
        if (r == nRow) {
            continue;
        }
        if (CandyBlock* p = board.getCandy(nCol, r)) {
            board.deleteCandy(p, 0.0f);
        }
    }
    runAfter(0.5f, [this]() { setFlagBtCandy(); });
}

void GameLayer::setFlagBtCandy() {
    m_bBoosterInUse = false;
    m_nSelectedBooster = -1;
    for (bool& enabled : m_bBoosterEnabled) {
        enabled = true;
    }
    showButtonsEnabled();
}

void GameLayer::updateBooster() {
    for (int32_t i = 0; i < kBoosterKinds; ++i) {
        if (g_nBoosterCount[i] < 0) {
            g_nBoosterCount[i] = 0;
        }
        // The badge shows the stock; at 0 the buy sign shows instead.
        m_nBoosterBadge[i] = g_nBoosterCount[i];
    }
    m_nSelectedBooster = -1;
}

void GameLayer::onBuyBoosterClosed() {
    setGamePause(false);
    updateBooster();
}

void GameLayer::changeCandyBfTool(int32_t nGift) {
    if (!m_pBoard || nGift < 0 || nGift > 4) {
        return;
    }
    const CandyArray& pieces = m_pBoard->candys();
    size_t n = pieces.size();
    std::vector<CandyBlock*> kept;
    for (size_t i = 0; i < n; ++i) {
        CandyBlock* p = pieces.at(static_cast<size_t>(zb::zlrand48()) % n);
        if (p->m_nType >= JEWEL_COLOR_0 && p->m_nType <= JEWEL_COLOR_5 && !p->m_bTimeBomb &&
            !p->m_bAddMoves && p->m_nSpecial == SPECIAL_NONE && !m_pBoard->getMask(p->getIndex())) {
            kept.push_back(p);
        }
    }
    if (kept.empty()) {
        return;
    }
    CandyBlock* p = kept[static_cast<size_t>(zb::zlrand48()) % kept.size()];
    p->setLocalZOrder(2000);
    p->runCandyAction(nGift + 1);
    m_pBoard->addCombineANi(p);
    play(EFFECT_BUFF_VIC);
}
