// The audio back end over SDL2_mixer: one music channel and one-shot effects.
#pragma once

#include "platform/core/Audio.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace zb {

// Opens the audio device when it is built. Without a device (a server, CI, SDL_AUDIODRIVER=dummy
// or a failing mixer) it keeps the same music state and plays nothing, without errors.
class SdlAudioEngine final : public AudioEngine {
public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // True when sounds really reach a device (the dummy driver counts as a device).
    bool hasDevice() const { return m_bOpen; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Channels the mixer mixes at once; the oldest effect gives way when all are busy.
    static constexpr int kChannels = 24;

private:
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    Mix_Chunk* pitchedChunk(const std::string& path, Mix_Chunk* original, float pitch);
    int channelVolume(float gain) const;

    bool m_bOpen = false;
    std::map<std::string, Mix_Music*> m_mMusic;
    std::map<std::string, Mix_Chunk*> m_mChunks;
    std::map<std::pair<std::string, int>, Mix_Chunk*> m_mPitchedChunks;
    std::vector<std::string> m_vMissing; // files already reported as unplayable
    std::string m_strMusic;
    bool m_bMusicPlaying = false;
    bool m_bMusicPaused = false;
    bool m_bMusicLoops = false;
    float m_fMusicVolume = 1.0f;
    float m_fEffectsVolume = 1.0f;
    unsigned m_nNextId = 1;
    std::vector<float> m_vChannelGain;
};

} // namespace zb
