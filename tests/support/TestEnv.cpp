// The test environment: stepping the simulated clock and resetting process-wide state.
#include "support/TestEnv.h"

#include "app/Progress.h"
#include "platform/core/BitmapFont.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Rand48.h"
#include "platform/core/Scene.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/WallClock.h"

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace zbtest {

namespace fs = std::filesystem;

namespace {

std::string makeTempDir() {
    static int s_nCount = 0;
    std::string name = "zb-test-" + std::to_string(::getpid()) + "-" + std::to_string(++s_nCount);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        std::string test = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : test)
            if (c == '/') c = '_';
        name += "-" + test;
    }
    fs::path dir = fs::temp_directory_path() / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir.string();
}

bool pendingWork() {
    zb::Director& director = zb::Director::getInstance();
    if (director.hasPendingSceneChange() || director.getScheduler().hasFiniteTimers()) return true;
    zb::Scene* scene = director.getRunningScene();
    if (!scene) return false;
    std::vector<zb::Ptr<zb::Node>> nodes;
    scene->collectTree(nodes);
    for (const auto& node : nodes)
        if (node->hasPendingWork()) return true;
    return false;
}

} // namespace

std::string fixturePath(const std::string& relative) {
    return std::string(ZEMBRILO_FIXTURES) + "/" + relative;
}

TestEnv::TestEnv() {
    reset();
}

TestEnv::~TestEnv() {
    zb::Director::getInstance().reset();
    zb::SpriteFrameCache::getInstance().removeSpriteFrames();
    zb::AudioEngine::setInstance(nullptr);
    zb::setLogSink(nullptr);
    zb::setWallClockMillisSource(nullptr);
    zb::setLocalDayOfMonthSource(nullptr);
    zb::FileUtils::getInstance().setAssetRoot("");
    std::error_code ec;
    if (!m_strTempDir.empty()) fs::remove_all(m_strTempDir, ec);
}

void TestEnv::reset() {
    zb::Director::getInstance().reset();
    zb::SpriteFrameCache::getInstance().removeSpriteFrames();
    zb::BitmapFontCache::getInstance().clear();
    zb::ParticleSystem::clearCache();
    zb::SkeletonDataCache::getInstance().clear();
    // Every test starts from nothing read (the caches themselves only notice another asset root
    // or a changed file).
    zb::clearLayoutCache();

    m_vErrors.clear();
    zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
        if (level == zb::LogLevel::Error) m_vErrors.push_back(text);
    });

    zb::FileUtils::getInstance().setAssetRoot(ZEMBRILO_FIXTURES);

    if (!m_strTempDir.empty()) {
        std::error_code ec;
        fs::remove_all(m_strTempDir, ec);
    }
    m_strTempDir = makeTempDir();
    zb::KeyValueStore& store = zb::KeyValueStore::getInstance();
    store.open(m_strTempDir + "/UserDefault.store");
    store.clear();

    m_pAudio = std::make_shared<zb::RecordingAudioEngine>();
    zb::AudioEngine::setInstance(m_pAudio);

    zb::setWallClockMillisSource([] { return static_cast<int64_t>(kTestWallClockMillis); });
    zb::setLocalDayOfMonthSource([] { return kTestDayOfMonth; });
    zb::zsrand48(kTestSeed);

    resetProgressGlobals();
    // The screens run inside a started game: the progress counts as loaded and is saved.
    setProgressLoaded(true);
}

void TestEnv::step(int frames) {
    for (int i = 0; i < frames; ++i)
        zb::Director::getInstance().stepTicks(zb::kTicksPerFrame);
}

void TestEnv::run(double seconds) {
    zb::Ticks ticks = zb::secondsToTicks(seconds);
    step(static_cast<int>((ticks + zb::kTicksPerFrame - 1) / zb::kTicksPerFrame));
}

bool TestEnv::settle(double maxSeconds) {
    return runUntil([] { return !pendingWork(); }, maxSeconds);
}

bool TestEnv::runUntil(const std::function<bool()>& done, double maxSeconds) {
    zb::Ticks limit = zb::secondsToTicks(maxSeconds);
    for (zb::Ticks spent = 0; spent <= limit; spent += zb::kTicksPerFrame) {
        if (done()) return true;
        step();
    }
    return done();
}

double TestEnv::now() const {
    return zb::Director::getInstance().getTotalTime();
}

zb::Scene* TestEnv::scene() {
    zb::Director& director = zb::Director::getInstance();
    if (!director.getRunningScene()) director.runWithScene(zb::Scene::create());
    return director.getRunningScene();
}

void TestEnv::touchBegan(const zb::Vec2& location) {
    zb::Director::getInstance().getEventDispatcher().dispatchTouchBegan(location);
}

void TestEnv::touchMoved(const zb::Vec2& location) {
    zb::Director::getInstance().getEventDispatcher().dispatchTouchMoved(location);
}

void TestEnv::touchEnded(const zb::Vec2& location) {
    zb::Director::getInstance().getEventDispatcher().dispatchTouchEnded(location);
}

void TestEnv::tap(const zb::Vec2& location) {
    touchBegan(location);
    step();
    touchEnded(location);
}

void TestEnv::drag(const zb::Vec2& from, const zb::Vec2& to, int steps) {
    if (steps < 1) steps = 1;
    touchBegan(from);
    for (int i = 1; i <= steps; ++i) {
        step();
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMoved(from + (to - from) * t);
    }
    step();
    touchEnded(to);
}

void TestEnv::pressBack() {
    auto& dispatcher = zb::Director::getInstance().getEventDispatcher();
    dispatcher.dispatchKeyPressed(zb::KeyCode::Back);
    dispatcher.dispatchKeyReleased(zb::KeyCode::Back);
}

} // namespace zbtest
