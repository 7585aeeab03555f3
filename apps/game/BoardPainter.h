// Draws the level screen's board: cell tiles, covers, frames, pieces under the spawn clip, masks.
#pragma once

#include "BoardBorder.h"

#include "platform/sdl/Painter.h"
#include "platform/sdl/PictureBook.h"

#include <vector>

class CandyBlock;
class CandyArray;
class GameBoard;

class BoardPainter final {
public:
    explicit BoardPainter(zb::PictureBook& pictures) : m_pictures(pictures) {}

    void draw(zb::Painter& painter, GameBoard& board);

    // The board's own space (cells of 88 units, row 0 at the bottom) in design points.
    static zb::QuadTransform boardTransform(GameBoard& board);

private:
    void drawTiles(zb::Painter& painter, GameBoard& board, const zb::QuadTransform& toWorld);
    void drawBorder(zb::Painter& painter, GameBoard& board, const zb::QuadTransform& toWorld);
    void drawElements(zb::Painter& painter, const CandyArray* elements, const zb::QuadTransform& toWorld);
    void drawElement(zb::Painter& painter, const CandyBlock& element, const zb::QuadTransform& toWorld);
    void clipSpawnCells(zb::Painter& painter, GameBoard& board, const zb::QuadTransform& toWorld);

    zb::PictureBook& m_pictures;
    std::vector<const CandyBlock*> m_vOrder; // reused every frame
    const GameBoard* m_pBorderOf = nullptr;  // the board the border below was found for
    std::vector<BorderPiece> m_vBorder;
};
