// The contact sheet of an atlas: its frames untrimmed on a labelled grid.
#include "ContactSheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace zbart {

// Draws lines of text with FreeType and uses them to label a grid of all frames of an atlas.
// renderText measures the line first, then draws the glyphs into a picture of that size; it opens
// and closes the library and the font on every call, so calls share no state. contactSheet sorts a
// copy of the frames by name, restores each to its untrimmed size, and lays it on a checkerboard
// with its label below.
Image renderText(const std::string& fontFile, int pixelSize, const std::string& text, uint32_t rgba) {
    if (text.empty()) return Image();
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("text: FreeType does not start");
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libGuard(lib, &FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0)
        throw std::runtime_error("text: cannot read " + fontFile);
    // Declared after libGuard and so released before it; a face must be freed while its library
    // still exists.
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceGuard(face, &FT_Done_Face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // FreeType gives these metrics in 64ths of a pixel, so the shift yields whole pixels: 1152
    // becomes 18.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    // The descender is negative below the baseline, so subtracting it adds the depth.
    const int height = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
    int width = 0;
    // Unsigned, so bytes above 127 do not turn into negative character codes. Characters that fail
    // to load are skipped here and again when drawing, which keeps both passes in step.
    for (unsigned char c : text)
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(face->glyph->advance.x >> 6);
    // The 2 extra pixels and the pen starting at 1 leave a margin of one pixel at each end.
    Image img(std::max(1, width + 2), std::max(1, height));
    int pen = 1;
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned y = 0; y < g->bitmap.rows; ++y)
            for (unsigned x = 0; x < g->bitmap.width; ++x) {
                const int px = pen + g->bitmap_left + static_cast<int>(x);
                // bitmap_top counts upwards from the baseline: with an ascender of 18 and a top of
                // 13 the glyph starts in row 5.
                const int py = ascender - g->bitmap_top + static_cast<int>(y);
                // Glyphs may reach beyond their advance, even left of the pen, so stray pixels are
                // cut off.
                if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
                uint8_t* d = img.at(px, py);
                d[0] = static_cast<uint8_t>(rgba >> 24);
                d[1] = static_cast<uint8_t>(rgba >> 16);
                d[2] = static_cast<uint8_t>(rgba >> 8);
                // Coverage goes into alpha, scaled by the alpha of the colour. Taking the maximum
                // keeps a glyph's empty box from erasing its overlapping neighbour.
                d[3] = std::max(d[3], static_cast<uint8_t>(g->bitmap.buffer[y * g->bitmap.pitch + x] *
                                                           (rgba & 0xFF) / 255));
            }
        pen += static_cast<int>(g->advance.x >> 6);
    }
    return img;
}

Image contactSheet(const FrameList& list, const Image& page, const std::string& title,
                   const std::string& fontFile) {
    constexpr int kCell = 200, kPicture = 168, kLabel = 24, kColumns = 8, kHeader = 48;
    std::vector<PackedFrame> frames = list.frames;
    std::sort(frames.begin(), frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    // Rounds up, so 17 frames take 3 rows; an empty list still gets one.
    const int rows = std::max(1, static_cast<int>((frames.size() + kColumns - 1) / kColumns));
    Image sheet(kColumns * kCell, kHeader + rows * kCell);
    fillRect(sheet, Rect{0, 0, sheet.width, sheet.height}, 0x3A2F4AFF);
    blendOver(sheet, renderText(fontFile, 28, title, 0xFFFFFFFF), 12, 8);
    for (size_t i = 0; i < frames.size(); ++i) {
        const PackedFrame& f = frames[i];
        // Frame 10 lands in column 2 of row 1, at 400,248.
        const int cx = static_cast<int>(i % kColumns) * kCell,
                  cy = kHeader + static_cast<int>(i / kColumns) * kCell;
        for (int y = 0; y < kPicture; y += 12)
            for (int x = 0; x < kCell - 8; x += 12)
                fillRect(
                    sheet,
                    Rect{cx + 4 + x, cy + 4 + y, std::min(12, kCell - 8 - x), std::min(12, kPicture - y)},
                    ((x + y) / 12) % 2 ? 0xE8E4F0FF : 0xFFFFFFFF);
        Image source(std::max(1, f.sourceWidth), std::max(1, f.sourceHeight));
        copyInto(source, page, f.frame, f.sourceColorRect.x, f.sourceColorRect.y);
        const Image shown = scaleToFit(source, kCell - 12, kPicture - 8);
        blendOver(sheet, shown, cx + (kCell - shown.width) / 2, cy + 4 + (kPicture - shown.height) / 2);
        // Sizes are shown in design units: 200 pixels at scale 2 read as 100. designScale must not
        // be 0.
        std::string label = f.name + " " + std::to_string(f.sourceWidth / list.designScale) + "x" +
                            std::to_string(f.sourceHeight / list.designScale);
        Image text = renderText(fontFile, 13, label, 0xFFFFFFFF);
        // Long names are scaled down to the cell's width, so they do not run into the next label.
        blendOver(sheet, scaleToFit(text, kCell - 4, kLabel), cx + 2, cy + kPicture + 6);
    }
    return sheet;
}

} // namespace zbart
