// How the pieces look to players who see colours differently: simulated colour vision, and the
// contact sheet of the six colour pieces and their specials as drawn, in grey and as simulated.
#pragma once

#include "AtlasPacker.h"

#include <string>

namespace zbart {

enum class Vision { AsDrawn, Grey, RedGreenProtan, RedGreenDeutan, BlueYellowTritan };

// The picture as a player with that vision sees it: each colour in linear light through the
// vision's matrix, then back to sRGB; alpha is kept.
Image simulateVision(const Image& image, Vision vision);

// One panel per vision side by side, each a grid of the six colours (columns) in every form drawn
// from the colour shapes (rows: plain, row and column blasters, bomb, egg, time bomb, and the plain
// piece at phone size), on board tiles. Throws std::runtime_error naming a frame the list lacks.
Image colourVisionSheet(const FrameList& list, const Image& page, const std::string& fontFile);

} // namespace zbart
