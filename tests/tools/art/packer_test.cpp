// The atlas packer: every picture lands whole and alone on the page, and the frame list says where.
#include "AtlasPacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

using namespace zbart;

// A picture whose opaque part is the rectangle r, with pixels that differ by place and by seed.
Image pictureWith(int w, int h, Rect r, int seed) {
    // Nothing outside r is written, so the tests depend on a new Image starting with alpha 0
    // there; otherwise trimming would find no transparent border.
    Image img(w, h);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint8_t* p = img.at(x, y);
            // The cast keeps the low eight bits: at x = 37 with seed 1, 260 becomes 4.
            // Neighbouring columns still differ, so a copy shifted by one pixel shows up.
            p[0] = static_cast<uint8_t>(x * 7 + seed);
            p[1] = static_cast<uint8_t>(y * 13 + seed * 3);
            p[2] = static_cast<uint8_t>(seed * 31);
            // Alpha stays within 128 to 255, for example 130 where x + y is 130, so no pixel
            // inside r can pass for transparent and be trimmed.
            p[3] = static_cast<uint8_t>(128 + (x + y) % 128);
        }
    return img;
}

// Edges are half-open, so pictures that merely touch do not overlap: {0, 0, 10, 10} and {10, 0, 5,
// 5} fail the second test, 10 < 10.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<PackItem> sampleItems() {
    struct Case {
        const char* name;
        int w, h;
        Rect opaque;
    };
    // Full, trimmed on each side, thin, tall, tiny, and one entirely transparent.
    static const Case cases[] = {
        {"f0.png", 176, 176, {0, 0, 176, 176}},   {"f1.png", 176, 176, {20, 10, 130, 150}},
        {"row0.png", 176, 176, {0, 60, 176, 40}}, {"col0.png", 40, 300, {5, 0, 30, 300}},
        {"dot.png", 3, 3, {1, 1, 1, 1}},          {"empty.png", 176, 176, {0, 0, 0, 0}},
        {"wide.png", 700, 90, {0, 0, 700, 90}},   {"corner.png", 64, 64, {0, 0, 20, 20}},
    };
    std::vector<PackItem> items;
    // Each picture gets its own seed, 1 to 8, so the third channel runs 31, 62 up to 248 without
    // wrapping. Pixels taken from the wrong picture therefore never match.
    int seed = 1;
    for (const Case& c : cases)
        items.push_back(PackItem{c.name, pictureWith(c.w, c.h, c.opaque, seed++)});
    return items;
}

TEST(AtlasPacker, EveryPictureLandsWholeAndAloneOnThePage) {
    const std::vector<PackItem> items = sampleItems();
    const Atlas atlas = packAtlas(items);
    // This must stop the test on a mismatch, because the loops below index frames by the position
    // of the items.
    ASSERT_EQ(atlas.frames.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const PackedFrame& f = atlas.frames[i];
        SCOPED_TRACE(f.name);
        // Frames come back in the order of the items given, whatever order the packer uses to
        // place them.
        EXPECT_EQ(f.name, items[i].name);
        EXPECT_EQ(f.sourceWidth, items[i].image.width);
        EXPECT_EQ(f.sourceHeight, items[i].image.height);
        EXPECT_GE(f.frame.x, 0);
        EXPECT_GE(f.frame.y, 0);
        EXPECT_LE(f.frame.x + f.frame.w, atlas.page.width);
        EXPECT_LE(f.frame.y + f.frame.h, atlas.page.height);
        // Starting at i + 1 compares each pair once and keeps a frame from being tested against
        // itself.
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(overlap(f.frame, atlas.frames[j].frame)) << "with " << atlas.frames[j].name;
        // The whole source, put back together from the page, equals the picture given.
        for (int y = 0; y < items[i].image.height; ++y)
            for (int x = 0; x < items[i].image.width; ++x) {
                // This is the kept part in the source picture's coordinates, while f.frame is the
                // same part in page coordinates.
                const Rect& s = f.sourceColorRect;
                const bool inside = x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h;
                const uint8_t* want = items[i].image.at(x, y);
                // A trimmed pixel has no place on the page to compare with, so all that is asked
                // is that it was fully transparent. Its colour may be lost.
                if (!inside) {
                    ASSERT_EQ(want[3], 0) << "trimmed away an opaque pixel at " << x << "," << y;
                    continue;
                }
                // Moves from source to page coordinates. If the kept part starts at (20, 10),
                // source pixel (25, 12) is read 5 right and 2 down from the frame's corner. This
                // also means that frames are never stored rotated.
                const uint8_t* got = atlas.page.at(f.frame.x + x - s.x, f.frame.y + y - s.y);
                // All four channels must match, colour as well as alpha. ASSERT ends the test at
                // the first wrong pixel instead of printing thousands of failures.
                ASSERT_TRUE(std::equal(want, want + 4, got)) << "pixel " << x << "," << y;
            }
    }
}

