// The help overlay: darkens the board but the cells of the move it teaches, with a picture and a hand.
#pragma once

#include "level/LevelInfo.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"

#include <cstdint>

class GameLayer;

// Where the explanation picture stands; the overlay lies at this depth on the level screen.
constexpr float kHelpImageX = 256.0f, kHelpImageY = 642.255f;
constexpr int kHelpDepth = 1000;
// Darkness of the covers.
constexpr uint8_t kHelpCoverAlpha = 100;

// Built over a level screen whose board exists; it stays once shown and hides itself when the
// level screen reports the taught move made.
class HelpLayer final : public zb::Layer {
public:
    explicit HelpLayer(GameLayer& level);
    // The covers over the board's cells and around it, the picture holder, the hand; hidden
    // until configure_layers.
    static zb::Ptr<HelpLayer> create(GameLayer& level);

    // Shows the overlay for the level's help section (nothing without a board).
    void configure_layers();
    void update(float dt) override;

    // What the overlay shows (tests read it).
    zb::LayerColor* cellCover(int32_t nCol, int32_t nRow) const;
    zb::LayerColor* borderCover(int32_t i) const { return m_pBorders[i].get(); }
    zb::Sprite* pictureHolder() const { return m_pImage.get(); }
    zb::Sprite* hand() const { return m_pHand.get(); }
    // Where the hand starts and ends its way (the lower-right corners of the start and end cells).
    zb::Vec2 handStart() const { return cornerRightOf(help_points[0]); }
    zb::Vec2 handEnd() const { return cornerRightOf(help_points[1]); }

    // The help fields copied from the level record.
    LevelGrid help_screen = {};
    std::string help_png_begin;
    LevelPoint help_points[2];
    int32_t real_col_cnt = 0;
    int32_t real_row_cnt = 0;

private:
    void build();
    zb::Vec2 cornerRightOf(const LevelPoint& cell) const;

    GameLayer& m_level;
    zb::Vec2 m_boardPos;
    zb::Vec2 m_boardScale{1.0f, 1.0f};
    zb::Ptr<zb::LayerColor> m_pCovers[9][9];
    zb::Ptr<zb::LayerColor> m_pBorders[4];
    zb::Ptr<zb::Sprite> m_pImage;
    zb::Ptr<zb::Sprite> m_pHand;
};
