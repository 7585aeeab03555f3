// The finished sound and music files: every name the game plays or preloads is built, decodes as MP3,
// lasts what its recipe or score says, peaks below full scale and sits at the common loudness.
#include "Effect.h"
#include "Mixing.h"
#include "Score.h"
#include "Wave.h"
#include "app/PreloadLists.h"
#include "sound/SoundIds.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zbaudio {
namespace {

namespace fs = std::filesystem;

// The loading screen preloads the music in the music ids' order and the effects in its own list.
constexpr const auto& kPreloadedMusic = ::kBGMFiles;
constexpr const auto& kPreloadedEffects = ::kPreloadEffects;

static_assert(std::size(kPreloadedMusic) == 7);
static_assert(std::size(kPreloadedEffects) == 80);

// The level every effect is brought to and the ceiling every file stays under (see the tool).
constexpr double kEffectLoudnessDb = -14.0;
constexpr double kCeilingDb = -1.5;
constexpr double kFadeSeconds = 0.005; // the fade-out after the last audible sample

struct Built final {
    double m_fSeconds = 0.0;
    bool m_bLoop = false;
};

std::map<std::string, Built> readManifest() {
    std::map<std::string, Built> built;
    std::ifstream in(AUDIO_MANIFEST);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, kind;
        Built b;
        words >> name >> b.m_fSeconds >> kind;
        b.m_bLoop = kind == "loop";
        built[name] = b;
    }
    return built;
}

// Decodes with libmpg123, gapless, to float samples, so overshoot past full scale stays visible.
bool decodeMp3(const std::string& strPath, Wave& wave, std::string& strError) {
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
        strError = "mpg123_new failed";
        return false;
    }
    bool ok = false;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(h);
    for (long rate : {44100L, 22050L, 48000L})
        mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(h, strPath.c_str()) != MPG123_OK ||
        mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) {
        strError = mpg123_strerror(h);
    } else {
        wave.m_nRate = static_cast<int>(rate);
        wave.m_nChannels = channels;
        std::vector<unsigned char> buf(16384);
        size_t done = 0;
        int rc = MPG123_OK;
        while ((rc = mpg123_read(h, buf.data(), buf.size(), &done)) == MPG123_OK || rc == MPG123_NEW_FORMAT) {
            const float* f = reinterpret_cast<const float*>(buf.data());
            wave.m_vSamples.insert(wave.m_vSamples.end(), f, f + done / sizeof(float));
        }
        const float* f = reinterpret_cast<const float*>(buf.data());
        if (rc == MPG123_DONE) wave.m_vSamples.insert(wave.m_vSamples.end(), f, f + done / sizeof(float));
        ok = rc == MPG123_DONE && !wave.m_vSamples.empty();
        if (!ok) strError = mpg123_strerror(h);
        mpg123_close(h);
    }
    mpg123_delete(h);
    return ok;
}

std::vector<std::string> allNames() {
    std::vector<std::string> names(std::begin(kPreloadedMusic), std::end(kPreloadedMusic));
    names.insert(names.end(), std::begin(kPreloadedEffects), std::end(kPreloadedEffects));
    return names;
}

std::string baseName(const std::string& strFile) {
    const std::string name = fs::path(strFile).stem().string();
    return name;
}

class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
#if MPG123_API_VERSION < 46
        mpg123_init();
#endif
        s_mBuilt = readManifest();
    }
    static std::map<std::string, Built> s_mBuilt;
};

std::map<std::string, Built> SoundFiles::s_mBuilt;

TEST_F(SoundFiles, EveryNameOfTheSoundTablesIsBuilt) {
    const std::set<std::string> distinct(std::begin(kPreloadedEffects), std::end(kPreloadedEffects));
    EXPECT_EQ(distinct.size(), std::size(kPreloadedEffects));
    for (const std::string& name : allNames()) {
        EXPECT_TRUE(fs::is_regular_file(std::string(ZEMBRILO_ASSET_ROOT) + "/" + name)) << name;
        EXPECT_TRUE(s_mBuilt.count(name)) << name << " is not in the manifest";
    }
}

