// The six colour pieces in the built atlas differ by outline alone, so a player who cannot tell
// their colours apart still tells them apart: their solid parts, laid centre on centre, overlap
// little, and the blaster forms keep their colour's outline.
#include "AssetRoot.h"

#include "Image.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kSymbolAtlas = "plist/tex_symbol.plist";
constexpr const char* kColourNames[6] = {"red", "orange", "yellow", "green", "blue", "purple"};
// Two outlines are too alike when their common part is more than this share of what they cover
// together (the green and the blue drop once came to 0.85).
constexpr double kMostOverlap = 0.75;
// Solid: the body and rim of a piece, not its soft shadow (under a third of full alpha).
constexpr uint8_t kSolidAlpha = 128;

// A frame's solid pixels, as drawn (a frame turned in the page is turned back).
struct Mask {
    int width = 0, height = 0;
    std::vector<bool> solid;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    int count = 0;

    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && solid[static_cast<size_t>(y) * width + x];
    }
};

Mask maskOf(const zb::SpriteFrame& frame, const zbart::Image& page) {
    Mask m;
    m.width = static_cast<int>(frame.getRect().size.width + 0.5f);
    m.height = static_cast<int>(frame.getRect().size.height + 0.5f);
    m.solid.assign(static_cast<size_t>(m.width) * m.height, false);
    m.minX = m.width;
    m.minY = m.height;
    const int rx = static_cast<int>(frame.getRect().origin.x + 0.5f);
    const int ry = static_cast<int>(frame.getRect().origin.y + 0.5f);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            // Turned a quarter anticlockwise: the picture's top edge is the region's left edge.
            const int px = frame.isRotated() ? rx + y : rx + x;
            const int py = frame.isRotated() ? ry + m.width - 1 - x : ry + y;
            if (px < 0 || py < 0 || px >= page.width || py >= page.height || page.at(px, py)[3] < kSolidAlpha)
                continue;
            m.solid[static_cast<size_t>(y) * m.width + x] = true;
            ++m.count;
            m.minX = std::min(m.minX, x);
            m.maxX = std::max(m.maxX, x);
            m.minY = std::min(m.minY, y);
            m.maxY = std::max(m.maxY, y);
        }
    return m;
}

// Common part over covered part of two masks laid with the centres of their solid bounds together.
double overlap(const Mask& a, const Mask& b) {
    // b's pixel (x, y) lands on a's (x + dx, y + dy); twice the centres keeps the shift whole
    const int dx = ((a.minX + a.maxX) - (b.minX + b.maxX)) / 2;
    const int dy = ((a.minY + a.maxY) - (b.minY + b.maxY)) / 2;
    int common = 0;
    for (int y = b.minY; y <= b.maxY; ++y)
        for (int x = b.minX; x <= b.maxX; ++x)
            if (b.at(x, y) && a.at(x + dx, y + dy)) ++common;
    const int covered = a.count + b.count - common;
    return covered > 0 ? static_cast<double>(common) / covered : 1.0;
}

class BuiltPieceShapes : public ::testing::Test {
protected:
    void SetUp() override {
        if (assettest::assetRoot().empty())
            GTEST_SKIP() << "the assets are not built (ZEMBRILO_BUILD_ASSETS is off)";
        assettest::useAssetRoot();
        zb::SpriteFrameCache& cache = zb::SpriteFrameCache::getInstance();
        cache.removeSpriteFrames();
        ASSERT_TRUE(cache.addSpriteFramesWithFile(kSymbolAtlas));
    }
    void TearDown() override { zb::SpriteFrameCache::getInstance().removeSpriteFrames(); }

    // The mask of a frame of the symbol atlas; pages are read once.
    Mask mask(const std::string& name) {
        const zb::SpriteFrame* frame = zb::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        if (frame == nullptr) {
            ADD_FAILURE() << name << " is not in " << kSymbolAtlas;
            return Mask();
        }
        const std::string path = zb::FileUtils::getInstance().fullPathForFilename(frame->getTextureFile());
        if (m_pages.count(path) == 0) m_pages[path] = zbart::readPng(path);
        return maskOf(*frame, m_pages[path]);
    }

    static std::string frameName(const char* form, int colour) {
        return form + std::to_string(colour) + ".png";
    }

private:
    std::map<std::string, zbart::Image> m_pages;
};

TEST_F(BuiltPieceShapes, NoTwoPlainPiecesShareAnOutline) {
    std::vector<Mask> plain;
    for (int c = 0; c < 6; ++c) {
        plain.push_back(mask(frameName("f", c)));
        // a blank or nearly blank frame would overlap nothing and hide a broken picture
        EXPECT_GT(plain.back().count, plain.back().width * plain.back().height / 4)
            << frameName("f", c) << " is nearly empty";
    }
    std::string table;
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            const double o = overlap(plain[a], plain[b]);
            char line[64];
            std::snprintf(line, sizeof line, "%s/%s %.1f%%", kColourNames[a], kColourNames[b], o * 100.0);
            table += std::string(table.empty() ? "" : ", ") + line;
            RecordProperty(std::string(kColourNames[a]) + "_" + kColourNames[b], line);
            EXPECT_LE(o, kMostOverlap) << "the " << kColourNames[a] << " and " << kColourNames[b]
                                       << " pieces are too alike in outline: " << line;
        }
    if (HasFailure()) ADD_FAILURE() << "overlaps: " << table;
}

TEST_F(BuiltPieceShapes, BlastersKeepTheirColoursOutline) {
    std::vector<Mask> plain;
    for (int c = 0; c < 6; ++c)
        plain.push_back(mask(frameName("f", c)));
    for (const char* form : {"row", "col"})
        for (int c = 0; c < 6; ++c) {
            const Mask blaster = mask(frameName(form, c));
            const double own = overlap(blaster, plain[c]);
            for (int other = 0; other < 6; ++other) {
                if (other != c) {
                    EXPECT_GT(own, overlap(blaster, plain[other]))
                        << frameName(form, c) << " looks more like the " << kColourNames[other]
                        << " piece than the " << kColourNames[c] << " one";
                }
            }
        }
}

} // namespace
