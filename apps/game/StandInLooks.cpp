// How board elements look while their pictures are missing.
#include "StandInLooks.h"

#include "board/BoardModel.h"
#include "board/JewelType.h"
#include "platform/core/SpriteFrameCache.h"

#include <string>

namespace {

constexpr uint8_t kColours[6][3] = {
    {230, 60, 60}, {250, 150, 40}, {245, 220, 50}, {70, 190, 80}, {60, 130, 235}, {170, 80, 210},
};

constexpr StandInLook piece(int colour, StandInShape shape, float size = 70.0f) {
    return StandInLook{kColours[colour][0], kColours[colour][1], kColours[colour][2], 255, shape, size};
}

constexpr StandInLook flat(uint8_t r, uint8_t g, uint8_t b, uint8_t a, StandInShape shape, float size) {
    return StandInLook{r, g, b, a, shape, size};
}

// Indexed by kind, like the picture table.
constexpr StandInLook kLooks[kJewelKinds] = {
    piece(0, StandInShape::Round), piece(1, StandInShape::Square), piece(2, StandInShape::Diamond),
    piece(3, StandInShape::Round), piece(4, StandInShape::Square), piece(5, StandInShape::Diamond),
    // row, column, bomb of each colour: drawn larger
    piece(0, StandInShape::Square, 78), piece(0, StandInShape::Square, 78), piece(0, StandInShape::Ring, 80),
    piece(1, StandInShape::Square, 78), piece(1, StandInShape::Square, 78), piece(1, StandInShape::Ring, 80),
    piece(2, StandInShape::Square, 78), piece(2, StandInShape::Square, 78), piece(2, StandInShape::Ring, 80),
    piece(3, StandInShape::Square, 78), piece(3, StandInShape::Square, 78), piece(3, StandInShape::Ring, 80),
    piece(4, StandInShape::Square, 78), piece(4, StandInShape::Square, 78), piece(4, StandInShape::Ring, 80),
    piece(5, StandInShape::Square, 78), piece(5, StandInShape::Square, 78), piece(5, StandInShape::Ring, 80),
    flat(255, 120, 200, 255, StandInShape::Diamond, 74), // 24 drop item
    flat(160, 90, 40, 255, StandInShape::Diamond, 74),   // 25 drop item
    flat(60, 60, 70, 255, StandInShape::Square, 84),     // 26 oil stone
    flat(150, 150, 150, 255, StandInShape::Round, 76),   // 27 falling stone
    flat(120, 120, 120, 255, StandInShape::Round, 76),   // 28 falling stone
    flat(110, 60, 30, 255, StandInShape::Square, 84),    // 29 chocolate
    flat(80, 40, 20, 255, StandInShape::Square, 84),     // 30 chocolate
    flat(200, 200, 190, 255, StandInShape::Square, 84),  // 31 stone, 1 layer
    flat(180, 180, 170, 255, StandInShape::Square, 84),  // 32
    flat(160, 160, 150, 255, StandInShape::Square, 84),  // 33
    flat(140, 140, 130, 255, StandInShape::Square, 84),  // 34
    flat(120, 120, 110, 255, StandInShape::Square, 84),  // 35 stone, 5 layers
    piece(0, StandInShape::Ring), piece(1, StandInShape::Ring), piece(2, StandInShape::Ring),
    piece(3, StandInShape::Ring), piece(4, StandInShape::Ring), piece(5, StandInShape::Ring),
    flat(240, 240, 255, 255, StandInShape::Round, 78),   // 42 colour clearer
    flat(255, 255, 255, 255, StandInShape::Ring, 80),    // 43 wheel
    flat(230, 180, 110, 255, StandInShape::Square, 170), // 44 pie frame (covers four cells)
    flat(240, 200, 150, 255, StandInShape::Square, 170), // 45 cake frame
    flat(250, 210, 220, 255, StandInShape::Square, 86), flat(245, 190, 205, 255, StandInShape::Square, 86),
    flat(240, 170, 190, 255, StandInShape::Square, 86), flat(250, 210, 220, 255, StandInShape::Square, 86),
    flat(245, 190, 205, 255, StandInShape::Square, 86), flat(240, 170, 190, 255, StandInShape::Square, 86),
    flat(250, 210, 220, 255, StandInShape::Square, 86), flat(245, 190, 205, 255, StandInShape::Square, 86),
    flat(240, 170, 190, 255, StandInShape::Square, 86), flat(250, 210, 220, 255, StandInShape::Square, 86),
    flat(245, 190, 205, 255, StandInShape::Square, 86), flat(240, 170, 190, 255, StandInShape::Square, 86),
    flat(90, 200, 120, 255, StandInShape::Diamond, 80), // 58 monster
    flat(120, 210, 255, 110, StandInShape::Square, 86), // 59 jelly, 1 layer
    flat(80, 170, 255, 150, StandInShape::Square, 86),  // 60 jelly, 2 layers
    flat(30, 30, 30, 110, StandInShape::Square, 86),    // 61 oil
    flat(20, 20, 20, 160, StandInShape::Square, 86),    // 62 oil
    flat(200, 200, 220, 160, StandInShape::Ring, 84),   // 63 lock
    flat(170, 170, 200, 200, StandInShape::Ring, 84),   // 64 lock
    flat(128, 128, 128, 255, StandInShape::Square, 60), flat(128, 128, 128, 255, StandInShape::Square, 60),
    flat(128, 128, 128, 255, StandInShape::Square, 60), flat(128, 128, 128, 255, StandInShape::Square, 60),
    flat(128, 128, 128, 255, StandInShape::Square, 60), flat(128, 128, 128, 255, StandInShape::Square, 60),
    flat(128, 128, 128, 255, StandInShape::Square, 60), flat(128, 128, 128, 255, StandInShape::Square, 60),
    flat(128, 128, 128, 255, StandInShape::Square, 60), flat(128, 128, 128, 255, StandInShape::Square, 60),
    flat(128, 128, 128, 255, StandInShape::Square, 60), // goal icons 65-75
    flat(0, 0, 0, 0, StandInShape::Square, 0),          // 76 empty placeholder: invisible
};

constexpr StandInLook kUnknown = flat(128, 128, 128, 255, StandInShape::Square, 60);

} // namespace

const StandInLook& standInLook(int32_t nKind) {
    return isJewelKind(nKind) ? kLooks[nKind] : kUnknown;
}

void addStandInPieceFrames() {
    zb::SpriteFrameCache& frames = zb::SpriteFrameCache::getInstance();
    for (int32_t kind = 0; kind < kJewelKinds; ++kind) {
        const std::string name = jewelPicture(kind);
        if (name.empty() || frames.hasSpriteFrame(name)) {
            continue;
        }
        const float side = kind == JEWEL_PIE_FRAME || kind == JEWEL_CAKE_FRAME ? 2 * kCellSize : kCellSize;
        frames.addSpriteFrame(zb::make<zb::SpriteFrame>(name, std::string(), zb::Rect(0, 0, side, side),
                                                        false, zb::Vec2(0, 0), zb::Size(side, side), 1.0f));
    }
}
