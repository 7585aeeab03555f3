// Textures are loaded once per file; missing files are reported once and drawn as nothing.
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/View.h"

#include "platform/core/Log.h"

#include "SdlTestEnv.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// Loads small picture files through a TextureCache on an offscreen renderer and checks what the
// cache counts, reports and holds. The tests write their files to a temporary folder and give the
// cache a function that turns names into paths. Where errors matter, a log sink collects them in a
// local vector, so the sink has to be removed before that vector goes.
TEST(TextureCache, LoadsEachFileOnceAndReportsMissingOnesOnce) {
    zbtest::startSdlVideo();
    zbtest::TempDir dir;
    ASSERT_TRUE(zbtest::writePng(dir.file("red.png"), 6, 4, zbtest::Rgba{255, 0, 0, 255}));
    auto view = zb::View::createOffscreen(16, 16);
    ASSERT_TRUE(view);

    std::vector<std::string> errors;
    zb::setLogSink([&](zb::LogLevel level, const std::string& text) {
        if (level == zb::LogLevel::Error) {
            errors.push_back(text);
        }
    });
    // Two ways to fail: "gone.png" gets no path at all, while "broken.png" gets a path with no
    // file behind it.
    zb::TextureCache cache(view->renderer(), [&](const std::string& name) {
        return name == "gone.png" ? std::string() : dir.file(name);
    });
    const auto& red = cache.get("red.png");
    EXPECT_NE(red.texture, nullptr);
    EXPECT_EQ(red.width, 6);
    EXPECT_EQ(red.height, 4);
    EXPECT_EQ(cache.get("red.png").texture, red.texture);
    EXPECT_EQ(cache.loadCount(), 1);

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache.get("gone.png").texture, nullptr);
        EXPECT_EQ(cache.get("broken.png").texture, nullptr); // resolves, but there is no such file
    }
    // One load for red.png and one for each bad name; the six failing requests add only two,
    // because a failure is remembered like a picture. That is also why isLoaded holds for
    // "gone.png".
    EXPECT_EQ(cache.loadCount(), 3);
    EXPECT_EQ(errors.size(), 2u) << "each bad file is reported once";
    EXPECT_TRUE(cache.isLoaded("gone.png"));

    cache.removeAll();
    EXPECT_FALSE(cache.isLoaded("red.png"));
    zb::setLogSink(nullptr);
}

// Regression (issue 17): a 74-byte file claiming 60000 x 60000 pixels took 14 GB in the decoder.
TEST(TextureCache, APictureClaimingAHugeSizeIsRefusedFromItsHeader) {
    zbtest::startSdlVideo();
    zbtest::TempDir dir;
    // The PNG signature, then the IHDR chunk with its length of 13 bytes. Strings are built from
    // character lists because a literal would end at its first zero byte.
    std::string bytes = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int side = 0; side < 2; ++side) {
        // PNG numbers have their highest byte first: 0x0000ea60 is 60000, written once for the
        // width and once for the height.
        bytes += std::string{0, 0, '\xea', '\x60'}; // 60000
    }
    // Eight bits per channel with alpha, then a zero checksum. At four bytes a pixel the picture
    // would unpack to 60000 x 60000 x 4 bytes, about 14.4 GB.
    bytes += std::string{8, 6, 0, 0, 0, 0, 0, 0, 0};
    bytes.resize(74, '\0');
    { std::ofstream(dir.file("huge.png"), std::ios::binary) << bytes; }
    auto view = zb::View::createOffscreen(16, 16);
    ASSERT_TRUE(view);
    std::vector<std::string> errors;
    zb::setLogSink([&](zb::LogLevel level, const std::string& text) {
        if (level == zb::LogLevel::Error) {
            errors.push_back(text);
        }
    });
    zb::TextureCache cache(view->renderer(), [&](const std::string& name) { return dir.file(name); });
    EXPECT_EQ(cache.get("huge.png").texture, nullptr);
    // Removed before the ASSERT below, which could otherwise leave the test with the sink still
    // pointing at the local list.
    zb::setLogSink(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The text matters as well as the failure: a decoder could also fail on so short a file, but
    // only a check of the header can name the size.
    EXPECT_NE(errors[0].find("refused: PNG of 60000 x 60000 pixels"), std::string::npos) << errors[0];
}

