// Special pieces going off: line and bomb blasts, chain delays, the bomb's second blast, the colour action,
// wheels.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/Layout.h"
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
float blastWait(const CandyBlock* pCandy) {
    return pCandy->getTag() == kTagFiveConverted ? 0.2f : 0.5f;
}

// One board step in a wheel's direction (1 up, 2 down, 3 left, 4 right).
constexpr int32_t kWheelStep[5][2] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};

// An animated node file played once on a piece's position, in front of the pieces, for a while.
void showEffect(GameBoard& board, const CandyBlock* pCandy, const std::string& strFile, float fScale,
                float fSpeed, float fSeconds) {
    if (board.host() && !board.host()->areEffectsShown()) {
        return; // only seen
    }
    zb::Ptr<zb::LayoutNode> effect = zb::LayoutNode::create(strFile);
    if (!effect->isLoaded()) {
        return; // the loader has said why
    }
    effect->setName(strFile);
    effect->setPosition(pCandy->getPosition());
    effect->setScale(fScale);
    // The effect goes under the piece's own parent, so the position copied from the piece means
    // the same place. A piece that is not drawn has no parent, and the pieces layer stands in.
    zb::Node* parent = pCandy->getParent() ? pCandy->getParent() : board.layer(LAYER_PIECES);
    parent->addChild(effect, 20);
    effect->playTimeline(fSpeed);
    effect->runAction(zb::Sequence::create(zb::DelayTime::create(fSeconds), zb::RemoveSelf::create()));
}

// A numbered effect of the effect player on the centre of a cell.
void boardEffect(const GameBoard& board, int32_t nId, int32_t nCell, int32_t nParam, bool bSound) {
    if (BoardHost* pHost = board.host()) {
        pHost->playBoardEffect(nId, board.cellCentreX(nCell), board.cellCentreY(nCell), nParam, bSound);
    }
}

} // namespace

// The filter each blast applies to the pieces it reaches. Refusing a piece already in
// g_pDeletedCandys keeps crossing blasts from taking it twice, and moving pieces or bombs waiting
// for their second blast are left alone.
bool GameBoard::isCanDeleteByBuff(const CandyBlock* pCandy) const {
    if (!pCandy || g_pDeletedCandys->contains(pCandy) || pCandy->getTag() == kTagClearerPair ||
        pCandy->getTag() == kTagLinePair || pCandy->m_bWaitSecondBomb || pCandy->m_bMoving) {
        return false;
    }
    // Once every goal is complete, blasts no longer set off the specials they reach.
    return !(pCandy->m_nSpecial > 0 && m_bGoalsComplete);
}

// Plain pieces are deleted at once. A special waits its place in the chain while m_bChainDelay is
// set, and otherwise goes straight to deleteCandy.
void GameBoard::deleteByBuff(CandyBlock* pTarget) {
    if (pTarget->m_nSpecial <= 0) {
        deleteCandy(pTarget, 0.0f);
        return;
    }
    if (m_bChainDelay) {
        // The specials one pass reaches go off 0.1 s apart, in the order they were reached.
        ++m_nChainCount;
        CandyPtr h(pTarget);
        // The count is raised before use, so the first special waits 0.1 s and the third 0.3 s.
        runAfter(0.1f * static_cast<float>(m_nChainCount), [this, h]() { setDeleyTodeleteCandy(h.get()); });
        return;
    }
    deleteCandy(pTarget, 0.0f);
}

