// What acts once after every move: chocolate spreading, time bombs counting down, monsters jumping.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/Label.h"
#include "platform/core/Rand48.h"
#include "platform/core/SkeletonAnimation.h"

namespace {

// Waits of the between-turn step, in seconds.
constexpr float kObstacleStart = 0.1f;
constexpr float kBeltStart = 0.5f;
constexpr float kWaitBeltsOrMonsters = 0.5f;
constexpr float kWaitBombsOrChocolate = 0.2f;

constexpr float kMonsterEscape = 0.2f;
constexpr float kMonsterJump = 0.5f;

bool isPlainColour(int32_t nKind) {
    return nKind >= JEWEL_COLOR_0 && nKind <= JEWEL_COLOR_5;
}

} // namespace

bool GameBoard::isSpecialActionTodelay() {
    m_bTimeBombOnBoard = false;
    if (m_bHasTimeBomb) {
        for (CandyBlock* p : *g_pCandys) {
            if (p->m_bTimeBomb) {
                m_bTimeBombOnBoard = true;
                break;
            }
        }
        if (!m_bTimeBombOnBoard) {
            m_bHasTimeBomb = false;
        }
    }
    bool beltsMove = false;
    if (m_bHasBelts) {
        for (size_t r = 0; r < m_levelInfo.screen.roads.size() && !beltsMove; ++r) {
            beltsMove = !isCanNotMoveBelt(static_cast<int32_t>(r));
        }
    }
    if (m_bHasMonster || m_bTimeBombOnBoard || beltsMove || (m_bHasChocolate && !m_bChocolateHit)) {
        return true;
    }
    m_bChocolateHit = false;
    return false;
}

void GameBoard::setSpecialCandyAction() {
    if (!isSpecialActionTodelay()) {
        setCanMove();
        return;
    }
    float wait = 0.0f;
    if (m_bHasBelts || m_bHasMonster) {
        wait = kWaitBeltsOrMonsters;
    } else if (m_bTimeBombOnBoard || (m_bHasChocolate && !m_bChocolateHit)) {
        wait = kWaitBombsOrChocolate;
    }
    if (wait > 0.0f) {
        delayToRun(wait);
    }
    runAfter(kObstacleStart, [this]() { makeChocolate(); });
    runAfter(kObstacleStart, [this]() { makeTimeBoom(); });
    runAfter(kObstacleStart, [this]() { makeMonsterMove(); });
    runAfter(kBeltStart, [this]() { makeBeltMove(); });
    runAfter(wait, [this]() { setCanMove(); });
}

