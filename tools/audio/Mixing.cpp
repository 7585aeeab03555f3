// Whole-sound processing: echo, reverb, loudness, trimming, and mixing one sound into another.
#include "Mixing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zbaudio {

namespace {

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Freeverb's comb filter with damping in its feedback path.
class Comb final {
public:
    explicit Comb(size_t n) : m_vBuffer(n, 0.0f) {}
    float process(float x, float feedback, float damp) {
        const float out = m_vBuffer[m_nPos];
        m_fStore = out * (1.0f - damp) + m_fStore * damp;
        m_vBuffer[m_nPos] = x + m_fStore * feedback;
        m_nPos = (m_nPos + 1) % m_vBuffer.size();
        return out;
    }

private:
    std::vector<float> m_vBuffer;
    size_t m_nPos = 0;
    float m_fStore = 0.0f;
};

class Allpass final {
public:
    explicit Allpass(size_t n) : m_vBuffer(n, 0.0f) {}
    float process(float x) {
        const float buffered = m_vBuffer[m_nPos];
        m_vBuffer[m_nPos] = x + buffered * 0.5f;
        m_nPos = (m_nPos + 1) % m_vBuffer.size();
        return buffered - x;
    }

private:
    std::vector<float> m_vBuffer;
    size_t m_nPos = 0;
};

// One channel of a Freeverb-style room; the right channel's delays are spread a little.
class Room final {
public:
    explicit Room(size_t spread) {
        static constexpr std::array<size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<size_t, 4> kAllpasses = {556, 441, 341, 225};
        for (size_t n : kCombs)
            m_vCombs.emplace_back(n + spread);
        for (size_t n : kAllpasses)
            m_vAllpasses.emplace_back(n + spread);
    }
    float process(float x, float feedback, float damp) {
        float sum = 0.0f;
        for (Comb& c : m_vCombs)
            sum += c.process(x, feedback, damp);
        for (Allpass& a : m_vAllpasses)
            sum = a.process(sum);
        return sum;
    }

private:
    std::vector<Comb> m_vCombs;
    std::vector<Allpass> m_vAllpasses;
};

double combFeedback(const ReverbSpec& reverb) {
    return 0.7 + 0.28 * std::clamp(reverb.m_fSize, 0.0, 1.0);
}

} // namespace

double echoTail(const EchoSpec& echo) {
    if (echo.m_fDelay <= 0.0 || echo.m_fMix <= 0.0) return 0.0;
    const double fb = std::clamp(echo.m_fFeedback, 0.0, 0.95);
    const double repeats = fb > 0.0 ? std::ceil(std::log(0.001) / std::log(fb)) : 1.0;
    return std::min(4.0, echo.m_fDelay * (repeats + 1.0));
}

double reverbTail(const ReverbSpec& reverb) {
    if (reverb.m_fMix <= 0.0) return 0.0;
    // Sixty decibels of decay through combs about 30 ms long.
    return std::min(4.0, 3.0 * 0.032 / -std::log10(combFeedback(reverb)) + 0.1);
}

void applyEcho(Wave& wave, const EchoSpec& echo, bool bCircular) {
    if (echo.m_fDelay <= 0.0 || echo.m_fMix <= 0.0) return;
    const size_t ch = static_cast<size_t>(wave.m_nChannels);
    const size_t frames = wave.frames();
    const size_t delay = std::max<size_t>(1, static_cast<size_t>(std::lround(echo.m_fDelay * wave.m_nRate)));
    const size_t total = frames;
    const float fb = static_cast<float>(std::clamp(echo.m_fFeedback, 0.0, 0.95));
    const float mix = static_cast<float>(echo.m_fMix);
    const std::vector<float> dry = wave.m_vSamples;
    std::vector<float> line(delay * ch, 0.0f);
    const int passes = bCircular ? 2 : 1;
    size_t pos = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < total; ++i) {
            for (size_t c = 0; c < ch; ++c) {
                const float delayed = line[pos * ch + c];
                line[pos * ch + c] = dry[i * ch + c] + delayed * fb;
                if (pass == passes - 1) wave.m_vSamples[i * ch + c] = dry[i * ch + c] + delayed * mix;
            }
            pos = (pos + 1) % delay;
        }
    }
}