TEST(AtlasPacker, TrimsTransparentBordersAndGivesTheOffsetOfWhatIsLeft) {
    struct Case {
        Rect opaque;
        float offsetX, offsetY;
    };
    // 100 x 60 pictures: the offset is the centre of the kept part minus the picture's centre, y up.
    const Case cases[] = {
        {{0, 0, 100, 60}, 0.0f, 0.0f},
        {{0, 0, 50, 30}, -25.0f, 15.0f},   // upper left quarter
        {{50, 30, 50, 30}, 25.0f, -15.0f}, // lower right quarter
        {{10, 20, 11, 21}, -34.5f, (60 / 2.0f) - (20 + 21 / 2.0f)},
    };
    // The last case has odd sizes to catch whole-number rounding: its centre is at 15.5, 30.5, so
    // the offset is 15.5 - 50 = -34.5 across and 30 - 30.5 = -0.5 up.
    for (const Case& c : cases) {
        const Atlas atlas = packAtlas({PackItem{"p.png", pictureWith(100, 60, c.opaque, 3)}});
        const PackedFrame& f = atlas.frames[0];
        // The frame is exactly as large as the opaque part; any spacing the packer leaves between
        // pictures must not be counted in it.
        EXPECT_EQ(f.frame.w, c.opaque.w);
        EXPECT_EQ(f.frame.h, c.opaque.h);
        EXPECT_EQ(f.sourceColorRect.x, c.opaque.x);
        EXPECT_EQ(f.sourceColorRect.y, c.opaque.y);
        EXPECT_FLOAT_EQ(f.offsetX(), c.offsetX);
        EXPECT_FLOAT_EQ(f.offsetY(), c.offsetY);
    }
}

TEST(AtlasPacker, PageDoesNotDependOnTheOrderOfThePictures) {
    std::vector<PackItem> items = sampleItems();
    const Atlas first = packAtlas(items);
    // The fixed seed gives the same shuffle on every run with a given standard library, so a
    // failure can be repeated.
    std::mt19937 shuffle(7);
    std::shuffle(items.begin(), items.end(), shuffle);
    const Atlas second = packAtlas(items);
    EXPECT_EQ(first.page.width, second.page.width);
    EXPECT_EQ(first.page.height, second.page.height);
    // Comparing every byte also catches two pictures of equal size trading places. The frame lists
    // are left out because they follow the order of the input.
    EXPECT_EQ(first.page.pixels, second.page.pixels);
}

// Issue 23: one tall picture beside many small ones made a page three times the pictures' area
// (4096 x 1884 for 9 MB of pictures); a page may waste little memory on empty space.
TEST(AtlasPacker, APageIsLittleLargerThanItsPictures) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {"a tall background and small pictures",
         {{1024, 1822},
          {855, 155},
          {216, 241},
          {196, 238},
          {220, 208},
          {222, 200},
          {190, 226},
          {202, 194},
          {573, 55},
          {100, 111}}},
        {"many bursts and long beams",
         {{578, 578},
          {560, 560},
          {518, 520},
          {518, 518},
          {518, 518},
          {518, 518},
          {518, 518},
          {140, 1880},
          {140, 1880},
          {140, 1880},
          {140, 1880}}},
    };
    for (const Case& c : cases) {
        std::vector<PackItem> items;
        long long pictures = 0;
        int n = 0;
        // The opaque rectangle covers the whole picture, so nothing is trimmed and w * h is the
        // area that really has to be packed.
        for (const auto& [w, h] : c.sizes) {
            // The number in the name keeps names distinct, since packAtlas refuses duplicates.
            items.push_back(
                PackItem{"p" + std::to_string(n) + ".png", pictureWith(w, h, {0, 0, w, h}, n + 1)});
            pictures += static_cast<long long>(w) * h;
            ++n;
        }
        const Atlas atlas = packAtlas(items);
        const long long page = static_cast<long long>(atlas.page.width) * atlas.page.height;
        // Allows three tenths on top of the pictures' area, multiplying before dividing to stay in
        // whole numbers. The first case holds 2311860 pixels, so its page may have 3005418: 2048 x
        // 1467 would pass, 2048 x 1822 would not.
        EXPECT_LE(page, pictures * 13 / 10)
            << c.what << ": " << atlas.page.width << " x " << atlas.page.height;
    }
}

