// Hitting an element: what is destroyed or loses a layer, masks, jelly, pies and cakes, goal reports.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/Rand48.h"

namespace {

// Played on top of an obstacle's own effect, at the same point and with parameter 0.
constexpr int32_t kHitFlash = 118;
// Plain pieces burst in their colour: effect 100 + colour.
constexpr int32_t kPieceBurst = 100;

// Plays the element's obstacle effect and the hit flash; kinds without one play nothing.
void playObstacleEffect(GameBoard& board, const CandyBlock* pCandy) {
    if (const JewelClearing* c = jewelClearing(pCandy->m_nType)) {
        board.playEffectOn(c->nEffect, pCandy, c->nEffectParam);
        board.playEffectOn(kHitFlash, pCandy, 0);
    }
}

} // namespace

// Entry point for one hit on an element. The early returns cover hits that must not remove it:
// already gone, bomb between its blasts, pie or cake part, first bomb blast. After them the piece
// leaves its list, destroy() decides whether it goes or is put back, and a special's blast starts
// last.
void GameBoard::deleteCandy(CandyBlock* pCandy, float /*fUnused*/) {
    if (!pCandy) {
        return;
    }
    CandyPtr hold(pCandy); // taking it out of its lists must not end it while it is hit
    m_fIdleTime = 0.0f;
    g_pDeletedCandys->erase(pCandy);
    // A hit aimed at an element an earlier hit already took off the board does nothing: its
    // points, goal report and blast were given by the first hit.
    if (pCandy->m_bGone) {
        return;
    }
    int32_t cell = pCandy->getIndex();
    // Looked up before destroy(), which may thin the mask or take it away. Further down the
    // pointer is just tested for null, meaning that a mask was there when the hit arrived, so do
    // not read through it after destroy().
    CandyBlock* mask = getMask(cell);
    // A bomb between its two blasts ignores hits, so m_bWaitSecondBomb has to be cleared before
    // the deletion that is to finish it.
    if (pCandy->m_bWaitSecondBomb) {
        return;
    }
    // A cake quarter moves on one step per hit and other frame parts ignore hits. Neither is
    // removed here: isCanDeleteGORMEle() takes finished parts out of g_pSpecialCandyGAndM before
    // deleting them.
    if (getSpecailIFrame(cell) == pCandy) {
        if (isCakeQuarter(pCandy->m_nType)) {
            isChangeGEle(pCandy);
        }
        return;
    }
    // First blast of an unmasked bomb. It stays in g_pCandys and keeps its cell, and clearing
    // m_bCanSecondBomb makes a later hit skip this branch and remove it.
    if (!mask && pCandy->m_nSpecial == SPECIAL_BOMB && pCandy->m_bCanSecondBomb) {
        pCandy->m_bWaitSecondBomb = true;
        pCandy->m_bCanSecondBomb = false;
        // The bomb goes transparent; a copy of its picture blinks in its place until the second blast.
        pCandy->setOpacity(0);
        // Without this the parent's zero opacity would pass down to the blinking child and hide it
        // too.
        pCandy->setCascadeOpacityEnabled(false);
        g_pCandy_Bombs->pushBack(pCandy);
        zb::Sprite* blink = pCandy->addChildSprite(std::string(jewelPicture(pCandy->m_nType)));
        blink->setName(kBombBlink);
        blink->runAction(zb::RepeatForever::create(
            zb::Sequence::create(zb::FadeOut::create(0.4f), zb::FadeIn::create(0.4f))));
        startSpecialEffect(pCandy);
        return;
    }
    // The piece is off the list while destroy() runs. Whatever survives the hit must be returned
    // there with addCandyBack(), or its cell would count as empty.
    if (pCandy->home() == g_pCandys) {
        g_pCandys->erase(pCandy);
    }
    if (!mask) {
        g_pCandy_Fives->erase(pCandy);
        if (pCandy->m_nType == JEWEL_WHEEL) {
            // Queued to roll a short run in a random direction; it stays drawn, no longer a piece.
            if (!isHaveWheelsCandy(pCandy)) {
                queueWheel(pCandy, 107, findFlagWheelRandom(pCandy));
            }
            // Leaves before destroy(), so queueing a wheel gives no score and no goal report at
            // this point.
            return;
        }
    }
    pCandy->destroy();
    // The mask took the hit and destroy() has put the piece back, so its special must not go off.
    if (mask) {
        return;
    }
    if (pCandy->m_nSpecial >= SPECIAL_ROW && pCandy->m_nSpecial <= SPECIAL_SAME) {
        startSpecialEffect(pCandy);
    }
}

