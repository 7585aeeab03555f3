// Two specials swapped together: the combined effect of each pair of forms, its goal and its unlock.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "board/PairCodes.h"
#include "platform/core/Actions.h"

#include <cstdlib>

namespace {

constexpr int32_t kTagLinePair = 666;
constexpr int32_t kTagClearerPair = 777;
constexpr int32_t kTagBombPair = 999;

// The opposite of a drag direction (1 up, 2 down, 3 left, 4 right).
constexpr int32_t kOppositeDir[5] = {0, 2, 1, 4, 3};

// A numbered effect of the effect player on the centre of a cell.
void boardEffect(const GameBoard& board, int32_t nId, int32_t nCell, int32_t nParam, bool bSound) {
    if (BoardHost* pHost = board.host()) {
        pHost->playBoardEffect(nId, board.cellCentreX(nCell), board.cellCentreY(nCell), nParam, bSound);
    }
}

} // namespace

void GameBoard::isBuffAndBuffTarget(int32_t nGoalKind, int32_t nCell) {
    if (!m_pHost) {
        return;
    }
    for (int32_t slot = 0; slot < m_pHost->goalCount(); ++slot) {
        if (m_pHost->goalKind(slot) == nGoalKind && m_pHost->goalDone(slot) < m_pHost->goalNeed(slot)) {
            m_pHost->setTargetCandyFly(nCell, nGoalKind, slot);
            return;
        }
    }
}