namespace {

// Every pixel of a texture as drawn alone, without blending, on a renderer of its size.
std::vector<Uint32> pixelsOf(SDL_Renderer* renderer, SDL_Texture* texture, int w, int h) {
    // Cleared to transparent and drawn without blending, the target takes the texture's alpha
    // unchanged, so the comparison covers transparency too. The texture keeps this blend mode
    // afterwards.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_Rect to{0, 0, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    std::vector<Uint32> pixels(static_cast<size_t>(w * h));
    SDL_RenderReadPixels(renderer, &to, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
}

} // namespace

// Issue 23: a PNG is decoded straight into its texture on the software renderer; it must show the
// very pixels the picture loader gives, transparency included.
TEST(TextureCache, APngDecodedIntoItsTextureShowsThePicturesOwnPixels) {
    zbtest::startSdlVideo();
    zbtest::TempDir dir;
    ASSERT_TRUE(zbtest::writePng(dir.file("quads.png"), 8, 6, zbtest::Rgba{}, true));
    ASSERT_TRUE(zbtest::writePng(dir.file("glass.png"), 5, 3, zbtest::Rgba{30, 140, 220, 100}));
    // The view must be at least as large as the largest picture, 8 x 6, since the pixels are read
    // back from it.
    auto view = zb::View::createOffscreen(8, 6);
    ASSERT_TRUE(view);
    zb::TextureCache cache(view->renderer(), [&](const std::string& name) { return dir.file(name); });
    for (const char* name : {"quads.png", "glass.png"}) {
        const auto& entry = cache.get(name);
        ASSERT_NE(entry.texture, nullptr) << name;
        SDL_Texture* usual = IMG_LoadTexture(view->renderer(), dir.file(name).c_str());
        ASSERT_NE(usual, nullptr) << name;
        const std::vector<Uint32> mine = pixelsOf(view->renderer(), entry.texture, entry.width, entry.height);
        const std::vector<Uint32> theirs = pixelsOf(view->renderer(), usual, entry.width, entry.height);
        EXPECT_EQ(mine, theirs) << name;
        EXPECT_EQ(entry.bytes, 4LL * entry.width * entry.height) << name;
        // This reference texture belongs to the test; the entry's texture belongs to the cache and
        // is left alone.
        SDL_DestroyTexture(usual);
    }
}

// Issue 23: textures a screen no longer draws are dropped and come back when drawn again; the
// memory report follows them.
TEST(TextureCache, DroppedTexturesAreLoadedAgainWhenNextAskedFor) {
    zbtest::startSdlVideo();
    zbtest::TempDir dir;
    ASSERT_TRUE(zbtest::writePng(dir.file("map.png"), 10, 10, zbtest::Rgba{0, 255, 0, 255}));
    ASSERT_TRUE(zbtest::writePng(dir.file("level.png"), 4, 5, zbtest::Rgba{0, 0, 255, 255}));
    ASSERT_TRUE(zbtest::writePng(dir.file("page.png"), 2, 2, zbtest::Rgba{255, 0, 0, 255}));
    auto view = zb::View::createOffscreen(16, 16);
    ASSERT_TRUE(view);
    zb::TextureCache cache(view->renderer(), [&](const std::string& name) { return dir.file(name); });
    const zb::TextureCache::Entry& map = cache.get("map.png");
    cache.get("page.png");
    // Moves on a frame, so the map and the page were last asked for before levelShown and the
    // level in it.
    cache.nextFrame();
    const uint64_t levelShown = cache.frame();
    const zb::TextureCache::Entry& level = cache.get("level.png");
    EXPECT_EQ(cache.textureBytes(), 4 * (100 + 20 + 4));

    // Two textures are old enough to go, but the function keeps the page. The result is the number
    // of bytes freed: 10 x 10 pixels at four bytes each are 400.
    EXPECT_EQ(cache.dropUnusedSince(levelShown, [](const std::string& name) { return name == "page.png"; }),
              400);
    EXPECT_FALSE(cache.isHeld("map.png"));
    EXPECT_TRUE(cache.isHeld("page.png")) << "kept when asked to";
    EXPECT_TRUE(cache.isHeld("level.png")) << "asked for since";
    EXPECT_EQ(cache.textureBytes(), 4 * (20 + 4));
    EXPECT_FALSE(cache.usage().at("map.png").bLoaded);

    // The reference taken before the drop is still valid: dropping frees the texture but keeps the
    // entry, so callers may hold on to one across drops.
    EXPECT_NE(cache.textureOf(map), nullptr) << "the held entry loads its picture again";
    EXPECT_EQ(map.width, 10);
    EXPECT_EQ(cache.usage().at("map.png").loads, 2);
    EXPECT_EQ(cache.textureBytes(), 4 * (100 + 20 + 4));
    // The total was 496 bytes, fell to 96 and is 496 again, so the peak has not moved.
    EXPECT_EQ(cache.peakTextureBytes(), 4 * (100 + 20 + 4));
    EXPECT_EQ(&cache.get("level.png"), &level) << "entries stay where they are";
}
