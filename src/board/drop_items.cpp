// Drop items leaving the board at its exits, and the counts of those still to bring in.
#include "board/GameBoard.h"

#include "board/GameFlags.h"
#include "platform/core/Actions.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SkeletonAnimation.h"

void GameBoard::initBars() {
    if (!m_levelInfo.has_bar) {
        return;
    }
    for (const MovePoint& bar : m_levelInfo.screen.bars) {
        BoardPoint mid{(bar.first.x + bar.second.x) / 2.0f, (bar.first.y + bar.second.y) / 2.0f};
        m_vBarPoints.push_back(mid);
        // The lightning runs across when the cells lie side by side, along when one is above.
        zb::Ptr<zb::SkeletonAnimation> picture = zb::SkeletonAnimation::create("lightning_dh");
        picture->setPosition(mid.x * kCellSize + kCellSize / 2.0f, mid.y * kCellSize + kCellSize / 2.0f);
        picture->playWithIndex(bar.first.x != bar.second.x ? 1 : 0);
        layer(LAYER_BARS)->addChild(picture);
    }
}

void GameBoard::initDropDown() {
    if (!m_levelInfo.has_exit) {
        return;
    }
    for (const LevelPoint& exit : m_levelInfo.screen.exit_points) {
        zb::Ptr<zb::SkeletonAnimation> marker = zb::SkeletonAnimation::create("xialuo");
        marker->setPosition(exit.x * kCellSize + kCellSize / 2.0f, exit.y * kCellSize - 15.0f);
        marker->setScale(1.5f);
        marker->setSpeedScale(0.8f);
        marker->playWithIndex(0);
        layer(LAYER_BORDER)->addChild(marker);
    }
}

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

bool GameBoard::isDropLeaving(const CandyBlock* pCandy) const {
    return (pCandy->m_nType == JEWEL_FRUIT_12 || pCandy->m_nType == JEWEL_FRUIT_13) &&
           checkCakeSuccess(pCandy);
}

int32_t GameBoard::makeDropDelete() {
    if (g_GameWin) {
        return 0;
    }
    int32_t result = 0;
    std::vector<CandyPtr> pieces(g_pCandys->begin(), g_pCandys->end());
    for (const CandyPtr& p : pieces) {
        if (!isDropLeaving(p.get())) {
            continue;
        }
        int32_t kind = p->m_nType;
        zb::Vec2 at(p->getPositionX(), p->getPositionY());
        delayToRun(0.25f);
        // Set before the piece goes: taking it out credits its goal at once, and a goal that is
        // already met (or no goal for it at all) clears the flag right there.
        m_bDropDeleted = true;
        deleteCandy(p.get(), 0.0f);
        int32_t& left = kind == JEWEL_FRUIT_12 ? m_nFruit12Left : m_nFruit13Left;
        if (left > 0) {
            --left;
        }
        if (m_pHost) {
            m_pHost->playEffect(EFFECT_CLEAR_DROP);
        }
        zb::Ptr<zb::ParticleSystem> glow = zb::ParticleSystem::create("particle/xialuoguang.plist");
        if (glow) {
            glow->setPosition(at);
            glow->setScale(2.3f);
            addChild(glow, 100);
            glow->runAction(zb::Sequence::create(zb::DelayTime::create(1.0f), zb::RemoveSelf::create()));
        }
        result = 1;
    }
    return result;
}
