// Tests of the recording audio back end: every call is listed, and the music state follows the calls.
#include "platform/core/Audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Call = zb::RecordingAudioEngine::Call;

TEST(RecordingAudio, ListsEveryCallInOrderWithItsArguments) {
    zb::RecordingAudioEngine audio;
    audio.preloadBackgroundMusic("/a/music/bgm_main.mp3");
    audio.preloadEffect("/a/sound/button_click.mp3");
    audio.setBackgroundMusicVolume(0.5f);
    audio.setEffectsVolume(0.25f);
    audio.playBackgroundMusic("/a/music/bgm_main.mp3", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    const unsigned first = audio.playEffect("/a/sound/button_click.mp3", false, 1.5f, -0.5f, 0.75f);
    const unsigned second = audio.playEffect("/a/sound/clear_box.mp3", true, 1.0f, 0.0f, 1.0f);
    audio.stopAllEffects();
    audio.stopBackgroundMusic(true);

    struct Expected {
        const char* op;
        const char* path;
        bool loop;
        float pitch, pan, gain;
    };
    const Expected expected[] = {
        {"preloadBackgroundMusic", "/a/music/bgm_main.mp3", false, 1.0f, 0.0f, 1.0f},
        {"preloadEffect", "/a/sound/button_click.mp3", false, 1.0f, 0.0f, 1.0f},
        {"setBackgroundMusicVolume", "", false, 1.0f, 0.0f, 0.5f},
        {"setEffectsVolume", "", false, 1.0f, 0.0f, 0.25f},
        {"playBackgroundMusic", "/a/music/bgm_main.mp3", true, 1.0f, 0.0f, 1.0f},
        {"pauseBackgroundMusic", "", false, 1.0f, 0.0f, 1.0f},
        {"resumeBackgroundMusic", "", false, 1.0f, 0.0f, 1.0f},
        {"playEffect", "/a/sound/button_click.mp3", false, 1.5f, -0.5f, 0.75f},
        {"playEffect", "/a/sound/clear_box.mp3", true, 1.0f, 0.0f, 1.0f},
        {"stopAllEffects", "", false, 1.0f, 0.0f, 1.0f},
        {"stopBackgroundMusic", "", true, 1.0f, 0.0f, 1.0f},
    };
    const std::vector<Call>& calls = audio.calls();
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected[i].op);
        EXPECT_EQ(calls[i].op, expected[i].op);
        EXPECT_EQ(calls[i].path, expected[i].path);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
        EXPECT_FLOAT_EQ(calls[i].pitch, expected[i].pitch);
        EXPECT_FLOAT_EQ(calls[i].pan, expected[i].pan);
        EXPECT_FLOAT_EQ(calls[i].gain, expected[i].gain);
    }
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second) << "each playing sound has its own id";
    EXPECT_EQ(audio.paths("playEffect"),
              (std::vector<std::string>{"/a/sound/button_click.mp3", "/a/sound/clear_box.mp3"}));
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.25f);

    audio.clear();
    EXPECT_TRUE(audio.calls().empty());
}

TEST(RecordingAudio, MusicStateFollowsTheCallsLikeAPlayer) {
    struct Step {
        const char* op; // "play", "pause", "resume", "stop"
        bool playingAfter;
        const char* musicAfter;
    };
    const Step steps[] = {
        {"pause", false, ""}, // pausing nothing leaves nothing to resume
        {"resume", false, ""},  {"play", true, "m1"},   {"pause", false, "m1"},
        {"resume", true, "m1"}, {"pause", false, "m1"}, {"play", true, "m1"}, // starting a track ends a pause
        {"stop", false, ""},    {"resume", false, ""}, // a stopped track does not come back
    };
    zb::RecordingAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(std::to_string(i) + " " + step.op);
        const std::string op = step.op;
        if (op == "play")
            audio.playBackgroundMusic("m1", true);
        else if (op == "pause")
            audio.pauseBackgroundMusic();
        else if (op == "resume")
            audio.resumeBackgroundMusic();
        else
            audio.stopBackgroundMusic();
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), step.playingAfter);
        EXPECT_EQ(audio.currentMusic(), step.musicAfter);
    }
}

TEST(RecordingAudio, VolumesAreKeptInsideZeroToOneButRecordedAsAsked) {
    zb::RecordingAudioEngine audio;
    audio.setBackgroundMusicVolume(2.0f);
    audio.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
    ASSERT_EQ(audio.calls().size(), 2u);
    EXPECT_FLOAT_EQ(audio.calls()[0].gain, 2.0f);
    EXPECT_FLOAT_EQ(audio.calls()[1].gain, -1.0f);
}

TEST(ProcessAudio, DefaultsToASilentRecorderAndTakesAnInstalledEngine) {
    zb::AudioEngine::setInstance(nullptr);
    auto* fallback = dynamic_cast<zb::RecordingAudioEngine*>(&zb::AudioEngine::getInstance());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(zb::AudioEngine::sharedInstance().get(), fallback) << "one engine until replaced";

    auto installed = std::make_shared<zb::RecordingAudioEngine>();
    zb::AudioEngine::setInstance(installed);
    zb::AudioEngine::getInstance().playEffect("x.mp3", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(installed->paths("playEffect"), std::vector<std::string>{"x.mp3"});

    zb::AudioEngine::setInstance(nullptr);
    EXPECT_NE(zb::AudioEngine::sharedInstance(), installed);
    EXPECT_TRUE(dynamic_cast<zb::RecordingAudioEngine&>(zb::AudioEngine::getInstance()).calls().empty());
}

} // namespace
