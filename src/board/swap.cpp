// Swap input: which touches are taken, the drag direction, the swap-result codes and the swap motion.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "board/PairCodes.h"
#include "platform/core/Actions.h"

#include <cmath>
#include <cstdlib>

namespace {

// Drags longer than this many board units make a move.
constexpr int32_t kDragThreshold = 5;

} // namespace

bool GameBoard::onTouchBegan(BoardPoint point) {
    if (m_bDelaying || m_bOver || m_bPlayerMoved || m_bBuffCombine || m_bBuffCombineWheel || m_pSelCandy ||
        m_bWheelDeleting || m_bBuffWheel || no_moves_flag || no_times_flag || g_GameOver || g_GamePause ||
        g_GameWin || (m_pHost && m_pHost->selectedBooster() >= 0)) {
        return false;
    }
    m_ptTouchBegin = point;
    CandyBlock* hit = nullptr;
    for (CandyBlock* p : *g_pCandys) {
        if (p->boxContains(point.x, point.y)) {
            hit = p;
            break;
        }
    }
    if (hit && hit->m_bMoving) {
        return false;
    }
    m_pSelCandy = hit;
    if (m_pHost) {
        m_pHost->playEffect(EFFECT_FRUIT_CLICK);
    }
    return true;
}

void GameBoard::onTouchEnded(BoardPoint point) {
    if (!m_pSelCandy) {
        return;
    }
    int32_t dx = static_cast<int32_t>(point.x - m_ptTouchBegin.x);
    int32_t dy = static_cast<int32_t>(point.y - m_ptTouchBegin.y);
    int32_t dir = 0;
    if (std::abs(dx) > std::abs(dy) && std::abs(dx) > kDragThreshold) {
        dir = dx > 0 ? 4 : 3;
    } else if (std::abs(dy) > std::abs(dx) && std::abs(dy) > kDragThreshold) {
        dir = dy > 0 ? 1 : 2;
    } else {
        m_pSelCandy = nullptr;
        return;
    }
    int32_t selCell = m_pSelCandy->getIndex();
    int32_t n = getPos(selCell, dir);
    CandyBlock* other = n >= 0 ? getCandy(n) : nullptr;
    if (!other || other->m_bMoving) {
        m_pSelCandy = nullptr;
        return;
    }
    m_pSwapCandy = other;
    setRemoveTips();
    if (m_pHost && m_pHost->isHelpVisible()) {
        const LevelPoint* hp = m_levelInfo.help_points;
        int32_t a = cellIndex(static_cast<int32_t>(hp[0].x), static_cast<int32_t>(hp[0].y));
        int32_t b = cellIndex(static_cast<int32_t>(hp[1].x), static_cast<int32_t>(hp[1].y));
        if ((selCell == a && n == b) || (selCell == b && n == a)) {
            m_pHost->hideHelp();
        } else {
            m_pSelCandy = nullptr;
            m_pSwapCandy = nullptr;
            return;
        }
    }
    int32_t code = canSwapCandy(selCell, dir, 0);
    if (code > 0) {
        m_bPlayerMoved = true;
        m_nComboCount = 0;
        m_nCascadeCount = 0;
        if (m_pHost) {
            m_pHost->increaseMoves();
        }
        CandyBlock* sel = m_pSelCandy;
        CandyBlock* swp = m_pSwapCandy;
        if (code >= 100) {
            m_bBuffCombine = true;
            sel->swap(swp, false);
            CandyPtr hs(sel), hw(swp);
            runAfter(0.21f, [this, hs, hw, dir]() { processSpecialJewel(hs.get(), hw.get(), dir); });
        } else {
            sel->swap(swp, false);
        }
    } else if (code == 0) {
        m_pSelCandy->swap(m_pSwapCandy, true);
        m_pSelCandy = nullptr;
        m_pSwapCandy = nullptr;
        if (m_pHost) {
            m_pHost->playEffect(EFFECT_FRUIT_WRONG_MOVE);
        }
    } else {
        m_pSelCandy = nullptr;
        m_pSwapCandy = nullptr;
    }
}

