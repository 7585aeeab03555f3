// Textures follow the screens (issue 23): another screen drops what the last one held before it
// draws; within a screen a picture file left undrawn goes after a while, atlas pages stay.
#include "platform/sdl/ScreenTextures.h"

#include "platform/core/FileUtils.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/View.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScreenTextures, AnotherScreenDropsTheLastOnesTexturesAndIdlePictureFilesGo) {
    zbtest::startSdlVideo();
    zbtest::TempDir dir;
    for (const char* name : {"jewels.png", "dialog.png", "map.png", "level.png"}) {
        ASSERT_TRUE(zbtest::writePng(dir.file(name), 4, 4, zbtest::Rgba{255, 255, 255, 255}));
    }
    zb::SpriteFrameCache& frames = zb::SpriteFrameCache::getInstance();
    frames.removeSpriteFrames();
    std::string list;
    ASSERT_TRUE(zb::FileUtils::readWholeFile(std::string(ZEMBRILO_FIXTURES) + "/frames/jewels.plist", list));
    ASSERT_TRUE(frames.addSpriteFramesWithContent(list, "jewels.png", "jewels.plist"));
    auto view = zb::View::createOffscreen(16, 16);
    ASSERT_TRUE(view);
    zb::TextureCache cache(view->renderer(), [&](const std::string& name) { return dir.file(name); });
    zb::ScreenTextures screens(cache);
    int map = 0, level = 0;

    // The map draws its picture and, for a moment, a dialog; the atlas page once.
    for (uint64_t f = 0; f < 2 * zb::ScreenTextures::kIdleFrames; ++f) {
        screens.beforeFrame(&map);
        cache.get("map.png");
        if (f == 0) {
            cache.get("jewels.png");
        }
        if (f < 5) {
            cache.get("dialog.png");
        }
        screens.afterFrame();
    }
    EXPECT_TRUE(cache.isHeld("map.png")) << "drawn every frame";
    EXPECT_TRUE(cache.isHeld("jewels.png")) << "an atlas page stays while its screen shows";
    EXPECT_FALSE(cache.isHeld("dialog.png")) << "a picture file left undrawn goes";

    // The level comes: nothing of the map's is held when it draws its first frame.
    screens.beforeFrame(&level);
    EXPECT_EQ(cache.textureBytes(), 0);
    cache.get("level.png");
    screens.afterFrame();
    EXPECT_TRUE(cache.isHeld("level.png"));
    EXPECT_FALSE(cache.isHeld("map.png"));
    EXPECT_FALSE(cache.isHeld("jewels.png"));
    frames.removeSpriteFrames();
}