TEST(AtlasPacker, RefusesDuplicateNamesAndPagesBeyondTheLimit) {
    // The two pictures have different seeds and would fit easily, so the shared name is the only
    // ground for refusal.
    EXPECT_THROW(packAtlas({PackItem{"a.png", pictureWith(4, 4, {0, 0, 4, 4}, 1)},
                            PackItem{"a.png", pictureWith(4, 4, {0, 0, 4, 4}, 2)}}),
                 std::runtime_error);
    PackOptions small;
    // The picture below is 100 wide and opaque throughout, so trimming cannot bring it under this
    // limit.
    small.maxSize = 64;
    EXPECT_THROW(packAtlas({PackItem{"big.png", pictureWith(100, 10, {0, 0, 100, 10}, 1)}}, small),
                 std::runtime_error);
    // A picture without any size is an error, unlike the fully transparent empty.png of
    // sampleItems, which has a size and is accepted.
    EXPECT_THROW(packAtlas({PackItem{"none.png", Image()}}), std::runtime_error);
}

TEST(FramesPlist, ReadsBackWhatWasWritten) {
    const Atlas atlas = packAtlas(sampleItems());
    // The texture name and the scale are not part of the atlas; they reach the document only
    // through these arguments.
    const FrameList list = readFramesPlist(writeFramesPlist(atlas, "tex_symbol.png", 2));
    EXPECT_EQ(list.textureFileName, "tex_symbol.png");
    EXPECT_EQ(list.designScale, 2);
    EXPECT_EQ(list.pageWidth, atlas.page.width);
    EXPECT_EQ(list.pageHeight, atlas.page.height);
    ASSERT_EQ(list.frames.size(), atlas.frames.size());
    for (const PackedFrame& written : atlas.frames) {
        // Frames are looked up by name, so the document may list them in another order. With equal
        // counts and distinct names, finding every one also rules out extras.
        const auto read = std::find_if(list.frames.begin(), list.frames.end(),
                                       [&](const PackedFrame& f) { return f.name == written.name; });
        // Stops here because the lines below dereference the iterator, which is undefined at
        // end().
        ASSERT_NE(read, list.frames.end()) << written.name;
        EXPECT_EQ(read->frame.x, written.frame.x);
        EXPECT_EQ(read->frame.y, written.frame.y);
        EXPECT_EQ(read->frame.w, written.frame.w);
        EXPECT_EQ(read->frame.h, written.frame.h);
        EXPECT_EQ(read->sourceColorRect.x, written.sourceColorRect.x);
        EXPECT_EQ(read->sourceColorRect.y, written.sourceColorRect.y);
        EXPECT_EQ(read->sourceWidth, written.sourceWidth);
        EXPECT_EQ(read->sourceHeight, written.sourceHeight);
    }
}

TEST(FramesPlist, RefusesDocumentsThatAreNotFormatTwoFrameLists) {
    // In turn: no text at all, a dictionary without frames or metadata, a wrong format number, and
    // a frame whose size has one number instead of two although the format is right.
    const char* const broken[] = {
        "",
        "<plist><dict></dict></plist>",
        "<plist version=\"1.0\"><dict><key>frames</key><dict/><key>metadata</key><dict>"
        "<key>format</key><integer>3</integer></dict></dict></plist>",
        "<plist version=\"1.0\"><dict><key>frames</key><dict><key>a.png</key><dict>"
        "<key>frame</key><string>{{0,0},{4}}</string></dict></dict><key>metadata</key><dict>"
        "<key>format</key><integer>2</integer></dict></dict></plist>",
    };
    for (const char* text : broken)
        EXPECT_THROW(readFramesPlist(text), std::runtime_error) << text;
}

} // namespace
