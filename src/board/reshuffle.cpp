// A board without a move: the test for one, and the reshuffle of the movable pieces over their cells.
#include "board/GameBoard.h"

#include "platform/core/Actions.h"
#include "platform/core/Rand48.h"

bool GameBoard::isNoMatch() {
    // The answer is "a move exists" both for a found move and for a bomb still waiting, so the
    // scan may stop at the first of either: the check runs on every quiet frame. A swap tests the
    // same from either of its two pieces (the masks, the bar between them, the pair of specials and
    // the lines after it), so each pair of neighbours is tried once: upwards and to the right.
    constexpr int32_t kUp = 1, kRight = 4;
    int32_t cells = real_row_cnt * real_col_cnt;
    bool found = false;
    for (int32_t cell = 0; cell < cells && !found; ++cell) {
        CandyBlock* p = getCandy(cell);
        if (!p) {
            continue; // no swap starts from an empty cell, and none reaches it
        }
        found = (p->m_bMoving && p->m_bWaitSecondBomb) || canSwapCandy(cell, kUp, 0) > 0 ||
                canSwapCandy(cell, kRight, 0) > 0;
    }
    g_pDeletedCandys->clear();
    return !found;
}

void GameBoard::processNoMatch() {
    std::vector<CandyBlock*> pieces;
    std::vector<int32_t> cells;
    for (CandyBlock* p : *g_pCandys) {
        if (isCanNotMoveCandy(p) || p->m_nType == JEWEL_MONSTER || p->m_nType == JEWEL_FRUIT_12 ||
            p->m_nType == JEWEL_FRUIT_13) {
            continue;
        }
        pieces.push_back(p);
        cells.push_back(p->getIndex());
    }
    for (CandyBlock* p : pieces) {
        size_t r = static_cast<size_t>(zb::zlrand48()) % cells.size();
        p->goAndSwap(cells[r], 0.0f, false);
        cells.erase(cells.begin() + static_cast<long>(r));
        p->runAction(zb::Sequence::create(zb::ScaleTo::create(0.2f, 0.3f), zb::ScaleTo::create(0.3f, 1.1f),
                                          zb::ScaleTo::create(0.1f, 1.0f)));
    }
    if (m_pHost) {
        m_pHost->playEffect(EFFECT_SOUND_NOMATCH);
    }
}
