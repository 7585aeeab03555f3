// Tests of starting the game on the director: the design area, the first scene, frames in the background.
#include "app/DirectorPlatform.h"
#include "app/GameApp.h"
#include "app/Progress.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DirectorStartTest : public zbtest::EngineTest {};

TEST_F(DirectorStartTest, TheGameStartsOnTheDirectorWithTheFirstScene) {
    zb::Director& director = zb::Director::getInstance();
    director.setDesignResolutionSize(zb::Size(100, 100));
    zb::Scene* made = nullptr;
    DirectorPlatform platform([&made] {
        zb::Ptr<zb::Scene> scene = zb::Scene::create();
        scene->setName("preloading");
        made = scene.get();
        return scene;
    });
    auto app = std::make_unique<GameApp>(platform);
    ASSERT_TRUE(app->applicationDidFinishLaunching());

    EXPECT_EQ(director.getWinSize(), zb::Size(512, 911));
    EXPECT_EQ(platform.resolutionPolicy(), AppPlatform::ResolutionPolicy::ExactFit);
    EXPECT_TRUE(platform.hasView());
    EXPECT_EQ(platform.viewTitle(), "Zembrilo");
    EXPECT_FALSE(platform.displayStats());
    EXPECT_DOUBLE_EQ(platform.animationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(platform.hasTextureArchiveKey());
    EXPECT_EQ(platform.textureArchiveKey(), GameApp::textureArchiveKey());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(director.getRunningScene(), made);
    EXPECT_TRUE(env.errors().empty());
    app.reset();
}

TEST_F(DirectorStartTest, InTheBackgroundFramesAdvanceNoTimeAndTheMusicWaits) {
    DirectorPlatform platform([] { return zb::Scene::create(); });
    auto app = std::make_unique<GameApp>(platform);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    app->playBGM(BGM_MAIN);
    env.run(0.5);
    const double before = env.now();
    EXPECT_DOUBLE_EQ(before, 0.5);

    app->applicationDidEnterBackground();
    env.step(30);
    EXPECT_DOUBLE_EQ(env.now(), before);
    EXPECT_FALSE(env.audio().isBackgroundMusicPlaying());

    app->applicationWillEnterForeground();
    env.step(30);
    EXPECT_DOUBLE_EQ(env.now(), before + 0.5);
    EXPECT_TRUE(env.audio().isBackgroundMusicPlaying());
    app.reset();
}

TEST_F(DirectorStartTest, WithoutAFirstSceneAnEmptySceneRunsAndTheFaultIsLogged) {
    const DirectorPlatform::SceneFactory factories[] = {nullptr, [] { return zb::Ptr<zb::Scene>(); }};
    for (const auto& factory : factories) {
        env.reset();
        DirectorPlatform platform(factory);
        GameApp app(platform);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_NE(zb::Director::getInstance().getRunningScene(), nullptr);
        EXPECT_EQ(env.errors().size(), 1u);
    }
}

} // namespace
