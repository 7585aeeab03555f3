// Special pieces going off: line and bomb blasts, chain delays, the bomb's second blast, the colour action, wheels.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "platform/core/Rand48.h"

#include <algorithm>
#include <cmath>

namespace {

// Piece tags that change how a blast treats a piece.
constexpr int32_t kTagFiveConverted = 555; // converted by a colour clearer with a special: short wait
constexpr int32_t kTagLinePair = 666;      // one of a line pair: never taken by a blast
constexpr int32_t kTagClearerPair = 777;   // one of the two colour clearers: never taken by a blast
constexpr int32_t kTagBonusPhase = 888;    // converted in the bonus phase: its line blast does not wait
constexpr int32_t kTagBombPair = 999;      // one of the bomb pair: 7 x 7 blast

// Wheel run kinds.
constexpr int32_t kRunShort = 107;
constexpr int32_t kRunLine = 108;
constexpr int32_t kRunBomb = 109;

// The board's wait after a blast of this piece.
float blastWait(const CandyBlock* pCandy) { return pCandy->m_nTag == kTagFiveConverted ? 0.2f : 0.5f; }

// One board step in a wheel's direction (1 up, 2 down, 3 left, 4 right).
constexpr int32_t kWheelStep[5][2] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};

} // namespace

bool GameBoard::isCanDeleteByBuff(const CandyBlock* pCandy) const {
    if (!pCandy || g_pDeletedCandys->contains(pCandy) || pCandy->m_nTag == kTagClearerPair ||
        pCandy->m_nTag == kTagLinePair || pCandy->m_bWaitSecondBomb || pCandy->m_bMoving) {
        return false;
    }
    // Once every goal is complete, blasts no longer set off the specials they reach.
    return !(pCandy->m_nSpecial > 0 && m_bGoalsComplete);
}

void GameBoard::deleteByBuff(CandyBlock* pTarget) {
    if (pTarget->m_nSpecial <= 0) {
        deleteCandy(pTarget, 0.0f);
        return;
    }
    if (m_bChainDelay) {
        // The specials one pass reaches go off 0.1 s apart, in the order they were reached.
        ++m_nChainCount;
        CandyHandle h(pTarget);
        m_actions.run({Timeline::delay(0.1 * m_nChainCount), Timeline::call([this, h]() { setDeleyTodeleteCandy(h); })});
        return;
    }
    deleteCandy(pTarget, 0.0f);
}

void GameBoard::startSpecialEffect(CandyBlock* pCandy) {
    if (!pCandy) {
        return;
    }
    int32_t cell = pCandy->getIndex();
    int32_t col = cellCol(cell);
    int32_t row = cellRow(cell);
    switch (pCandy->m_nSpecial) {
    case SPECIAL_ROW:
    case SPECIAL_COL: {
        bool isRow = pCandy->m_nSpecial == SPECIAL_ROW;
        int32_t n = isRow ? real_col_cnt : real_row_cnt;
        for (int32_t i = 0; i < n; ++i) {
            CandyBlock* t = isRow ? getCandyFall(i, row) : getCandyFall(col, i);
            if (!t || t == pCandy || !isCanDeleteByBuff(t)) {
                continue;
            }
            // A line special crossed along its own line turns across it before it goes off.
            int32_t same = isRow ? SPECIAL_ROW : SPECIAL_COL;
            if (t->m_nSpecial == same && !getMask(t->getIndex())) {
                t->runCandyAction(isRow ? SPECIAL_COL : SPECIAL_ROW);
            }
            deleteByBuff(t);
        }
        if (pCandy->m_nTag != kTagBonusPhase) {
            delayToRun(blastWait(pCandy));
        }
        addBuffMoveAni(cell, 2, 0);
        break;
    }
    case SPECIAL_BOMB: {
        int32_t h = pCandy->m_nTag == kTagBombPair ? 3 : 1;
        for (int32_t dx = -h; dx <= h; ++dx) {
            for (int32_t dy = -h; dy <= h; ++dy) {
                CandyBlock* t = getCandyFall(col + dx, row + dy);
                if (!t || t == pCandy || !isCanDeleteByBuff(t)) {
                    continue;
                }
                deleteByBuff(t);
            }
        }
        delayToRun(blastWait(pCandy));
        shake(&m_node);
        addBuffMoveAni(cell, 3, 1);
        break;
    }
    case SPECIAL_SAME:
        m_bBuffCombine = true;
        delayToRun(1.5f);
        addBuffMoveAni(cell, 2, 0);
        processFiveCandyAction(pCandy, getCandyRandom());
        break;
    default:
        break;
    }
}

