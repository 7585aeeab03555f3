// How board elements look while their pictures are missing: a colour and a shape per kind.
#pragma once

#include <cstdint>

enum class StandInShape : uint8_t { Square, Round, Diamond, Ring };

struct StandInLook {
    uint8_t r, g, b, a;
    StandInShape shape;
    float size; // side in board units (88 is one cell)
};

// The look of an element kind (JEWEL_TYPE); unknown kinds get a plain grey square.
const StandInLook& standInLook(int32_t nKind);

// Pictures the board asks for and no loaded atlas has get frames of their size without a page,
// so pieces can be touched (and are drawn as stand-ins) before the art exists.
void addStandInPieceFrames();