// Sets off the blast that m_nSpecial names. It acts on the other pieces in reach and skips pCandy
// itself, so removing that piece is not done here; only the colour action passes it on for
// deletion.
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
            // The turn has to come before deleteByBuff, which may delete the piece at once.
            // Unturned, it would only sweep the line this blast already covers. A masked special
            // keeps its direction.
            if (t->m_nSpecial == same && !getMask(t->getIndex())) {
                t->runCandyAction(isRow ? SPECIAL_COL : SPECIAL_ROW);
            }
            deleteByBuff(t);
        }
        if (pCandy->getTag() != kTagBonusPhase) {
            delayToRun(blastWait(pCandy));
        }
        addBuffMoveAni(cell, 2, 0);
        boardEffect(*this, isRow ? 106 : 107, cell, pCandy->m_nType, true);
        break;
    }
    case SPECIAL_BOMB: {
        // Half the side of the square without its centre: 1 gives offsets -1 to 1, so 3 x 3 cells,
        // and 3 gives -3 to 3.
        int32_t h = pCandy->getTag() == kTagBombPair ? 3 : 1;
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
        shake(this);
        addBuffMoveAni(cell, 3, 1);
        boardEffect(*this, 108, cell, pCandy->m_nType, true);
        break;
    }
    case SPECIAL_SAME:
        // The flag keeps isBlocked true until setBuffCombineFlag clears it. That comes 0.5 s + 0.8
        // s = 1.3 s after the start, inside the 1.5 s wait asked for here.
        m_bBuffCombine = true;
        delayToRun(1.5f);
        addBuffMoveAni(cell, 2, 0);
        processFiveCandyAction(pCandy, getCandyRandom());
        break;
    default:
        break;
    }
}

// Sends one waiting bomb, picked at random, into its second blast. The rest stay listed, and
// isTurnStepDue keeps reporting work until the list is empty.
void GameBoard::setBombSecondBomb() {
    if (g_pCandy_Bombs->empty()) {
        return;
    }
    // The handle is taken before the erase, because the piece is still needed by bomb afterwards.
    CandyPtr it(g_pCandy_Bombs->at(static_cast<size_t>(zb::zlrand48()) % g_pCandy_Bombs->size()));
    g_pCandy_Bombs->erase(it.get());
    bomb(it.get());
}

// Brings a waiting bomb back to a plain, fully opaque look and deletes it. Its actions are stopped
// first, so that none goes on changing the opacity set here.
void GameBoard::bomb(CandyBlock* pBomb) {
    if (!pBomb) {
        return;
    }
    pBomb->stopAllActions();
    pBomb->removeAllChildren();
    pBomb->setOpacity(255);
    pBomb->setCascadeOpacityEnabled(true);
    pBomb->m_bWaitSecondBomb = false;
    deleteCandy(pBomb, 0.0f);
}

// Starts the colour action: the clearer leaves now, and the pieces of the chosen colour are listed
// now but treated half a second later by processFiveCandyChange. nKind is either a plain colour,
// which removes those pieces, or a special's kind, which converts them first. m_bDelayedDelete
// stays set meanwhile, which holds back the end test in quietTicks.
void GameBoard::processFiveCandyAction(CandyBlock* pClearer, int32_t nKind) {
    m_bDelayedDelete = true;
    runAfter(0.2f, [this]() { shake(this); });
    if (m_pHost) {
        m_pHost->playEffect(EFFECT_RAINBOW_BEGIN);
    }
    if (pClearer) {
        boardEffect(*this, 109, pClearer->getIndex(), pClearer->m_nType, true);
    }
    if (pClearer && pClearer->home() == g_pCandys && !pClearer->m_bGone) {
        // The clearer itself leaves without setting anything off.
        pClearer->m_nSpecial = SPECIAL_NONE;
        deleteCandy(pClearer, 0.0f);
    }
    int32_t colour = nKind;
    int32_t conversion = 0;
    // Special kinds come in threes for each colour, so the offset divided by three is the colour:
    // offset 7 from JEWEL_ROW_0 gives colour 2. A conversion of 0 means plain removal.
    if (nKind >= JEWEL_ROW_0 && nKind <= JEWEL_BOMB_5) {
        colour = (nKind - JEWEL_ROW_0) / 3;
        conversion = nKind;
    }
    std::vector<CandyPtr> list;
    for (CandyBlock* p : *g_pCandys) {
        if (jewelColour(p->m_nType) == colour) {
            list.emplace_back(p);
        }
    }
    if (list.empty()) {
        m_bDelayedDelete = false;
    }
    std::reverse(list.begin(), list.end());
    // This is scheduled even for an empty list, because processFiveCandyChange also starts the
    // timer that clears m_bBuffCombine. Without it the board would stay blocked.
    runAfter(0.5f, [this, list, conversion]() { processFiveCandyChange(list, conversion); });
}

