// Draws what the level screen's board shows beyond its element sprites: the cell tiles and the frame
// around them under the layers, and stand-ins for missing pictures. The pieces layer's clipping is
// the board's own clipping node.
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
    // The board's clipping node cuts its pieces; nothing else is cut here.
    bool pushClip(zb::Painter&, zb::Node&, const zb::AffineTransform&) override { return false; }

private:
    void drawTiles(zb::Painter& painter, const zb::QuadTransform& toWorld);
    void drawBorder(zb::Painter& painter, const zb::QuadTransform& toWorld);
    void drawElement(zb::SceneRenderer& renderer, CandyBlock& element, const zb::AffineTransform& toWorld,
                     float opacity);

    zb::PictureBook& m_pictures;
    GameBoard* m_pBoard = nullptr;
    std::vector<BorderPiece> m_vBorder;
};
