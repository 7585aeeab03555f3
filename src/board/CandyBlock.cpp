// One element of the board, its pool and its placement on its cell.
#include "board/CandyBlock.h"

#include "board/BoardModel.h"
#include "board/CandyArray.h"
#include "board/JewelType.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct CandyPool {
    std::vector<std::unique_ptr<CandyBlock>> m_vAll;
    std::vector<CandyBlock*> m_vFree;
    std::vector<CandyBlock*> m_vUnheld; // released this frame, back to the pool at the next purge
};

CandyPool& pool() {
    static CandyPool s_pool;
    return s_pool;
}

// Every frame of the board's pictures is 88 x 88.
constexpr float kFrameSize = 88.0f;

} // namespace

void CandyBlock::reset() {
    *static_cast<BoardNode*>(this) = BoardNode();
    m_bMoving = false;
    m_nType = 0;
    m_nSpecial = 0;
    m_nMark = 0;
    m_bCanSecondBomb = true;
    m_bTimeBomb = false;
    m_nTimeCount = 0;
    m_bMerged = false;
    m_bWaitSecondBomb = false;
    m_bFiveChanged = false;
    m_bSkipTimeCount = false;
    m_bAddMoves = false;
    m_bAddSeconds = false;
    m_bBuffMoving = false;
    m_bMatchHit = false;
    m_bGone = false;
    m_nTag = 0;
    m_strPicture = "";
    m_nIndex = 0;
    m_nRefs = 0;
    m_nLayer = -1;
    m_nSeq = 0;
    m_pHome = nullptr;
    m_bFree = false;
    m_vChildren.clear();
    m_actions.stopAll();
}

CandyBlock* CandyBlock::create() {
    CandyPool& p = pool();
    CandyBlock* c = nullptr;
    if (!p.m_vFree.empty()) {
        c = p.m_vFree.back();
        p.m_vFree.pop_back();
    } else {
        p.m_vAll.emplace_back(new CandyBlock());
        c = p.m_vAll.back().get();
    }
    uint32_t gen = c->m_nGeneration + 1;
    c->reset();
    c->m_nGeneration = gen;
    // Unheld until an array or the drawing takes it.
    p.m_vUnheld.push_back(c);
    return c;
}

void CandyBlock::release() {
    if (m_nRefs > 0) {
        --m_nRefs;
    }
    if (m_nRefs == 0) {
        pool().m_vUnheld.push_back(this);
    }
}

void CandyBlock::purge() {
    CandyPool& p = pool();
    std::vector<CandyBlock*> unheld;
    unheld.swap(p.m_vUnheld);
    for (CandyBlock* c : unheld) {
        if (c->m_nRefs == 0 && !c->m_bFree) {
            c->m_actions.stopAll();
            c->m_bFree = true;
            ++c->m_nGeneration;
            p.m_vFree.push_back(c);
        }
    }
}

size_t CandyBlock::liveCount() {
    CandyPool& p = pool();
    return p.m_vAll.size() - p.m_vFree.size();
}

void CandyBlock::initWithIndex(int32_t nKind, int32_t nCell) {
    m_nType = nKind;
    setIndex(nCell);
    m_nMark = 0;
    m_strPicture = jewelPicture(nKind);
    // Pie and cake frames are drawn on the corner their four cells share.
    if (nKind == JEWEL_PIE_FRAME || nKind == JEWEL_CAKE_FRAME) {
        m_fX = static_cast<float>(cellCol(nCell) + 1) * kCellSize;
        m_fY = static_cast<float>(cellRow(nCell) + 1) * kCellSize;
    } else {
        m_fX = cellCentreX(nCell);
        m_fY = cellCentreY(nCell);
    }
    m_nZOrder = nKind == JEWEL_WHEEL ? 100 : m_nZOrder;
    m_fOpacity = nKind == JEWEL_MONSTER ? 0.0f : 255.0f;
}

void CandyBlock::setIndex(int32_t nCell) {
    int32_t old = m_nIndex;
    m_nIndex = nCell;
    if (m_pHome && old != nCell) {
        m_pHome->moved(this, old, nCell);
    }
}

void CandyBlock::setRealPosition() {
    m_fScaleX = 1.0f;
    m_fScaleY = 1.0f;
    m_fX = cellCentreX(m_nIndex);
    m_fY = cellCentreY(m_nIndex);
}

void CandyBlock::addToLayer(int nLayer) {
    if (m_nLayer < 0) {
        retain();
    }
    m_nLayer = nLayer;
}

void CandyBlock::removeFromDrawing() {
    if (m_nLayer >= 0) {
        m_nLayer = -1;
        m_actions.stopAll();
        release();
    }
}

bool CandyBlock::hasChildDrawing(const std::string& strName) const {
    return std::find(m_vChildren.begin(), m_vChildren.end(), strName) != m_vChildren.end();
}

bool CandyBlock::boxContains(float x, float y) const {
    float hw = kFrameSize * 0.5f * std::abs(m_fScaleX);
    float hh = kFrameSize * 0.5f * std::abs(m_fScaleY);
    return x >= m_fX - hw && x <= m_fX + hw && y >= m_fY - hh && y <= m_fY + hh;
}