// Second half of the colour action. With nKind 0 each listed piece swells, shrinks and is then
// handed on for deletion; otherwise it is made special and queued in g_pCandy_Fives, which
// DeleteWithAni5AndBuff empties in batches.
void GameBoard::processFiveCandyChange(const std::vector<CandyPtr>& vList, int32_t nKind) {
    if (m_pHost) {
        m_pHost->playEffect(EFFECT_RAINBOW_BEGIN);
    }
    // A remainder of 2 makes bombs. Either other remainder makes line specials whose direction is
    // drawn afresh for each piece, so the direction in nKind is not kept.
    int32_t k = nKind % 3;
    size_t reached = 0;
    for (const CandyPtr& h : vList) {
        CandyBlock* p = h.get();
        // Half a second has passed since the list was made, so a piece may have left the board;
        // such pieces are skipped and not counted as reached.
        if (!p || p->home() != g_pCandys || p->m_bGone) {
            continue;
        }
        ++reached;
        addFiveCandyBackColor(p);
        if (nKind == 0) {
            p->m_bFiveChanged = true;
            p->runAction(
                zb::Sequence::create(zb::ScaleTo::create(0.2f, 1.5f), zb::ScaleTo::create(0.3f, 1.0f),
                                     zb::CallFunc::create([this, h]() { setDeleyTodeleteCandy(h.get()); })));
        } else {
            // A piece that is already special keeps its form, but is still tagged and queued with
            // the converted ones.
            if (p->m_nSpecial == SPECIAL_NONE) {
                if (k == 2) {
                    p->runCandyAction(SPECIAL_BOMB);
                    p->m_bCanSecondBomb = false;
                } else {
                    p->runCandyAction(zb::zlrand48() % 2 == 0 ? SPECIAL_ROW : SPECIAL_COL);
                }
            }
            p->setTag(kTagFiveConverted);
            g_pCandy_Fives->pushBack(p);
            p->runAction(
                zb::Sequence::create(zb::ScaleTo::create(0.3f, 1.5f), zb::ScaleTo::create(0.4f, 1.0f)));
        }
        // The small jewel effect of the effect player, where the piece is drawn.
        if (m_pAnimManager) {
            m_pAnimManager->playArmatureWithNameJewels(0, effectPointOf(p));
        }
    }
    if (reached == 0) {
        // Every listed piece left before the action reached it (the clearer's partner was the only
        // piece of its colour): no delayed removal will come to clear the flag, and while it stays
        // set the level's end would never be tested.
        m_bDelayedDelete = false;
    }
    // Longer than both animations above, 0.2 + 0.3 = 0.5 s for removal and 0.3 + 0.4 = 0.7 s for
    // conversion, so the board is not released while they run.
    runAfter(0.8f, [this]() { setBuffCombineFlag(); });
}

void GameBoard::addFiveCandyBackColor(CandyBlock* pCandy) {
    int32_t colour = jewelColour(pCandy->m_nType);
    if (colour < 0 || colour > 5) {
        return;
    }
    // The colour burst shows for half a second over the piece.
    showEffect(*this, pCandy, "effect_same_exp_" + std::to_string(colour) + ".csb", 0.65f, 0.6f, 0.5f);
}

