// Tests of the picture header reader: the size a PNG or JPEG claims, and the sizes refused.
#include "platform/core/PictureHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG signature and image header chunk claiming the size, then a little filler (74 bytes in all).
Bytes png(uint32_t width, uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put32(out, 13);
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    put32(out, width);
    put32(out, height);
    out.insert(out.end(), {8, 6, 0, 0, 0});
    put32(out, 0); // the chunk's check value is the decoder's business
    out.resize(74, 0);
    return out;
}

// A JPEG start, an application segment, then a baseline frame header with the size.
Bytes jpeg(uint16_t width, uint16_t height, uint8_t frame = 0xC0) {
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xFF, 0xFF, frame, 0x00, 0x0B, 8};
    out.push_back(static_cast<uint8_t>(height >> 8));
    out.push_back(static_cast<uint8_t>(height));
    out.push_back(static_cast<uint8_t>(width >> 8));
    out.push_back(static_cast<uint8_t>(width));
    out.insert(out.end(), {1, 1, 0x11, 0});
    return out;
}

TEST(PictureHeader, ReadsTheClaimedSizeAndRefusesWhatTheGameWillNotDecode) {
    Bytes cutPng = png(6, 4);
    cutPng.resize(20);
    Bytes scanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02};
    Bytes longSegment = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0x00};
    struct Case {
        const char* what;
        Bytes bytes;
        bool acceptable;
        const char* reason; // part of the refusal
    };
    const Case cases[] = {
        {"a small PNG", png(6, 4), true, ""},
        {"the largest PNG side", png(8192, 4096), true, ""},
        {"a 74-byte PNG claiming 60000 x 60000", png(60000, 60000), false,
         "PNG of 60000 x 60000 pixels is larger"},
        {"a PNG too wide", png(8193, 1), false, "8193 x 1"},
        {"a PNG of too many pixels", png(8192, 8192), false, "larger than the game decodes"},
        {"a PNG of no pixels", png(0, 10), false, "has no pixels"},
        {"a PNG of a negative size", png(0x80000000u, 1), false, "PNG header is cut off or damaged"},
        {"a cut-off PNG", cutPng, false, "PNG header is cut off or damaged"},
        {"a small JPEG", jpeg(512, 911), true, ""},
        {"a progressive JPEG", jpeg(300, 200, 0xC2), true, ""},
        {"a JPEG claiming 65535 x 65535", jpeg(65535, 65535), false, "JPEG of 65535 x 65535 pixels"},
        {"a JPEG with its picture data before the frame", scanFirst, false, "JPEG header is cut off"},
        {"a JPEG segment running past the end", longSegment, false, "JPEG header is cut off"},
        {"neither", Bytes{'B', 'M', 1, 2, 3, 4}, false, "not a PNG or JPEG picture"},
        {"nothing", Bytes{}, false, "not a PNG or JPEG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        EXPECT_EQ(zb::isPictureAcceptable(c.bytes.data(), c.bytes.size(), reason), c.acceptable);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    zb::PictureHeader header;
    const Bytes wide = jpeg(640, 480);
    ASSERT_TRUE(zb::readPictureHeader(wide.data(), wide.size(), header));
    EXPECT_EQ(header.format, zb::PictureHeader::Format::Jpeg);
    EXPECT_EQ(header.width, 640);
    EXPECT_EQ(header.height, 480);
}

} // namespace
