// The first scene: the logo and a timed progress bar while atlases, animations and sounds are warmed, then
// the world map.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zb {
class AudioEngine;
class ParticleSystem;
class ProgressBar;
} // namespace zb

// The bar moves by time, not by the loads: half a percent a frame, full after 200 frames, and
// the world map follows. Loads only have to have been started by then.
class LoadScene final : public zb::Layer {
public:
    // Starts reading file away from the frame loop and calls done on the main thread when it
    // is over, whether or not it worked.
    using BackgroundLoader = std::function<void(const std::string& file, std::function<void()> done)>;

    // What the scene reaches outside its own layer; the game's entry sets them before it starts.
    struct Hooks {
        // The world map's scene, shown when the bar is full.
        std::function<zb::Ptr<zb::Scene>()> makeWorldMap;
        // Prepares native advert placement 0..4 through the service facade.
        std::function<void(int32_t)> prepareNativeAdvert;
        // Loads an atlas picture; empty: nothing to load ahead (no window), done the next frame.
        BackgroundLoader loadPicture;
        // Loads a skeleton file's pictures; empty: done the next frame.
        BackgroundLoader loadAnimation;
    };
    static void setHooks(Hooks hooks);
    static const Hooks& hooks();

    LoadScene();
    ~LoadScene() override;
    static zb::Ptr<LoadScene> create() { return zb::make<LoadScene>(); }
    // The scene the game starts with.
    static zb::Ptr<zb::Scene> createScene();

    void update(float dt) override;
    void onExit() override;

    // What the screen shows and has started (tests read it).
    float getProgress() const { return m_fProgress; }
    zb::ProgressBar* progressBar() const { return m_pProgressBar; }
    int32_t atlasIndex() const { return m_nAtlasIndex; }
    int32_t animationIndex() const { return m_nAnimationIndex; }
    int32_t nativeIndex() const { return m_nNativeIndex; }

private:
    void build();
    void showWorldMap();
    void loadNextAtlas();
    void loadNextAnimation();
    void preloadSounds();
    void prepareNativeAdverts();

    float m_fProgress = 0.0f;
    int32_t m_nAtlasIndex = 0;
    bool m_bAtlasReady = true;
    std::vector<std::string> m_vAnimations;
    int32_t m_nAnimationIndex = 0;
    bool m_bAnimationReady = true;
    std::vector<std::string> m_vMusic;
    int32_t m_nMusicIndex = 0;
    bool m_bMusicPending = true;
    std::vector<std::string> m_vEffects;
    int32_t m_nEffectIndex = 0;
    bool m_bEffectsPending = true;
    int32_t m_nNativeIndex = 0;

    zb::ProgressBar* m_pProgressBar = nullptr;
    zb::ParticleSystem* m_pLoadingParticle = nullptr;
    std::shared_ptr<zb::AudioEngine> m_pAudioEngine;
    // Loads still running when the scene has ended must not reach it: they only fill the caches.
    std::shared_ptr<bool> m_pAlive;
};
