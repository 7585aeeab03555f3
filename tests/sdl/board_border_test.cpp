// The frame around the board's cells: which outer corners, half edges and inner corners a map gets.
#include "BoardBorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows of the map from the top, as in a level file.
std::vector<BorderPiece> borderOf(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    return boardBorder(w, h, [&](int c, int r) { return rows[h - 1 - r][c] - '0'; });
}

int count(const std::vector<BorderPiece>& pieces, BorderPiece::Kind kind) {
    int n = 0;
    for (const BorderPiece& p : pieces) {
        n += p.kind == kind;
    }
    return n;
}

struct BorderCase {
    const char* what;
    std::vector<std::string> map;
    int outer, edges, inner;
};

} // namespace

TEST(BoardBorder, PiecesFollowTheHolesOfTheMap) {
    const BorderCase cases[] = {
        {"one cell: four corners, no edge (no partner along any side)", {"1"}, 4, 0, 0},
        {"3 x 3: four corners and two halves on each side of each edge cell",
         {"111", "111", "111"},
         4,
         16,
         0},
        {"a hole in the middle is framed by four inner corners", {"111", "101", "111"}, 4, 16, 4},
        // The notch gets two outer corners of its own, loses four halves and gets one inner corner.
        {"a missing corner cell", {"011", "111", "111"}, 5, 12, 1},
        {"a cell of value 2 is playable but no partner: halves run only towards the partner",
         {"12"},
         4,
         2,
         0},
        {"two cells side by side", {"11"}, 4, 4, 0},
        {"an empty map has no frame", {"000", "000"}, 0, 0, 0},
    };
    for (const BorderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pieces = borderOf(c.map);
        EXPECT_EQ(count(pieces, BorderPiece::OuterCorner), c.outer);
        EXPECT_EQ(count(pieces, BorderPiece::Edge), c.edges);
        EXPECT_EQ(count(pieces, BorderPiece::InnerCorner), c.inner);
    }
}

TEST(BoardBorder, PicturesSitOnTheirCornersAndSides) {
    const auto pieces = borderOf({"11", "01"});
    bool sawOuter = false, sawEdge = false, sawInner = false;
    for (const BorderPiece& p : pieces) {
        if (p.kind == BorderPiece::OuterCorner && p.col == 0 && p.row == 1 && p.number == 0) {
            // Upper left corner of the cell: the picture's lower right corner on the cell's centre.
            EXPECT_FLOAT_EQ(p.x, 44.0f);
            EXPECT_FLOAT_EQ(p.y, 132.0f);
            EXPECT_FLOAT_EQ(p.anchorX, 1.0f);
            EXPECT_FLOAT_EQ(p.anchorY, 0.0f);
            EXPECT_STREQ(borderPicture(p), "map/map_bar_outer_0.png");
            sawOuter = true;
        }
        if (p.kind == BorderPiece::Edge && p.col == 0 && p.row == 1 && p.number == 1) {
            // The top side's right half: the next cell to the right is a partner, above is outside.
            EXPECT_EQ(p.half, 1);
            EXPECT_FLOAT_EQ(p.x, 66.0f);
            EXPECT_FLOAT_EQ(p.y, 178.0f) << "the band's middle, 2 units outside the edge";
            EXPECT_FLOAT_EQ(p.anchorY, 0.5f);
            EXPECT_STREQ(borderPicture(p), "map/map_bar_line_1.png");
            sawEdge = true;
        }
        if (p.kind == BorderPiece::InnerCorner) {
            // The hole at (0, 0) meets its partners above and to the right at its upper right
            // corner: the picture's lower left corner lies on the hole's centre.
            EXPECT_EQ(p.col, 0);
            EXPECT_EQ(p.row, 0);
            EXPECT_EQ(p.number, 1);
            EXPECT_FLOAT_EQ(p.x, 44.0f);
            EXPECT_FLOAT_EQ(p.y, 44.0f);
            EXPECT_FLOAT_EQ(p.anchorX, 0.0f);
            EXPECT_FLOAT_EQ(p.anchorY, 0.0f);
            EXPECT_STREQ(borderPicture(p), "map/map_bar_inner_1.png");
            sawInner = true;
        }
    }
    EXPECT_TRUE(sawOuter && sawEdge && sawInner);
}
