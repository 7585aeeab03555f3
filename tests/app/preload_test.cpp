// Tests of the loading screen: the timed bar, the preloads a step a frame, the advert panels and the
// hand-over to the world map.
#include "app/LoadScene.h"

#include "app/DirectorPlatform.h"
#include "app/GameApp.h"
#include "app/PreloadLists.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/ProgressBar.h"
#include "platform/core/Scene.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "sound/SoundIds.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

const Strings kAtlasPictures = {"plist/tex_symbol.png", "game/game.png", "plist/tex_map.png",
                                "plist/block.png",      "effect.png",    "loading/loading.png"};

const Strings kAnimationFiles = {
    "animations/girl_dh.ExportJson",
    "animations/win_dh/win_dh.ExportJson",
    "animations/youxizhong.ExportJson",
    "animations/bonus_time/bonus_time.ExportJson",
    "animations/bear_dh/bear_dh.ExportJson",
    "animations/monster.ExportJson",
    "animations/xialuo.ExportJson",
    "animations/game_dh2/game_dh2.ExportJson",
    "animations/Spree_dh.ExportJson",
    "animations/Fireworks/Fireworks.ExportJson",
    "animations/cake2.ExportJson",
    "animations/Seawaves_dh.ExportJson",
    "animations/lightning_dh.ExportJson",
    "animations/clock_dh/clock_dh.ExportJson",
    "animations/main_dh/main_dh.ExportJson",
    "animations/main_dh2/main_dh2.ExportJson",
    "animations/main_dh3/main_dh3.ExportJson",
};

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string stem(const std::string& path) {
    return fs::path(path).stem().string();
}

// A frame list of one frame, named after its atlas.
std::string frameList(const std::string& frame) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>)" +
           frame + R"(</key><dict>
      <key>frame</key><string>{{0,0},{40,30}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{40,30}}</string>
      <key>sourceSize</key><string>{40,30}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>
)";
}

std::string skeleton(const std::string& name, double seconds) {
    return R"({"format": "zembrilo-skeleton", "version": 1, "name": ")" + name +
           R"(", "size": [40, 40], "animations": [{"name": "play", "duration": )" + std::to_string(seconds) +
           R"(, "loop": false}]})";
}

// The first 24 bytes of a PNG: enough for its size.
std::string pngHeader(int width, int height) {
    std::string bytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8);
    for (int value : {width, height}) {
        for (int shift : {24, 16, 8, 0}) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    }
    return bytes;
}

std::string frameNameOf(const std::string& picture) {
    return "frame_of_" + stem(picture) + ".png";
}

// The loading screen's assets in the test's folder.
void writeLoadingAssets(const fs::path& root) {
    for (const std::string& picture : kAtlasPictures) {
        std::string list = picture.substr(0, picture.size() - 3) + "plist";
        writeFile(root / list, frameList(frameNameOf(picture)));
    }
    for (const std::string& file : kAnimationFiles) {
        writeFile(root / file, skeleton(stem(file), 1.0));
    }
    writeFile(root / "animations/logo_dh/logo_dh.ExportJson", skeleton("logo_dh", 1.0));
    for (const char* picture :
         {"pic_logo/loading3.png", "pic_logo/loading_bar.png", "pic_logo/loading2.png"}) {
        writeFile(root / picture, pngHeader(300, 20));
    }
    writeFile(root / "particle/loading3.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>duration</key><real>-1</real><key>maxParticles</key><integer>30</integer>
<key>particleLifespan</key><real>1</real></dict></plist>
)");
}

// A load the test finishes when it wants.
struct HeldLoad {
    std::string file;
    std::function<void()> done;
};

class PreloadTest : public zbtest::EngineTest {
protected:
    void SetUp() override {
        zb::FileUtils::getInstance().setAssetRoot(env.tempDir());
        writeLoadingAssets(env.tempDir());
        m_hooks.makeWorldMap = [this]() {
            ++m_nMapsMade;
            auto map = zb::Scene::create();
            map->setName("world map");
            return map;
        };
        m_hooks.prepareNativeAdvert = [this](int32_t placement) {
            m_vAdverts.emplace_back(static_cast<int>(zb::Director::getInstance().getFrameNumber()),
                                    placement);
        };
    }
    void TearDown() override {
        m_pApp.reset();
        LoadScene::setHooks({});
    }

