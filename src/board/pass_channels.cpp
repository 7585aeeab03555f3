// Pass channels and spawn points as they are drawn: the clipping that hides pieces in a channel's
// mouths and above the spawn points, the channel markers, and a piece coming out of a channel.
#include "board/GameBoard.h"

#include "platform/core/Actions.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/Sprite.h"

namespace {

constexpr int kPiecesClipZ = 7;
// The channel markers: under the sending end, above the receiving end.
constexpr const char* kChannelMarker = "cake2";
constexpr float kChannelMarkerSpeed = 0.6f;
constexpr float kSendingMarkerDrop = 17.6f;
constexpr float kReceivingMarkerRaise = 123.2f;
constexpr float kChannelPassSeconds = 0.1f;

int32_t toCell(float f) {
    return static_cast<int32_t>(f);
}

} // namespace

void GameBoard::initClips() {
    m_vClippedCells.clear();
    const ScreenInfo& screen = m_levelInfo.screen;
    for (const LevelPoint& p : screen.new_points) {
        m_vClippedCells.emplace_back(toCell(p.x), toCell(p.y) + 1);
    }
    // A channel's first point is its receiving (lower) end, the second its sending (upper) end.
    for (const MovePoint& pass : screen.from_pairs) {
        m_vClippedCells.emplace_back(toCell(pass.second.x), toCell(pass.second.y) - 1);
        m_vClippedCells.emplace_back(toCell(pass.first.x), toCell(pass.first.y) + 1);
    }
    zb::Ptr<zb::Node> stencil = zb::Node::create();
    for (const auto& [col, row] : m_vClippedCells) {
        zb::Ptr<zb::Node> square = zb::Node::create();
        square->setAnchorPoint(zb::Vec2(0.0f, 0.0f));
        square->setContentSize(zb::Size(kCellSize, kCellSize));
        square->setPosition(static_cast<float>(col) * kCellSize, static_cast<float>(row) * kCellSize);
        stencil->addChild(square);
    }
    if (!m_pPiecesClip) {
        m_pPiecesClip = zb::ClippingNode::create();
        m_pPiecesClip->setName("pieces_clip");
        m_pPiecesClip->setInverted(true);
        addChild(m_pPiecesClip, kPiecesClipZ);
    }
    m_pPiecesClip->setContentSize(
        zb::Size(static_cast<float>(real_col_cnt) * kCellSize, static_cast<float>(real_row_cnt) * kCellSize));
    m_pPiecesClip->setStencil(stencil);
    if (m_pLayers[LAYER_PIECES] && m_pLayers[LAYER_PIECES]->getParent() != m_pPiecesClip.get()) {
        m_pPiecesClip->addChild(m_pLayers[LAYER_PIECES]);
    }
}

void GameBoard::initFromPass() {
    if (!m_levelInfo.has_from) {
        return;
    }
    for (const MovePoint& pass : m_levelInfo.screen.from_pairs) {
        const struct {
            const LevelPoint& end;
            int nAnimation;
            float fDy;
        } markers[2] = {{pass.second, 0, -kSendingMarkerDrop}, {pass.first, 1, kReceivingMarkerRaise}};
        for (const auto& m : markers) {
            zb::Ptr<zb::SkeletonAnimation> marker = zb::SkeletonAnimation::create(kChannelMarker);
            marker->setName(m.nAnimation == 0 ? "channel_sending" : "channel_receiving");
            marker->setPosition(m.end.x * kCellSize + kCellSize / 2.0f, m.end.y * kCellSize + m.fDy);
            marker->setSpeedScale(kChannelMarkerSpeed);
            marker->playWithIndex(m.nAnimation);
            layer(LAYER_CHANNELS)->addChild(marker);
        }
    }
}

void CandyBlock::createChannelPass(int32_t nCell, float fDelay) {
    GameBoard* board = GameBoard::g_this;
    if (!board || !getSpriteFrame()) {
        return;
    }
    // A copy of the piece comes down out of the receiving end's mouth (hidden by the clipping).
    zb::Ptr<zb::Sprite> pass = zb::Sprite::createWithSpriteFrame(getSpriteFrame());
    pass->setName("channel_pass");
    pass->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
    pass->setPosition(cellCentreX(nCell), cellCentreY(nCell) + kCellSize);
    board->layer(LAYER_PIECES)->addChild(pass, 5);
    pass->runAction(zb::Sequence::create(
        zb::DelayTime::create(fDelay),
        zb::MoveTo::create(kChannelPassSeconds, zb::Vec2(cellCentreX(nCell), cellCentreY(nCell))),
        zb::RemoveSelf::create()));
}
