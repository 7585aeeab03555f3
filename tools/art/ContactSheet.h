// A labelled overview page of every frame of an atlas, so the whole look can be reviewed at once.
#pragma once

#include "AtlasPacker.h"

#include <string>

namespace zbart {

// Draws one line of text in the given colour (0xRRGGBBAA) with FreeType; an empty image for "".
Image renderText(const std::string& fontFile, int pixelSize, const std::string& text, uint32_t rgba);

// Every frame of list (cut from page) in name order on a grid of cells, each labelled with its name
// and, on a light checkerboard, so transparent parts stay visible.
Image contactSheet(const FrameList& list, const Image& page, const std::string& title,
                   const std::string& fontFile);

} // namespace zbart