TEST_F(SoundFiles, TheGamesSoundTablesAskOnlyForBuiltFiles) {
    const std::set<std::string> built(std::begin(kPreloadedEffects), std::end(kPreloadedEffects));
    for (int id = 0; id < EFFECT_COUNT; ++id)
        EXPECT_TRUE(built.count(::kEffectFiles[id])) << "effect " << id << " plays " << ::kEffectFiles[id];
    // Every effect id's file plus the one preloaded file no id plays.
    EXPECT_EQ(static_cast<size_t>(EFFECT_COUNT) + 1, std::size(kPreloadedEffects));
}

TEST_F(SoundFiles, EverySourceMakesOneOfTheNames) {
    std::set<std::string> names;
    for (const std::string& n : allNames())
        names.insert(n);
    const struct {
        const char* m_pFolder;
        const char* m_pExtension;
    } kSources[] = {{"sound", ".json"}, {"music", ".score"}};
    size_t sources = 0;
    for (const auto& s : kSources) {
        for (const auto& entry : fs::directory_iterator(std::string(AUDIO_SOURCE_DIR) + "/" + s.m_pFolder)) {
            if (entry.path().extension() != s.m_pExtension) continue;
            ++sources;
            const std::string made = std::string(s.m_pFolder) + "/" + entry.path().stem().string() + ".mp3";
            EXPECT_TRUE(names.count(made))
                << entry.path() << " makes " << made << ", which the game never asks for";
        }
    }
    EXPECT_EQ(sources, names.size());
}

TEST_F(SoundFiles, DecodeAtTheirLengthBelowFullScale) {
    uintmax_t bytes = 0;
    for (const std::string& name : allNames()) {
        const std::string path = std::string(ZEMBRILO_ASSET_ROOT) + "/" + name;
        if (!fs::is_regular_file(path) || !s_mBuilt.count(name)) continue; // reported above
        bytes += fs::file_size(path);
        Wave wave;
        std::string error;
        ASSERT_TRUE(decodeMp3(path, wave, error)) << name << ": " << error;
        EXPECT_EQ(wave.m_nRate, kSampleRate) << name;
        const double expected = s_mBuilt[name].m_fSeconds;
        EXPECT_NEAR(wave.seconds(), expected, 0.1 * expected) << name;
        const float peak = peakOf(wave);
        EXPECT_LT(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.1f) << name << " is nearly silent";
    }
    EXPECT_LT(bytes, 10u * 1024 * 1024) << "the sounds and music take " << bytes << " bytes";
}

TEST_F(SoundFiles, EffectsLastWhatTheirRecipesSayAtOneLoudness) {
    for (const char* name : kPreloadedEffects) {
        if (!s_mBuilt.count(name)) continue;
        const EffectRecipe recipe =
            readEffectRecipe(std::string(AUDIO_SOURCE_DIR) + "/sound/" + baseName(name) + ".json");
        const double seconds = s_mBuilt[name].m_fSeconds;
        const double planned = plannedSeconds(recipe);
        EXPECT_GE(seconds, 0.9 * planned) << name;
        if (!recipe.m_bHasSpeech) {
            EXPECT_LE(seconds, 1.1 * (planned + tailSeconds(recipe)) + kFadeSeconds) << name;
        }

        Wave wave;
        std::string error;
        ASSERT_TRUE(decodeMp3(std::string(ZEMBRILO_ASSET_ROOT) + "/" + name, wave, error)) << name;
        const double target = kEffectLoudnessDb + recipe.m_fLoudnessDb;
        const double loudness = loudnessDb(wave, true);
        const double peakDb = 20.0 * std::log10(peakOf(wave));
        // MP3 encoding moves the level by a decibel or so, mostly by cutting the highest hiss.
        EXPECT_LT(loudness, target + 2.0) << name;
        // Sounds that hit the ceiling first may stay quieter; all others reach the level.
        if (peakDb < kCeilingDb - 1.5) {
            EXPECT_GT(loudness, target - 2.0) << name << " peaks at " << peakDb << " dB";
        }
    }
}

