// Test environment of the level screen.
#include "play_env.h"

#include "app/PreloadLists.h"
#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/WallClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

void RecordingDialogs::showGoalDialog(GameLayer& layer) {
    m_vRequests.push_back("goal_dialog");
    layer.afterTagertMoveBack(-1);
}

bool RecordingDialogs::showHelpOverlay(GameLayer&) {
    m_vRequests.push_back("help_overlay");
    return false;
}

void RecordingDialogs::showContinueOffer(GameLayer& layer, int32_t nFailType) {
    m_vRequests.push_back("continue_offer " + std::to_string(nFailType));
    if (m_bContinue && nFailType == FAIL_TYPE_TIME) {
        // As the continue offer does on a timed level: twenty seconds more.
        no_times_flag = false;
        layer.m_nTimeLeft += 20;
        layer.failureBack();
    } else if (m_bContinue) {
        // As the continue offer does: the flag of the fail type goes, six moves come, one is spent.
        no_moves_flag = false;
        layer.addMovesLeft(6);
        layer.increaseMoves();
        layer.failureBack();
    } else {
        layer.showLose();
    }
}

void RecordingDialogs::showLevelComplete(GameLayer&, int32_t nStars) {
    m_vRequests.push_back("level_complete " + std::to_string(nStars));
}

bool RecordingDialogs::asked(const std::string& request) const {
    return std::find(m_vRequests.begin(), m_vRequests.end(), request) != m_vRequests.end();
}

PlayEnv::PlayEnv(const std::string& fixture, long seed) {
    std::string text;
    std::string path = std::string(ZEMBRILO_FIXTURES) + "/board/" + fixture;
    EXPECT_TRUE(zb::FileUtils::readWholeFile(path, text)) << path;
    open(text, seed);
}

std::unique_ptr<PlayEnv> PlayEnv::fromText(const std::string& text, long seed) {
    std::unique_ptr<PlayEnv> env(new PlayEnv());
    env->open(text, seed);
    return env;
}

bool PlayEnv::gameAssetsBuilt() {
    std::string probe;
    return zb::FileUtils::readWholeFile(std::string(ZEMBRILO_ASSET_ROOT) + "/plist/tex_symbol.plist", probe);
}

std::unique_ptr<PlayEnv> PlayEnv::withGameAssets(const std::string& fixture, long seed, int level) {
    std::string text;
    const std::string path = std::string(ZEMBRILO_FIXTURES) + "/board/" + fixture;
    EXPECT_TRUE(zb::FileUtils::readWholeFile(path, text)) << path;
    return withGameAssetsText(text, seed, level);
}

std::unique_ptr<PlayEnv> PlayEnv::withGameAssetsText(const std::string& text, long seed, int level,
                                                     bool bEffectsShown) {
    if (!gameAssetsBuilt()) {
        return nullptr;
    }
    std::unique_ptr<PlayEnv> env(new PlayEnv());
    zb::FileUtils& files = zb::FileUtils::getInstance();
    files.setAssetRoot(ZEMBRILO_ASSET_ROOT);
    files.addSearchPath("csb_candy");
    files.addSearchPath("csb_ui");
    for (const char* atlas : reloadPlists) {
        zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(atlas) + "plist");
    }
    for (const char* animation : kPreloadAnimations) {
        zb::SkeletonDataCache::getInstance().addFile(animation);
    }
    env->m_bGameAssets = true;
    env->m_nLevel = level;
    env->m_bEffectsShown = bEffectsShown;
    env->open(text, seed);
    return env;
}

void PlayEnv::open(const std::string& text, long seed) {
    resetProgressGlobals();
    if (!m_bGameAssets) {
        zb::SpriteFrameCache::getInstance().addSpriteFramesWithFile("frames/jewels.plist");
    }
    g_nLevelIndex = m_nLevel;
    m_nSeed = seed;
    zb::setWallClockMillisSource([this]() { return static_cast<int64_t>(m_nSeed) + m_nFrames * 1000 / 60; });
    m_pLayer = GameLayer::create(&m_dialogs, [this](const std::string& s) { m_vSounds.push_back(s); });
    m_pLayer->setEffectsShown(m_bEffectsShown);
    zb::Director::getInstance().runWithScene(GameLayer::createScene(m_pLayer));
    EXPECT_TRUE(m_pLayer->createFromText(text, "fixture")) << m_pLayer->levelReport().fullText();
}

PlayEnv::~PlayEnv() {
    zb::Director::getInstance().reset();
    m_pLayer.reset();
    zb::setWallClockMillisSource(nullptr);
}

bool PlayEnv::played(const std::string& name) const {
    return std::find(m_vSounds.begin(), m_vSounds.end(), name) != m_vSounds.end();
}

void PlayEnv::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_env.step(1);
        ++m_nFrames;
    }
}

void PlayEnv::run(float seconds) {
    step(static_cast<int>(seconds * 60.0f + 0.5f));
}

bool PlayEnv::settle() {
    for (int i = 0; i < 600 * 60; ++i) {
        if (m_pLayer->m_bLevelDecided) {
            return true;
        }
        step();
        bool ready = board().isReadyForMove() && !no_moves_flag && !no_times_flag && !g_GameOver &&
                     !g_GamePause && !g_GameWin && !m_pLayer->hasFlyingGoals();
        if (ready || m_pLayer->m_bLevelDecided) {
            return true;
        }
    }
    return false;
}

void PlayEnv::swap(int col, int row, const std::string& dir) {
    float x = (static_cast<float>(col) + 0.5f) * kCellSize;
    float y = (static_cast<float>(row) + 0.5f) * kCellSize;
    float dx = dir == "right" ? 40.0f : dir == "left" ? -40.0f : 0.0f;
    float dy = dir == "up" ? 40.0f : dir == "down" ? -40.0f : 0.0f;
    if (board().onTouchBegan({x, y})) {
        board().onTouchEnded({x + dx, y + dy});
    }
}
