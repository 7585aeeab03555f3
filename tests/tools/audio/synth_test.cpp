// The voice of the sound tool: note names, envelopes, pitch paths, oscillators, filters and noise.
#include "Synth.h"
#include "Wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace zbaudio {
namespace {

double rms(const std::vector<float>& v, size_t from = 0, size_t to = 0) {
    if (to == 0 || to > v.size()) to = v.size();
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(v[i]) * v[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Upward zero crossings per second: the pitch of a clean periodic wave.
double crossingRate(const std::vector<float>& v) {
    int crossings = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i - 1] < 0.0f && v[i] >= 0.0f) ++crossings;
    return crossings / (static_cast<double>(v.size()) / kSampleRate);
}

// The period with the strongest self-likeness between 50 and 2000 Hz: the pitch of a rich tone.
double autocorrelationPitch(const std::vector<float>& v, size_t from, size_t count) {
    size_t bestLag = 0;
    double best = -1e30;
    for (size_t lag = kSampleRate / 2000; lag <= kSampleRate / 50; ++lag) {
        double sum = 0.0;
        for (size_t i = from; i < from + count; ++i)
            sum += static_cast<double>(v[i]) * v[i + lag];
        if (sum > best) best = sum, bestLag = lag;
    }
    return static_cast<double>(kSampleRate) / bestLag;
}

TEST(NoteNames, GiveEqualTemperedFrequencies) {
    const struct {
        const char* m_pName;
        double m_fHz;
    } kCases[] = {{"A4", 440.0},     {"A3", 220.0},     {"C4", 261.6256}, {"C#5", 554.3653},
                  {"Db5", 554.3653}, {"Bb2", 116.5409}, {"E6", 1318.510}, {"a0", 27.5}};
    for (const auto& c : kCases)
        EXPECT_NEAR(noteFrequency(c.m_pName), c.m_fHz, 0.01) << c.m_pName;
    EXPECT_EQ(noteNumber("C4"), 60);
    EXPECT_EQ(noteNumber("B3"), 59);
    EXPECT_EQ(noteNumber("Cb4"), 59);
}

TEST(NoteNames, RejectWhatIsNotANote) {
    for (const char* bad : {"", "H4", "C", "C#", "C10", "Cx4", "4C", "A4 "})
        EXPECT_THROW(noteNumber(bad), std::runtime_error) << "'" << bad << "'";
}

TEST(Envelope, RisesDecaysHoldsAndReleases) {
    const Envelope env{0.01, 0.1, 0.5, 0.2};
    EXPECT_DOUBLE_EQ(env.level(-0.1, 1.0), 0.0);
    EXPECT_NEAR(env.level(0.005, 1.0), 0.5, 1e-9);      // half-way up the attack
    EXPECT_NEAR(env.level(0.01, 1.0), 1.0, 1e-9);       // the top
    EXPECT_NEAR(env.level(0.5, 1.0), 0.5, 1e-9);        // sustain
    EXPECT_NEAR(env.level(1.1, 1.0), 0.5 * 0.25, 1e-9); // half-way through the release
    EXPECT_NEAR(env.level(1.2, 1.0), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(env.level(5.0, 1.0), 0.0);
    // A key let go during the attack releases from where it got to, without a jump.
    EXPECT_NEAR(env.level(0.005, 0.005), 0.5, 1e-9);
    EXPECT_LT(env.level(0.05, 0.005), 0.5);
}

TEST(PitchPath, SweepsAndSteps) {
    PitchPath sweep;
    sweep.m_fFreq = 200.0;
    sweep.m_fFreqEnd = 800.0;
    EXPECT_NEAR(sweep.freqAt(0.0, 1.0), 200.0, 1e-9);
    EXPECT_NEAR(sweep.freqAt(0.5, 1.0), 400.0, 1e-9); // exponential: the octave midpoint
    EXPECT_NEAR(sweep.freqAt(1.0, 1.0), 800.0, 1e-9);
    EXPECT_NEAR(sweep.freqAt(3.0, 1.0), 800.0, 1e-9); // holds at the end
    sweep.m_bLinear = true;
    EXPECT_NEAR(sweep.freqAt(0.5, 1.0), 500.0, 1e-9);
    sweep.m_fSweepTime = 0.25;
    EXPECT_NEAR(sweep.freqAt(0.25, 1.0), 800.0, 1e-9);

    PitchPath arp;
    arp.m_fFreq = 440.0;
    arp.m_vArpeggio = {0, 12, 7};
    arp.m_fArpStep = 0.1;
    EXPECT_NEAR(arp.freqAt(0.05, 1.0), 440.0, 1e-9);
    EXPECT_NEAR(arp.freqAt(0.15, 1.0), 880.0, 1e-9);
    EXPECT_NEAR(arp.freqAt(0.95, 1.0), 440.0 * std::pow(2.0, 7.0 / 12.0), 1e-9); // stays on the last step
    arp.m_bArpLoop = true;
    EXPECT_NEAR(arp.freqAt(0.35, 1.0), 440.0, 1e-9);
}

TEST(RenderTone, PeriodicWavesSoundAtTheirPitch) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        ToneSpec tone;
        tone.m_eWave = wave;
        tone.m_env = Envelope{0.0, 0.0, 1.0, 0.0};
        PitchPath pitch;
        pitch.m_fFreq = 330.0;
        const std::vector<float> v = renderTone(tone, pitch, 1.0, 1.0, 0.5, 1);
        ASSERT_EQ(v.size(), static_cast<size_t>(kSampleRate));
        EXPECT_NEAR(crossingRate(v), 330.0, 2.0) << static_cast<int>(wave);
        const float peak = *std::max_element(v.begin(), v.end(),
                                             [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        EXPECT_LE(std::fabs(peak), 0.5f * 1.1f) << static_cast<int>(wave);
        EXPECT_GT(std::fabs(peak), 0.5f * 0.9f) << static_cast<int>(wave);
    }
}

TEST(RenderTone, StaysCentredOnZero) {
    const struct {
        Waveform m_eWave;
        double m_fDuty;
    } kCases[] = {{Waveform::Square, 0.25}, {Waveform::Square, 0.1}, {Waveform::Square, 0.5},
                  {Waveform::Saw, 0.5},     {Waveform::Pluck, 0.5},  {Waveform::Triangle, 0.5}};
    for (const auto& c : kCases) {
        ToneSpec tone;
        tone.m_eWave = c.m_eWave;
        tone.m_fDuty = c.m_fDuty;
        tone.m_env = Envelope{0.0, 0.0, 1.0, 0.0};
        PitchPath pitch;
        pitch.m_fFreq = 200.0;
        const std::vector<float> v = renderTone(tone, pitch, 0.5, 0.5, 1.0, 3);
        double sum = 0.0;
        for (float x : v)
            sum += x;
        EXPECT_NEAR(sum / static_cast<double>(v.size()), 0.0, 0.01)
            << static_cast<int>(c.m_eWave) << " duty " << c.m_fDuty;
    }
}

TEST(RenderTone, FollowsTheEnvelopeAndStopsSilent) {
    ToneSpec tone;
    tone.m_env = Envelope{0.01, 0.05, 0.3, 0.1};
    PitchPath pitch;
    pitch.m_fFreq = 500.0;
    const std::vector<float> v = renderTone(tone, pitch, 0.5, 0.4, 1.0, 1);
    const size_t ms = kSampleRate / 1000;
    EXPECT_GT(rms(v, 10 * ms, 30 * ms), rms(v, 200 * ms, 300 * ms)); // the decay falls to the sustain
    EXPECT_NEAR(rms(v, 200 * ms, 300 * ms), 0.3 / std::sqrt(2.0), 0.01);
    EXPECT_LT(std::fabs(v.back()), 1e-3f);
    EXPECT_LT(std::fabs(v.front()), 1e-3f);
}

TEST(RenderTone, NoiseIsRepeatableBySeed) {
    ToneSpec tone;
    tone.m_eWave = Waveform::Noise;
    PitchPath white;
    white.m_fFreq = 0.0;
    const std::vector<float> a = renderTone(tone, white, 0.2, 0.2, 1.0, 7);
    const std::vector<float> b = renderTone(tone, white, 0.2, 0.2, 1.0, 7);
    const std::vector<float> c = renderTone(tone, white, 0.2, 0.2, 1.0, 8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    Noise noise(3);
    double sum = 0.0, lo = 1.0, hi = -1.0;
    for (int i = 0; i < 100000; ++i) {
        const double x = noise.next();
        sum += x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_GE(lo, -1.0);
    EXPECT_LT(hi, 1.0);
    EXPECT_NEAR(sum / 100000, 0.0, 0.02);
}

TEST(RenderTone, FiltersCutWhatTheyShould) {
    const auto level = [](double hz, FilterKind kind, double cutoff) {
        ToneSpec tone;
        tone.m_env = Envelope{0.0, 0.0, 1.0, 0.0};
        tone.m_filter.m_eKind = kind;
        tone.m_filter.m_fCutoff = cutoff;
        PitchPath pitch;
        pitch.m_fFreq = hz;
        const std::vector<float> v = renderTone(tone, pitch, 0.3, 0.3, 1.0, 1);
        return rms(v, v.size() / 3);
    };
    const double open = 1.0 / std::sqrt(2.0);
    EXPECT_NEAR(level(200.0, FilterKind::Lowpass, 4000.0), open, 0.02);
    EXPECT_LT(level(8000.0, FilterKind::Lowpass, 500.0), open * 0.02);
    EXPECT_LT(level(100.0, FilterKind::Highpass, 3000.0), open * 0.01);
    EXPECT_NEAR(level(1000.0, FilterKind::Bandpass, 1000.0), open, 0.05);
    EXPECT_LT(level(8000.0, FilterKind::Bandpass, 500.0), open * 0.1);
}

TEST(RenderTone, PluckedStringDiesAway) {
    ToneSpec tone;
    tone.m_eWave = Waveform::Pluck;
    tone.m_env = Envelope{0.0, 0.0, 1.0, 0.0};
    PitchPath pitch;
    pitch.m_fFreq = 220.0;
    const std::vector<float> v = renderTone(tone, pitch, 2.0, 2.0, 1.0, 5);
    const size_t tenth = kSampleRate / 10;
    EXPECT_GT(rms(v, 0, tenth), 0.05);
    EXPECT_LT(rms(v, v.size() - tenth), rms(v, 0, tenth) * 0.5);
    EXPECT_NEAR(autocorrelationPitch(v, tenth, tenth), 220.0, 3.0);
}

TEST(RenderTone, DriveStaysWithinFullScale) {
    ToneSpec tone;
    tone.m_eWave = Waveform::Saw;
    tone.m_fDrive = 4.0;
    tone.m_nVoices = 3;
    tone.m_fDetuneCents = 20.0;
    tone.m_env = Envelope{0.0, 0.0, 1.0, 0.0};
    PitchPath pitch;
    pitch.m_fFreq = 110.0;
    for (float s : renderTone(tone, pitch, 0.2, 0.2, 1.0, 2))
        ASSERT_LE(std::fabs(s), 1.0f);
}

} // namespace
} // namespace zbaudio
