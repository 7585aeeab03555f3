// Tests of atlas frame lists and sprites: sizes from the lists, design scale, layouts, faults.
#include "platform/core/SpriteFrameCache.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Sprite.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using zb::SpriteFrameCache;

SpriteFrameCache& frames() {
    return SpriteFrameCache::getInstance();
}

using FramesTest = zbtest::EngineTest;

TEST_F(FramesTest, TheBoardAtlasHasEveryPieceAt88Points) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames/jewels.plist"));
    // An exact count catches entries that are dropped or added, which the sampled names below
    // could miss.
    EXPECT_EQ(frames().getFrameNames().size(), 77u);
    const char* names[] = {"f0.png",
                           "row5.png",
                           "bomb3.png",
                           "stone_oil.png",
                           "cake_right_top1.png",
                           "jewel_monster.png",
                           "target_stone_20.png",
                           "empty.png"};
    for (const char* name : names) {
        zb::SpriteFrame* frame = frames().getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->getOriginalSize(), zb::Size(88, 88)) << name;
        EXPECT_EQ(frame->getTextureFile(), "frames/jewels.png") << name;
    }
    // The cell is column 10, row 6 of an 88-point grid, so its corner is at (880, 528). A blank
    // picture still needs its full 88 x 88 cell to have a size.
    EXPECT_EQ(frames().getSpriteFrameByName("empty.png")->getRect(), zb::Rect(10 * 88, 6 * 88, 88, 88));
    EXPECT_TRUE(env.errors().empty());
}

// Two units live in one frame. The original size and the offset are in design points, while the
// rectangle stays in pixels of the page because it addresses the texture. That is why the
// rectangle, 200 x 100, can be larger than the original size, 110 x 60.
TEST_F(FramesTest, DesignScaleDividesSizesButNotThePageRectangle) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames/hd.plist"));
    zb::SpriteFrame* button = frames().getSpriteFrameByName("button.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getOriginalSize(), zb::Size(110, 60));
    EXPECT_EQ(button->getOffset(), zb::Vec2(2, -3));
    EXPECT_EQ(button->getRect(), zb::Rect(2, 2, 200, 100));
    EXPECT_TRUE(button->isRotated());
    // The page is not named like its list, so the texture name cannot be made by swapping the
    // extension of hd.plist.
    EXPECT_EQ(button->getTextureFile(), "frames/hd_page.png");
    // Without a source size the frame is untrimmed.
    EXPECT_EQ(frames().getSpriteFrameByName("dot.png")->getOriginalSize(), zb::Size(8, 8));
}

TEST_F(FramesTest, TheNewerLayoutAndItsAliasesAreRead) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames/format3.plist"));
    zb::SpriteFrame* star = frames().getSpriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    // The rectangle is the trimmed 30 x 40 part on the page; the original size, 32 x 44, still
    // counts the cut border, so layout does not shift with trimming.
    EXPECT_EQ(star->getRect(), zb::Rect(5, 6, 30, 40));
    EXPECT_EQ(star->getOriginalSize(), zb::Size(32, 44));
    // An alias gives the same frame object, compared here by pointer, and not an equal copy.
    EXPECT_EQ(frames().getSpriteFrameByName("star_copy.png"), star);
    EXPECT_EQ(star->getTextureFile(), "frames/format3.png");
}

TEST_F(FramesTest, FaultyListsAreReportedAndKeepTheirGoodFrames) {
    struct Case {
        const char* file;
        bool ok;
        const char* expectedError;
    } cases[] = {
        {"frames/missing.plist", false, "file not found"},
        {"frames/not_xml.plist", false, "not XML"},
        {"frames/broken_frame.plist", false, "frame \"bad.png\""},
    };
    for (const auto& c : cases) {
        // Errors are cleared per list so that the count below means exactly one report for each
        // faulty file.
        env.clearErrors();
        EXPECT_EQ(frames().addSpriteFramesWithFile(c.file), c.ok) << c.file;
        // This has to be an ASSERT: the next line reads errors()[0], which would be out of range
        // on an empty list.
        ASSERT_EQ(env.errors().size(), 1u) << c.file;
        EXPECT_NE(env.errors()[0].find(c.expectedError), std::string::npos) << env.errors()[0];
    }
    // The frame comes from broken_frame.plist, whose load returned false. A false result therefore
    // does not mean that nothing was added.
    EXPECT_TRUE(frames().hasSpriteFrame("good.png"));
    EXPECT_FALSE(frames().hasSpriteFrame("bad.png"));
}