// Exit coordinates are stored as floats and are cut to whole cells before comparing.
bool GameBoard::isOnExit(const CandyBlock* pCandy) const {
    int32_t col = cellCol(pCandy->getIndex());
    int32_t row = cellRow(pCandy->getIndex());
    for (const LevelPoint& p : m_levelInfo.screen.exit_points) {
        if (static_cast<int32_t>(p.x) == col && static_cast<int32_t>(p.y) == row) {
            return true;
        }
    }
    return false;
}

// Carries out a hit on a piece, mask or cover that its caller has already taken off its list. The
// hit ends in one of three ways: the element goes back unchanged, it goes back one layer weaker,
// or it is scored, reported to the goals and removed.
void CandyBlock::destroy() {
    GameBoard* board = GameBoard::g_this;
    if (!board) {
        return;
    }
    CandyPtr self(this); // leaving the drawing must not end it before this hit is over
    BoardHost* host = board->host();
    int32_t cell = m_nIndex;
    CandyBlock* mask = board->getMask(cell);
    // Relies on the mask kinds being numbered without a gap from JEWEL_OIL_1 to JEWEL_LOCK_2. It
    // keeps a mask's own destroy() out of the branch for pieces under a mask.
    bool isMask = m_nType >= JEWEL_OIL_1 && m_nType <= JEWEL_LOCK_2;
    auto playClearSound = [host](int32_t nKind) {
        if (const JewelClearing* c = jewelClearing(nKind)) {
            host->playEffect(c->nSound);
        }
    };
    if ((m_nType == JEWEL_FRUIT_12 || m_nType == JEWEL_FRUIT_13) && !mask) {
        // Away from an exit a drop item survives the hit whole. On an exit it falls through to the
        // scoring and goal report below.
        if (!board->isOnExit(this)) {
            board->addCandyBack(this);
            return;
        }
    } else if (m_nType == JEWEL_MONSTER && !mask) {
        board->addCandyBack(this);
        return;
    } else if (mask && !isMask) {
        // Erasing the mask from its list may drop the last other reference, yet its kind is still
        // read for the sound at the end of this branch.
        CandyPtr holdMask(mask);
        board->addCandyBack(this);
        bool hit = m_bMatchHit;
        // A negative result means no weaker kind is left. One hit costs the mask one layer, and
        // the piece beneath is unharmed even when the last layer goes.
        if (const int32_t weaker = jewelWeaker(mask->m_nType); weaker >= 0) {
            // Thinning a mask scores nothing; only its last layer does, when it goes.
            playObstacleEffect(*board, mask);
            mask->initWithIndex(weaker, cell);
        } else {
            if (mask->m_nType == JEWEL_OIL_1) {
                board->g_pMasks_Ice->erase(mask);
            } else {
                board->g_pMasks_Lock->erase(mask);
            }
            mask->destroy();
        }
        // A thinned mask already has its weaker kind here, so the sound played is that of the
        // layer left.
        if (host && hit) {
            playClearSound(mask->m_nType);
        }
        return;
    }
    // A layered obstacle loses one layer and returns to the board. Score, effect and sound come
    // before initWithIndex() because they depend on the old kind. Covers and masks are excluded,
    // as they are thinned through the piece in their cell.
    if (const int32_t weaker = jewelWeaker(m_nType); weaker >= 0 && !isCoverOrMask(m_nType)) {
        m_nMark = getMarkForType();
        if (m_nType == JEWEL_CHOCOLATE_2) {
            board->m_bChocolateHit = true;
        }
        if (m_nMark > 0) {
            board->showScoreToGame(cell, m_nMark);
        }
        playObstacleEffect(*board, this);
        if (host && m_bMatchHit) {
            playClearSound(m_nType);
        }
        initWithIndex(weaker, cell);
        board->addCandyBack(this);
        return;
    }
    m_nMark = getMarkForType();
    if (m_bAddMoves && host) {
        host->addMovesLeft(6);
        host->playEffect(EFFECT_GET_STEPS);
        board->runAfter(0.5f, [host]() { host->increaseMoves(); });
    }
    if (m_bAddSeconds && host) {
        host->addSecondsLeft(5);
    }
    if (m_nType == JEWEL_CHOCOLATE_1) {
        board->m_bChocolateHit = true;
    }
    playObstacleEffect(*board, this);
    if (host && m_bMatchHit && jewelWeaker(m_nType) < 0) {
        playClearSound(m_nType); // the last hit on a kind that takes several
    }
    // A piece from the colour to the bomb kinds also hits the cover in its cell, for one layer.
    // When the last layer goes, the cover inherits m_bMatchHit, so its own destroy() knows whether
    // to play the sound.
    if (m_nType >= JEWEL_COLOR_0 && m_nType <= JEWEL_BOMB_5) {
        if (CandyBlock* cover = board->getCover(cell)) {
            if (const int32_t weaker = jewelWeaker(cover->m_nType); weaker >= 0) {
                playObstacleEffect(*board, cover);
                cover->initWithIndex(weaker, cell);
                if (host && m_bMatchHit) {
                    playClearSound(weaker);
                }
            } else {
                board->g_pCovers->erase(cover);
                cover->m_bMatchHit = m_bMatchHit;
                cover->destroy();
            }
        }
    }
    // Makes later deleteCandy() calls on this element return early. The branches that put an
    // element back must return before this line, or it could no longer be hit.
    m_bGone = true;
    board->reportGoal(this);
    if (m_nMark > 0) {
        board->showScoreToGame(cell, m_nMark);
    }
    if (m_nType >= JEWEL_COLOR_0 && m_nType <= JEWEL_COLOR_5 && !m_bMerged) {
        board->playEffectOn(kPieceBurst + m_nType, this, m_nType);
    }
    if (m_nType >= JEWEL_COLOR_0 && m_nType <= JEWEL_BOMB_5 && !m_bMerged &&
        (!host || host->areEffectsShown())) {
        // Shrinks to nothing, then leaves the drawing (at once in a run that nothing draws).
        stopAllActions();
        runAction(zb::Sequence::create(zb::ScaleTo::create(0.25f, 0.0f), zb::RemoveSelf::create()));
    } else {
        removeFromDrawing();
    }
}

