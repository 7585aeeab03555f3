// Picture headers: the PNG image header chunk and the JPEG frame markers.
#include "platform/core/PictureHeader.h"

namespace zb {

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t bigEndian16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | uint32_t{p[1]};
}

bool readPng(const uint8_t* data, size_t size, PictureHeader& header) {
    // Signature, then the first chunk, which must be the 13-byte image header.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (size_t i = 0; i < 8; ++i)
        if (size <= i || data[i] != kSignature[i]) return false;
    header.format = PictureHeader::Format::Png;
    if (size < 24 || bigEndian32(data + 8) != 13 || data[12] != 'I' || data[13] != 'H' || data[14] != 'D' ||
        data[15] != 'R')
        return false;
    const uint32_t width = bigEndian32(data + 16), height = bigEndian32(data + 20);
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return false;
    header.width = static_cast<int32_t>(width);
    header.height = static_cast<int32_t>(height);
    return true;
}

bool isFrameMarker(uint8_t marker) {
    // Start of frame, in every coding: C0..CF but for the table and arithmetic-coding markers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool readJpeg(const uint8_t* data, size_t size, PictureHeader& header) {
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8) return false;
    header.format = PictureHeader::Format::Jpeg;
    size_t pos = 2;
    while (pos + 1 < size) {
        if (data[pos] != 0xFF) return false;
        uint8_t marker = data[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        pos += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return false; // image data before any frame header
        if (pos + 2 > size) return false;
        const size_t length = bigEndian16(data + pos);
        if (length < 2 || pos + length > size) return false;
        if (isFrameMarker(marker)) {
            if (length < 7) return false;
            header.height = static_cast<int32_t>(bigEndian16(data + pos + 3));
            header.width = static_cast<int32_t>(bigEndian16(data + pos + 5));
            return true;
        }
        pos += length;
    }
    return false;
}

const char* formatName(PictureHeader::Format format) {
    switch (format) {
    case PictureHeader::Format::Png:
        return "PNG";
    case PictureHeader::Format::Jpeg:
        return "JPEG";
    case PictureHeader::Format::Unknown:
        break;
    }
    return "picture";
}

} // namespace

bool readPictureHeader(const uint8_t* data, size_t size, PictureHeader& header) {
    header = PictureHeader();
    if (readPng(data, size, header)) return true;
    if (header.format != PictureHeader::Format::Unknown) return false;
    return readJpeg(data, size, header);
}

bool isPictureAcceptable(const uint8_t* data, size_t size, std::string& reason) {
    PictureHeader header;
    if (!readPictureHeader(data, size, header)) {
        reason = header.format == PictureHeader::Format::Unknown
                     ? std::string("not a PNG or JPEG picture")
                     : std::string(formatName(header.format)) + " header is cut off or damaged";
        return false;
    }
    const std::string claimed = std::string(formatName(header.format)) + " of " +
                                std::to_string(header.width) + " x " + std::to_string(header.height) +
                                " pixels";
    if (header.width <= 0 || header.height <= 0) {
        reason = claimed + " has no pixels";
        return false;
    }
    if (header.width > kMostPictureSide || header.height > kMostPictureSide ||
        int64_t{header.width} * header.height > kMostPicturePixels) {
        reason = claimed + " is larger than the game decodes (" + std::to_string(kMostPictureSide) +
                 " pixels a side, " + std::to_string(kMostPicturePixels) + " in all)";
        return false;
    }
    return true;
}

} // namespace zb
