// What the board benchmarks share: a level screen on a fixture level, run on the simulated clock.
#pragma once

#include "app/GameApp.h"
#include "app/PreloadLists.h"
#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/WallClock.h"
#include "play/GameLayer.h"
#include "play/PlayDialogs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace benchlevel {

// The board benchmarks play the real effects, so they run on the built asset root with what the
// loading screen warms (atlas frame lists and skeletal animations). False, after one line saying
// what is missing, when that root has not been built.
inline bool useBuiltAssets(const char* program) {
    zb::FileUtils& files = zb::FileUtils::getInstance();
    files.setAssetRoot(ZEMBRILO_ASSET_ROOT);
    GameApp::addAssetSearchPaths();
    std::string missing;
    for (const char* atlas : reloadPlists) {
        if (!files.isFileExist(std::string(atlas) + "plist")) missing += " " + std::string(atlas) + "plist";
    }
    for (const char* animation : kPreloadAnimations) {
        if (!files.isFileExist(animation)) missing += std::string(" ") + animation;
    }
    if (!missing.empty()) {
        if (missing.size() > 200) missing = missing.substr(0, 200) + " ...";
        std::fprintf(stderr, "%s: the asset root %s is not built (it lacks%s); build the assets first\n",
                     program, ZEMBRILO_ASSET_ROOT, missing.c_str());
        return false;
    }
    for (const char* atlas : reloadPlists)
        zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(atlas) + "plist");
    for (const char* animation : kPreloadAnimations)
        zb::SkeletonDataCache::getInstance().addFile(animation);
    return true;
}

// The main of a board benchmark: the built assets, then the benchmarks.
inline int runBenchmarks(int argc, char** argv, const char* program) {
    if (!useBuiltAssets(program)) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline void frame() {
    zb::Director::getInstance().stepTicks(zb::kTicksPerFrame);
}

// Dialogs answer at once: the goal dialog closes, a lost level is given up.
class SilentDialogs final : public PlayDialogs {
public:
    void showGoalDialog(GameLayer& layer) override { layer.afterTagertMoveBack(-1); }
    bool showHelpOverlay(GameLayer&) override { return false; }
    void showContinueOffer(GameLayer& layer, int32_t) override { layer.showLose(); }
    void showLevelLost(GameLayer&) override {}
    void showLevelComplete(GameLayer&, int32_t) override {}
    void showPause(GameLayer&) override {}
    void levelBegin(int32_t) override {}
    void levelSucceeded(int32_t) override {}
};

// Fresh process-wide state, the fixture piece frames and the level screen of a fixture file (a path
// under the test fixtures) running as the director's scene; the random seed is the given clock.
// Without effects shown, the effect player builds none (as in the playtester's runs).
inline zb::Ptr<GameLayer> openFixtureLevel(SilentDialogs& dialogs, const std::string& fixture, long seed,
                                           bool bEffectsShown = true) {
    zb::Director::getInstance().reset();
    resetProgressGlobals();
    zb::SpriteFrameCache& frames = zb::SpriteFrameCache::getInstance();
    if (!frames.hasSpriteFrame("f0.png")) {
        std::string list;
        zb::FileUtils::readWholeFile(std::string(ZEMBRILO_FIXTURES) + "/frames/jewels.plist", list);
        frames.addSpriteFramesWithContent(list, "jewels.png", "jewels.plist");
    }
    zb::setWallClockMillisSource([seed]() { return static_cast<int64_t>(seed); });
    std::string text;
    zb::FileUtils::readWholeFile(std::string(ZEMBRILO_FIXTURES) + "/" + fixture, text);
    zb::Ptr<GameLayer> layer = GameLayer::create(&dialogs, nullptr);
    layer->setEffectsShown(bEffectsShown);
    zb::Director::getInstance().runWithScene(GameLayer::createScene(layer));
    layer->createFromText(text, fixture);
    return layer;
}

} // namespace benchlevel
