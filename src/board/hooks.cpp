// Where the rules of specials going off join the turn cycle. Until those rules are built, each keeps
// the board moving with the least it needs.
#include "board/GameBoard.h"

#include "platform/core/Rand48.h"

void GameBoard::startSpecialEffect(CandyBlock* /*pCandy*/) {
    // A special's blast area is not played yet; the special is simply gone.
}

void GameBoard::setBombSecondBomb() {
    if (g_pCandy_Bombs->empty()) {
        return;
    }
    // One waiting bomb, chosen at random, takes its second hit and leaves.
    CandyBlock* bomb = g_pCandy_Bombs->at(static_cast<size_t>(zb::zlrand48()) % g_pCandy_Bombs->size());
    g_pCandy_Bombs->erase(bomb);
    bomb->m_bWaitSecondBomb = false;
    bomb->removeAllChildren();
    deleteCandy(bomb, 0.0f);
    delayToRun(0.3f);
}

void GameBoard::playColAndRowWithAni5(int32_t nKind) {
    CandyArray* list = nKind == 1 ? g_pCandy_Fives : g_pCandy_Wheel_Changes;
    if (list->empty()) {
        return;
    }
    CandyBlock* p = list->front();
    list->erase(p);
    deleteCandy(p, 0.0f);
}

void GameBoard::playAniWithWheel() {
    if (m_vWheels.empty()) {
        return;
    }
    CandyHandle w = m_vWheels.front();
    m_vWheels.erase(m_vWheels.begin());
    if (CandyBlock* wheel = w.get()) {
        // The wheel's roll is not played yet: it leaves the board.
        wheel->actions().stopAll();
        wheel->m_bGone = true;
        wheel->removeFromDrawing();
    }
}

void GameBoard::processSpecialJewel(CandyBlock* /*pSel*/, CandyBlock* /*pSwap*/, int32_t /*nDir*/) {
    // Pairs of specials fire their combination here; until then the pair just ends its lock.
    m_pSelCandy = nullptr;
    m_pSwapCandy = nullptr;
    m_bBuffCombine = false;
}
