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
    // Drawing layers may be placed inside the board; a piece pushed aside shows where it is drawn.
    const zb::Node* parent = pCandy->getParent();
    if (parent && parent != this && parent->getParent() == this) {
        at = parent->getNodeToParentTransform().apply(pCandy->getPosition());
    } else if (parent == this) {
        at = pCandy->getPosition();
    }
    return toEffectSpace(at.x, at.y);
}

void GameBoard::playEffectOn(int32_t nId, const CandyBlock* pCandy, int32_t nParam, bool bSound) {
    if (!m_pAnimManager || !pCandy) {
        return;
    }
    m_pAnimManager->playArmatureWithName(nId, effectPointOf(pCandy), nParam, bSound);
}
