// Textures are loaded once per file; missing files are reported once and drawn as nothing.
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/View.h"

#include "platform/core/Log.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

TEST(TextureCache, LoadsEachFileOnceAndReportsMissingOnesOnce)
{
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
    EXPECT_EQ(cache.loadCount(), 3);
    EXPECT_EQ(errors.size(), 2u) << "each bad file is reported once";
    EXPECT_TRUE(cache.isLoaded("gone.png"));

    cache.removeAll();
    EXPECT_FALSE(cache.isLoaded("red.png"));
    zb::setLogSink(nullptr);
}

// Regression (issue 17): a 74-byte file claiming 60000 x 60000 pixels took 14 GB in the decoder.
TEST(TextureCache, APictureClaimingAHugeSizeIsRefusedFromItsHeader)
{
    zbtest::startSdlVideo();
    zbtest::TempDir dir;
    std::string bytes = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int side = 0; side < 2; ++side) {
        bytes += std::string{0, 0, '\xea', '\x60'}; // 60000
    }
    bytes += std::string{8, 6, 0, 0, 0, 0, 0, 0, 0};
    bytes.resize(74, '\0');
    {
        std::ofstream(dir.file("huge.png"), std::ios::binary) << bytes;
    }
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
    zb::setLogSink(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("refused: PNG of 60000 x 60000 pixels"), std::string::npos) << errors[0];
}
