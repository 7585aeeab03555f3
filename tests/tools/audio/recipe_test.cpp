// Effect recipes: what the reader accepts, what it refuses, and how long the rendered sound lasts.
#include "Effect.h"
#include "Mixing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace zbaudio {
namespace {

std::string writeTemp(const std::string& strName, const std::string& strText) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // files.
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_" + strName;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anyone reads it.
    std::ofstream(path) << strText;
    return path;
}

TEST(EffectRecipe, RendersLayersRepeatsAndTails) {
    const std::string path = writeTemp("zb_recipe_good.json", R"({
  // comments and trailing commas are allowed, people edit these by hand
  "about": "a rising three-note chime",
  "loudness": -3,
  "layers": [
    {"wave": "triangle", "note": "C5", "length": 0.2, "adsr": [0.005, 0.1, 0.2, 0.05],
     "repeat": {"count": 3, "interval": 0.1, "transpose": 4, "gain": -2}},
    {"wave": "noise", "start": 0.05, "length": 0.1, "filter": "highpass", "cutoff": 5000, "gain": -12,},
    {"wave": "sine", "freq": 80, "start": 0.3, "length": 1.0, "adsr": [0.01, 0.1, 0.0, 0.05]},
  ],
  "echo": {"delay": 0.08, "feedback": 0.3, "mix": 0.2},
})");
    const EffectRecipe recipe = readEffectRecipe(path);
    // The checks below index the layers, so a wrong count has to end the test.
    ASSERT_EQ(recipe.m_vLayers.size(), 3u);
    EXPECT_DOUBLE_EQ(recipe.m_fLoudnessDb, -3.0);
    // The count includes the first playing: three copies start at 0, 0.1 and 0.2 s.
    EXPECT_EQ(recipe.m_vLayers[0].m_repeat.m_nCount, 3);
    // C5 lies three semitones above A4, so it is 440 * 2^(3/12) = 523.2511 Hz.
    EXPECT_NEAR(recipe.m_vLayers[0].m_pitch.m_fFreq, 523.2511, 0.01);
    // The last layer has no sustain: it is silent after its decay, long before its length is up.
    EXPECT_DOUBLE_EQ(plannedSeconds(recipe), 0.3 + 0.01 + 0.1);
    // The sine's 0.41 s sets the planned length, as the chime's third copy ends at 0.2 + 0.2 = 0.4
    // s. The recipe asks for no reverb, so the echo alone makes the tail.
    EXPECT_DOUBLE_EQ(tailSeconds(recipe), echoTail(recipe.m_echo));

    // The recipe has no speech, so default speech tools are enough.
    const Wave wave = renderEffect(recipe, SpeechTools{});
    EXPECT_EQ(wave.m_nChannels, 1);
    // Unlike the planned length, the rendered buffer covers the last layer's whole 1.0 s, silent
    // part included. Two frames are allowed for rounding.
    EXPECT_NEAR(wave.seconds(), 0.3 + 1.0 + tailSeconds(recipe), 2.0 / kSampleRate);
    // The third copy starts at 0.2 s, a major third above the second.
    EXPECT_GT(std::fabs(wave.m_vSamples[static_cast<size_t>(0.25 * kSampleRate)]) +
                  std::fabs(wave.m_vSamples[static_cast<size_t>(0.25 * kSampleRate) + 20]),
              0.0f);
    // The noise layer is part of this comparison, so its random numbers must start from the same
    // state in every render.
    EXPECT_EQ(renderEffect(recipe, SpeechTools{}).m_vSamples, wave.m_vSamples); // the same every time
}

TEST(EffectRecipe, RefusesMistakesWithTheirPlace) {
    const struct {
        const char* m_pText;
        const char* m_pMessage;
    } kCases[] = {
        {R"({"layers": [{"wave": "sine"}]})", "positive length"},
        {R"({"layers": [{"wave": "sine", "length": 0.1, "lenght": 2}]})", "unknown key(s): lenght"},
        {R"({"layers": [{"wave": "organ", "length": 0.1}]})", "unknown wave 'organ'"},
        {R"({"layers": [{"length": 250}]})", "seconds, 0 to 60"},
        {R"({"layers": [{"length": "nan"}]})", "'nan' is not a number"},
        {R"({"layers": [{"length": 0.1, "repeat": {"count": 100, "interval": 1}}]})", "within 60 s"},
        {R"({"layers": [{"note": "H2", "length": 0.1}]})", "note"},
        {R"({"layers": [{"length": 0.1, "adsr": [0.1, 0.2]}]})", "adsr wants"},
        {R"({"layers": [{"length": 0.1, "arpeggio": [0, 4, 7]}]})", "arp_step"},
        {R"({"layers": [{"length": 0.1, "filter": "comb"}]})", "unknown filter"},
        {R"({"layers": [{"length": 0.1, "repeat": {"count": 2, "every": 1}}]})",
         "repeat: unknown key(s): every"},
        {R"({"layers": [{"length": 0.1}], "volume": 3})", "unknown key 'volume'"},
        {R"({"layers": []})", "needs layers or speech"},
        {R"({"speech": {"voice": "en"}})", "speech needs a text"},
        {R"({"speech": {"text": "hi", "pitch": "high"}})", "mistyped key 'pitch'"},
        {R"({"speech": {"text": "-w /tmp/x"}})", "cannot start with '-'"},
        {"{\n\"layers\": [\n{\"length\": 0.1,}\n", ":4: "},
        {R"([1, 2])", "one JSON object"},
    };
    int n = 0;
    for (const auto& c : kCases) {
        const std::string path = writeTemp("zb_recipe_bad_" + std::to_string(n++) + ".json", c.m_pText);
        // EXPECT_THROW would not give access to the message, so the exception is caught by hand.
        // Another exception type would escape and fail the test.
        try {
            readEffectRecipe(path);
            ADD_FAILURE() << "accepted: " << c.m_pText;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // rfind with position 0 can match only at the very start, so the message must begin
            // with the file's path.
            EXPECT_EQ(what.rfind(path, 0), 0u) << what;
            EXPECT_NE(what.find(c.m_pMessage), std::string::npos) << what;
        }
    }
    // No file of this name is written, so this covers a recipe that cannot be opened.
    EXPECT_THROW(readEffectRecipe(::testing::TempDir() + std::to_string(::getpid()) + "_zb_recipe_none.json"),
                 std::runtime_error);
}

} // namespace
} // namespace zbaudio