// Credits the element to the first matching goal that is still unmet. With two slots for one kind,
// the first at 10 of 10 and the second at 3 of 5, the second gets it.
void GameBoard::reportGoal(CandyBlock* pCandy) {
    if (!m_pHost) {
        return;
    }
    int32_t kind = pCandy->m_nType;
    for (int32_t slot = 0; slot < m_pHost->goalCount(); ++slot) {
        int32_t goal = m_pHost->goalKind(slot);
        bool takes = goal == kind || (goal == JEWEL_TARGET_SAME && kind == JEWEL_SAME) ||
                     (goal == JEWEL_TARGET_LINE && isLineKind(kind)) ||
                     (goal == JEWEL_TARGET_BOMB && isBombKind(kind));
        if (!takes) {
            continue;
        }
        if (m_pHost->goalDone(slot) < m_pHost->goalNeed(slot)) {
            if (m_pHost->hasGoalIcon(slot)) {
                m_pHost->setTargetCandyFly(pCandy->getIndex(), kind, slot);
            }
            return;
        }
        // Reached when a matching goal is already met: nothing flies to it, so the drop flag is
        // cleared here. The loop goes on, since a later slot may still take the item.
        if (kind == JEWEL_FRUIT_12 || kind == JEWEL_FRUIT_13) {
            m_bDropDeleted = false;
        }
    }
}

// Runs when a completed pie or cake ends its scaling. The local pointer keeps the element alive
// through both the neighbour damage and the deletion.
void GameBoard::setDeleyTodeleteCandy(CandyBlock* pCandy) {
    m_bDelayedDelete = false;
    CandyPtr p(pCandy);
    if (!p) {
        return;
    }
    // Neighbours are hit while the piece is still in place. Under a mask the hit merely costs a
    // mask layer, so they are spared.
    if (p->m_bFiveChanged && !getMask(p->getIndex())) {
        damageNeighbours(p.get());
    }
    deleteCandy(p.get(), 0.0f);
}

