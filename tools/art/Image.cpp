// RGBA pictures of the art tools: PNG through libpng, JPEG through libjpeg, simple pixel copies.
#include "Image.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace zbart {

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr openFile(const std::string& path, const char* mode) {
    FilePtr f(std::fopen(path.c_str(), mode));
    if (!f) throw std::runtime_error(path + ": cannot open");
    return f;
}

} // namespace

Rect opaqueBounds(const Image& image) {
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y)[3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return Rect{};
    return Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void copyInto(Image& dst, const Image& src, int dx, int dy) {
    copyInto(dst, src, Rect{0, 0, src.width, src.height}, dx, dy);
}

void copyInto(Image& dst, const Image& src, const Rect& r, int dx, int dy) {
    for (int y = 0; y < r.h; ++y) {
        const int ty = dy + y, sy = r.y + y;
        if (ty < 0 || ty >= dst.height || sy < 0 || sy >= src.height) continue;
        for (int x = 0; x < r.w; ++x) {
            const int tx = dx + x, sx = r.x + x;
            if (tx < 0 || tx >= dst.width || sx < 0 || sx >= src.width) continue;
            std::copy_n(src.at(sx, sy), 4, dst.at(tx, ty));
        }
    }
}

void blendOver(Image& dst, const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height; ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dst.width) continue;
            const uint8_t* s = src.at(x, y);
            uint8_t* d = dst.at(tx, ty);
            const float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            const float oa = sa + da * (1.0f - sa);
            if (oa <= 0.0f) {
                std::fill_n(d, 4, uint8_t{0});
                continue;
            }
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * sa + d[c] * da * (1.0f - sa)) / oa + 0.5f);
            d[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
        }
    }
}

void fillRect(Image& dst, const Rect& r, uint32_t rgba) {
    const uint8_t c[4] = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                          static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
    for (int y = std::max(0, r.y); y < std::min(dst.height, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(dst.width, r.x + r.w); ++x)
            std::copy_n(c, 4, dst.at(x, y));
}

Image scaleToFit(const Image& src, int w, int h) {
    if (src.empty() || (src.width <= w && src.height <= h)) return src;
    const double s = std::min(static_cast<double>(w) / src.width, static_cast<double>(h) / src.height);
    Image out(std::max(1, static_cast<int>(src.width * s)), std::max(1, static_cast<int>(src.height * s)));
    for (int y = 0; y < out.height; ++y) {
        const int y0 = static_cast<int>(y / s),
                  y1 = std::max(y0 + 1, std::min(src.height, static_cast<int>((y + 1) / s)));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = static_cast<int>(x / s),
                      x1 = std::max(x0 + 1, std::min(src.width, static_cast<int>((x + 1) / s)));
            double acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const uint8_t* p = src.at(sx, sy);
                    const double a = p[3];
                    for (int c = 0; c < 3; ++c)
                        acc[c] += p[c] * a; // weight colour by coverage so edges do not darken
                    acc[3] += a;
                }
            uint8_t* d = out.at(x, y);
            for (int c = 0; c < 3; ++c)
                d[c] = acc[3] > 0 ? static_cast<uint8_t>(acc[c] / acc[3] + 0.5) : 0;
            d[3] = static_cast<uint8_t>(acc[3] / n + 0.5);
        }
    }
    return out;
}

Image readPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        throw std::runtime_error(path + ": not a readable PNG (" + png.message + ")");
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        throw std::runtime_error(path + ": damaged PNG (" + png.message + ")");
    }
    return image;
}

void writePng(const std::string& path, const Image& image) {
    FilePtr f = openFile(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error(path + ": out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(path + ": cannot write PNG");
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // No time stamp or text chunk is written, so the same picture always gives the same bytes.
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(f.get()) != 0) throw std::runtime_error(path + ": cannot write PNG");
}

void writeJpeg(const std::string& path, const Image& image, int quality) {
    FilePtr f = openFile(path, "wb");
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.at(x, y);
            for (int c = 0; c < 3; ++c)
                row[static_cast<size_t>(x) * 3 + c] = static_cast<uint8_t>(p[c] * p[3] / 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fflush(f.get()) != 0) throw std::runtime_error(path + ": cannot write JPEG");
}

} // namespace zbart
