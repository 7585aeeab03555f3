// The voice every sound is made of: oscillators, ADSR envelope, pitch path, filter and drive.
#include "Synth.h"

#include "Wave.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace zbaudio {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Band-limited step correction: keeps saw and square edges from aliasing into harsh whistles.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Waveform wave, double phase, double dt, double duty) {
    switch (wave) {
    case Waveform::Sine:
        return std::sin(2.0 * kPi * phase);
    case Waveform::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Waveform::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        v -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        // A narrow pulse sits off centre; taking its average out keeps the speaker at rest between sounds.
        return v - (2.0 * duty - 1.0);
    }
    case Waveform::Triangle: {
        // Shifted a quarter so it starts at zero like the sine.
        const double p = std::fmod(phase + 0.25, 1.0);
        return 1.0 - 4.0 * std::fabs(p - 0.5);
    }
    default:
        return 0.0;
    }
}

// Robert Bristow-Johnson's biquad, re-tuned every few samples while the cutoff sweeps.
class Biquad final {
public:
    void tune(FilterKind kind, double cutoff, double q) {
        cutoff = std::clamp(cutoff, 20.0, 0.45 * kSampleRate);
        const double w0 = 2.0 * kPi * cutoff / kSampleRate;
        const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
        const double c = std::cos(w0);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
        case FilterKind::Lowpass:
            b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0;
            break;
        case FilterKind::Highpass:
            b0 = (1.0 + c) / 2.0, b1 = -(1.0 + c), b2 = (1.0 + c) / 2.0;
            break;
        case FilterKind::Bandpass:
            b0 = alpha, b1 = 0.0, b2 = -alpha;
            break;
        case FilterKind::None:
            b0 = 1.0;
            break;
        }
        const double a0 = 1.0 + alpha;
        m_fB0 = b0 / a0, m_fB1 = b1 / a0, m_fB2 = b2 / a0;
        m_fA1 = -2.0 * c / a0, m_fA2 = (1.0 - alpha) / a0;
    }

    double process(double x) {
        const double y = m_fB0 * x + m_fB1 * m_fX1 + m_fB2 * m_fX2 - m_fA1 * m_fY1 - m_fA2 * m_fY2;
        m_fX2 = m_fX1, m_fX1 = x, m_fY2 = m_fY1, m_fY1 = y;
        return y;
    }

private:
    double m_fB0 = 1, m_fB1 = 0, m_fB2 = 0, m_fA1 = 0, m_fA2 = 0;
    double m_fX1 = 0, m_fX2 = 0, m_fY1 = 0, m_fY2 = 0;
};

double sweep(double from, double to, double x, bool linear) {
    if (to <= 0.0 || x <= 0.0) return from;
    x = std::min(x, 1.0);
    if (linear || from <= 0.0) return from + (to - from) * x;
    return from * std::pow(to / from, x);
}

} // namespace

double Noise::next() {
    m_nState ^= m_nState << 13;
    m_nState ^= m_nState >> 17;
    m_nState ^= m_nState << 5;
    return static_cast<double>(m_nState) / 2147483648.0 - 1.0;
}

double Envelope::level(double fTime, double fGate) const {
    const auto held = [this](double t) {
        if (t < m_fAttack) return t / m_fAttack;
        t -= m_fAttack;
        if (t < m_fDecay) {
            const double x = 1.0 - t / m_fDecay;
            return m_fSustain + (1.0 - m_fSustain) * x * x;
        }
        return m_fSustain;
    };
    if (fTime < 0.0) return 0.0;
    if (fTime < fGate) return held(fTime);
    const double r = fTime - fGate;
    if (m_fRelease <= 0.0 || r >= m_fRelease) return 0.0;
    const double x = 1.0 - r / m_fRelease;
    return held(fGate) * x * x;
}

double PitchPath::freqAt(double fTime, double fLength) const {
    const double span = m_fSweepTime > 0.0 ? m_fSweepTime : fLength;
    double f = sweep(m_fFreq, m_fFreqEnd, span > 0.0 ? fTime / span : 1.0, m_bLinear);
    if (!m_vArpeggio.empty() && m_fArpStep > 0.0) {
        size_t k = static_cast<size_t>(fTime / m_fArpStep);
        k = m_bArpLoop ? k % m_vArpeggio.size() : std::min(k, m_vArpeggio.size() - 1);
        f *= std::pow(2.0, m_vArpeggio[k] / 12.0);
    }
    return f;
}

