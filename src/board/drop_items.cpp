// Drop items leaving the board at its exits, and the counts of those still to bring in.
#include "board/GameBoard.h"

#include "board/GameFlags.h"

bool GameBoard::checkCakeSuccess(const CandyBlock* pCandy) const {
    if (!pCandy) {
        return false;
    }
    float col = static_cast<float>(cellCol(pCandy->getIndex()));
    float row = static_cast<float>(cellRow(pCandy->getIndex()));
    for (const LevelPoint& p : m_levelInfo.screen.exit_points) {
        if (p.x == col && p.y == row) {
            return true;
        }
    }
    return false;
}

int32_t GameBoard::makeDropDelete() {
    if (g_GameWin) {
        return 0;
    }
    int32_t result = 0;
    std::vector<CandyPtr> pieces(g_pCandys->begin(), g_pCandys->end());
    for (const CandyPtr& p : pieces) {
        if ((p->m_nType != JEWEL_FRUIT_12 && p->m_nType != JEWEL_FRUIT_13) || !checkCakeSuccess(p.get())) {
            continue;
        }
        int32_t kind = p->m_nType;
        delayToRun(0.25f);
        deleteCandy(p.get(), 0.0f);
        int32_t& left = kind == JEWEL_FRUIT_12 ? m_nFruit12Left : m_nFruit13Left;
        if (left > 0) {
            --left;
        }
        m_bDropDeleted = true;
        if (m_pHost) {
            m_pHost->playEffect("EFFECT_CLEAR_DROP");
        }
        result = 1;
    }
    return result;
}