TEST_F(FramesTest, RemovingAListForgetsOnlyItsFrames) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames/jewels.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames/hd.plist"));
    // Both lists are loaded at this point, so the removal has to tell their frames apart:
    // button.png goes and f0.png stays.
    frames().removeSpriteFramesFromFile("frames/hd.plist");
    EXPECT_FALSE(frames().hasSpriteFrame("button.png"));
    EXPECT_TRUE(frames().hasSpriteFrame("f0.png"));
    EXPECT_FALSE(frames().isPlistLoaded("frames/hd.plist"));

    // A frame another list has replaced since stays when the first list goes.
    const std::string replacement = R"(<plist version="1.0"><dict><key>frames</key><dict>
        <key>f0.png</key><dict><key>frame</key><string>{{0,0},{40,40}}</string></dict>
        </dict></dict></plist>)";
    // Now f0.png is 40 x 40 and belongs to the later list, although jewels.plist brought in the
    // name first at 88 x 88.
    ASSERT_TRUE(frames().addSpriteFramesWithContent(replacement, "other.png", "other"));
    frames().removeSpriteFramesFromFile("frames/jewels.plist");
    ASSERT_TRUE(frames().hasSpriteFrame("f0.png"));
    // The size proves which f0.png survived: 40 is the replacement, 88 would be the old one.
    // f1.png had no replacement and goes with its list.
    EXPECT_EQ(frames().getSpriteFrameByName("f0.png")->getOriginalSize(), zb::Size(40, 40));
    EXPECT_FALSE(frames().hasSpriteFrame("f1.png"));
}

TEST_F(FramesTest, SpritesTakeTheirSizeFromTheFrameSoHeadlessHitsWork) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames/jewels.plist"));
    auto board = zb::Node::create();
    board->setPosition(10, 20);
    auto piece = zb::Sprite::createWithSpriteFrameName("f3.png");
    // The position is the centre of the piece, so it covers x from 88 to 176 and y from 0 to 88
    // within the board.
    piece->setPosition(88 + 44, 44); // cell (1, 0)
    board->addChild(piece);
    EXPECT_EQ(piece->getContentSize(), zb::Size(88, 88));
    // Hits are tested in scene coordinates, so the board's offset (10, 20) comes off first: x 110
    // becomes 100, inside 88 to 176, while x 90 in the next check becomes 80 and misses.
    EXPECT_TRUE(piece->hitTest({10 + 100, 20 + 10}));
    EXPECT_FALSE(piece->hitTest({10 + 80, 20 + 10}));

    EXPECT_TRUE(piece->setSpriteFrame("bomb3.png"));
    EXPECT_TRUE(piece->isFrameDisplayed("bomb3.png"));
    EXPECT_EQ(piece->getSpriteFrameName(), "bomb3.png");
}

TEST_F(FramesTest, AMissingFrameLeavesAnEmptySpriteAndOneReport) {
    auto a = zb::Sprite::createWithSpriteFrameName("nowhere.png");
    // The second request for the same missing name must stay silent, or a screen full of such
    // sprites would flood the log. The count below expects one report for the two.
    auto b = zb::Sprite::createWithSpriteFrameName("nowhere.png");
    EXPECT_EQ(a->getContentSize(), zb::Size(0, 0));
    EXPECT_EQ(a->getSpriteFrame(), nullptr);
    // A sprite of size 0 x 0 takes no hit, not even at its own origin.
    EXPECT_FALSE(a->hitTest({0, 0}));
    EXPECT_EQ(env.errors().size(), 1u);
}

TEST_F(FramesTest, ImageSpritesReadTheirSizeFromThePngHeader) {
    // Pictures are made at twice the design size: 37 x 21 pixels cover 18.5 x 10.5 points.
    auto bg = zb::Sprite::create("frames/bg_37x21.png");
    // Half points are kept and not rounded, while the frame's rectangle below stays at the full 37
    // x 21 pixels.
    EXPECT_EQ(bg->getContentSize(), zb::Size(18.5f, 10.5f));
    EXPECT_EQ(bg->getSpriteFrame()->getRect().size, zb::Size(37, 21));
    EXPECT_EQ(bg->getSpriteFrame()->getTextureFile(), "frames/bg_37x21.png");

    // The file exists but is no picture, so this covers the unreadable header and not the missing
    // file.
    auto notPng = zb::Sprite::create("frames/hd.plist");
    EXPECT_EQ(notPng->getContentSize(), zb::Size(0, 0));
    EXPECT_EQ(env.errors().size(), 1u);

    int w = 0, h = 0;
    // The signature is complete and the data ends two bytes later, so a reader that checks the
    // signature alone would run past the end.
    std::vector<unsigned char> cut = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
    EXPECT_FALSE(zb::readPngSize(cut, w, h));
}

