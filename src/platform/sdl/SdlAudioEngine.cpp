// The audio back end over SDL2_mixer: one music channel and one-shot effects.
#include "platform/sdl/SdlAudioEngine.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zb {

namespace {

constexpr int kPitchSteps = 20; // pitches are rounded to 1/20 so resampled copies can be shared

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

} // namespace

SdlAudioEngine::SdlAudioEngine() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo(std::string("no audio device, playing silently: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logInfo(std::string("no audio output, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_bOpen = true;
    Mix_AllocateChannels(kChannels);
    m_vChannelGain.assign(kChannels, 1.0f);
}

SdlAudioEngine::~SdlAudioEngine() {
    if (!m_bOpen) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : m_mMusic) {
        Mix_FreeMusic(entry.second);
    }
    for (auto& entry : m_mChunks) {
        Mix_FreeChunk(entry.second);
    }
    for (auto& entry : m_mPitchedChunks) {
        Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudioEngine::music(const std::string& path) {
    auto found = m_mMusic.find(path);
    if (found != m_mMusic.end()) {
        return found->second;
    }
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (!loaded) {
        if (std::find(m_vMissing.begin(), m_vMissing.end(), path) == m_vMissing.end()) {
            m_vMissing.push_back(path);
            logError("cannot play music " + path + ": " + Mix_GetError());
        }
        return nullptr;
    }
    m_mMusic[path] = loaded;
    return loaded;
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path) {
    auto found = m_mChunks.find(path);
    if (found != m_mChunks.end()) {
        return found->second;
    }
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (!loaded) {
        if (std::find(m_vMissing.begin(), m_vMissing.end(), path) == m_vMissing.end()) {
            m_vMissing.push_back(path);
            logError("cannot play sound " + path + ": " + Mix_GetError());
        }
        return nullptr;
    }
    m_mChunks[path] = loaded;
    return loaded;
}

// The mixer has no pitch control: a pitched effect plays a resampled copy (faster and higher, or
// slower and lower), made once per rounded pitch.
Mix_Chunk* SdlAudioEngine::pitchedChunk(const std::string& path, Mix_Chunk* original, float pitch) {
    int step = static_cast<int>(std::lround(pitch * kPitchSteps));
    if (step == kPitchSteps || step <= 0) {
        return original;
    }
    auto key = std::make_pair(path, step);
    auto found = m_mPitchedChunks.find(key);
    if (found != m_mPitchedChunks.end()) {
        return found->second;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels <= 0) {
        return original;
    }
    const double ratio = static_cast<double>(step) / kPitchSteps;
    const auto* in = reinterpret_cast<const Sint16*>(original->abuf);
    const size_t inFrames = original->alen / (sizeof(Sint16) * channels);
    const size_t outFrames = static_cast<size_t>(inFrames / ratio);
    if (inFrames < 2 || outFrames == 0) {
        return original;
    }
    auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * channels * sizeof(Sint16)));
    auto* made = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !made) {
        SDL_free(out);
        SDL_free(made);
        return original;
    }
    for (size_t f = 0; f < outFrames; ++f) {
        double at = f * ratio;
        size_t i = std::min(static_cast<size_t>(at), inFrames - 2);
        double t = std::min(1.0, at - static_cast<double>(i));
        for (int c = 0; c < channels; ++c) {
            double a = in[i * channels + c], b = in[(i + 1) * channels + c];
            out[f * channels + c] = static_cast<Sint16>(a + (b - a) * t);
        }
    }
    made->allocated = 1; // the mixer frees abuf with the chunk
    made->abuf = reinterpret_cast<Uint8*>(out);
    made->alen = static_cast<Uint32>(outFrames * channels * sizeof(Sint16));
    made->volume = original->volume;
    m_mPitchedChunks[key] = made;
    return made;
}

int SdlAudioEngine::channelVolume(float gain) const {
    return static_cast<int>(std::lround(MIX_MAX_VOLUME * clamp01(gain) * m_fEffectsVolume));
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (m_bOpen) {
        music(path);
    }
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    m_strMusic = path;
    m_bMusicPlaying = true;
    m_bMusicPaused = false;
    m_bMusicLoops = loop;
    if (!m_bOpen) {
        return;
    }
    Mix_Music* track = music(path);
    if (!track) {
        m_bMusicPlaying = false;
        return;
    }
    Mix_VolumeMusic(static_cast<int>(std::lround(MIX_MAX_VOLUME * m_fMusicVolume)));
    if (Mix_PlayMusic(track, loop ? -1 : 0) != 0) {
        logError("cannot play music " + path + ": " + Mix_GetError());
        m_bMusicPlaying = false;
    }
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    m_bMusicPlaying = false;
    m_bMusicPaused = false;
    if (m_bOpen) {
        Mix_HaltMusic();
        if (releaseData) {
            auto found = m_mMusic.find(m_strMusic);
            if (found != m_mMusic.end()) {
                Mix_FreeMusic(found->second);
                m_mMusic.erase(found);
            }
        }
    }
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (!m_bMusicPlaying) {
        return;
    }
    m_bMusicPaused = true;
    if (m_bOpen) {
        Mix_PauseMusic();
    }
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (!m_bMusicPlaying || !m_bMusicPaused) {
        return;
    }
    m_bMusicPaused = false;
    if (m_bOpen) {
        Mix_ResumeMusic();
    }
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    if (!m_bMusicPlaying || m_bMusicPaused) {
        return false;
    }
    // A track played once ends by itself; a silent engine has no end to wait for.
    return !m_bOpen || m_bMusicLoops || Mix_PlayingMusic() != 0;
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    m_fMusicVolume = clamp01(volume);
    if (m_bOpen) {
        Mix_VolumeMusic(static_cast<int>(std::lround(MIX_MAX_VOLUME * m_fMusicVolume)));
    }
}

void SdlAudioEngine::preloadEffect(const std::string& path) {
    if (m_bOpen) {
        chunk(path);
    }
}

unsigned SdlAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!m_bOpen) {
        return 0;
    }
    Mix_Chunk* sound = chunk(path);
    if (!sound) {
        return 0;
    }
    sound = pitchedChunk(path, sound, pitch);
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: the oldest effect makes room.
        int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, sound, loop ? -1 : 0);
        }
    }
    if (channel < 0) {
        return 0;
    }
    const float p = std::min(1.0f, std::max(-1.0f, pan));
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p))));
    if (channel < static_cast<int>(m_vChannelGain.size())) {
        m_vChannelGain[channel] = clamp01(gain);
    }
    Mix_Volume(channel, channelVolume(gain));
    return m_nNextId++;
}

void SdlAudioEngine::stopAllEffects() {
    if (m_bOpen) {
        Mix_HaltChannel(-1);
    }
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    m_fEffectsVolume = clamp01(volume);
    if (!m_bOpen) {
        return;
    }
    for (int c = 0; c < static_cast<int>(m_vChannelGain.size()); ++c) {
        Mix_Volume(c, channelVolume(m_vChannelGain[c]));
    }
}

} // namespace zb