void GameBoard::setBombSecondBomb() {
    if (g_pCandy_Bombs->empty()) {
        return;
    }
    CandyBlock* it = g_pCandy_Bombs->at(static_cast<size_t>(zb::zlrand48()) % g_pCandy_Bombs->size());
    it->retain();
    g_pCandy_Bombs->erase(it);
    bomb(it);
    it->release();
}

void GameBoard::bomb(CandyBlock* pBomb) {
    if (!pBomb) {
        return;
    }
    pBomb->actions().stopAll();
    pBomb->removeAllChildren();
    pBomb->m_fOpacity = 255.0f;
    pBomb->m_bWaitSecondBomb = false;
    deleteCandy(pBomb, 0.0f);
}

void GameBoard::processFiveCandyAction(CandyBlock* pClearer, int32_t nKind) {
    m_bDelayedDelete = true;
    m_actions.run({Timeline::delay(0.2), Timeline::call([this]() { shake(&m_node); })});
    if (m_pHost) {
        m_pHost->playEffect("EFFECT_RAINBOW_BEGIN");
    }
    if (pClearer && pClearer->home() == g_pCandys && !pClearer->m_bGone) {
        // The clearer itself leaves without setting anything off.
        pClearer->m_nSpecial = SPECIAL_NONE;
        deleteCandy(pClearer, 0.0f);
    }
    int32_t colour = nKind;
    int32_t conversion = 0;
    if (nKind >= JEWEL_ROW_0 && nKind <= JEWEL_BOMB_5) {
        colour = (nKind - JEWEL_ROW_0) / 3;
        conversion = nKind;
    }
    std::vector<CandyHandle> list;
    for (CandyBlock* p : *g_pCandys) {
        if (jewelColour(p->m_nType) == colour) {
            list.push_back(CandyHandle(p));
        }
    }
    if (list.empty()) {
        m_bDelayedDelete = false;
    }
    std::reverse(list.begin(), list.end());
    m_actions.run({Timeline::delay(0.5), Timeline::call([this, list, conversion]() {
                       processFiveCandyChange(list, conversion);
                   })});
}

void GameBoard::processFiveCandyChange(const std::vector<CandyHandle>& vList, int32_t nKind) {
    if (m_pHost) {
        m_pHost->playEffect("EFFECT_RAINBOW_BEGIN");
    }
    int32_t k = nKind % 3;
    for (const CandyHandle& h : vList) {
        CandyBlock* p = h.get();
        if (!p || p->home() != g_pCandys || p->m_bGone) {
            continue;
        }
        addFiveCandyBackColor(p);
        if (nKind == 0) {
            p->m_bFiveChanged = true;
            p->actions().run({Timeline::scaleTo(0.2, 1.5f, 1.5f), Timeline::scaleTo(0.3, 1.0f, 1.0f),
                              Timeline::call([this, h]() { setDeleyTodeleteCandy(h); })});
        } else {
            if (p->m_nSpecial == SPECIAL_NONE) {
                if (k == 2) {
                    p->runCandyAction(SPECIAL_BOMB);
                    p->m_bCanSecondBomb = false;
                } else {
                    p->runCandyAction(zb::zlrand48() % 2 == 0 ? SPECIAL_ROW : SPECIAL_COL);
                }
            }
            p->m_nTag = kTagFiveConverted;
            g_pCandy_Fives->pushBack(p);
            p->actions().run({Timeline::scaleTo(0.3, 1.5f, 1.5f), Timeline::scaleTo(0.4, 1.0f, 1.0f)});
        }
        p->addChildDrawing("effect_jewel_small");
    }
    m_actions.run({Timeline::delay(0.8), Timeline::call([this]() { setBuffCombineFlag(); })});
}

void GameBoard::addFiveCandyBackColor(CandyBlock* pCandy) {
    int32_t colour = jewelColour(pCandy->m_nType);
    if (colour < 0 || colour > 5) {
        return;
    }
    // The colour burst shows for half a second over the piece.
    std::string name = "effect_same_exp_" + std::to_string(colour) + ".csb";
    pCandy->addChildDrawing(name);
    CandyHandle h(pCandy);
    m_actions.run({Timeline::delay(0.5), Timeline::call([h, name]() {
                       if (CandyBlock* p = h.get()) {
                           auto& kids = const_cast<std::vector<std::string>&>(p->childDrawings());
                           kids.erase(std::remove(kids.begin(), kids.end(), name), kids.end());
                       }
                   })});
}

int32_t GameBoard::findFlagWheelRandom(const CandyBlock* /*pWheel*/) {
    return 1 + static_cast<int32_t>(zb::zlrand48() % 4);
}

