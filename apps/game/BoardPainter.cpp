// Draws the level screen's board in the order of its layers.
#include "BoardPainter.h"

#include "StandInLooks.h"

#include "board/GameBoard.h"

#include <algorithm>
#include <cmath>

namespace {

// Two tile pictures make the checkerboard; they are drawn a little larger than a cell so no seam shows.
constexpr const char* kTilePictures[2] = {"block_01.png", "block_02.png"};
constexpr float kTileScale = 1.01f;
constexpr zb::QuadColor kTileStandIn[2] = {{0.32f, 0.36f, 0.62f, 0.9f}, {0.40f, 0.45f, 0.74f, 0.9f}};

zb::QuadTransform combine(const zb::QuadTransform& parent, const zb::QuadTransform& child)
{
    zb::QuadTransform m;
    m.a = parent.a * child.a + parent.c * child.b;
    m.b = parent.b * child.a + parent.d * child.b;
    m.c = parent.a * child.c + parent.c * child.d;
    m.d = parent.b * child.c + parent.d * child.d;
    m.tx = parent.a * child.tx + parent.c * child.ty + parent.tx;
    m.ty = parent.b * child.tx + parent.d * child.ty + parent.ty;
    return m;
}

// A node placed at (x, y) with its centre there, turned clockwise by degrees and scaled, whose
// content is w x h.
zb::QuadTransform centred(float x, float y, float degrees, float sx, float sy, float w, float h)
{
    const float rad = -degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    zb::QuadTransform m;
    m.a = cs * sx;
    m.b = sn * sx;
    m.c = -sn * sy;
    m.d = cs * sy;
    m.tx = x - (m.a * w * 0.5f + m.c * h * 0.5f);
    m.ty = y - (m.b * w * 0.5f + m.d * h * 0.5f);
    return m;
}

zb::QuadColor colourOf(const StandInLook& look, float opacity)
{
    return zb::QuadColor{look.r / 255.0f, look.g / 255.0f, look.b / 255.0f, look.a / 255.0f * opacity};
}

void standIn(zb::Painter& painter, const zb::QuadTransform& m, int32_t kind, float w, float h, float opacity)
{
    const StandInLook& look = standInLook(kind);
    if (look.a == 0 || look.size <= 0.0f) {
        return;
    }
    const float cx = w * 0.5f, cy = h * 0.5f, r = look.size * 0.5f;
    const zb::QuadColor colour = colourOf(look, opacity);
    switch (look.shape) {
    case StandInShape::Square:
        painter.drawRect(m, cx - r, cy - r, cx + r, cy + r, colour);
        break;
    case StandInShape::Diamond: {
        const float xy[8] = {cx, cy - r, cx + r, cy, cx, cy + r, cx - r, cy};
        painter.drawPolygon(m, xy, 4, colour);
        break;
    }
    case StandInShape::Round:
    case StandInShape::Ring: {
        float xy[24];
        for (int i = 0; i < 12; ++i) {
            const float t = 3.14159265f * 2.0f * (i + 0.5f) / 12.0f;
            xy[2 * i] = cx + r * std::cos(t);
            xy[2 * i + 1] = cy + r * std::sin(t);
        }
        painter.drawPolygon(m, xy, 12, colour);
        if (look.shape == StandInShape::Ring) {
            const zb::QuadColor core{1.0f, 1.0f, 1.0f, 0.8f * opacity};
            painter.drawRect(m, cx - r * 0.35f, cy - r * 0.35f, cx + r * 0.35f, cy + r * 0.35f, core);
        }
        break;
    }
    }
    // Row and column blasters carry a stripe along their axis.
    if (isLineKind(kind)) {
        const bool row = (kind - JEWEL_ROW_0) % 3 == 0;
        const zb::QuadColor stripe{1.0f, 1.0f, 1.0f, 0.85f * opacity};
        if (row) {
            painter.drawRect(m, cx - r, cy - 7, cx + r, cy + 7, stripe);
        } else {
            painter.drawRect(m, cx - 7, cy - r, cx + 7, cy + r, stripe);
        }
    }
}

} // namespace

zb::QuadTransform BoardPainter::boardTransform(GameBoard& board)
{
    const BoardNode& n = board.node();
    zb::QuadTransform m;
    m.a = n.m_fScaleX;
    m.d = n.m_fScaleY;
    m.tx = n.m_fX;
    m.ty = n.m_fY;
    return m;
}

