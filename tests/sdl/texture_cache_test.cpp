// Textures are loaded once per file; missing files are reported once and drawn as nothing.
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/View.h"

#include "platform/core/Log.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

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
