// Simulated colour vision and the colour-vision contact sheet of the colour pieces.
#include "ColourVision.h"

#include "ContactSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace zbart {

namespace {

// Shows a picture as viewers with other colour vision see it and builds a comparison sheet from
// atlas frames. colourVisionSheet cuts the frames out with frameImage, draws them once into a
// single panel, then sends that panel through simulateVision for each entry of kVisions and sets
// the results side by side. The two tables drive the layout: an entry in kVisions adds a panel and
// one in kForms adds a row. simulateVision converts to linear light, applies the matrix and
// converts back.
struct VisionInfo {
    Vision vision;
    const char* title;
    // Each row makes one output channel, and its weights add up to 1 within rounding, so black,
    // white and greys come through unchanged.
    float matrix[3][3]; // linear RGB in, linear RGB out
};

// The dichromat matrices are Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model
// for Simulation of Color Vision Deficiency", at severity 1.0, applied in linear RGB. Grey is the
// luminance of BT.709 (the sRGB primaries).
constexpr VisionInfo kVisions[] = {
    {Vision::AsDrawn, "as drawn", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {Vision::Grey,
     "grey",
     {{0.2126f, 0.7152f, 0.0722f}, {0.2126f, 0.7152f, 0.0722f}, {0.2126f, 0.7152f, 0.0722f}}},
    {Vision::RedGreenProtan,
     "red-green (protanopia)",
     {{0.152286f, 1.052583f, -0.204868f},
      {0.114503f, 0.786281f, 0.099216f},
      {-0.003882f, -0.048116f, 1.051998f}}},
    {Vision::RedGreenDeutan,
     "red-green (deuteranopia)",
     {{0.367322f, 0.860646f, -0.227968f},
      {0.280085f, 0.672501f, 0.047413f},
      {-0.011820f, 0.042940f, 0.968881f}}},
    {Vision::BlueYellowTritan,
     "blue-yellow (tritanopia)",
     {{1.255528f, -0.076749f, -0.178779f},
      {-0.078411f, 0.930809f, 0.147602f},
      {0.004733f, 0.691367f, 0.303900f}}},
};

// The forms drawn from the six colour shapes, as frame-name prefixes of the symbol atlas.
struct Form {
    // The colour number and ".png" are appended, so "row" in the fourth column asks for
    // "row3.png".
    const char* prefix;
    const char* label;
};
constexpr Form kForms[] = {
    {"f", "plain"},   {"row", "row"}, {"col", "column"},
    {"bomb", "bomb"}, {"egg", "egg"}, {"bomb_timer_frame_", "time bomb"},
};

constexpr uint32_t kBackground = 0x3A2F4AFF;
constexpr uint32_t kTileLight = 0xFDF4FFFF, kTileDark = 0xE9DCF7FF; // the board's two tiles
// A picture of 76 in a cell of 84 leaves at least 4 pixels of tile showing on each side.
constexpr int kCell = 84, kPicture = 76, kGap = 20, kLabelWidth = 130, kHeader = 48, kTitle = 36;
// A board cell is 88 points, about 7 mm across on a phone: roughly 28 pixels on a desktop screen.
constexpr int kPhoneCell = 28;

// The sRGB curve undone: a byte becomes light from 0 to 1, with a straight piece near black. 128
// gives about 0.216, not 0.5, which is why matrices cannot be applied to the bytes directly.
float toLinear(uint8_t v) {
    const float c = v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

uint8_t toSrgb(float c) {
    // The matrices have negative weights and weights above 1, so results can leave the range. Pure
    // red under the tritan matrix gives 1.26 red and -0.08 green; unclamped, these would wrap in
    // the cast to a byte.
    c = std::clamp(c, 0.0f, 1.0f);
    const float v = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// A vision without an entry falls back to the first one, as drawn, so the picture then comes back
// unchanged.
const VisionInfo& infoOf(Vision vision) {
    for (const VisionInfo& v : kVisions)
        if (v.vision == vision) return v;
    return kVisions[0];
}

// Rebuilds the untrimmed picture, so pieces keep their true size and centring relative to each
// other whatever was trimmed off. The first frame of that name is used.
Image frameImage(const FrameList& list, const Image& page, const std::string& name) {
    for (const PackedFrame& f : list.frames) {
        if (f.name != name) continue;
        // At least 1 x 1, since the sizes come from a file and may be 0.
        Image source(std::max(1, f.sourceWidth), std::max(1, f.sourceHeight));
        copyInto(source, page, f.frame, f.sourceColorRect.x, f.sourceColorRect.y);
        return source;
    }
    throw std::runtime_error("colour-vision sheet: the atlas has no " + name);
}

void centreText(Image& sheet, const Image& text, int x, int y, int w) {
    const Image shown = scaleToFit(text, w, text.height);
    blendOver(sheet, shown, x + (w - shown.width) / 2, y);
}

} // namespace

Image simulateVision(const Image& image, Vision vision) {
    const VisionInfo& info = infoOf(vision);
    if (info.vision == Vision::AsDrawn) return image;
    // One curve value per possible byte, so the costly power is not computed again for each pixel.
    std::array<float, 256> linear{};
    for (int i = 0; i < 256; ++i)
        linear[static_cast<size_t>(i)] = toLinear(static_cast<uint8_t>(i));
    Image out = image;
    for (size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        uint8_t* p = &out.pixels[i];
        // All three channels are read before any is written; otherwise green and blue would be
        // mixed from an already changed red.
        const float rgb[3] = {linear[p[0]], linear[p[1]], linear[p[2]]};
        for (int c = 0; c < 3; ++c) {
            const float* row = info.matrix[c];
            p[c] = toSrgb(row[0] * rgb[0] + row[1] * rgb[1] + row[2] * rgb[2]);
        }
    }
    return out;
}

Image colourVisionSheet(const FrameList& list, const Image& page, const std::string& fontFile) {
    constexpr int kColours = 6;
    constexpr int kFormRows = static_cast<int>(sizeof kForms / sizeof kForms[0]);
    constexpr int kPanelWidth = kColours * kCell;
    // Six rows of 84 plus the phone strip of 28 with 8 pixels above and below: 548.
    constexpr int kPanelHeight = kFormRows * kCell + kPhoneCell + 16;

    // The panel as drawn, on the board's tiles; every vision is this panel seen differently.
    Image panel(kPanelWidth, kPanelHeight);
    for (int r = 0; r < kFormRows; ++r)
        for (int c = 0; c < kColours; ++c) {
            const int x = c * kCell, y = r * kCell;
            fillRect(panel, Rect{x, y, kCell, kCell}, (r + c) % 2 ? kTileDark : kTileLight);
            const Image shown = scaleToFit(
                frameImage(list, page, kForms[r].prefix + std::to_string(c) + ".png"), kPicture, kPicture);
            blendOver(panel, shown, x + (kCell - shown.width) / 2, y + (kCell - shown.height) / 2);
        }
    const int phoneY = kFormRows * kCell + 8;
    for (int c = 0; c < kColours; ++c) {
        // Centres the small tile under its column: (84 - 28) / 2 puts the first one at 28.
        const int x = c * kCell + (kCell - kPhoneCell) / 2;
        fillRect(panel, Rect{x, phoneY, kPhoneCell, kPhoneCell}, c % 2 ? kTileDark : kTileLight);
        const Image shown =
            scaleToFit(frameImage(list, page, "f" + std::to_string(c) + ".png"), kPhoneCell, kPhoneCell);
        blendOver(panel, shown, x + (kPhoneCell - shown.width) / 2, phoneY + (kPhoneCell - shown.height) / 2);
    }

    constexpr int kVisionCount = static_cast<int>(sizeof kVisions / sizeof kVisions[0]);
    // Five panels of 504, each with a gap of 20, after the label column make 2750 wide; the last
    // gap serves as the right margin.
    Image sheet(kLabelWidth + kVisionCount * (kPanelWidth + kGap), kHeader + kTitle + kPanelHeight + kGap);
    fillRect(sheet, Rect{0, 0, sheet.width, sheet.height}, kBackground);
    blendOver(sheet,
              renderText(fontFile, 28, "The colour pieces as players with other colour vision see them",
                         0xFFFFFFFF),
              12, 8);
    const int top = kHeader + kTitle;
    // Row labels are drawn once, at the left, because all panels share the same rows.
    for (int r = 0; r < kFormRows; ++r)
        blendOver(sheet, renderText(fontFile, 18, kForms[r].label, 0xFFFFFFFF), 12,
                  top + r * kCell + kCell / 2 - 12);
    blendOver(sheet, renderText(fontFile, 18, "phone size", 0xFFFFFFFF), 12,
              top + phoneY + kPhoneCell / 2 - 12);
    for (int v = 0; v < kVisionCount; ++v) {
        const int x = kLabelWidth + v * (kPanelWidth + kGap);
        centreText(sheet, renderText(fontFile, 20, kVisions[v].title, 0xFFFFFFFF), x, kHeader + 4,
                   kPanelWidth);
        // The tiles are part of the panel, so the background changes with the pieces and their
        // contrast can be judged. Titles and labels lie outside it and keep their colour.
        blendOver(sheet, simulateVision(panel, kVisions[v].vision), x, top);
    }
    return sheet;
}

} // namespace zbart
