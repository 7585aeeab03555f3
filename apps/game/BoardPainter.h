// Draws what the level screen's board shows beyond its element sprites: the cell tiles and the frame
// around them under the layers, the spawn clip of the pieces layer, and stand-ins for missing pictures.
#pragma once

#include "BoardBorder.h"

#include "platform/sdl/PictureBook.h"
#include "platform/sdl/SceneRenderer.h"

#include <vector>

class CandyBlock;
class GameBoard;

class BoardPainter final : public zb::SceneRenderer::Decorator {
public:
    explicit BoardPainter(zb::PictureBook& pictures) : m_pictures(pictures) {}

    // The board whose nodes are decorated (nullptr: none).
    void setBoard(GameBoard* board);

    bool drawContent(zb::SceneRenderer& renderer, zb::Node& node, const zb::AffineTransform& toWorld,
                     float opacity) override;
    bool pushClip(zb::Painter& painter, zb::Node& node, const zb::AffineTransform& toWorld) override;

private:
    void drawTiles(zb::Painter& painter, const zb::QuadTransform& toWorld);
    void drawBorder(zb::Painter& painter, const zb::QuadTransform& toWorld);
    void drawElement(zb::SceneRenderer& renderer, CandyBlock& element, const zb::AffineTransform& toWorld, float opacity);

    zb::PictureBook& m_pictures;
    GameBoard* m_pBoard = nullptr;
    std::vector<BorderPiece> m_vBorder;
};
