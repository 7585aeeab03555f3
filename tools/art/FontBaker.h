// Bakes a bitmap font (a .fnt text description and its PNG page) from a TrueType font with FreeType.
#pragma once

#include "AtlasPacker.h"

#include <cstdint>
#include <string>

namespace zbart {

struct FontStyle {
    std::string fontFile;             // a .ttf or .otf file
    int pixelSize = 48;               // size of the em on the page, in page pixels
    std::string chars = "0123456789"; // the characters to bake (ASCII)
    uint32_t fillTop = 0xFFFFFFFF;    // vertical gradient of the letters, 0xRRGGBBAA
    uint32_t fillBottom = 0xFFFFFFFF;
    uint32_t outline = 0x000000FF; // colour of the outline
    int outlineWidth = 0;          // page pixels; 0 for none
    uint32_t shadow = 0x00000080;  // drop shadow below the letters
    int shadowOffset = 0;          // page pixels downwards; 0 for none
    int designScale = 2;           // page pixels per design point
};

struct BakedFont {
    std::string fnt; // the text description, its page named pageFileName
    Image page;
};

// Throws std::runtime_error when the font cannot be read or a character is missing from it.
BakedFont bakeFont(const FontStyle& style, const std::string& pageFileName);

} // namespace zbart