std::vector<float> renderTone(const ToneSpec& tone, const PitchPath& pitch, double fLength, double fGate,
                              double fAmp, uint32_t nSeed) {
    const size_t n = static_cast<size_t>(std::max(0.0, std::round(fLength * kSampleRate)));
    std::vector<float> out(n);
    Noise noise(nSeed);

    const int voices = std::max(1, tone.m_nVoices);
    std::vector<double> phases(voices, 0.0), detune(voices, 1.0);
    for (int v = 0; v < voices; ++v) {
        if (voices > 1) {
            const double spread = (static_cast<double>(v) / (voices - 1) - 0.5) * tone.m_fDetuneCents;
            detune[v] = std::pow(2.0, spread / 1200.0);
            phases[v] = 0.5 * (noise.next() + 1.0);
        }
    }
    double modPhase = 0.0;
    double heldNoise = 0.0, noisePhase = 1.0;

    // Karplus-Strong string: a burst of noise circulating in a delay line one period long.
    std::vector<double> string;
    size_t stringPos = 0;
    const double pluckKeep = 0.5 + 0.49 * std::clamp(tone.m_fPluckTone, 0.0, 1.0);
    if (tone.m_eWave == Waveform::Pluck) {
        const double f = std::max(20.0, pitch.m_fFreq);
        string.resize(std::max<size_t>(2, static_cast<size_t>(std::lround(kSampleRate / f))));
        double smooth = 0.0;
        double mean = 0.0;
        for (double& s : string) {
            smooth += (noise.next() - smooth) * (0.3 + 0.7 * tone.m_fPluckTone);
            s = smooth;
            mean += s;
        }
        // The string keeps whatever offset its first burst had, so the burst starts centred.
        mean /= static_cast<double>(string.size());
        for (double& s : string)
            s -= mean;
    }

    Biquad filter;
    const FilterSpec& fs = tone.m_filter;
    const double filterSpan = fs.m_fSweepTime > 0.0 ? fs.m_fSweepTime : fLength;
    const double vibratoStep = 2.0 * kPi * tone.m_fVibratoRate / kSampleRate;
    const double driveNorm = tone.m_fDrive > 0.0 ? 1.0 / std::tanh(tone.m_fDrive) : 1.0;

    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double f = pitch.freqAt(t, fLength);
        if (tone.m_fVibratoDepth > 0.0)
            f *= std::pow(2.0, tone.m_fVibratoDepth * std::sin(vibratoStep * i) / 12.0);

        double s = 0.0;
        switch (tone.m_eWave) {
        case Waveform::Noise:
            if (f <= 0.0) {
                s = noise.next();
            } else {
                noisePhase += f / kSampleRate;
                if (noisePhase >= 1.0) {
                    noisePhase -= std::floor(noisePhase);
                    heldNoise = noise.next();
                }
                s = heldNoise;
            }
            break;
        case Waveform::Pluck: {
            const size_t next = (stringPos + 1) % string.size();
            s = string[stringPos];
            string[stringPos] = 0.9985 * (pluckKeep * string[stringPos] + (1.0 - pluckKeep) * string[next]);
            stringPos = next;
            break;
        }
        case Waveform::Fm: {
            const double index = tone.m_fFmIndexEnd + (tone.m_fFmIndex - tone.m_fFmIndexEnd) *
                                                          std::exp(-t / std::max(1e-3, tone.m_fFmDecay));
            for (int v = 0; v < voices; ++v) {
                s += std::sin(2.0 * kPi * phases[v] + index * std::sin(2.0 * kPi * modPhase));
                phases[v] += f * detune[v] / kSampleRate;
                phases[v] -= std::floor(phases[v]);
            }
            modPhase += f * tone.m_fFmRatio / kSampleRate;
            modPhase -= std::floor(modPhase);
            s /= std::sqrt(static_cast<double>(voices));
            break;
        }
        default:
            for (int v = 0; v < voices; ++v) {
                const double dt = std::min(0.5, f * detune[v] / kSampleRate);
                s += oscillator(tone.m_eWave, phases[v], dt, tone.m_fDuty);
                phases[v] += dt;
                phases[v] -= std::floor(phases[v]);
            }
            s /= std::sqrt(static_cast<double>(voices));
            break;
        }

        if (tone.m_fDrive > 0.0) s = std::clamp(std::tanh(tone.m_fDrive * s) * driveNorm, -1.0, 1.0);
        if (fs.m_eKind != FilterKind::None) {
            if (i % 16 == 0)
                filter.tune(fs.m_eKind, sweep(fs.m_fCutoff, fs.m_fCutoffEnd, t / filterSpan, false), fs.m_fQ);
            s = filter.process(s);
        }
        out[i] = static_cast<float>(s * tone.m_env.level(t, fGate) * fAmp);
    }
    return out;
}

int noteNumber(const std::string& strNote) {
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    size_t i = 0;
    if (strNote.empty()) throw std::runtime_error("empty note name");
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(strNote[i++])));
    if (letter < 'A' || letter > 'G') throw std::runtime_error("bad note name '" + strNote + "'");
    int step = kSteps[letter - 'A'];
    while (i < strNote.size() && (strNote[i] == '#' || strNote[i] == 'b'))
        step += strNote[i++] == '#' ? 1 : -1;
    if (i >= strNote.size() || i + 1 < strNote.size() ||
        !std::isdigit(static_cast<unsigned char>(strNote[i])))
        throw std::runtime_error("bad note name '" + strNote +
                                 "' (want a letter, # or b, and an octave 0-9)");
    return (strNote[i] - '0' + 1) * 12 + step;
}

double frequencyOfNumber(double fNumber) {
    return 440.0 * std::pow(2.0, (fNumber - 69.0) / 12.0);
}

double noteFrequency(const std::string& strNote) {
    return frequencyOfNumber(noteNumber(strNote));
}

} // namespace zbaudio