bool GameBoard::isHaveBarToSwap(float x, float y) const {
    for (const BoardPoint& p : m_vBarPoints) {
        if (p.x == x && p.y == y) {
            return true;
        }
    }
    return false;
}

int32_t GameBoard::canSwapCandy(int32_t nCell, int32_t nDir, int32_t /*nUnused*/) {
    g_pDeletedCandys->clear();
    CandyBlock* a = getCandy(nCell);
    if (!a) {
        return 0;
    }
    int32_t n = getPos(nCell, nDir);
    CandyBlock* b = n >= 0 ? getCandy(n) : nullptr;
    if (n < 0 || !b || getMask(a->getIndex()) || getMask(b->getIndex()) || isCanNotMoveCandy(a) ||
        isCanNotMoveCandy(b)) {
        return -1;
    }
    float mx = static_cast<float>(cellCol(a->getIndex()) + cellCol(b->getIndex())) / 2.0f;
    float my = static_cast<float>(cellRow(a->getIndex()) + cellRow(b->getIndex())) / 2.0f;
    if (isHaveBarToSwap(mx, my)) {
        return -1;
    }
    int32_t sa = a->m_nSpecial, sb = b->m_nSpecial;
    if (sa >= 0 && sa <= 5 && sb >= 0 && sb <= 5) {
        int32_t code = kPairCodes[sa][sb];
        if (code > 0) {
            return code;
        }
        if (code < 0) {
            // A colour clearer or a wheel with a plain colour; the plain one is the other piece.
            const CandyBlock* plain = sa == 0 ? a : b;
            if (plain->m_nType <= JEWEL_COLOR_5) {
                return -code;
            }
        }
    }
    // Measured first (lineScore is non-zero exactly when getCanBeBrokenCandys is), so only a line
    // found fills the deletion list; none leaves it empty, as cleared above.
    std::swap(a->m_nType, b->m_nType);
    int32_t r = 0;
    if (lineScore(b) != 0) {
        getCanBeBrokenCandys(b);
        r = 1;
    } else if (lineScore(a) != 0) {
        getCanBeBrokenCandys(a);
        r = 2;
    }
    std::swap(a->m_nType, b->m_nType);
    return r;
}

void CandyBlock::goAndSwap(int32_t nTarget, float fDuration, bool bKeepCell) {
    stopAllActions();
    m_bMoving = true;
    if (fDuration <= 0.0f) {
        setIndex(nTarget);
        setPosition(cellCentreX(nTarget), cellCentreY(nTarget));
        m_bMoving = false;
        return;
    }
    float dx = static_cast<float>(cellCol(nTarget) - cellCol(m_nIndex)) * kCellSize;
    float dy = static_cast<float>(cellRow(nTarget) - cellRow(m_nIndex)) * kCellSize;
    float sx = getScaleX(), sy = getScaleY();
    zb::Ptr<zb::FiniteTimeAction> go =
        zb::Spawn::create(zb::MoveBy::create(fDuration, zb::Vec2(dx, dy)),
                          zb::ScaleTo::create(fDuration, sx * 1.1f, sy * 1.1f));
    if (bKeepCell) {
        // There and back: the move and the growth, then both played backwards.
        runAction(zb::Sequence::create(go, go->reverse(), zb::CallFunc::create([this]() { goResult(); })));
    } else {
        setIndex(nTarget);
        runAction(zb::Sequence::create(go, zb::ScaleTo::create(0.1f, 1.0f),
                                       zb::CallFunc::create([this]() { goResult(); })));
    }
}

void CandyBlock::goResult() {
    setLocalZOrder(m_nType == JEWEL_WHEEL ? 100 : 0);
    m_bMoving = false;
    m_bBuffMoving = false;
    setPosition(cellCentreX(m_nIndex), cellCentreY(m_nIndex));
}

void CandyBlock::swap(CandyBlock* pOther, bool bKeepCell) {
    if (!pOther) {
        return;
    }
    int32_t mine = m_nIndex;
    int32_t theirs = pOther->m_nIndex;
    goAndSwap(theirs, 0.15f, bKeepCell);
    pOther->goAndSwap(mine, 0.15f, bKeepCell);
}