void GameBoard::queueWheel(CandyBlock* pWheel, int32_t nKind, int32_t nDir) {
    if (!pWheel || isHaveWheelsCandy(pWheel)) {
        return;
    }
    pWheel->retain();
    if (pWheel->home() == g_pCandys) {
        g_pCandys->erase(pWheel);
    }
    if (!pWheel->isDrawn()) {
        pWheel->addToLayer(LAYER_PIECES);
    }
    WheelInfo info;
    info.pWheel = CandyHandle(pWheel);
    info.nKind = nKind;
    info.nDir = nDir;
    m_vWheels.push_back(info);
    pWheel->actions().run({Timeline::rotateBy(0.5, 60.0f)}, true);
    pWheel->release();
}

void GameBoard::playAniWithWheel() {
    if (m_vWheels.empty()) {
        return;
    }
    WheelInfo info = m_vWheels.front();
    m_vWheels.erase(m_vWheels.begin());
    CandyBlock* w = info.pWheel.get();
    if (!w) {
        return;
    }
    m_bBuffWheel = true;
    w->actions().stopAll();
    int32_t form = info.nKind == kRunBomb ? SPECIAL_BOMB : (info.nDir == 1 || info.nDir == 2) ? SPECIAL_ROW : SPECIAL_COL;
    bool vertical = info.nDir == 1 || info.nDir == 2;
    int32_t steps = 0;
    bool dirOk = info.nDir >= 1 && info.nDir <= 4;
    if (dirOk && info.nKind == kRunShort) {
        steps = 3;
    } else if (dirOk && (info.nKind == kRunLine || info.nKind == kRunBomb)) {
        steps = vertical ? real_row_cnt : real_col_cnt;
    }
    int32_t cell = w->getIndex();
    std::vector<Timeline::Step> seq;
    if (steps > 0) {
        setCandyToChange(cell, form);
    }
    int32_t col = cellCol(cell);
    int32_t row = cellRow(cell);
    for (int32_t i = 1; i < steps; ++i) {
        col += kWheelStep[info.nDir][0];
        row += kWheelStep[info.nDir][1];
        if (steps == 3) {
            if (!onBoard(col, row)) {
                break;
            }
        } else {
            // A line run wraps to the other end of its line, so it visits every cell once.
            col = (col + real_col_cnt) % real_col_cnt;
            row = (row + real_row_cnt) % real_row_cnt;
        }
        if (!isPlayable(col, row)) {
            continue;
        }
        int32_t target = cellIndex(col, row);
        seq.push_back(Timeline::moveTo(0.5, cellCentreX(target), cellCentreY(target)));
        seq.push_back(Timeline::call([this, target, form]() { setCandyToChange(target, form); }));
    }
    CandyHandle h(w);
    seq.push_back(Timeline::scaleTo(0.2, 0.0f, 0.0f));
    seq.push_back(Timeline::call([this, h]() {
        setBuffWheelFlag();
        if (CandyBlock* p = h.get()) {
            p->removeFromDrawing();
        }
    }));
    w->actions().run(seq);
}

void GameBoard::setCandyToChange(int32_t nCell, int32_t nForm) {
    CandyBlock* p = getCandy(nCell);
    if (!p || p->m_nSpecial != SPECIAL_NONE || getMask(nCell) || p->m_nType < JEWEL_COLOR_0 || p->m_nType > JEWEL_COLOR_5) {
        return;
    }
    p->m_nZOrder = 10;
    p->runCandyAction(nForm);
    p->actions().run({Timeline::delay(0.2), Timeline::scaleTo(0.4, 1.2f, 1.2f), Timeline::scaleTo(0.2, 1.0f, 1.0f)});
    addCombineANi(p);
    if (m_pHost) {
        m_pHost->playEffect("EFFECT_BUFF_VIC");
    }
    g_pCandy_Wheel_Changes->pushBack(p);
}

void GameBoard::playColAndRowWithAni5(int32_t nKind) {
    if (nKind == 1) {
        m_bFiveBatch = true;
        m_actions.run({Timeline::delay(0.1), Timeline::call([this]() { DeleteWithAni5AndBuff(); })});
    } else if (nKind == 2) {
        m_bWheelDeleting = true;
        m_actions.run({Timeline::delay(0.3), Timeline::call([this]() { DeleteWithAniWheelAndBuff(0.08f); })});
    }
}

