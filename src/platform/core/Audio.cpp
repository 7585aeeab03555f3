// The process-wide audio player and the recording back end used headless and in tests.
#include "platform/core/Audio.h"

#include <algorithm>

namespace zb {

namespace {

std::shared_ptr<AudioEngine> s_pEngine;

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    return *sharedInstance();
}

std::shared_ptr<AudioEngine> AudioEngine::sharedInstance() {
    if (!s_pEngine) s_pEngine = std::make_shared<RecordingAudioEngine>();
    return s_pEngine;
}

void AudioEngine::setInstance(std::shared_ptr<AudioEngine> engine) {
    s_pEngine = std::move(engine);
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
    m_vCalls.push_back({"preloadBackgroundMusic", path});
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Call call{"playBackgroundMusic", path};
    call.loop = loop;
    m_vCalls.push_back(call);
    m_strMusic = path;
    m_bMusicPlaying = true;
    m_bMusicPaused = false;
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    Call call{"stopBackgroundMusic", std::string()};
    call.loop = releaseData; // the only flag of this call
    m_vCalls.push_back(call);
    m_strMusic.clear();
    m_bMusicPlaying = false;
    m_bMusicPaused = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    m_vCalls.push_back({"pauseBackgroundMusic", std::string()});
    if (m_bMusicPlaying) m_bMusicPaused = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    m_vCalls.push_back({"resumeBackgroundMusic", std::string()});
    m_bMusicPaused = false;
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    Call call{"setBackgroundMusicVolume", std::string()};
    call.gain = volume;
    m_vCalls.push_back(call);
    m_fMusicVolume = clampVolume(volume);
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    m_vCalls.push_back({"preloadEffect", path});
}

unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                          float gain) {
    m_vCalls.push_back({"playEffect", path, loop, pitch, pan, gain});
    return m_nNextId++;
}

void RecordingAudioEngine::stopAllEffects() {
    m_vCalls.push_back({"stopAllEffects", std::string()});
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    Call call{"setEffectsVolume", std::string()};
    call.gain = volume;
    m_vCalls.push_back(call);
    m_fEffectsVolume = clampVolume(volume);
}

std::vector<std::string> RecordingAudioEngine::paths(const std::string& op) const {
    std::vector<std::string> out;
    for (const Call& call : m_vCalls)
        if (call.op == op) out.push_back(call.path);
    return out;
}

} // namespace zb
