// The SDL_mixer audio back end on the dummy device and without any device.
#include "platform/sdl/SdlAudioEngine.h"

#include "platform/core/Log.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// A short mono 16-bit WAV of a square wave.
bool writeWav(const std::string& path, int frames) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 2;
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < frames; ++i) {
        u16(static_cast<uint16_t>((i / 50) % 2 ? 8000 : -8000));
    }
    return static_cast<bool>(out);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
            if (level == zb::LogLevel::Error) {
                m_vErrors.push_back(text);
            }
        });
        ASSERT_TRUE(writeWav(m_dir.file("click.wav"), 4000));
    }
    void TearDown() override { zb::setLogSink(nullptr); }

    zbtest::TempDir m_dir;
    std::vector<std::string> m_vErrors;
};

// Music state as the app shell sees it, the same with and without a device.
void checkMusicState(zb::SdlAudioEngine& audio, const std::string& track) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(track, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resume after stop does not restart";
}

} // namespace

TEST_F(AudioTest, DummyDeviceLoopsMusicAndPlaysEffects) {
    zb::SdlAudioEngine audio;
    ASSERT_TRUE(audio.hasDevice()) << SDL_GetError();
    const std::string click = m_dir.file("click.wav");
    audio.preloadBackgroundMusic(click);
    audio.preloadEffect(click);
    checkMusicState(audio, click);

    unsigned first = audio.playEffect(click, false, 1.0f, 0.0f, 1.0f);
    unsigned pitched = audio.playEffect(click, false, 1.5f, -1.0f, 0.5f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(pitched, 0u);
    EXPECT_NE(first, pitched);
    // More effects than channels: the oldest gives way, every call still plays.
    for (int i = 0; i < zb::SdlAudioEngine::kChannels + 4; ++i) {
        EXPECT_NE(audio.playEffect(click, true, 1.0f, 0.0f, 1.0f), 0u) << i;
    }
    audio.setEffectsVolume(0.25f);
    audio.setBackgroundMusicVolume(2.0f); // out of range is clamped, not an error
    audio.stopAllEffects();
    EXPECT_TRUE(m_vErrors.empty());
}

TEST_F(AudioTest, MissingFilesPlayNothingAndAreReportedOnce) {
    zb::SdlAudioEngine audio;
    ASSERT_TRUE(audio.hasDevice());
    const std::string gone = m_dir.file("gone.wav");
    const std::string goneMusic = m_dir.file("gone.ogg");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.playEffect(gone, false, 1.0f, 0.0f, 1.0f), 0u);
        audio.playBackgroundMusic(goneMusic, true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    }
    EXPECT_EQ(m_vErrors.size(), 2u) << "one for the effect, one for the music";
}

TEST_F(AudioTest, NoDeviceIsSilentWithoutErrors) {
    // A driver that does not exist stands for a machine without sound.
    const char* before = getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        zb::SdlAudioEngine audio;
        EXPECT_FALSE(audio.hasDevice());
        const std::string click = m_dir.file("click.wav");
        audio.preloadEffect(click);
        EXPECT_EQ(audio.playEffect(click, false, 1.0f, 0.0f, 1.0f), 0u);
        checkMusicState(audio, click);
        audio.setEffectsVolume(0.5f);
        audio.stopAllEffects();
    }
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
    EXPECT_TRUE(m_vErrors.empty());
}
