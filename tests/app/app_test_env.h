// A fresh store, a recording audio player, a recording platform and a set day for each application test.
#pragma once

#include "app/AppPlatform.h"
#include "app/GameApp.h"
#include "platform/core/Audio.h"
#include "platform/core/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Lists what the application asked of the engine, one line per call.
class RecordingPlatform final : public AppPlatform {
public:
    bool hasView() const override { return m_bHasView; }
    void createView(const std::string& title, float x, float y, float width, float height,
                    float zoom) override;
    void setDesignResolution(float width, float height, ResolutionPolicy policy) override;
    void setDisplayStats(bool on) override;
    void setAnimationInterval(double seconds) override;
    void setTextureArchiveKey(const std::array<uint32_t, 4>& key) override;
    void runFirstScene() override;
    void stopAnimation() override;
    void startAnimation() override;

    std::vector<std::string> m_vCalls;
    std::array<uint32_t, 4> m_key{};
    double m_fInterval = 0.0;
    bool m_bHasView = false;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The store as the application sees it; values written here are flushed so a launch reads them.
    zb::KeyValueStore& store() { return zb::KeyValueStore::getInstance(); }
    void storeValues(const std::vector<std::pair<std::string, int>>& integers,
                     const std::vector<std::pair<std::string, bool>>& booleans = {});
    // Re-reads the store file, as the next run of the game would.
    void reopenStore() { store().open(m_strStorePath); }

    std::unique_ptr<GameApp> launch();

    std::filesystem::path m_dir;
    std::string m_strStorePath;
    int m_nDay = 5; // the local day of the month the clock reports
    RecordingPlatform m_platform;
    std::shared_ptr<zb::RecordingAudioEngine> m_pAudio;
    std::vector<std::string> m_vWarnings; // warnings and errors logged
};
