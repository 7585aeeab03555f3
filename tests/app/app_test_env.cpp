// The application test environment: per-test store file, recorders and the clock's day.
#include "app_test_env.h"

#include "app/Progress.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"

#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

void RecordingPlatform::createView(const std::string& title, float x, float y, float width, float height,
                                   float zoom) {
    std::ostringstream line;
    line << "createView " << title << " " << x << " " << y << " " << width << " " << height << " " << zoom;
    m_vCalls.push_back(line.str());
    m_bHasView = true;
}

void RecordingPlatform::setDesignResolution(float width, float height, ResolutionPolicy policy) {
    std::ostringstream line;
    line << "setDesignResolution " << width << " " << height << " "
         << (policy == ResolutionPolicy::ExactFit ? "exact-fit" : "?");
    m_vCalls.push_back(line.str());
}

void RecordingPlatform::setDisplayStats(bool on) {
    m_vCalls.push_back(on ? "setDisplayStats on" : "setDisplayStats off");
}

void RecordingPlatform::setAnimationInterval(double seconds) {
    m_fInterval = seconds;
    m_vCalls.push_back("setAnimationInterval");
}

void RecordingPlatform::setTextureArchiveKey(const std::array<uint32_t, 4>& key) {
    m_key = key;
    m_vCalls.push_back("setTextureArchiveKey");
}

void RecordingPlatform::runFirstScene() {
    m_vCalls.push_back("runFirstScene");
}
void RecordingPlatform::stopAnimation() {
    m_vCalls.push_back("stopAnimation");
}
void RecordingPlatform::startAnimation() {
    m_vCalls.push_back("startAnimation");
}

void AppTest::SetUp() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    m_dir = fs::temp_directory_path() / ("zb-app-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "assets");
    m_strStorePath = (m_dir / "progress.store").string();

    resetProgressGlobals();
    setProgressLoaded(false); // each test starts before the game has started
    store().open(m_strStorePath);
    zb::FileUtils::getInstance().setAssetRoot((m_dir / "assets").string());
    m_pAudio = std::make_shared<zb::RecordingAudioEngine>();
    zb::AudioEngine::setInstance(m_pAudio);
    zb::setLocalDayOfMonthSource([this] { return m_nDay; });
    zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
        if (level == zb::LogLevel::Warning || level == zb::LogLevel::Error) m_vWarnings.push_back(text);
    });
}

void AppTest::TearDown() {
    EXPECT_EQ(g_App, nullptr) << "the application object outlived its test";
    zb::setLogSink(nullptr);
    zb::setLocalDayOfMonthSource(nullptr);
    zb::AudioEngine::setInstance(nullptr);
    zb::FileUtils::getInstance().setAssetRoot("");
    store().clear();
    resetProgressGlobals();
    fs::remove_all(m_dir);
}

void AppTest::storeValues(const std::vector<std::pair<std::string, int>>& integers,
                          const std::vector<std::pair<std::string, bool>>& booleans) {
    for (const auto& [key, value] : integers)
        store().setIntegerForKey(key, value);
    for (const auto& [key, value] : booleans)
        store().setBoolForKey(key, value);
    ASSERT_TRUE(store().flush());
    reopenStore();
}

std::unique_ptr<GameApp> AppTest::launch() {
    auto app = std::make_unique<GameApp>(m_platform);
    EXPECT_TRUE(app->applicationDidFinishLaunching());
    return app;
}