void GameBoard::makeChocolate() {
    if (m_bChocolateHit || !m_bHasChocolate || g_GameWin) {
        m_bChocolateHit = false;
        return;
    }
    // Up, right, left, down.
    constexpr int kSides[4][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
    std::vector<CandyBlock*> found;
    for (int32_t row = 0; row < real_row_cnt && found.empty(); ++row) {
        for (int32_t col = 0; col < real_col_cnt && found.empty(); ++col) {
            CandyBlock* choc = getCandy(col, row);
            if (!choc || (choc->m_nType != JEWEL_CHOCOLATE_1 && choc->m_nType != JEWEL_CHOCOLATE_2) ||
                getMask(col, row)) {
                continue;
            }
            for (const auto& side : kSides) {
                int32_t c = col + side[0];
                int32_t r = row + side[1];
                CandyBlock* n = getCandy(c, r);
                if (n && isPlainColour(n->m_nType) && !n->m_bMoving && !getMask(c, r)) {
                    found.push_back(n);
                }
            }
        }
    }
    if (found.empty()) {
        return;
    }
    CandyBlock* victim = found[static_cast<size_t>(zb::zlrand48()) % found.size()];
    if (victim->m_bTimeBomb) {
        victim->m_bTimeBomb = false;
        victim->m_nTimeCount = 0;
    } else if (victim->m_bAddMoves) {
        victim->m_bAddMoves = false;
    }
    victim->removeAllChildren();
    victim->initWithIndex(JEWEL_CHOCOLATE_1, victim->getIndex());
    victim->setScale(0.2f);
    victim->runAction(zb::ScaleTo::create(0.4f, 1.0f));
    if (m_pHost) {
        m_pHost->playEffect(EFFECT_CREATE_CHOC);
    }
}

bool CandyBlock::updateTimeCount() {
    zb::Node* label = timeLabel();
    if (!label) {
        return true;
    }
    if (m_bSkipTimeCount) {
        m_bSkipTimeCount = false;
        return true;
    }
    --m_nTimeCount;
    if (auto* text = dynamic_cast<zb::Label*>(label)) {
        text->setString(std::to_string(m_nTimeCount));
    }
    if (m_nTimeCount <= 0) {
        return false;
    }
    label->runAction(zb::Sequence::create(zb::ScaleBy::create(0.2f, 1.1f), zb::ScaleTo::create(0.2f, 1.0f)));
    return true;
}

void GameBoard::makeTimeBoom() {
    if (g_GameWin) {
        return;
    }
    m_vTimeBombs.clear();
    for (CandyBlock* p : *g_pCandys) {
        if (p->m_bTimeBomb && !p->updateTimeCount()) {
            m_vTimeBombs.push_back(CandyPtr(p));
        }
    }
    if (m_vTimeBombs.empty()) {
        return;
    }
    CandyPtr bomb = m_vTimeBombs[static_cast<size_t>(zb::zlrand48()) % m_vTimeBombs.size()];
    m_vTimeBombs.clear();
    bomb->setLocalZOrder(10);
    if (m_pHost) {
        m_pHost->playEffect(EFFECT_EXPLOSING_TIMEBOMB);
        m_pHost->playBoardEffect(125, bomb->getPositionX(), bomb->getPositionY(), 0, false);
        m_pHost->setGameOverTimeBombAndMonster(1.0f);
    }
}

void GameBoard::makeMonsterMove() {
    if (g_GameWin) {
        return;
    }
    m_vMonsters.clear();
    std::vector<CandyBlock*> monsters;
    for (CandyBlock* p : *g_pCandys) {
        if (p->m_nType == JEWEL_MONSTER && !getMask(p->getIndex())) {
            monsters.push_back(p);
        }
    }
    // Up, up-left, up-right, left, right.
    constexpr int kCandidates[5][2] = {{0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};
    for (CandyBlock* monster : monsters) {
        int32_t col = cellCol(monster->getIndex());
        int32_t row = cellRow(monster->getIndex());
        CandyBlock* target = nullptr;
        for (const auto& cand : kCandidates) {
            CandyBlock* p = getCandy(col + cand[0], row + cand[1]);
            if (p && !p->m_bMoving && !isCanNotMoveCandy(p) && p->m_nType != JEWEL_MONSTER) {
                target = p;
                break;
            }
        }
        bool rowAboveOpen = false;
        for (int32_t c = 0; c < real_col_cnt && !rowAboveOpen; ++c) {
            rowAboveOpen = getCandy(c, row + 1) != nullptr || isPlayable(c, row + 1);
        }
        if (row + 1 == real_row_cnt || !rowAboveOpen) {
            int32_t above = cellIndex(col, row + 1);
            monster->stopAllActions();
            monster->runAction(
                zb::MoveTo::create(kMonsterEscape, zb::Vec2(cellCentreX(above), cellCentreY(above))));
            m_vMonsters.push_back(CandyPtr(monster));
            g_pCandys->erase(monster);
            setOver();
            if (m_pHost) {
                m_pHost->setGameOverTimeBombAndMonster(0.5f);
            }
            monster->monsterJumpStarted();
        } else if (target) {
            // Both move for 0.15 s, the swap's own timing.
            monster->swap(target, false);
            monster->monsterJumpStarted();
        }
    }
}

void CandyBlock::monsterJumpStarted() {
    if (GameBoard::g_this && GameBoard::g_this->host()) {
        GameBoard::g_this->host()->playEffect(EFFECT_MOVE_MONSTER);
    }
    addMonsterAnimations(); // a piece re-typed into a monster may lack them
    auto* idle = getChildByName<zb::SkeletonAnimation>("monster_idle");
    auto* jump = getChildByName<zb::SkeletonAnimation>("monster_jump");
    if (!idle || !jump) {
        return;
    }
    jump->setVisible(true);
    idle->setVisible(false);
    jump->setSpeedScale(2.0f);
    jump->playWithIndex(0);
    runAction(zb::Sequence::create(zb::DelayTime::create(kMonsterJump),
                                   zb::CallFunc::create([this]() { monsterJumpEnded(); })));
}

void CandyBlock::monsterJumpEnded() {
    if (auto* jump = getChildByName<zb::SkeletonAnimation>("monster_jump")) {
        jump->setVisible(false);
        jump->stop();
    }
    if (auto* idle = getChildByName<zb::SkeletonAnimation>("monster_idle")) {
        idle->setVisible(true);
    }
}
