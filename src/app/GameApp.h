// The application object: start, background and foreground, saved progress, music and sound.
#pragma once

#include "app/AppPlatform.h"
#include "sound/SoundIds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zb {
class AudioEngine;
}

class GameApp final {
public:
    // Colour, depth and stencil bits the view is created with.
    struct GLContextAttrs {
        int red, green, blue, alpha, depth, stencil;
    };
    static constexpr GLContextAttrs kGLContextAttrs{8, 8, 8, 8, 24, 8};
    static constexpr float kDesignWidth = 512.0f;
    static constexpr float kDesignHeight = 911.0f;

    explicit GameApp(AppPlatform& platform);
    // Saves the progress, if it was ever loaded.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Engine callbacks.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // Progress between the globals and the store.
    void loadSetting();
    void saveSetting();

    // Music and sound; ids outside their tables play nothing.
    void playBGM(_BGM_ID id, bool loop = true, float volume = 1.0f);
    void playEffect(_EFFECT_ID id, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f,
                    float extra = 0.0f);
    void setBGMEnable(bool on);
    void setEffEnable(bool on);
    bool getBGMEnable() const { return m_bBGMEnable; }
    bool getEffEnable() const { return m_bEffEnable; }
    int32_t getCurrentBGM() const { return m_nCurrentBGM; }
    int32_t getLastEffect() const { return m_nLastEffect; }

    // The texture-archive key this build was made with.
    static std::array<uint32_t, 4> textureArchiveKey();
    // Layout files and their pictures are found by bare file name in these folders of the asset root.
    static void addAssetSearchPaths();

private:
    // The full path of a sound file through the search paths, or its bare name when no asset has it.
    static std::string soundPath(const char* file);

    AppPlatform& m_platform;
    int32_t m_nCurrentBGM = -1;
    int32_t m_nLastEffect = -1;
    std::shared_ptr<zb::AudioEngine> m_pAudioEngine;
    bool m_bBGMEnable = true;
    bool m_bEffEnable = true;
    bool m_bLaunched = false;
    bool m_bSettingsLoaded = false;
};

// The one application object, set when the engine has finished launching.
extern GameApp* g_App;