// Cascades climb: each combo sound, and each star of the level-complete dialog, is pitched above the one
// before. The praise words are spoken.
TEST_F(SoundFiles, CombosAndStarsClimbAndPraiseIsSpoken) {
    const auto pitchOf = [](const std::string& strName) {
        const EffectRecipe recipe =
            readEffectRecipe(std::string(AUDIO_SOURCE_DIR) + "/sound/" + strName + ".json");
        double top = 0.0; // the tune sits on top; thumps below are shared
        for (const Layer& layer : recipe.m_vLayers)
            if (layer.m_tone.m_eWave != Waveform::Noise) top = std::max(top, layer.m_pitch.m_fFreq);
        return top;
    };
    const std::vector<std::vector<std::string>> kClimbs = {
        {"combo_1", "combo_2", "combo_3", "combo_4", "combo_5", "combo_6", "combo_7"},
        {"win_star1", "win_star2", "win_star3"},
    };
    for (const auto& climb : kClimbs)
        for (size_t i = 1; i < climb.size(); ++i)
            EXPECT_GT(pitchOf(climb[i]), pitchOf(climb[i - 1])) << climb[i] << " after " << climb[i - 1];

    for (const char* name :
         {"sound_good", "sound_great", "sound_cool", "sound_excellent", "sound_perfect", "sound_sign"}) {
        const EffectRecipe recipe =
            readEffectRecipe(std::string(AUDIO_SOURCE_DIR) + "/sound/" + name + ".json");
        EXPECT_TRUE(recipe.m_bHasSpeech) << name;
    }
}

TEST_F(SoundFiles, MusicLastsItsBarsAndLoopsWithoutAClick) {
    for (const char* name : kPreloadedMusic) {
        if (!s_mBuilt.count(name)) continue;
        const Score score =
            readScore(std::string(AUDIO_SOURCE_DIR) + "/music/" + baseName(name) + ".score", {});
        const Built& built = s_mBuilt[name];
        EXPECT_EQ(built.m_bLoop, score.m_bLoop) << name;
        if (score.m_bLoop) {
            EXPECT_NEAR(built.m_fSeconds, score.lengthSeconds(), 1.0 / kSampleRate + 1e-6) << name;
        } else {
            // A piece played once ends in its last notes' ring, cut where it falls silent.
            EXPECT_GE(built.m_fSeconds, 0.9 * score.lengthSeconds()) << name;
            EXPECT_LE(built.m_fSeconds, score.lengthSeconds() + 4.5) << name;
        }
        EXPECT_GE(built.m_fSeconds, score.m_bLoop ? 30.0 : 3.0) << name;
        EXPECT_LE(built.m_fSeconds, 90.0) << name;

        if (!score.m_bLoop) continue;
        Wave wave;
        std::string error;
        ASSERT_TRUE(decodeMp3(std::string(ZEMBRILO_ASSET_ROOT) + "/" + name, wave, error)) << name;
        // The step from the last frame back to the first is no bigger than the steps inside the piece.
        const size_t ch = static_cast<size_t>(wave.m_nChannels), frames = wave.frames();
        std::vector<float> steps;
        for (size_t i = 1; i < frames; ++i)
            for (size_t c = 0; c < ch; ++c)
                steps.push_back(std::fabs(wave.m_vSamples[i * ch + c] - wave.m_vSamples[(i - 1) * ch + c]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float usual = steps[steps.size() * 999 / 1000];
        for (size_t c = 0; c < ch; ++c)
            EXPECT_LE(std::fabs(wave.m_vSamples[c] - wave.m_vSamples[(frames - 1) * ch + c]), usual) << name;
    }
}

} // namespace
} // namespace zbaudio
