// Draws the level screen's board in the order of its layers.
#include "BoardPainter.h"

#include "StandInLooks.h"

#include "board/CandyBlock.h"
#include "board/GameBoard.h"

#include <algorithm>
#include <cmath>

namespace {

// Two tile pictures make the checkerboard; they are drawn a little larger than a cell so no seam shows.
constexpr const char* kTilePictures[2] = {"block_01.png", "block_02.png"};
constexpr float kTileScale = 1.01f;
constexpr zb::QuadColor kTileStandIn[2] = {{0.32f, 0.36f, 0.62f, 0.9f}, {0.40f, 0.45f, 0.74f, 0.9f}};

zb::QuadTransform combine(const zb::QuadTransform& parent, const zb::QuadTransform& child) {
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
zb::QuadTransform centred(float x, float y, float degrees, float sx, float sy, float w, float h) {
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

zb::QuadColor colourOf(const StandInLook& look, float opacity) {
    return zb::QuadColor{look.r / 255.0f, look.g / 255.0f, look.b / 255.0f, look.a / 255.0f * opacity};
}

void standIn(zb::Painter& painter, const zb::QuadTransform& m, int32_t kind, float w, float h,
             float opacity) {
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

void BoardPainter::setBoard(GameBoard* board) {
    m_pBoard = board;
    m_vBorder.clear();
    if (board) {
        m_vBorder = boardBorder(board->colCount(), board->rowCount(),
                                [board](int c, int r) { return board->mapValue(c, r); });
    }
}

bool BoardPainter::drawContent(zb::SceneRenderer& renderer, zb::Node& node,
                               const zb::AffineTransform& toWorld, float opacity) {
    if (!m_pBoard) {
        return false;
    }
    if (&node == m_pBoard) {
        // The board's own content lies under all its layers.
        const zb::QuadTransform m = zb::SceneRenderer::toQuad(toWorld);
        drawTiles(renderer.painter(), m);
        drawBorder(renderer.painter(), m);
        return true;
    }
    if (auto* element = dynamic_cast<CandyBlock*>(&node)) {
        drawElement(renderer, *element, toWorld, opacity);
        return true;
    }
    return false;
}

void BoardPainter::drawTiles(zb::Painter& painter, const zb::QuadTransform& toWorld) {
    const float size = kCellSize * kTileScale;
    for (int32_t row = 0; row < m_pBoard->rowCount(); ++row) {
        for (int32_t col = 0; col < m_pBoard->colCount(); ++col) {
            if (!m_pBoard->isPlayable(col, row)) {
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
                painter.drawRect(toWorld, x - size / 2, y - size / 2, x + size / 2, y + size / 2,
                                 kTileStandIn[tile]);
            }
        }
    }
}

void BoardPainter::drawBorder(zb::Painter& painter, const zb::QuadTransform& toWorld) {
    constexpr float kThin = 5.0f; // stand-in lines, outside the cells
    const zb::QuadColor line{0.85f, 0.82f, 1.0f, 1.0f};
    for (const BorderPiece& p : m_vBorder) {
        const zb::PictureBook::Picture& picture = m_pictures.get(borderPicture(p));
        if (picture.texture) {
            const float w = picture.frame.contentWidth(), h = picture.frame.contentHeight();
            zb::QuadTransform m = toWorld;
            m.tx += toWorld.a * (p.x - p.anchorX * w);
            m.ty += toWorld.d * (p.y - p.anchorY * h);
            painter.drawFrame(picture.texture, picture.frame, m, zb::QuadColor{});
            continue;
        }
        const float x0 = p.col * kCellSize, y0 = p.row * kCellSize, x1 = x0 + kCellSize, y1 = y0 + kCellSize;
        const float mx = (x0 + x1) * 0.5f, my = (y0 + y1) * 0.5f;
        if (p.kind == BorderPiece::Edge) {
            // Along a top or bottom side (a..b) or a left or right one (c..d); halves overlap a
            // little so no seam shows between them at any scale.
            const float a = (p.half == 0 ? x0 : mx) - 1, b = (p.half == 0 ? mx : x1) + 1;
            const float c = (p.half == 0 ? y0 : my) - 1, d = (p.half == 0 ? my : y1) + 1;
            switch (p.number) {
            case 0:
                painter.drawRect(toWorld, x0 - kThin, c, x0, d, line);
                break;
            case 1:
                painter.drawRect(toWorld, a, y1, b, y1 + kThin, line);
                break;
            case 2:
                painter.drawRect(toWorld, x1, c, x1 + kThin, d, line);
                break;
            default:
                painter.drawRect(toWorld, a, y0 - kThin, b, y0, line);
                break;
            }
        } else if (p.kind == BorderPiece::OuterCorner) {
            // The two outer sides of that quarter, with the corner square between them.
            const bool left = p.number == 0 || p.number == 3, top = p.number == 0 || p.number == 1;
            const float sx0 = left ? x0 - kThin : mx, sx1 = left ? mx : x1 + kThin;
            const float sy0 = top ? my : y0 - kThin, sy1 = top ? y1 + kThin : my;
            if (top) {
                painter.drawRect(toWorld, sx0, y1, sx1, y1 + kThin, line);
            } else {
                painter.drawRect(toWorld, sx0, y0 - kThin, sx1, y0, line);
            }
            if (left) {
                painter.drawRect(toWorld, x0 - kThin, sy0, x0, sy1, line);
            } else {
                painter.drawRect(toWorld, x1, sy0, x1 + kThin, sy1, line);
            }
        } else {
            // Inside the hole, along the half sides that meet at that corner.
            const bool left = p.number == 0 || p.number == 3, top = p.number == 0 || p.number == 1;
            const float hx0 = left ? x0 : mx, hx1 = left ? mx : x1;
            const float vy0 = top ? my : y0, vy1 = top ? y1 : my;
            if (top) {
                painter.drawRect(toWorld, hx0, y1 - kThin, hx1, y1, line);
            } else {
                painter.drawRect(toWorld, hx0, y0, hx1, y0 + kThin, line);
            }
            if (left) {
                painter.drawRect(toWorld, x0, vy0, x0 + kThin, vy1, line);
            } else {
                painter.drawRect(toWorld, x1 - kThin, vy0, x1, vy1, line);
            }
        }
    }
}

void BoardPainter::drawElement(zb::SceneRenderer& renderer, CandyBlock& e, const zb::AffineTransform& toWorld,
                               float opacity) {
    const zb::Size& size = e.getContentSize();
    zb::QuadTransform m = zb::SceneRenderer::toQuad(toWorld);
    float w = size.width, h = size.height;
    if (!renderer.drawSprite(e, toWorld, opacity)) {
        // No picture: a stand-in of the kind's colour on the element's box (88 units, or the whole
        // 2 x 2 square for pie and cake frames, around the anchor when the frame has no size).
        if (w <= 0.0f || h <= 0.0f) {
            const float side =
                e.m_nType == JEWEL_PIE_FRAME || e.m_nType == JEWEL_CAKE_FRAME ? 2 * kCellSize : kCellSize;
            m.tx -= m.a * side * 0.5f + m.c * side * 0.5f;
            m.ty -= m.b * side * 0.5f + m.d * side * 0.5f;
            w = h = side;
        }
        standIn(renderer.painter(), m, e.m_nType, w, h, opacity);
    }
}