void GameBoard::processSpecialJewel(CandyBlock* pSel, CandyBlock* pSwap, int32_t nDir) {
    CandyBlock* a = pSel;
    CandyBlock* b = pSwap;
    if (!a || !b || a->m_bGone || b->m_bGone) {
        // The pair is no longer there; the move still ends.
        setBuffCombineFlag();
        return;
    }
    int32_t cellA = a->getIndex();
    auto creditLater = [this, cellA](int32_t nGoal, float fDelay) {
        runAfter(fDelay, [this, nGoal, cellA]() { isBuffAndBuffTarget(nGoal, cellA); });
    };
    auto play = [this](_EFFECT_ID nSound) {
        if (m_pHost) {
            m_pHost->playEffect(nSound);
        }
    };
    int32_t sA = a->m_nSpecial;
    int32_t sB = b->m_nSpecial;

    switch (pairPlay(sA, sB)) {
    case PairPlay::None:
        break;
    // A colour clearer with a plain piece: every piece of that colour goes.
    case PairPlay::ClearerPlain: {
        m_nCombineType = 103;
        CandyBlock* clearer = sA == SPECIAL_SAME ? a : b;
        CandyBlock* p = clearer == a ? b : a;
        int32_t clearerCell = clearer->getIndex();
        processFiveCandyAction(clearer, p->m_nType);
        deleteCandy(p, 0.0f);
        addBuffMoveAni(clearerCell, 2, 0);
        return;
    }
    // Two line specials: a full row and a full column through the two cells.
    case PairPlay::LineLine: {
        m_nCombineType = 100;
        if (sA == sB) {
            bool horizontal = std::abs(a->getIndex() - b->getIndex()) == 1;
            // Only the form turns; the kind stays.
            if (horizontal) {
                if (sA == SPECIAL_COL) {
                    b->m_nSpecial = SPECIAL_ROW;
                } else {
                    a->m_nSpecial = SPECIAL_COL;
                }
            } else {
                if (sA == SPECIAL_COL) {
                    a->m_nSpecial = SPECIAL_ROW;
                } else {
                    b->m_nSpecial = SPECIAL_COL;
                }
            }
        }
        a->setTag(kTagLinePair);
        b->setTag(kTagLinePair);
        deleteCandy(a, 0.0f);
        deleteCandy(b, 0.0f);
        setBuffCombineFlag();
        creditLater(JEWEL_TARGET_LINE_LINE, 0.2f);
        play(EFFECT_EXPLOSING_LINE_LINE);
        return;
    }
    // A line with a bomb: three rows and three columns, in the order of the swap.
    case PairPlay::LineBomb: {
        m_nCombineType = 101;
        a->m_nSpecial = SPECIAL_NONE;
        b->m_nSpecial = SPECIAL_NONE;
        int32_t first = nDir == 3 || nDir == 4 ? 0 : 1;
        runAfter(0.1f, [this, cellA, first]() { deleteThreeRowAndCol(cellA, first); });
        runAfter(1.0f, [this, cellA, first]() { deleteThreeRowAndCol(cellA, 1 - first); });
        runAfter(1.5f, [this]() { setBuffCombineFlag(); });
        creditLater(JEWEL_TARGET_BOMB_LINE, 0.2f);
        return;
    }
    // Two bombs: one 7 x 7 blast each, no second blasts.
    case PairPlay::BombBomb: {
        m_nCombineType = 102;
        a->setTag(kTagBombPair);
        b->setTag(kTagBombPair);
        a->m_bCanSecondBomb = false;
        b->m_bCanSecondBomb = false;
        deleteCandy(a, 0.0f);
        deleteCandy(b, 0.0f);
        setBuffCombineFlag();
        creditLater(JEWEL_TARGET_BOMB_BOMB, 0.2f);
        play(EFFECT_EXPLOSING_BOMB_BOMB);
        return;
    }
    // A colour clearer with a line or a bomb: every piece of that colour turns into one and waits.
    case PairPlay::ClearerSpecial: {
        CandyBlock* clearer = sA == SPECIAL_SAME ? a : b;
        CandyBlock* u = clearer == a ? b : a;
        bool withBomb = u->m_nSpecial == SPECIAL_BOMB;
        m_nCombineType = withBomb ? 105 : 104;
        processFiveCandyAction(clearer, u->m_nType);
        u->m_nSpecial = SPECIAL_NONE;
        deleteCandy(u, 0.0f);
        creditLater(withBomb ? JEWEL_TARGET_SAME_BOMB : JEWEL_TARGET_SAME_LINE, 0.2f);
        play(withBomb ? EFFECT_EXPLOSING_BOMB_RAINBOW : EFFECT_EXPLOSING_LINE_RAINBOW);
        return;
    }
    // Two colour clearers: a wave over the whole board.
    case PairPlay::ClearerClearer: {
        m_nCombineType = 106;
        m_bBuffCombineWheel = true;
        m_bBuffCombine = false;
        a->setTag(kTagClearerPair);
        b->setTag(kTagClearerPair);
        for (CandyBlock* p : {a, b}) {
            boardEffect(*this, 110, p->getIndex(), 0, false);
            p->runAction(zb::Sequence::create(zb::DelayTime::create(0.8f), zb::ScaleTo::create(0.5f, 1.3f),
                                              zb::ScaleTo::create(0.5f, 1.0f)));
            p->runAction(zb::RepeatForever::create(zb::Sequence::create(
                zb::FadeTo::create(0.8f, 0), zb::FadeTo::create(0.3f, 255), zb::DelayTime::create(1.0f))));
        }
        runAfter(1.0f, [this]() { deleteFiveAndFive(); });
        creditLater(JEWEL_TARGET_SAME_SAME, 1.0f);
        a->m_nSpecial = SPECIAL_NONE;
        b->m_nSpecial = SPECIAL_NONE;
        play(EFFECT_EXPLOSING_RAINBOW_RAINBOW);
        return;
    }
    // Two wheels: each runs its whole line, one each way along the swap.
    case PairPlay::WheelWheel: {
        m_nCombineType = 111;
        int32_t dir = nDir >= 1 && nDir <= 4 ? nDir : 1;
        queueWheel(a, 108, dir);
        queueWheel(b, 108, kOppositeDir[dir]);
        runAfter(0.5f, [this]() { setBuffCombineFlag(); });
        return;
    }
    // A wheel with a plain piece, a colour clearer, a line or a bomb.
    case PairPlay::WheelAny: {
        CandyBlock* w = sA == SPECIAL_WHEEL ? a : b;
        CandyBlock* p = w == a ? b : a;
        int32_t other = p->m_nSpecial;
        int32_t kind = other == SPECIAL_BOMB                            ? 109
                       : (other == SPECIAL_ROW || other == SPECIAL_COL) ? 108
                                                                        : 107;
        m_nCombineType = kind;
        queueWheel(w, kind, nDir);
        deleteCandy(p, 0.0f);
        runAfter(kind == 107 ? 0.2f : 0.5f, [this]() { setBuffCombineFlag(); });
        return;
    }
    }
    // Any other pair no longer forms a combination; the move still ends.
    setBuffCombineFlag();
}