void addReverb(Wave& wave, const std::vector<float>& vSend, const ReverbSpec& reverb, bool bCircular) {
    if (reverb.m_fMix <= 0.0) return;
    const size_t ch = static_cast<size_t>(wave.m_nChannels);
    const size_t total = wave.frames();
    const float feedback = static_cast<float>(combFeedback(reverb));
    const float damp = static_cast<float>(std::clamp(reverb.m_fDamp, 0.0, 1.0) * 0.4);
    const float wet = static_cast<float>(reverb.m_fMix) * 0.045f; // Freeverb's input and wet scaling
    std::vector<Room> rooms;
    for (size_t c = 0; c < ch; ++c)
        rooms.emplace_back(c * 23);
    const int passes = bCircular ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < total; ++i) {
            const float x = i < vSend.size() ? vSend[i] : 0.0f;
            for (size_t c = 0; c < ch; ++c) {
                const float y = rooms[c].process(x, feedback, damp);
                if (pass == passes - 1) wave.m_vSamples[i * ch + c] += y * wet;
            }
        }
    }
}

double loudnessDb(const Wave& wave, bool bShortTerm) {
    const size_t ch = static_cast<size_t>(wave.m_nChannels);
    const size_t frames = wave.frames();
    if (frames == 0) return -200.0;
    std::vector<double> power(frames, 0.0);
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < ch; ++c)
            power[i] += static_cast<double>(wave.m_vSamples[i * ch + c]) * wave.m_vSamples[i * ch + c] / ch;
    double best = 0.0;
    if (bShortTerm) {
        const size_t window = std::min(frames, static_cast<size_t>(0.05 * wave.m_nRate));
        double sum = 0.0;
        for (size_t i = 0; i < frames; ++i) {
            sum += power[i];
            if (i >= window) sum -= power[i - window];
            if (i + 1 >= window) best = std::max(best, sum / window);
        }
    } else {
        for (double p : power)
            best += p;
        best /= frames;
    }
    return best > 0.0 ? 10.0 * std::log10(best) : -200.0;
}

double normalise(Wave& wave, double fTargetDb, double fCeilingDb, bool bShortTerm) {
    const double level = loudnessDb(wave, bShortTerm);
    const float peak = peakOf(wave);
    if (peak <= 0.0f) return 1.0;
    const double gain = std::min(dbToGain(fTargetDb - level), dbToGain(fCeilingDb) / peak);
    for (float& s : wave.m_vSamples)
        s = static_cast<float>(s * gain);
    return gain;
}

void trimTail(Wave& wave, double fThresholdDb) {
    const size_t ch = static_cast<size_t>(wave.m_nChannels);
    const float threshold = static_cast<float>(dbToGain(fThresholdDb));
    size_t end = wave.frames();
    while (end > 0) {
        bool loud = false;
        for (size_t c = 0; c < ch; ++c)
            loud = loud || std::fabs(wave.m_vSamples[(end - 1) * ch + c]) > threshold;
        if (loud) break;
        --end;
    }
    const size_t fade = std::min(end, static_cast<size_t>(0.005 * wave.m_nRate));
    end = std::min(wave.frames(), end + fade);
    wave.m_vSamples.resize(end * ch);
    for (size_t i = 0; i < fade; ++i)
        for (size_t c = 0; c < ch; ++c)
            wave.m_vSamples[(end - 1 - i) * ch + c] *= static_cast<float>(i) / fade;
}

void mixInto(Wave& wave, const std::vector<float>& vSource, long nStart, double fGainLeft, double fGainRight,
             bool bWrap) {
    const long frames = static_cast<long>(wave.frames());
    if (frames == 0) return;
    const size_t ch = static_cast<size_t>(wave.m_nChannels);
    const float gains[2] = {static_cast<float>(fGainLeft), static_cast<float>(fGainRight)};
    for (size_t i = 0; i < vSource.size(); ++i) {
        long at = nStart + static_cast<long>(i);
        if (bWrap)
            at = ((at % frames) + frames) % frames;
        else if (at < 0 || at >= frames)
            continue;
        for (size_t c = 0; c < ch; ++c)
            wave.m_vSamples[static_cast<size_t>(at) * ch + c] += vSource[i] * gains[std::min<size_t>(c, 1)];
    }
}

} // namespace zbaudio
