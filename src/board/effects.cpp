// Placing the board's effects: points of the board in the space of the level screen's effect player.
#include "board/GameBoard.h"

zb::Vec2 GameBoard::toEffectSpace(float fX, float fY) const {
    // The effect player lies beside the board in its parent, so a board point goes through the
    // board's own placement only.
    return getNodeToParentTransform().apply(zb::Vec2(fX, fY));
}

void GameBoard::playEffectAt(int32_t nId, float fX, float fY, int32_t nParam, bool bSound) {
    if (m_pAnimManager) {
        m_pAnimManager->playArmatureWithName(nId, toEffectSpace(fX, fY), nParam, bSound);
    }
}

zb::Vec2 GameBoard::effectPointOf(const CandyBlock* pCandy) const {
    zb::Vec2 at(cellCentreX(pCandy->getIndex()), cellCentreY(pCandy->getIndex()));
    // Drawing layers lie inside the board (the pieces layer inside its clipping node); a piece
    // pushed aside shows where it is drawn.
    zb::Vec2 drawn = pCandy->getPosition();
    for (const zb::Node* up = pCandy->getParent(); up; up = up->getParent()) {
        if (up == this) {
            at = drawn;
            break;
        }
        drawn = up->getNodeToParentTransform().apply(drawn);
    }
    return toEffectSpace(at.x, at.y);
}

void GameBoard::playEffectOn(int32_t nId, const CandyBlock* pCandy, int32_t nParam, bool bSound) {
    if (!m_pAnimManager || !pCandy) {
        return;
    }
    m_pAnimManager->playArmatureWithName(nId, effectPointOf(pCandy), nParam, bSound);
}
