// One element of the board and its placement on its cell.
#include "board/CandyBlock.h"

#include "board/BoardModel.h"
#include "board/CandyArray.h"
#include "board/GameBoard.h"
#include "board/JewelType.h"

zb::Ptr<CandyBlock> CandyBlock::create() {
    return zb::make<CandyBlock>();
}

void CandyBlock::initWithIndex(int32_t nKind, int32_t nCell) {
    m_nType = nKind;
    setIndex(nCell);
    m_nMark = 0;
    setSpriteFrame(std::string(jewelPicture(nKind)));
    setAnchorPoint(zb::Vec2(0.5f, 0.5f));
    // Pie and cake frames are drawn on the corner their four cells share.
    if (nKind == JEWEL_PIE_FRAME || nKind == JEWEL_CAKE_FRAME) {
        setPosition(static_cast<float>(cellCol(nCell) + 1) * kCellSize,
                    static_cast<float>(cellRow(nCell) + 1) * kCellSize);
    } else {
        setPosition(cellCentreX(nCell), cellCentreY(nCell));
    }
    if (nKind == JEWEL_WHEEL) {
        setLocalZOrder(100);
    }
    setOpacity(nKind == JEWEL_MONSTER ? 0 : 255);
    // The monster's own picture is hidden and its animations show it, so its opacity must not reach them.
    setCascadeOpacityEnabled(nKind != JEWEL_MONSTER);
}

void CandyBlock::setIndex(int32_t nCell) {
    int32_t old = m_nIndex;
    m_nIndex = nCell;
    if (m_pHome && old != nCell) {
        m_pHome->moved(this, old, nCell);
    }
}

void CandyBlock::setRealPosition() {
    setScale(1.0f);
    setPosition(cellCentreX(m_nIndex), cellCentreY(m_nIndex));
}

void CandyBlock::addToLayer(int nLayer) {
    GameBoard* board = GameBoard::g_this;
    if (board && !getParent()) {
        board->layer(nLayer)->addChild(this);
    }
}

void CandyBlock::removeFromDrawing() {
    if (getParent()) {
        removeFromParent();
    }
}

void CandyBlock::addChildDrawing(const std::string& strName) {
    zb::Ptr<zb::Node> child = zb::Node::create();
    child->setName(strName);
    child->setPosition(44.0f, 44.0f);
    addChild(child, 1);
}

bool CandyBlock::boxContains(float x, float y) const {
    return getBoundingBox().containsPoint(zb::Vec2(x, y));
}
