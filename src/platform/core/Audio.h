// The audio interface the game plays through, with a recording back end for tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zb {

// One background-music channel and one-shot effects. Paths are full paths (resolved by the
// caller through FileUtils). A back end without a device plays nothing and reports no error.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // Returns an id for the playing sound (0 when nothing plays).
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // The process-wide player the application object takes at start. Defaults to a silent
    // recording engine until a back end installs a real one.
    static AudioEngine& getInstance();
    // The same player as a shared handle, for objects that keep it (the application object).
    static std::shared_ptr<AudioEngine> sharedInstance();
    // An empty handle puts a fresh silent recording engine back on the next getInstance().
    static void setInstance(std::shared_ptr<AudioEngine> engine);
};

// Keeps every call as a line ("playEffect sound/button_click.mp3", ...) so sound rules are testable,
// and tracks the music state like a real player would.
class RecordingAudioEngine final : public AudioEngine {
public:
    struct Call {
        std::string op;                              // the operation name, e.g. "playEffect"
        std::string path;                            // empty for calls without a file
        bool loop = false;                           // for stopBackgroundMusic: releaseData
        float pitch = 1.0f, pan = 0.0f, gain = 1.0f; // for the volume setters: the volume asked for
    };

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return m_bMusicPlaying && !m_bMusicPaused; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    const std::vector<Call>& calls() const { return m_vCalls; }
    // Paths of the calls named op, in order.
    std::vector<std::string> paths(const std::string& op) const;
    void clear() { m_vCalls.clear(); }

    float musicVolume() const { return m_fMusicVolume; }
    float effectsVolume() const { return m_fEffectsVolume; }
    const std::string& currentMusic() const { return m_strMusic; }

private:
    std::vector<Call> m_vCalls;
    std::string m_strMusic;
    bool m_bMusicPlaying = false;
    bool m_bMusicPaused = false;
    float m_fMusicVolume = 1.0f;
    float m_fEffectsVolume = 1.0f;
    unsigned m_nNextId = 1;
};

} // namespace zb