    void holdLoads() {
        m_hooks.loadPicture = [this](const std::string& file, std::function<void()> done) {
            m_vPictureLoads.push_back({file, std::move(done)});
        };
        m_hooks.loadAnimation = [this](const std::string& file, std::function<void()> done) {
            m_vAnimationLoads.push_back({file, std::move(done)});
        };
    }

    // Starts the game as its entry does: the application object shows the loading screen first.
    void launch() {
        LoadScene::setHooks(m_hooks);
        m_pApp = std::make_unique<GameApp>(m_platform);
        m_pApp->applicationDidFinishLaunching();
    }

    LoadScene* loadScene() const {
        zb::Scene* scene = zb::Director::getInstance().getRunningScene();
        if (!scene || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<LoadScene*>(scene->getChildren().front().get());
    }
    bool mapShown() const {
        zb::Scene* scene = zb::Director::getInstance().getRunningScene();
        return scene && scene->getName() == "world map";
    }
    Strings preloaded(const std::string& op) { return env.audio().paths(op); }

    LoadScene::Hooks m_hooks;
    DirectorPlatform m_platform{LoadScene::createScene};
    std::unique_ptr<GameApp> m_pApp;
    int m_nMapsMade = 0;
    std::vector<std::pair<int, int32_t>> m_vAdverts; // frame, placement
    std::vector<HeldLoad> m_vPictureLoads, m_vAnimationLoads;
};

TEST_F(PreloadTest, TheBarFillsByTimeAndTheWorldMapFollowsWithAFade) {
    launch();
    ASSERT_NE(loadScene(), nullptr) << "the game starts on the loading screen";
    struct Point {
        int frames;
        float shown;
    };
    // Each frame shows the value before its half step.
    const Point points[] = {{1, 0.0f}, {2, 0.5f}, {100, 49.5f}, {200, 99.5f}, {201, 100.0f}};
    int done = 0;
    for (const Point& p : points) {
        env.step(p.frames - done);
        done = p.frames;
        ASSERT_NE(loadScene(), nullptr);
        EXPECT_FLOAT_EQ(loadScene()->progressBar()->getPercentage(), p.shown) << "frame " << p.frames;
    }
    // The full bar waits 0.1 s, then the map comes through a 0.3 s fade.
    env.step(5);
    EXPECT_FALSE(zb::Director::getInstance().hasPendingSceneChange());
    EXPECT_EQ(m_nMapsMade, 0);
    env.step(1);
    EXPECT_EQ(m_nMapsMade, 1);
    EXPECT_TRUE(zb::Director::getInstance().hasPendingSceneChange());
    env.step(1);
    EXPECT_TRUE(zb::Director::getInstance().isInTransition());
    EXPECT_TRUE(env.runUntil([this] { return mapShown(); }, 0.3));
    EXPECT_TRUE(env.settle());
    EXPECT_TRUE(mapShown());
    EXPECT_EQ(m_nMapsMade, 1) << "the map is made once";
}

TEST_F(PreloadTest, EachNativePlacementIsPreparedOnceAtItsValue) {
    launch();
    env.run(6.0);
    const std::vector<std::pair<int, int32_t>> expected = {{40, 0}, {80, 1}, {120, 2}, {160, 3}, {200, 4}};
    EXPECT_EQ(m_vAdverts, expected);
}

TEST_F(PreloadTest, MusicAndSoundsArePreloadedOneAFrameInTheirOrder) {
    // A file the assets have is given by its full path, the others by name.
    writeFile(fs::path(env.tempDir()) / "sound/button_click.mp3", "");
    writeFile(fs::path(env.tempDir()) / "music/bgm_game1.mp3", "");
    Strings music(std::begin(kBGMFiles), std::end(kBGMFiles));
    music[1] = zb::FileUtils::getInstance().fullPathForFilename("music/bgm_game1.mp3");
    // The effects in id order; the time bomb's count follows its clearing, the star comes before the buff.
    Strings effects(std::begin(kEffectFiles), std::end(kEffectFiles));
    effects[EFFECT_BUTTON_CLICK] = zb::FileUtils::getInstance().fullPathForFilename("sound/button_click.mp3");
    std::swap(effects[EFFECT_BUFF_VIC], effects[EFFECT_GET_STAR]);
    effects.insert(effects.begin() + EFFECT_CLEAR_TIMEBOMB + 1, "sound/count_timebomb.mp3");
    ASSERT_EQ(effects.size(), 80u);
    ASSERT_NE(music[1], "music/bgm_game1.mp3");

    launch();
    env.step(6);
    EXPECT_EQ(preloaded("preloadBackgroundMusic"), Strings(music.begin(), music.begin() + 6));
    env.step(1);
    EXPECT_EQ(preloaded("preloadBackgroundMusic"), music);
    env.step(72);
    EXPECT_EQ(preloaded("preloadEffect"), Strings(effects.begin(), effects.begin() + 79));
    env.step(1);
    EXPECT_EQ(preloaded("preloadEffect"), effects);
    env.run(4.0);
    EXPECT_EQ(preloaded("preloadBackgroundMusic").size(), 7u);
    EXPECT_EQ(preloaded("preloadEffect").size(), 80u);
    EXPECT_TRUE(preloaded("playEffect").empty());
    EXPECT_TRUE(preloaded("playBackgroundMusic").empty());
}

TEST_F(PreloadTest, AtlasesAndAnimationsLoadOneAfterAnother) {
    holdLoads();
    launch();
    Strings pictures, animations;
    for (int frame = 0; frame < 200 && (pictures.size() < 6 || animations.size() < 17); ++frame) {
        env.step(3);
        // Nothing new starts while a load runs.
        ASSERT_EQ(m_vPictureLoads.size(), pictures.size() < 6 ? 1u : 0u);
        ASSERT_EQ(m_vAnimationLoads.size(), animations.size() < 17 ? 1u : 0u);
        if (!m_vPictureLoads.empty()) {
            HeldLoad load = std::move(m_vPictureLoads.front());
            m_vPictureLoads.clear();
            pictures.push_back(load.file);
            load.done();
            EXPECT_TRUE(zb::SpriteFrameCache::getInstance().hasSpriteFrame(frameNameOf(load.file)))
                << load.file;
        }
        if (!m_vAnimationLoads.empty()) {
            HeldLoad load = std::move(m_vAnimationLoads.front());
            m_vAnimationLoads.clear();
            animations.push_back(load.file);
            load.done();
            EXPECT_TRUE(zb::SkeletonDataCache::getInstance().hasData(stem(load.file))) << load.file;
        }
    }
    EXPECT_EQ(pictures, kAtlasPictures);
    EXPECT_EQ(animations, kAnimationFiles);
    env.run(1.0);
    EXPECT_TRUE(m_vPictureLoads.empty());
    EXPECT_TRUE(m_vAnimationLoads.empty());
}

TEST_F(PreloadTest, WithoutABackEndTheLoadsFillTheCachesWithinTheFirstFrames) {
    // One missing animation is skipped and the next ones still load.
    fs::remove(fs::path(env.tempDir()) / "animations/cake2.ExportJson");
    launch();
    env.step(20);
    for (const std::string& picture : kAtlasPictures) {
        EXPECT_TRUE(zb::SpriteFrameCache::getInstance().hasSpriteFrame(frameNameOf(picture))) << picture;
    }
    for (const std::string& file : kAnimationFiles) {
        EXPECT_EQ(zb::SkeletonDataCache::getInstance().hasData(stem(file)), stem(file) != "cake2") << file;
    }
    EXPECT_EQ(loadScene()->atlasIndex(), 6);
    EXPECT_EQ(loadScene()->animationIndex(), 17);
    bool reported = false;
    for (const std::string& line : env.errors()) {
        reported = reported || line.find("cake2") != std::string::npos;
    }
    EXPECT_TRUE(reported) << "the missing file is reported";
}

TEST_F(PreloadTest, TheMapComesEvenWhileALoadRunsAndALateLoadOnlyFillsTheCache) {
    holdLoads();
    launch();
    EXPECT_TRUE(env.runUntil([this] { return mapShown(); }, 5.0));
    EXPECT_EQ(m_vPictureLoads.size(), 1u);
    EXPECT_EQ(m_vAnimationLoads.size(), 1u);
    ASSERT_EQ(loadScene(), nullptr);
    env.settle();

    // The loading screen is gone; its loads finish into the caches and start nothing more.
    m_vPictureLoads.front().done();
    m_vAnimationLoads.front().done();
    EXPECT_TRUE(zb::SpriteFrameCache::getInstance().hasSpriteFrame(frameNameOf(kAtlasPictures[0])));
    EXPECT_TRUE(zb::SkeletonDataCache::getInstance().hasData(stem(kAnimationFiles[0])));
    env.run(1.0);
    EXPECT_EQ(m_vPictureLoads.size(), 1u);
    EXPECT_EQ(m_vAnimationLoads.size(), 1u);
    EXPECT_TRUE(mapShown());
}

TEST_F(PreloadTest, WithoutAWorldMapTheLoadingScreenStaysAndSaysWhy) {
    m_hooks.makeWorldMap = nullptr;
    launch();
    env.run(5.0);
    ASSERT_NE(loadScene(), nullptr);
    EXPECT_FLOAT_EQ(loadScene()->progressBar()->getPercentage(), 100.0f);
    bool reported = false;
    for (const std::string& line : env.errors()) {
        reported = reported || line.find("world map") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST_F(PreloadTest, TheLogoAnimationIsReadAtOnceAndLoops) {
    launch();
    ASSERT_NE(loadScene(), nullptr);
    EXPECT_TRUE(zb::SkeletonDataCache::getInstance().hasData("logo_dh")) << "before any frame";
    auto* logo = dynamic_cast<zb::SkeletonAnimation*>(loadScene()->getChildByName("logo_dh"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getLocalZOrder(), 10);
    env.run(2.5);
    EXPECT_TRUE(logo->isPlaying()) << "the one-second logo animation loops";
}

// With the game's own assets the loading screen reads every file it asks for.
TEST_F(PreloadTest, TheBuiltAssetsLoadWithoutFault) {
    const fs::path root = ZEMBRILO_ASSET_ROOT;
    if (!fs::exists(root / "art-manifest.txt")) {
        GTEST_SKIP() << "the assets were not built into " << root;
    }
    zb::FileUtils::getInstance().setAssetRoot(root.string());
    launch();
    EXPECT_TRUE(env.runUntil([this] { return mapShown(); }, 5.0));
    for (const char* entry : reloadPlists) {
        EXPECT_TRUE(zb::SpriteFrameCache::getInstance().isPlistLoaded(std::string(entry) + "plist")) << entry;
    }
    for (const std::string& file : kAnimationFiles) {
        EXPECT_TRUE(zb::SkeletonDataCache::getInstance().hasData(stem(file))) << file;
    }
    for (const std::string& line : env.errors()) {
        // The engine takes picture sizes from PNG files only, and the logo is a JPEG.
        if (line.find("pic_logo/logo.jpg") == std::string::npos) {
            ADD_FAILURE() << line;
        }
    }
}

// Everything the loading screen asks for is among the game's built assets (when they were built).
TEST(PreloadAssets, EveryPreloadedFileIsAmongTheBuiltAssets) {
    const fs::path root = ZEMBRILO_ASSET_ROOT;
    if (!fs::exists(root / "art-manifest.txt")) {
        GTEST_SKIP() << "the assets were not built into " << root;
    }
    Strings files = {"pic_logo/logo.jpg",        "pic_logo/loading3.png",
                     "pic_logo/loading_bar.png", "pic_logo/loading2.png",
                     "particle/loading3.plist",  "animations/logo_dh/logo_dh.ExportJson"};
    for (const char* entry : reloadPlists) {
        files.push_back(std::string(entry) + "png");
        files.push_back(std::string(entry) + "plist");
    }
    files.insert(files.end(), std::begin(kPreloadAnimations), std::end(kPreloadAnimations));
    files.insert(files.end(), std::begin(kBGMFiles), std::end(kBGMFiles));
    files.insert(files.end(), std::begin(kPreloadEffects), std::end(kPreloadEffects));
    for (const std::string& file : files) {
        EXPECT_TRUE(fs::exists(root / file)) << file;
    }
}

} // namespace
