// The application object's start sequence, background and foreground, and its end.
#include "app/GameApp.h"

#include "app/Progress.h"
#include "platform/core/Audio.h"
#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"

#ifndef ZEMBRILO_TEXTURE_KEY_WORDS
#error "ZEMBRILO_TEXTURE_KEY_WORDS (four 32-bit words) comes from the build's ZEMBRILO_TEXTURE_KEY setting"
#endif

GameApp* g_App = nullptr;

GameApp::GameApp(AppPlatform& platform) : m_platform(platform) {}

GameApp::~GameApp() {
    // An object that never loaded the progress holds nothing of the player's; saving it would
    // overwrite the stored progress with the initial values.
    if (m_bSettingsLoaded) saveSetting();
    if (g_App == this) g_App = nullptr;
}

void GameApp::addAssetSearchPaths() {
    zb::FileUtils& files = zb::FileUtils::getInstance();
    files.addSearchPath("csb_candy");
    files.addSearchPath("csb_ui");
}

std::array<uint32_t, 4> GameApp::textureArchiveKey() {
    return {ZEMBRILO_TEXTURE_KEY_WORDS};
}

bool GameApp::applicationDidFinishLaunching() {
    if (m_bLaunched) return true;
    m_bLaunched = true;

    if (!m_platform.hasView())
        m_platform.createView("Zembrilo", 0.0f, 0.0f, kDesignWidth, kDesignHeight, 1.0f);

    g_App = this;
    m_pAudioEngine = zb::AudioEngine::sharedInstance();
    m_pAudioEngine->setBackgroundMusicVolume(1.0f);
    m_pAudioEngine->setEffectsVolume(1.0f);

    m_bBGMEnable = true;
    m_bEffEnable = true;
    zb::KeyValueStore& store = zb::KeyValueStore::getInstance();
    if (!store.isOpen()) store.open();
    loadSetting();

    m_platform.setDesignResolution(kDesignWidth, kDesignHeight, AppPlatform::ResolutionPolicy::ExactFit);
    m_platform.setDisplayStats(false);
    m_platform.setAnimationInterval(1.0 / 60.0);
    m_platform.setTextureArchiveKey(textureArchiveKey());

    addAssetSearchPaths();

    if (g_DebugAll) {
        g_nAvailableLevelIndex = kLevelCount;
        setCoins(90000);
    }

    m_platform.runFirstScene();
    return true;
}

void GameApp::applicationDidEnterBackground() {
    // The system may end a process in the background without a word.
    if (m_bSettingsLoaded) saveSetting();
    m_platform.stopAnimation();
    if (m_pAudioEngine) m_pAudioEngine->pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    m_platform.startAnimation();
    if (m_pAudioEngine) m_pAudioEngine->resumeBackgroundMusic();
}