// Gives 1 to 4, the direction codes that index kWheelStep. Entry 0 of that table is no direction
// and is not drawn.
int32_t GameBoard::findFlagWheelRandom(const CandyBlock* /*pWheel*/) {
    return 1 + static_cast<int32_t>(zb::zlrand48() % 4);
}

// Takes a wheel off the piece list and lines it up for playAniWithWheel, still drawn and spinning.
// A wheel already queued is refused, so it cannot run twice.
void GameBoard::queueWheel(CandyBlock* pWheel, int32_t nKind, int32_t nDir) {
    if (!pWheel || isHaveWheelsCandy(pWheel)) {
        return;
    }
    // The handle must exist before the erase below, since the piece is used after it has left
    // g_pCandys.
    CandyPtr hold(pWheel);
    if (pWheel->home() == g_pCandys) {
        g_pCandys->erase(pWheel);
    }
    if (!pWheel->isDrawn()) {
        pWheel->addToLayer(LAYER_PIECES);
    }
    WheelInfo info;
    info.pWheel = hold;
    info.nKind = nKind;
    info.nDir = nDir;
    m_vWheels.push_back(info);
    pWheel->runAction(zb::RepeatForever::create(zb::RotateBy::create(0.5f, 60.0f)));
}

// Runs the wheel that was queued first, one per call. The whole run is built as a single action
// sequence: move to a cell, convert the piece there, and so on. m_bBuffWheel blocks the board
// until the last step of that sequence.
void GameBoard::playAniWithWheel() {
    if (m_vWheels.empty()) {
        return;
    }
    WheelInfo info = m_vWheels.front();
    m_vWheels.erase(m_vWheels.begin());
    CandyPtr w = info.pWheel;
    if (!w) {
        return;
    }
    m_bBuffWheel = true;
    w->stopAllActions();
    // Line specials are laid across the path: a wheel going up or down leaves row specials, one
    // going sideways leaves column specials. A bomb run leaves bombs in either case.
    int32_t form = info.nKind == kRunBomb               ? SPECIAL_BOMB
                   : (info.nDir == 1 || info.nDir == 2) ? SPECIAL_ROW
                                                        : SPECIAL_COL;
    bool vertical = info.nDir == 1 || info.nDir == 2;
    int32_t steps = 0;
    bool dirOk = info.nDir >= 1 && info.nDir <= 4;
    // The step count includes the starting cell, so a short run of 3 converts there and makes at
    // most two moves. An unknown kind or direction leaves 0, and the wheel then only shrinks away.
    if (dirOk && info.nKind == kRunShort) {
        steps = 3;
    } else if (dirOk && (info.nKind == kRunLine || info.nKind == kRunBomb)) {
        steps = vertical ? real_row_cnt : real_col_cnt;
    }
    int32_t cell = w->getIndex();
    zb::ActionList seq;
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
            // Adding the count before the remainder keeps a downward step from going negative.
            // With 9 rows, row 0 down gives (-1 + 9) % 9 = 8, and row 8 up gives 0.
            row = (row + real_row_cnt) % real_row_cnt;
        }
        // A cell out of play gets no stop and no conversion; the wheel glides over it to the next
        // playable one in the usual 0.5 s.
        if (!isPlayable(col, row)) {
            continue;
        }
        int32_t target = cellIndex(col, row);
        seq.push_back(zb::MoveTo::create(0.5f, zb::Vec2(cellCentreX(target), cellCentreY(target))));
        seq.push_back(zb::CallFunc::create([this, target, form]() { setCandyToChange(target, form); }));
    }
    seq.push_back(zb::ScaleTo::create(0.2f, 0.0f));
    // The handle captured here keeps hold of the wheel, which is by now in neither g_pCandys nor
    // m_vWheels. setBuffWheelFlag must be reached, or isBlocked would stay true.
    seq.push_back(zb::CallFunc::create([this, w]() {
        setBuffWheelFlag();
        w->removeFromDrawing();
    }));
    w->runAction(zb::Sequence::create(std::move(seq)));
}

