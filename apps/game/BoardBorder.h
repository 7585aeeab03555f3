// The pieces of the frame around the board's cells: outer corners, straight half edges and inner
// corners, found from the level's map as the level screen lays them out. The frame is a band
// 12 units wide, from 4 inside a playable cell's edge to 8 outside it.
#pragma once

#include <functional>
#include <vector>

struct BorderPiece {
    enum Kind { OuterCorner, Edge, InnerCorner };
    Kind kind = OuterCorner;
    int number =
        0; // the picture number: corner 0 upper left .. 3 lower left; side 0 left, 1 top, 2 right, 3 bottom
    int col = 0, row = 0;
    // Where the picture goes, in board units (cells of 88, row 0 at the bottom), and which point of
    // the picture sits there (a fraction of its size, 0,0 the lower left).
    float x = 0, y = 0;
    float anchorX = 0.5f, anchorY = 0.5f;
    // For straight edges: which half of the side (0 towards the lower or left end, 1 the other).
    int half = 0;
};

// mapValue(col, row) is the level's map value of a cell on the board. Outside the board counts as
// a hole; a cell is playable when its value is not 0 and a partner when it is exactly 1.
std::vector<BorderPiece> boardBorder(int cols, int rows, const std::function<int(int, int)>& mapValue);

// The picture names: "map/map_bar_outer_%d.png", "map/map_bar_line_%d.png", "map/map_bar_inner_%d.png".
const char* borderPicture(const BorderPiece& piece);
