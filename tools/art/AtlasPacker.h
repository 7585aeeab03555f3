// Packs named pictures onto one atlas page and reads and writes its frame list.
#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace zbart {

struct PackItem {
    std::string name; // frame name, e.g. "f0.png"
    Image image;
};

// One frame of a page, in the terms of the frame list: where the trimmed picture sits on the page
// (frame), where that part sat in the untrimmed picture (sourceColorRect) and the untrimmed size.
struct PackedFrame {
    std::string name;
    Rect frame;
    Rect sourceColorRect;
    int sourceWidth = 0;
    int sourceHeight = 0;

    // Centre of the trimmed part minus centre of the picture, y upwards, as frame lists give it.
    float offsetX() const { return sourceColorRect.x + sourceColorRect.w / 2.0f - sourceWidth / 2.0f; }
    float offsetY() const { return sourceHeight / 2.0f - (sourceColorRect.y + sourceColorRect.h / 2.0f); }
};

struct Atlas {
    Image page;
    std::vector<PackedFrame> frames; // in the order of the items given
};

struct PackOptions {
    int padding = 2;    // empty pixels between two frames, so filtering never bleeds
    int maxSize = 4096; // the page may not be wider or higher
    bool trim = true;   // cut away fully transparent borders
};

// Throws std::runtime_error on a duplicate name or when the pictures do not fit maxSize.
// The result depends only on the items, so the same sources always give the same page.
Atlas packAtlas(const std::vector<PackItem>& items, const PackOptions& options = PackOptions());

// The frame list ("format" 2 property list) of a page, with "designScale" in its metadata.
std::string writeFramesPlist(const Atlas& atlas, const std::string& textureFileName, int designScale);

struct FrameList {
    std::string textureFileName;
    int designScale = 1;
    int pageWidth = 0, pageHeight = 0;
    std::vector<PackedFrame> frames; // in file order
};
// Reads a frame list written by writeFramesPlist (or by another packer in format 2); throws on
// a document that is not such a list.
FrameList readFramesPlist(const std::string& text);

} // namespace zbart