// Converts the piece in a cell the wheel has reached and queues it for DeleteWithAniWheelAndBuff.
// Only an unmasked plain colour piece qualifies; empty cells, specials and other kinds are passed
// over.
void GameBoard::setCandyToChange(int32_t nCell, int32_t nForm) {
    CandyBlock* p = getCandy(nCell);
    if (!p || p->m_nSpecial != SPECIAL_NONE || getMask(nCell) || p->m_nType < JEWEL_COLOR_0 ||
        p->m_nType > JEWEL_COLOR_5) {
        return;
    }
    p->setLocalZOrder(10);
    p->runCandyAction(nForm);
    p->runAction(zb::Sequence::create(zb::DelayTime::create(0.2f), zb::ScaleTo::create(0.4f, 1.2f),
                                      zb::ScaleTo::create(0.2f, 1.0f)));
    addCombineANi(p);
    if (m_pHost) {
        m_pHost->playEffect(EFFECT_BUFF_VIC);
    }
    g_pCandy_Wheel_Changes->pushBack(p);
}

// Starts the removal of queued pieces: 1 for those of the colour action, 2 for those a wheel
// converted. The flag is raised before the delay, so the wait already counts as busy: m_bFiveBatch
// stops isTurnStepDue from counting the list again, and m_bWheelDeleting blocks the board.
void GameBoard::playColAndRowWithAni5(int32_t nKind) {
    if (nKind == 1) {
        m_bFiveBatch = true;
        runAfter(0.1f, [this]() { DeleteWithAni5AndBuff(); });
    } else if (nKind == 2) {
        m_bWheelDeleting = true;
        runAfter(0.3f, [this]() { DeleteWithAniWheelAndBuff(0.08f); });
    }
}

// Takes up to three random pieces per call and spreads their removal in time. Any left over need
// another call, which becomes due once setDisplayContinue has lowered m_bFiveBatch.
void GameBoard::DeleteWithAni5AndBuff() {
    if (g_pCandy_Fives->empty()) {
        m_bDelayedDelete = false;
        m_bFiveBatch = false;
        return;
    }
    // The front piece sets the pace for the whole batch. Three pieces led by a bomb go at 0.25,
    // 0.5 and 0.75 s, and the batch ends at 1.25 s; led by a line special it ends at 1.1 s.
    float spacing = g_pCandy_Fives->front()->m_nSpecial == SPECIAL_BOMB ? 0.25f : 0.2f;
    int taken = 0;
    for (int i = 1; i <= 3 && !g_pCandy_Fives->empty(); ++i) {
        CandyBlock* p = g_pCandy_Fives->at(static_cast<size_t>(zb::zlrand48()) % g_pCandy_Fives->size());
        CandyPtr h(p);
        g_pCandy_Fives->erase(p);
        runAfter(spacing * static_cast<float>(i), [this, h]() { setDeleyTodeleteCandy(h.get()); });
        taken = i;
    }
    runAfter(spacing * static_cast<float>(taken) + 0.5f, [this]() { setDisplayContinue(); });
}

// Deletes one piece, in the order the wheel converted them, then schedules itself again. The call
// that finds the list empty lowers the flags. Started by playColAndRowWithAni5 with five pieces,
// the last goes at 0.3 + 4 x 0.08 = 0.62 s and the flags drop at 0.7 s.
void GameBoard::DeleteWithAniWheelAndBuff(float dt) {
    if (g_pCandy_Wheel_Changes->empty()) {
        m_bDelayedDelete = false;
        m_bWheelDeleting = false;
        return;
    }
    CandyPtr p(g_pCandy_Wheel_Changes->front());
    g_pCandy_Wheel_Changes->erase(p.get());
    deleteCandy(p.get(), 0.0f);
    runAfter(dt, [this, dt]() { DeleteWithAniWheelAndBuff(dt); });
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

// Ends a wheel's run and turns the order of g_pCandy_Fives round. The copy holds handles, so the
// pieces stay held while the list is cleared and refilled.
void GameBoard::setBuffWheelFlag() {
    m_bBuffWheel = false;
    if (!g_pCandy_Fives->empty()) {
        std::vector<CandyPtr> items(g_pCandy_Fives->begin(), g_pCandy_Fives->end());
        g_pCandy_Fives->clear();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            g_pCandy_Fives->pushBack(it->get());
        }
    }
}