TEST_F(FramesTest, ImageSpritesReadTheirSizeFromAJpegFrameHeader) {
    // A baseline picture with its header segments first, and a progressive one.
    struct Case {
        const char* file;
        zb::Size pixels;
    };
    const Case cases[] = {{"frames/logo_45x23.jpg", {45, 23}}, {"frames/progressive_19x31.jpg", {19, 31}}};
    for (const Case& c : cases) {
        auto sprite = zb::Sprite::create(c.file);
        // Halving happens in floating point: 45 x 23 pixels give 22.5 x 11.5 points.
        EXPECT_EQ(sprite->getContentSize(), zb::Size(c.pixels.width / 2, c.pixels.height / 2)) << c.file;
        ASSERT_NE(sprite->getSpriteFrame(), nullptr) << c.file;
        EXPECT_EQ(sprite->getSpriteFrame()->getTextureFile(), c.file);
    }
    EXPECT_TRUE(env.errors().empty());
}

TEST_F(FramesTest, JpegHeadersThatBreakOffOrLieAreRefused) {
    using Bytes = std::vector<unsigned char>;
    // Start of picture, a comment segment of 4 bytes, then a baseline frame header of 300 x 200.
    const Bytes good = {0xff, 0xd8, 0xff, 0xfe, 0x00, 0x04, 'h',  'i',  0xff, 0xc0, 0x00, 0x11, 0x08, 0x00,
                        0xc8, 0x01, 0x2c, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    int w = 0, h = 0;
    // Height comes before width in a frame header: bytes 13 and 14 hold 0x00c8, which is 200, and
    // the next two hold 0x012c, which is 300. The cases below edit this array by index, so a
    // change in its layout must be carried over to them.
    ASSERT_TRUE(zb::readJpegSize(good, w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Fourteen bytes end between the two bytes of the height.
    Bytes cut(good.begin(), good.begin() + 14);
    Bytes longComment = good;
    // The segment length becomes 0x0040, or 64, in an array of 27 bytes.
    longComment[5] = 0x40; // the comment claims to run past the end
    Bytes zeroHeight = good;
    zeroHeight[13] = zeroHeight[14] = 0;
    // A frame marker follows the scan marker on purpose: the reader must give up at the scan and
    // not search on for the next 0xc0.
    Bytes scanFirst = {0xff, 0xd8, 0xff, 0xda, 0x00, 0x02, 0xff, 0xc0, 0x00, 0x11};
    Bytes noMarker = good;
    noMarker[8] = 0x00; // junk where the next marker should be
    const Case bad[] = {{"empty", {}},
                        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}},
                        {"cut inside the frame header", cut},
                        {"a segment longer than the file", longComment},
                        {"height given later", zeroHeight},
                        {"scan data before the frame header", scanFirst},
                        {"junk between segments", noMarker},
                        {"only the start", {0xff, 0xd8, 0xff, 0xff}}};
    for (const Case& c : bad) {
        // The value -1 is one no picture can have, so finding it afterwards shows that a refused
        // header left the width untouched.
        w = h = -1;
        EXPECT_FALSE(zb::readJpegSize(c.bytes, w, h)) << c.what;
        EXPECT_EQ(w, -1) << c.what;
    }
}

// The logo of the first screen is a JPEG among the built assets (when they were built).
TEST_F(FramesTest, TheBuiltLogoGetsItsSize) {
    const std::filesystem::path root = ZEMBRILO_ASSET_ROOT;
    // Built assets are optional, so their absence skips the test and does not fail it.
    if (!std::filesystem::exists(root / "pic_logo/logo.jpg")) {
        GTEST_SKIP() << "the assets were not built into " << root;
    }
    zb::FileUtils::getInstance().setAssetRoot(root.string());
    auto logo = zb::Sprite::create("pic_logo/logo.jpg");
    // The logo's size is not fixed here; any positive size shows that its header was read.
    EXPECT_GT(logo->getContentSize().width, 0.0f);
    EXPECT_GT(logo->getContentSize().height, 0.0f);
    EXPECT_TRUE(env.errors().empty());
}

} // namespace
