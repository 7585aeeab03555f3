// The size a picture file claims in its header, read before any of it is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zb {

struct PictureHeader {
    enum class Format { Unknown, Png, Jpeg };
    Format format = Format::Unknown;
    int32_t width = 0;
    int32_t height = 0;
};

// The largest picture the game decodes: no side above 8192 pixels and no more than 8192 x 4096
// pixels in all (128 MB as RGBA). The largest picture the game ships is well inside.
constexpr int32_t kMostPictureSide = 8192;
constexpr int64_t kMostPicturePixels = 8192LL * 4096LL;

// Reads the format and the size from a PNG's first chunk or a JPEG's frame header; false when the
// bytes are neither or the header is cut off or damaged.
bool readPictureHeader(const uint8_t* data, size_t size, PictureHeader& header);

// Whether a picture may be decoded; when not, why, naming the format and the size.
bool isPictureAcceptable(const uint8_t* data, size_t size, std::string& reason);

} // namespace zb