void GameBoard::setDisplayContinue() {
    m_bFiveBatch = false;
}

void GameBoard::shakeOver() {
    m_bShaking = false;
}

bool GameBoard::isHaveFiveCandy(const CandyBlock* pCandy) const {
    return g_pCandy_Fives->contains(pCandy);
}

bool GameBoard::isHaveWheelsCandy(const CandyBlock* pCandy) const {
    for (const WheelInfo& w : m_vWheels) {
        if (pCandy && w.pWheel.get() == pCandy) {
            return true;
        }
    }
    return false;
}

// A shake asked for while one is running is dropped. The moves are relative and must sum to zero
// for the node to end in place, so any change to the table has to keep that sum. shakeOver runs as
// the last step, so the sequence must finish before another shake can start.
void GameBoard::shake(zb::Node* pNode) {
    if (m_bShaking || !pNode) {
        return;
    }
    m_bShaking = true;
    // Half a second of shaking, 5 units each way, ending where it began.
    constexpr float kSway[10] = {5, -5, -5, 5, 5, -5, -5, 5, 5, -5};
    zb::ActionList seq;
    for (float s : kSway) {
        seq.push_back(zb::MoveBy::create(0.05f, zb::Vec2(s, s)));
    }
    seq.push_back(zb::CallFunc::create([this]() { shakeOver(); }));
    pNode->runAction(zb::Sequence::create(std::move(seq)));
}

// Pushes the pieces around a blast outwards and back, for show only. Moving pieces are left out so
// that the push does not disturb their way, and m_bBuffMoving keeps a second blast from adding its
// push to one under way.
void GameBoard::addBuffMoveAni(int32_t nCell, int32_t nRadius, int32_t nInner) {
    if (m_pHost && !m_pHost->areEffectsShown()) {
        return; // the push is only seen: nothing but the push reads m_bBuffMoving
    }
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
            // With nInner 1, pieces drawn nearer than two cells stay still. That covers the eight
            // neighbours, the diagonal ones being about 1.41 cells away, so a bomb pushes only
            // pieces outside its 3 x 3 square.
            if (nInner > 0 && std::hypot(p->getPositionX() - cx, p->getPositionY() - cy) <
                                  static_cast<float>(nInner + 1) * kCellSize) {
                continue;
            }
            // The push weakens with distance and takes its sign from the offset, so it points away
            // from the centre: dx 2 and dy -1 give 15 and -30. Zero offsets are kept out of the
            // division.
            float mx = dx == 0 ? 0.0f : 30.0f / static_cast<float>(dx);
            float my = dy == 0 ? 0.0f : 30.0f / static_cast<float>(dy);
            p->m_bBuffMoving = true;
            CandyBlock* q = p;
            p->runAction(zb::Sequence::create(zb::MoveBy::create(0.2f, zb::Vec2(mx, my)),
                                              zb::MoveBy::create(0.2f, zb::Vec2(-mx, -my)),
                                              zb::CallFunc::create([q]() {
                                                  // The piece is then set on the centre of the cell it
                                                  // belongs to now, so a changed index or rounding in
                                                  // the two moves leaves it in place.
                                                  q->m_bBuffMoving = false;
                                                  q->setPosition(CandyBlock::cellCentreX(q->getIndex()),
                                                                 CandyBlock::cellCentreY(q->getIndex()));
                                              })));
        }
    }
}
