// One element of the board and its placement on its cell.
#include "board/CandyBlock.h"

#include "board/CandyArray.h"
#include "board/GameBoard.h"
#include "board/JewelType.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SkeletonAnimation.h"

const BoardModel CandyBlock::s_noCells;
const BoardModel* CandyBlock::s_pCells = &CandyBlock::s_noCells;

zb::Ptr<CandyBlock> CandyBlock::create() {
    return zb::make<CandyBlock>();
}

void CandyBlock::initWithIndex(int32_t nKind, int32_t nCell) {
    m_nType = nKind;
    setIndex(nCell);
    m_nMark = 0;
    setSpriteFrame(std::string(jewelPicture(nKind)));
    setAnchorPoint(zb::Vec2(0.5f, 0.5f));
    // Pie and cake frames are drawn on the corner their four cells share.
    if (nKind == JEWEL_PIE_FRAME || nKind == JEWEL_CAKE_FRAME) {
        setPosition(static_cast<float>(cellCol(nCell) + 1) * kCellSize,
                    static_cast<float>(cellRow(nCell) + 1) * kCellSize);
    } else {
        setPosition(cellCentreX(nCell), cellCentreY(nCell));
    }
    if (nKind == JEWEL_WHEEL) {
        setLocalZOrder(100);
    }
    setOpacity(nKind == JEWEL_MONSTER ? 0 : 255);
    // The monster's own picture is hidden and its animations show it, so its opacity must not reach them.
    setCascadeOpacityEnabled(nKind != JEWEL_MONSTER);
    if (nKind == JEWEL_MONSTER) {
        addMonsterAnimations();
    }
}

void CandyBlock::addMonsterAnimations() {
    // Idle: shown from the start, its animation number 1; jump: hidden until a jump.
    constexpr struct {
        const char* strName;
        int nAnimation;
        bool bShown;
    } kAnimations[] = {{"monster_idle", 1, true}, {"monster_jump", 0, false}};
    for (const auto& a : kAnimations) {
        if (getChildByName(a.strName)) {
            continue;
        }
        zb::Ptr<zb::SkeletonAnimation> anim = zb::SkeletonAnimation::create("monster");
        anim->setName(a.strName);
        anim->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
        anim->setPosition(43.0f, 43.0f);
        anim->setVisible(a.bShown);
        if (a.bShown) {
            anim->playWithIndex(a.nAnimation);
        }
        addChild(anim);
    }
}

void CandyBlock::setIndex(int32_t nCell) {
    int32_t old = m_nIndex;
    m_nIndex = nCell;
    if (m_pHome && old != nCell) {
        m_pHome->moved(this, old, nCell);
    }
}

void CandyBlock::setRealPosition() {
    setScale(1.0f);
    setPosition(cellCentreX(m_nIndex), cellCentreY(m_nIndex));
}

void CandyBlock::addToLayer(int nLayer) {
    GameBoard* board = GameBoard::g_this;
    if (board && !getParent()) {
        board->layer(nLayer)->addChild(this);
    }
}

void CandyBlock::removeFromDrawing() {
    if (getParent()) {
        removeFromParent();
    }
}

zb::Sprite* CandyBlock::addChildSprite(const std::string& strFrame, int nZ) {
    zb::Ptr<zb::Sprite> child = zb::Sprite::createWithSpriteFrameName(strFrame);
    child->setName(strFrame);
    child->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
    child->setPosition(44.0f, 44.0f);
    addChild(child, nZ);
    return child.get();
}

void CandyBlock::addGlow() {
    const GameBoard* board = GameBoard::g_this;
    if (board && board->host() && !board->host()->areEffectsShown()) {
        return; // only seen
    }
    // Read from its folder, so its own texture beside it is found.
    static constexpr const char* kGlow = "csb_candy/play_effect_particle_daoju_star.plist";
    zb::Ptr<zb::ParticleSystem> glow = zb::ParticleSystem::create(kGlow);
    glow->setName(kGlow);
    glow->setPosition(44.0f, 44.0f);
    glow->setScale(0.8f);
    addChild(glow, 1);
}

zb::Node* CandyBlock::timeLabel() const {
    zb::Node* overlay = getChildByName(kTimeOverlay);
    return overlay ? overlay->getChildByName(kTimeLabel) : nullptr;
}

bool CandyBlock::boxContains(float x, float y) const {
    return getBoundingBox().containsPoint(zb::Vec2(x, y));
}