void GameBoard::DeleteWithAni5AndBuff() {
    if (g_pCandy_Fives->empty()) {
        m_bDelayedDelete = false;
        m_bFiveBatch = false;
        return;
    }
    double spacing = g_pCandy_Fives->front()->m_nSpecial == SPECIAL_BOMB ? 0.25 : 0.2;
    int taken = 0;
    for (int i = 1; i <= 3 && !g_pCandy_Fives->empty(); ++i) {
        CandyBlock* p = g_pCandy_Fives->at(static_cast<size_t>(zb::zlrand48()) % g_pCandy_Fives->size());
        CandyHandle h(p);
        g_pCandy_Fives->erase(p);
        m_actions.run({Timeline::delay(spacing * i), Timeline::call([this, h]() { setDeleyTodeleteCandy(h); })});
        taken = i;
    }
    m_actions.run({Timeline::delay(spacing * taken + 0.5), Timeline::call([this]() { setDisplayContinue(); })});
}

void GameBoard::DeleteWithAniWheelAndBuff(float dt) {
    if (g_pCandy_Wheel_Changes->empty()) {
        m_bDelayedDelete = false;
        m_bWheelDeleting = false;
        return;
    }
    CandyBlock* p = g_pCandy_Wheel_Changes->front();
    p->retain();
    g_pCandy_Wheel_Changes->erase(p);
    deleteCandy(p, 0.0f);
    p->release();
    m_actions.run({Timeline::delay(dt), Timeline::call([this, dt]() { DeleteWithAniWheelAndBuff(dt); })});
}

void GameBoard::setBuffCombineFlag() {
    m_bBuffCombine = false;
    m_pSelCandy = nullptr;
    m_pSwapCandy = nullptr;
}

void GameBoard::setBuffCombineFlagWheel() {
    m_bBuffCombineWheel = false;
    m_pSelCandy = nullptr;
    m_pSwapCandy = nullptr;
}

void GameBoard::setBuffWheelFlag() {
    m_bBuffWheel = false;
    if (!g_pCandy_Fives->empty()) {
        std::vector<CandyBlock*> items = g_pCandy_Fives->snapshot();
        for (CandyBlock* p : items) {
            p->retain();
        }
        g_pCandy_Fives->clear();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            g_pCandy_Fives->pushBack(*it);
            (*it)->release();
        }
    }
}

void GameBoard::setDisplayContinue() { m_bFiveBatch = false; }

void GameBoard::shakeOver() { m_bShaking = false; }

bool GameBoard::isHaveFiveCandy(const CandyBlock* pCandy) const { return g_pCandy_Fives->contains(pCandy); }

bool GameBoard::isHaveWheelsCandy(const CandyBlock* pCandy) const {
    for (const WheelInfo& w : m_vWheels) {
        if (pCandy && w.pWheel.get() == pCandy) {
            return true;
        }
    }
    return false;
}

void GameBoard::shake(BoardNode* /*pNode*/) {
    if (m_bShaking) {
        return;
    }
    m_bShaking = true;
    // Half a second of shaking, 5 units each way, ending where it began.
    constexpr float kSway[10] = {5, -5, -5, 5, 5, -5, -5, 5, 5, -5};
    std::vector<Timeline::Step> seq;
    for (float s : kSway) {
        seq.push_back(Timeline::moveBy(0.05, s, s));
    }
    seq.push_back(Timeline::call([this]() { shakeOver(); }));
    m_actions.run(seq);
}

void GameBoard::addBuffMoveAni(int32_t nCell, int32_t nRadius, int32_t nInner) {
    int32_t col = cellCol(nCell);
    int32_t row = cellRow(nCell);
    float cx = cellCentreX(nCell);
    float cy = cellCentreY(nCell);
    for (int32_t dx = -nRadius; dx <= nRadius; ++dx) {
        for (int32_t dy = -nRadius; dy <= nRadius; ++dy) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            CandyBlock* p = getCandy(col + dx, row + dy);
            if (!p || p->m_bMoving || p->m_bBuffMoving) {
                continue;
            }
            if (nInner > 0 && std::hypot(p->m_fX - cx, p->m_fY - cy) < static_cast<float>(nInner + 1) * kCellSize) {
                continue;
            }
            float mx = dx == 0 ? 0.0f : 30.0f / static_cast<float>(dx);
            float my = dy == 0 ? 0.0f : 30.0f / static_cast<float>(dy);
            p->m_bBuffMoving = true;
            CandyHandle h(p);
            p->actions().run({Timeline::moveBy(0.2, mx, my), Timeline::moveBy(0.2, -mx, -my), Timeline::call([h]() {
                                  if (CandyBlock* q = h.get()) {
                                      q->m_bBuffMoving = false;
                                      q->m_fX = cellCentreX(q->getIndex());
                                      q->m_fY = cellCentreY(q->getIndex());
                                  }
                              })});
        }
    }
}