// Cake quarter kinds come in runs of three, and the remainder is the step within a run. Offset 3
// has remainder 0 and becomes 4, then 5; 5 has remainder 2, the last step, and stays.
void GameBoard::isChangeGEle(CandyBlock* pCandy) {
    if (!pCandy || (pCandy->m_nType - JEWEL_CAKE_LEFT_BOTTOM_3) % 3 == 2) {
        return;
    }
    pCandy->removeAllChildren();
    pCandy->initWithIndex(pCandy->m_nType + 1, pCandy->getIndex());
}

// A group is finished when its cake quarters are at their last step and its pie cells hold no
// piece. Cells without a part do not count against it. The scan stops at the first unfinished
// part, so rely on pPie when the result is true.
bool GameBoard::isSpecialGFinished(const SpelGInfo& g, bool* pPie) const {
    bool finished = true;
    bool pie = false;
    for (int k = 0; k < 4 && finished; ++k) {
        const CandyBlock* part = getSpecailIFrame(g.cell(k));
        if (!part) {
            continue;
        }
        if (isCakeQuarter(part->m_nType)) {
            finished = (part->m_nType - JEWEL_CAKE_LEFT_BOTTOM_3) % 3 == 2;
        } else {
            pie = true;
            finished = getCandy(g.cell(k)) == nullptr;
        }
    }
    if (pPie) {
        *pPie = pie;
    }
    return finished;
}

// Completes at most one group per call and returns true for it; further finished groups need
// further calls. Returning right after the erase also keeps the loop index valid.
bool GameBoard::isCanDeleteGORMEle() {
    for (size_t i = 0; i < m_vSpecialG.size(); ++i) {
        SpelGInfo g = m_vSpecialG[i];
        bool pie = false;
        if (!isSpecialGFinished(g, &pie)) {
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            CandyBlock* part = getSpecailIFrame(g.cell(k));
            if (!part) {
                continue;
            }
            CandyPtr h(part); // kept while its completion plays
            g_pSpecialCandyGAndM->erase(part);
            if (part->m_nType == JEWEL_PIE_FRAME) {
                // Set directly rather than through initWithIndex(), so the kind changes without
                // rebuilding the element. The deletion 0.6 seconds later works with this new kind.
                part->m_nType = JEWEL_TARGET_STONE_20;
                part->runAction(zb::Sequence::create(
                    zb::ScaleTo::create(0.4f, 1.3f), zb::ScaleTo::create(0.2f, 1.0f),
                    zb::CallFunc::create([this, h]() { setDeleyTodeleteCandy(h.get()); })));
            } else if (part->m_nType == JEWEL_CAKE_LEFT_BOTTOM_1) {
                // One quarter is rebuilt as the cake frame and animated, while the others are
                // deleted at once below. The kind is set after initWithIndex(), which would
                // otherwise overwrite it.
                part->removeAllChildren();
                part->initWithIndex(JEWEL_CAKE_FRAME, part->getIndex());
                part->m_nType = JEWEL_TARGET_STONE_10;
                part->runAction(zb::Sequence::create(
                    zb::ScaleTo::create(0.2f, 1.1f), zb::ScaleTo::create(0.4f, 0.310559f),
                    zb::CallFunc::create([this, h]() { setDeleyTodeleteCandy(h.get()); })));
            } else {
                deleteCandy(part, 0.0f);
            }
        }
        if (m_pHost) {
            m_pHost->playEffect(pie ? EFFECT_COLLECT_BEAR : EFFECT_COLLECT_BIGPLATE);
        }
        m_vSpecialG.erase(m_vSpecialG.begin() + static_cast<long>(i));
        return true;
    }
    return false;
}

// Marks the piece; the moves are granted in destroy() when it is really removed. The flag also
// lets createNewCandy() count such pieces and stop adding them once two are on the board.
void CandyBlock::addFiveMove() {
    m_bAddMoves = true;
    addChildSprite("add5moves.png");
}

// Works like addFiveMove(), with the seconds credited to the host at removal.
void CandyBlock::addFiveSecond() {
    m_bAddSeconds = true;
    addChildSprite("add5seconds.png");
}
