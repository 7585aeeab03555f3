// RGBA pictures of the art tools: reading and writing PNG, writing JPEG, copying and scaling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zbart {

// Straight (not premultiplied) 8-bit RGBA, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The smallest rectangle holding every pixel with alpha above zero; w = h = 0 for a blank picture.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
Rect opaqueBounds(const Image& image);

// Copies src (or its part srcRect) to dst at (dx, dy), replacing the pixels there.
void copyInto(Image& dst, const Image& src, int dx, int dy);
void copyInto(Image& dst, const Image& src, const Rect& srcRect, int dx, int dy);
// Draws src over dst at (dx, dy) with alpha blending, clipped to dst.
void blendOver(Image& dst, const Image& src, int dx, int dy);
// Fills a rectangle with one colour (clipped).
void fillRect(Image& dst, const Rect& r, uint32_t rgba);
// Box-filtered scale so the picture fits w x h while keeping its aspect; never enlarges.
Image scaleToFit(const Image& src, int w, int h);

// PNG and JPEG files; the read and write functions throw std::runtime_error naming the file.
Image readPng(const std::string& path);
void writePng(const std::string& path, const Image& image);
// JPEG has no alpha: the picture is laid on black first.
void writeJpeg(const std::string& path, const Image& image, int quality);

} // namespace zbart
