// The help overlay's covers, picture and hand.
#include "play/HelpLayer.h"

#include "board/BoardModel.h"
#include "platform/core/Actions.h"
#include "play/GameLayer.h"
#include <algorithm>

namespace {
constexpr int kHelpPictureTag = 1;
const zb::Color3B kDark(0, 0, 0);
} // namespace

HelpLayer::HelpLayer(GameLayer& level) : m_level(level) {}

zb::Ptr<HelpLayer> HelpLayer::create(GameLayer& level) {
    auto overlay = zb::make<HelpLayer>(level);
    overlay->build();
    return overlay;
}

zb::LayerColor* HelpLayer::cellCover(int32_t nCol, int32_t nRow) const {
    if (nCol < 0 || nCol >= kLevelGridSize || nRow < 0 || nRow >= kLevelGridSize) return nullptr;
    return m_pCovers[nCol][nRow].get();
}

zb::Vec2 HelpLayer::cornerRightOf(const LevelPoint& cell) const {
    return zb::Vec2(m_boardPos.x + kCellSize * (cell.x + 1.0f) * m_boardScale.x,
                    m_boardPos.y + kCellSize * cell.y * m_boardScale.y);
}

void HelpLayer::build() {
    setVisible(false);
    real_col_cnt = real_row_cnt = 0;
    if (GameBoard* board = m_level.board()) {
        m_boardPos = board->getPosition();
        m_boardScale = zb::Vec2(board->getScaleX(), board->getScaleY());
        real_col_cnt = std::min<int32_t>(board->colCount(), kLevelGridSize);
        real_row_cnt = std::min<int32_t>(board->rowCount(), kLevelGridSize);
    }
    const float bx = m_boardPos.x, by = m_boardPos.y;
    const float sx = m_boardScale.x, sy = m_boardScale.y;
    for (int32_t c = 0; c < real_col_cnt; ++c) {
        for (int32_t r = 0; r < real_row_cnt; ++r) {
            auto cover =
                zb::make<zb::LayerColor>(kDark, kHelpCoverAlpha, zb::Size(kCellSize * sx, kCellSize * sy));
            cover->setPosition(bx + kCellSize * static_cast<float>(c) * sx,
                               by + kCellSize * static_cast<float>(r) * sy);
            addChild(cover);
            m_pCovers[c][r] = cover;
        }
    }
    const float w = static_cast<float>(real_col_cnt) * kCellSize * sx;
    const float h = static_cast<float>(real_row_cnt) * kCellSize * sy;
    const zb::Vec2 corners[4] = {{bx, by + h}, {bx, by - h}, {bx - w, by - h}, {bx + w, by - h}};
    for (int i = 0; i < 4; ++i) {
        m_pBorders[i] = zb::make<zb::LayerColor>(kDark, kHelpCoverAlpha, zb::Size(w, h));
        m_pBorders[i]->setPosition(corners[i]);
        addChild(m_pBorders[i]);
    }

    m_pImage = zb::Sprite::createWithSpriteFrameName("help_image.png");
    m_pImage->setPosition(kHelpImageX, kHelpImageY);
    m_pImage->setOpacity(0);
    addChild(m_pImage);
    m_pHand = zb::Sprite::createWithSpriteFrameName("help_hand.png");
    m_pHand->setVisible(false);
    addChild(m_pHand);

    const LevelInfo& info = m_level.levelInfo();
    for (int c = 0; c < kLevelGridSize; ++c)
        for (int r = 0; r < kLevelGridSize; ++r)
            help_screen[c][r] = info.help_screen[c][r];
    help_png_begin = info.help_png_begin;
    help_points[0] = info.help_points[0];
    help_points[1] = info.help_points[1];
}

void HelpLayer::configure_layers() {
    if (!m_level.board()) return;
    for (int32_t c = 0; c < real_col_cnt; ++c)
        for (int32_t r = 0; r < real_row_cnt; ++r)
            m_pCovers[c][r]->setVisible(help_screen[c][r] <= 0);
    for (auto& border : m_pBorders)
        border->setVisible(true);

    m_pImage->removeChildByTag(kHelpPictureTag);
    auto picture = zb::Sprite::createWithSpriteFrameName(help_png_begin);
    picture->setAnchorPoint(zb::Vec2(0.5f, 0.5f));
    const zb::Size holder = m_pImage->getContentSize();
    picture->setPosition(holder.width / 2.0f, holder.height / 2.0f);
    m_pImage->addChild(picture, 0, kHelpPictureTag);
    m_pImage->stopAllActions();
    m_pImage->runAction(zb::FadeIn::create(0.2f));

    m_pHand->stopAllActions();
    if (help_points[0].x == 0.0f && help_points[0].y == 0.0f) {
        m_pHand->setVisible(false);
    } else {
        const zb::Vec2 from = handStart();
        const zb::Vec2 to = handEnd();
        m_pHand->setPosition(from);
        m_pHand->setVisible(true);
        m_pHand->runAction(zb::RepeatForever::create(zb::Sequence::create(
            zb::DelayTime::create(0.5f), zb::Place::create(from), zb::FadeIn::create(0.1f),
            zb::MoveTo::create(1.0f, to), zb::FadeOut::create(0.1f))));
    }

    setVisible(true);
    scheduleUpdate();
    m_level.playEffect(EFFECT_TIPS_NEW);
}

void HelpLayer::update(float) {
    // The board hides the help through the level screen when the taught move is made.
    if (isVisible() && !m_level.isHelpVisible()) setVisible(false);
}
