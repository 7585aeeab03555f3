// Whole-sound processing of the sound tool: loudness, trimming, mixing, echo, reverb and WAV files.
#include "Mixing.h"
#include "Wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace zbaudio {
namespace {

Wave sine(double hz, double seconds, double amp, int channels = 1) {
    Wave w;
    w.m_nChannels = channels;
    const size_t n = static_cast<size_t>(seconds * kSampleRate);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            w.m_vSamples.push_back(
                static_cast<float>(amp * std::sin(2.0 * 3.14159265358979 * hz * i / kSampleRate)));
    return w;
}

double energy(const Wave& w, size_t fromFrame, size_t toFrame) {
    double sum = 0.0;
    const size_t ch = static_cast<size_t>(w.m_nChannels);
    for (size_t i = fromFrame * ch; i < toFrame * ch && i < w.m_vSamples.size(); ++i)
        sum += static_cast<double>(w.m_vSamples[i]) * w.m_vSamples[i];
    return sum;
}

TEST(Normalise, ReachesTheLoudnessUnlessThePeakForbidsIt) {
    Wave quiet = sine(440.0, 0.5, 0.01);
    normalise(quiet, -20.0, -1.0, false);
    EXPECT_NEAR(loudnessDb(quiet, false), -20.0, 0.05);

    // A spike limits the gain: the peak lands on the ceiling and the loudness stays below the target.
    Wave spiky = sine(440.0, 0.5, 0.01);
    spiky.m_vSamples[1000] = 0.5f;
    normalise(spiky, -6.0, -3.0, false);
    EXPECT_NEAR(peakOf(spiky), std::pow(10.0, -3.0 / 20.0), 1e-4);
    EXPECT_LT(loudnessDb(spiky, false), -6.0);

    // Short-term loudness looks at the loudest 50 ms, so a short hit in silence is not pushed up.
    Wave hit = sine(440.0, 1.0, 0.0);
    for (size_t i = 0; i < kSampleRate / 20; ++i)
        hit.m_vSamples[i] = static_cast<float>(0.1 * std::sin(0.06 * i));
    EXPECT_NEAR(loudnessDb(hit, true), 20.0 * std::log10(0.1 / std::sqrt(2.0)), 0.2);
    EXPECT_LT(loudnessDb(hit, false), loudnessDb(hit, true) - 10.0);

    Wave silent = sine(440.0, 0.1, 0.0);
    EXPECT_DOUBLE_EQ(normalise(silent, -10.0, -1.0, true), 1.0);
}

TEST(TrimTail, CutsTheSilentEndAndFadesOut) {
    Wave w = sine(440.0, 1.0, 0.5);
    w.m_vSamples.resize(w.m_vSamples.size() * 2, 0.0f); // a second of silence after it
    trimTail(w, -60.0);
    EXPECT_NEAR(w.seconds(), 1.005, 0.002);
    EXPECT_LT(std::fabs(w.m_vSamples.back()), 1e-3f);

    Wave stereo = sine(440.0, 0.2, 0.5, 2);
    stereo.m_vSamples.resize(stereo.m_vSamples.size() + 2 * 4410, 0.0f);
    stereo.m_vSamples[stereo.m_vSamples.size() - 1] = 0.2f; // right channel still sounds at the very end
    const size_t before = stereo.frames();
    trimTail(stereo, -60.0);
    EXPECT_EQ(stereo.frames(), before);

    Wave nothing = sine(440.0, 0.1, 0.0);
    trimTail(nothing, -60.0);
    EXPECT_EQ(nothing.frames(), 0u);
}

TEST(MixInto, AddsWithGainsAndWrapsOnlyWhenAsked) {
    Wave w;
    w.m_nChannels = 2;
    w.m_vSamples.assign(10 * 2, 0.0f);
    const std::vector<float> src = {1.0f, 1.0f, 1.0f, 1.0f};
    mixInto(w, src, 8, 0.5, 0.25, false);
    EXPECT_FLOAT_EQ(w.m_vSamples[8 * 2], 0.5f);
    EXPECT_FLOAT_EQ(w.m_vSamples[9 * 2 + 1], 0.25f);
    EXPECT_FLOAT_EQ(w.m_vSamples[0], 0.0f);

    mixInto(w, src, 8, 1.0, 1.0, true);
    EXPECT_FLOAT_EQ(w.m_vSamples[8 * 2], 1.5f);
    EXPECT_FLOAT_EQ(w.m_vSamples[0], 1.0f); // frames 10 and 11 land on 0 and 1
    EXPECT_FLOAT_EQ(w.m_vSamples[1 * 2 + 1], 1.0f);
    EXPECT_FLOAT_EQ(w.m_vSamples[2 * 2], 0.0f);

    mixInto(w, src, -2, 1.0, 1.0, false); // before the start: only the last two land
    EXPECT_FLOAT_EQ(w.m_vSamples[0], 2.0f);
    EXPECT_FLOAT_EQ(w.m_vSamples[2 * 2], 0.0f);
}

TEST(Echo, RepeatsAfterTheDelayAndWrapsInALoop) {
    EchoSpec echo{0.1, 0.5, 0.5};
    Wave once;
    once.m_vSamples.assign(kSampleRate, 0.0f);
    once.m_vSamples[0] = 1.0f;
    applyEcho(once, echo, false);
    EXPECT_FLOAT_EQ(once.m_vSamples[4410], 0.5f);
    EXPECT_FLOAT_EQ(once.m_vSamples[8820], 0.25f);

    Wave loop;
    loop.m_vSamples.assign(kSampleRate / 2, 0.0f);
    loop.m_vSamples[loop.m_vSamples.size() - 2205] = 1.0f; // 50 ms before the loop point
    applyEcho(loop, echo, true);
    EXPECT_NEAR(loop.m_vSamples[2205], 0.5f, 1e-6f); // its echo sounds 50 ms after the start
    EXPECT_GT(echoTail(echo), 0.1);
    EXPECT_DOUBLE_EQ(echoTail(EchoSpec{}), 0.0);
}

TEST(Reverb, RingsOnAfterTheSoundAndAroundALoop) {
    const ReverbSpec reverb{0.5, 0.7, 0.4};
    const size_t tenth = kSampleRate / 10;
    Wave w = sine(600.0, 1.0, 0.0);
    for (size_t i = 0; i < tenth; ++i)
        w.m_vSamples[i] = static_cast<float>(0.5 * std::sin(0.1 * i));
    const std::vector<float> send = w.m_vSamples;
    addReverb(w, send, reverb, false);
    EXPECT_GT(energy(w, 2 * tenth, 3 * tenth), 1e-4); // still ringing after the dry sound stopped
    EXPECT_LT(energy(w, 9 * tenth, 10 * tenth), energy(w, 2 * tenth, 3 * tenth)); // and dying away
    EXPECT_GT(reverbTail(reverb), 0.3);
    EXPECT_LE(reverbTail(reverb), 4.0);

    // In a loop the room sound of the end carries over the loop point into the start.
    Wave loop = sine(600.0, 1.0, 0.0);
    for (size_t i = loop.frames() - tenth; i < loop.frames(); ++i)
        loop.m_vSamples[i] = static_cast<float>(0.5 * std::sin(0.1 * i));
    const std::vector<float> loopSend = loop.m_vSamples;
    addReverb(loop, loopSend, reverb, true);
    EXPECT_GT(energy(loop, 0, tenth), 1e-4);
}

TEST(WavFile, RoundTripsAndRejectsOtherFiles) {
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_zb_audio_roundtrip.wav";
    Wave w = sine(1000.0, 0.05, 0.7, 2);
    w.m_vSamples[3] = 1.5f; // clipped on the way out, not wrapped
    writeWav(path, w);
    const Wave back = readWav(path);
    ASSERT_EQ(back.m_nChannels, 2);
    ASSERT_EQ(back.m_nRate, kSampleRate);
    ASSERT_EQ(back.m_vSamples.size(), w.m_vSamples.size());
    for (size_t i = 0; i < w.m_vSamples.size(); ++i)
        ASSERT_NEAR(back.m_vSamples[i], std::fmax(-1.0f, std::fmin(1.0f, w.m_vSamples[i])), 1.0 / 16384) << i;

    const std::string junk = ::testing::TempDir() + std::to_string(::getpid()) + "_zb_audio_junk.wav";
    std::ofstream(junk) << "RIFF not really a wave file";
    EXPECT_THROW(readWav(junk), std::runtime_error);
    EXPECT_THROW(readWav(::testing::TempDir() + std::to_string(::getpid()) + "_zb_audio_missing.wav"),
                 std::runtime_error);
    std::remove(path.c_str());
    std::remove(junk.c_str());
}

} // namespace
} // namespace zbaudio
