// The pieces of the frame around the board's cells.
#include "BoardBorder.h"

namespace {

constexpr float kCell = 88.0f;

constexpr const char* kOuter[4] = {"map/map_bar_outer_0.png", "map/map_bar_outer_1.png",
                                   "map/map_bar_outer_2.png", "map/map_bar_outer_3.png"};
constexpr const char* kLine[4] = {"map/map_bar_line_0.png", "map/map_bar_line_1.png",
                                  "map/map_bar_line_2.png", "map/map_bar_line_3.png"};
constexpr const char* kInner[4] = {"map/map_bar_inner_0.png", "map/map_bar_inner_1.png",
                                   "map/map_bar_inner_2.png", "map/map_bar_inner_3.png"};

// Corners 0 upper left, 1 upper right, 2 lower right, 3 lower left: their direction.
constexpr int kCornerDx[4] = {-1, 1, 1, -1};
constexpr int kCornerDy[4] = {1, 1, -1, -1};
// Sides 0 left, 1 top, 2 right, 3 bottom: the direction across them.
constexpr int kSideDx[4] = {-1, 0, 1, 0};
constexpr int kSideDy[4] = {0, 1, 0, -1};

} // namespace

std::vector<BorderPiece> boardBorder(int cols, int rows, const std::function<int(int, int)>& mapValue) {
    auto value = [&](int c, int r) { return c < 0 || r < 0 || c >= cols || r >= rows ? 0 : mapValue(c, r); };
    auto hole = [&](int c, int r) { return value(c, r) == 0; };
    auto partner = [&](int c, int r) { return value(c, r) == 1; };
    std::vector<BorderPiece> pieces;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const float cx = (col + 0.5f) * kCell, cy = (row + 0.5f) * kCell;
            if (!hole(col, row)) {
                for (int k = 0; k < 4; ++k) {
                    const int dx = kCornerDx[k], dy = kCornerDy[k];
                    if (hole(col + dx, row) && hole(col, row + dy) && hole(col + dx, row + dy)) {
                        // The picture's opposite corner on the cell's centre: it covers that quarter.
                        BorderPiece p;
                        p.kind = BorderPiece::OuterCorner;
                        p.number = k;
                        p.col = col;
                        p.row = row;
                        p.x = cx;
                        p.y = cy;
                        p.anchorX = dx < 0 ? 1.0f : 0.0f;
                        p.anchorY = dy < 0 ? 1.0f : 0.0f;
                        pieces.push_back(p);
                    }
                }
                for (int s = 0; s < 4; ++s) {
                    const int ax = kSideDx[s], ay = kSideDy[s]; // across the side
                    // Along the side: the two halves point down/left (0) and up/right (1).
                    for (int half = 0; half < 2; ++half) {
                        const int step = half == 0 ? -1 : 1;
                        const int lx = ax == 0 ? step : 0, ly = ay == 0 ? step : 0;
                        if (partner(col + lx, row + ly) && hole(col + ax, row + ay) &&
                            hole(col + ax + lx, row + ay + ly)) {
                            BorderPiece p;
                            p.kind = BorderPiece::Edge;
                            p.number = s;
                            p.col = col;
                            p.row = row;
                            p.half = half;
                            // The middle of that half of the side, 2 units outside the cell's edge
                            // (the middle of the frame's band); the picture is centred there.
                            p.x = cx + ax * (kCell * 0.5f + 2.0f) + lx * kCell * 0.25f;
                            p.y = cy + ay * (kCell * 0.5f + 2.0f) + ly * kCell * 0.25f;
                            p.anchorX = 0.5f;
                            p.anchorY = 0.5f;
                            pieces.push_back(p);
                        }
                    }
                }
            } else {
                for (int k = 0; k < 4; ++k) {
                    const int dx = kCornerDx[k], dy = kCornerDy[k];
                    const int nc = col + dx, nr = row + dy;
                    if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) {
                        continue;
                    }
                    if (partner(col + dx, row) && partner(col, row + dy)) {
                        // Placed like an outer corner, on the hole cell: the picture's corner
                        // opposite that corner on the hole's centre.
                        BorderPiece p;
                        p.kind = BorderPiece::InnerCorner;
                        p.number = k;
                        p.col = col;
                        p.row = row;
                        p.x = cx;
                        p.y = cy;
                        p.anchorX = dx < 0 ? 1.0f : 0.0f;
                        p.anchorY = dy < 0 ? 1.0f : 0.0f;
                        pieces.push_back(p);
                    }
                }
            }
        }
    }
    return pieces;
}

const char* borderPicture(const BorderPiece& piece) {
    const int n = piece.number & 3;
    switch (piece.kind) {
    case BorderPiece::OuterCorner:
        return kOuter[n];
    case BorderPiece::Edge:
        return kLine[n];
    case BorderPiece::InnerCorner:
        return kInner[n];
    }
    return kOuter[0];
}