void BoardPainter::draw(zb::Painter& painter, GameBoard& board)
{
    if (!board.node().m_bVisible) {
        return;
    }
    const zb::QuadTransform toWorld = boardTransform(board);
    drawTiles(painter, board, toWorld);
    drawElements(painter, g_pCovers, toWorld);
    drawElements(painter, g_pSpecialCandyGAndM, toWorld);
    clipSpawnCells(painter, board, toWorld);
    drawElements(painter, g_pCandys, toWorld);
    painter.popStencil();
    drawElements(painter, g_pMasks_Ice, toWorld);
    drawElements(painter, g_pMasks_Lock, toWorld);
}

void BoardPainter::drawTiles(zb::Painter& painter, GameBoard& board, const zb::QuadTransform& toWorld)
{
    const float size = kCellSize * kTileScale;
    for (int32_t row = 0; row < real_row_cnt; ++row) {
        for (int32_t col = 0; col < real_col_cnt; ++col) {
            if (!board.isPlayable(col, row)) {
                continue;
            }
            const int tile = (row + col) % 2 == 0 ? 0 : 1;
            const float x = (col + 0.5f) * kCellSize, y = (row + 0.5f) * kCellSize;
            const zb::PictureBook::Picture& picture = m_pictures.get(kTilePictures[tile]);
            if (picture.texture) {
                const float w = picture.frame.contentWidth(), h = picture.frame.contentHeight();
                const zb::QuadTransform m = combine(toWorld, centred(x, y, 0, kTileScale, kTileScale, w, h));
                painter.drawFrame(picture.texture, picture.frame, m, zb::QuadColor{});
            } else {
                painter.drawRect(toWorld, x - size / 2, y - size / 2, x + size / 2, y + size / 2, kTileStandIn[tile]);
            }
        }
    }
}

void BoardPainter::clipSpawnCells(zb::Painter& painter, GameBoard& board, const zb::QuadTransform& toWorld)
{
    // New pieces start one cell above their spawn point and stay hidden until they fall onto the
    // board; so do pieces passing through a channel between its two ends.
    painter.beginStencil();
    auto hideCell = [&](float col, float row) {
        painter.addStencilRect(toWorld, col * kCellSize, row * kCellSize, (col + 1) * kCellSize, (row + 1) * kCellSize);
    };
    const ScreenInfo& screen = board.levelInfo().screen;
    for (const LevelPoint& p : screen.new_points) {
        hideCell(p.x, p.y + 1);
    }
    for (const MovePoint& pass : screen.from_pairs) {
        hideCell(pass.first.x, pass.first.y - 1);
        hideCell(pass.second.x, pass.second.y + 1);
    }
    painter.pushStencil(true);
}

void BoardPainter::drawElements(zb::Painter& painter, const CandyArray* elements, const zb::QuadTransform& toWorld)
{
    if (!elements) {
        return;
    }
    m_vOrder.clear();
    for (const CandyBlock* e : *elements) {
        if (e->isDrawn() && e->m_bVisible && e->m_fOpacity > 0.0f) {
            m_vOrder.push_back(e);
        }
    }
    // Drawing order within a layer: by depth, then as added. Nearly all elements share one depth,
    // so an insertion sort is quick, keeps equal depths in order and needs no scratch memory.
    for (size_t i = 1; i < m_vOrder.size(); ++i) {
        const CandyBlock* e = m_vOrder[i];
        size_t j = i;
        for (; j > 0 && m_vOrder[j - 1]->m_nZOrder > e->m_nZOrder; --j) {
            m_vOrder[j] = m_vOrder[j - 1];
        }
        m_vOrder[j] = e;
    }
    for (const CandyBlock* e : m_vOrder) {
        drawElement(painter, *e, toWorld);
    }
}

void BoardPainter::drawElement(zb::Painter& painter, const CandyBlock& e, const zb::QuadTransform& toWorld)
{
    const float opacity = std::min(1.0f, e.m_fOpacity / 255.0f);
    const zb::PictureBook::Picture& picture = m_pictures.get(e.m_strPicture);
    if (picture.texture) {
        const float w = picture.frame.contentWidth(), h = picture.frame.contentHeight();
        const zb::QuadTransform m = combine(toWorld, centred(e.m_fX, e.m_fY, e.m_fRotation, e.m_fScaleX, e.m_fScaleY, w, h));
        painter.drawFrame(picture.texture, picture.frame, m, zb::QuadColor{1, 1, 1, opacity});
        return;
    }
    const float side = e.m_nType == JEWEL_PIE_FRAME || e.m_nType == JEWEL_CAKE_FRAME ? 2 * kCellSize : kCellSize;
    const zb::QuadTransform m = combine(toWorld, centred(e.m_fX, e.m_fY, e.m_fRotation, e.m_fScaleX, e.m_fScaleY, side, side));
    standIn(painter, m, e.m_nType, side, side, opacity);
}
