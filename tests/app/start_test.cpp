// Tests of the application start, going to the background and coming back.
#include "app_test_env.h"

#include "app/NullPlatform.h"
#include "app/Progress.h"
#include "platform/core/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

TEST_F(AppTest, StartSetsUpTheEngineInOrderAndRunsTheFirstSceneLast) {
    auto app = launch();
    EXPECT_EQ(m_platform.m_vCalls, (Strings{
                                       "createView Zembrilo 0 0 512 911 1",
                                       "setDesignResolution 512 911 exact-fit",
                                       "setDisplayStats off",
                                       "setAnimationInterval",
                                       "setTextureArchiveKey",
                                       "runFirstScene",
                                   }));
    EXPECT_DOUBLE_EQ(m_platform.m_fInterval, 1.0 / 60.0);
    EXPECT_EQ(g_App, app.get());

    ASSERT_GE(m_pAudio->calls().size(), 2u);
    EXPECT_EQ(m_pAudio->calls()[0].op, "setBackgroundMusicVolume");
    EXPECT_EQ(m_pAudio->calls()[1].op, "setEffectsVolume");
    EXPECT_FLOAT_EQ(m_pAudio->musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m_pAudio->effectsVolume(), 1.0f);
    EXPECT_EQ(m_pAudio->calls().size(), 2u) << "starting plays nothing";
}

TEST_F(AppTest, UnderAHostThatMadeTheViewNoWindowIsCreated) {
    m_platform.m_bHasView = true;
    auto app = launch();
    ASSERT_FALSE(m_platform.m_vCalls.empty());
    EXPECT_EQ(m_platform.m_vCalls.front(), "setDesignResolution 512 911 exact-fit");
}

TEST_F(AppTest, TheFirstSceneFindsTheProgressLoadedAndTheApplicationReachable) {
    storeValues({{"coin", 42}});
    struct Seen {
        GameApp* app = nullptr;
        int coins = -1;
        size_t searchPaths = 0;
    } seen;
    class SceneWatcher final : public NullPlatform {
    public:
        explicit SceneWatcher(Seen& s) : m_seen(s) {}
        void runFirstScene() override {
            m_seen.app = g_App;
            m_seen.coins = g_nCoin;
            m_seen.searchPaths = zb::FileUtils::getInstance().searchPaths().size();
        }

    private:
        Seen& m_seen;
    } watcher(seen);
    GameApp app(watcher);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(seen.app, &app);
    EXPECT_EQ(seen.coins, g_DebugAll ? 90000 : 42);
    EXPECT_EQ(seen.searchPaths, 2u);
}

TEST_F(AppTest, LayoutFilesAreFoundByBareNameCandyFolderFirst) {
    const fs::path assets = m_dir / "assets";
    const char* files[][2] = {
        {"csb_candy/shared.csb", "candy"},    {"csb_ui/shared.csb", "ui"},
        {"csb_ui/only_ui.csb", "ui only"},    {"root.txt", "root"},
        {"csb_candy/root.txt", "candy root"},
    };
    for (const auto& file : files) {
        fs::create_directories((assets / file[0]).parent_path());
        std::ofstream(assets / file[0]) << file[1];
    }
    auto app = launch();
    EXPECT_EQ(zb::FileUtils::getInstance().searchPaths(), (Strings{"csb_candy", "csb_ui"}));
    const char* lookups[][2] = {
        {"shared.csb", "candy"}, {"only_ui.csb", "ui only"}, {"root.txt", "root"}, {"absent.csb", "(none)"}};
    for (const auto& lookup : lookups) {
        std::string text;
        if (!zb::FileUtils::getInstance().getStringFromFile(lookup[0], text)) text = "(none)";
        EXPECT_EQ(text, lookup[1]) << lookup[0];
    }
    EXPECT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_EQ(zb::FileUtils::getInstance().searchPaths().size(), 2u)
        << "a second launch call changes nothing";
    EXPECT_EQ(m_platform.m_vCalls.size(), 6u);
}

TEST_F(AppTest, TheTextureArchiveKeyIsTheBuildSetting) {
    const std::string hex = ZEMBRILO_TEXTURE_KEY_HEX;
    ASSERT_EQ(hex.size(), 32u);
    std::array<uint32_t, 4> expected{};
    for (size_t i = 0; i < 4; ++i)
        expected[i] = static_cast<uint32_t>(std::stoul(hex.substr(i * 8, 8), nullptr, 16));
    auto app = launch();
    EXPECT_EQ(m_platform.m_key, expected);
    EXPECT_EQ(GameApp::textureArchiveKey(), expected);
}

// Going to the background saves: the system may end the process there without a word.
TEST_F(AppTest, TheBackgroundStopsFramesPausesMusicAndSaves) {
    storeValues({{"coin", 300}});
    auto app = launch();
    app->playBGM(BGM_MAIN, true);
    ASSERT_TRUE(m_pAudio->isBackgroundMusicPlaying());
    setCoins(10);
    m_platform.m_vCalls.clear();
    m_pAudio->clear();

    app->applicationDidEnterBackground();
    EXPECT_EQ(m_platform.m_vCalls, Strings{"stopAnimation"});
    {
        zb::KeyValueStore onDisk;
        onDisk.open(m_strStorePath);
        EXPECT_EQ(onDisk.getIntegerForKey("coin"), 10) << "saved on the way to the background";
    }
    EXPECT_EQ(m_pAudio->calls().size(), 1u);
    EXPECT_EQ(m_pAudio->calls().back().op, "pauseBackgroundMusic");
    EXPECT_FALSE(m_pAudio->isBackgroundMusicPlaying());

    app->applicationWillEnterForeground();
    EXPECT_EQ(m_platform.m_vCalls, (Strings{"stopAnimation", "startAnimation"}));
    EXPECT_EQ(m_pAudio->calls().back().op, "resumeBackgroundMusic");
    EXPECT_TRUE(m_pAudio->isBackgroundMusicPlaying());
    EXPECT_EQ(m_pAudio->paths("playBackgroundMusic").size(), 0u) << "the track resumes, it does not restart";

    app.reset();
}

TEST_F(AppTest, TheReleaseBuildLeavesTheStoredLevelsAndCoins) {
    if (g_DebugAll) GTEST_SKIP() << "this build opens every level";
    EXPECT_FALSE(g_DebugAll);
    storeValues({{"coin", 55}, {"AvailableLevelIndex", 7}});
    auto app = launch();
    EXPECT_EQ(g_nCoin, 55);
    EXPECT_EQ(g_nAvailableLevelIndex, 7);
}

} // namespace