void GameBoard::deleteThreeRowAndCol(int32_t nCell, int32_t nMode) {
    if (m_pHost) {
        m_pHost->playEffect(EFFECT_EXPLOSING_LINE_BOMB);
    }
    int32_t col = cellCol(nCell);
    int32_t row = cellRow(nCell);
    // Only the first beam of the three sounds.
    bool sound = true;
    for (int32_t d = -1; d <= 1; ++d) {
        if (nMode == 0) {
            int32_t r = row + d;
            if (r < 0 || r >= real_row_cnt) {
                continue;
            }
            boardEffect(*this, 106, cellIndex(col, r), 4, sound);
            sound = false;
            for (int32_t c = 0; c < real_col_cnt; ++c) {
                if (CandyBlock* p = getCandy(c, r)) {
                    deleteCandy(p, 0.0f);
                }
            }
        } else {
            int32_t c = col + d;
            if (c < 0 || c >= real_col_cnt) {
                continue;
            }
            boardEffect(*this, 107, cellIndex(c, row), 4, sound);
            sound = false;
            for (int32_t r = 0; r < real_row_cnt; ++r) {
                if (CandyBlock* p = getCandy(c, r)) {
                    deleteCandy(p, 0.0f);
                }
            }
        }
    }
}

void GameBoard::deleteFiveAndFive() {
    int32_t half = (real_col_cnt + 1) / 2;
    std::vector<CandyPtr> clearers;
    float last = 0.0f;
    for (int32_t c = 0; c < half; ++c) {
        for (int32_t r = 0; r < real_row_cnt; ++r) {
            float t = static_cast<float>(c) + 0.1f * static_cast<float>(r);
            last = t;
            int32_t cols[2] = {c, real_col_cnt - 1 - c};
            int n = cols[1] == c ? 1 : 2;
            for (int k = 0; k < n; ++k) {
                CandyBlock* p = getCandy(cols[k], r);
                if (!p) {
                    continue;
                }
                if (p->getTag() == kTagClearerPair) {
                    clearers.emplace_back(p);
                    continue;
                }
                p->runAction(zb::Sequence::create(
                    zb::DelayTime::create(t), zb::CallFunc::create([this, p]() { addFiveCandyBackColor(p); }),
                    zb::ScaleTo::create(0.1f, 1.3f), zb::ScaleTo::create(0.05f, 1.0f),
                    zb::CallFunc::create([this, p]() { setDeleyTodeleteCandy(p); })));
            }
            BoardHost* host = m_pHost;
            runAfter(t + 0.3f, [host]() {
                if (host) {
                    host->playEffect(EFFECT_EXPLOSING_RAINBOW_RAINBOW_HIT);
                }
            });
        }
    }
    float end = last + 0.2f;
    for (const CandyPtr& h : clearers) {
        runAfter(end, [this, h]() { setDeleyTodeleteCandy(h.get()); });
    }
    runAfter(end + 0.2f, [this]() { setBuffCombineFlagWheel(); });
}
