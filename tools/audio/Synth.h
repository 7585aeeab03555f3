// The voice every sound is made of: oscillators, ADSR envelope, pitch path, filter and drive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zbaudio {

enum class Waveform { Sine, Square, Saw, Triangle, Noise, Pluck, Fm };

struct Envelope final {
    double m_fAttack = 0.005;
    double m_fDecay = 0.1;
    double m_fSustain = 0.8;
    double m_fRelease = 0.05;

    // Level at time fTime of a note whose key is held until fGate.
    double level(double fTime, double fGate) const;
};

enum class FilterKind { None, Lowpass, Highpass, Bandpass };

struct FilterSpec final {
    FilterKind m_eKind = FilterKind::None;
    double m_fCutoff = 1000.0;
    double m_fCutoffEnd = 0.0; // 0: the cutoff stays put
    double m_fSweepTime = 0.0; // 0: the sweep takes the whole sound
    double m_fQ = 0.707;
};

struct ToneSpec final {
    Waveform m_eWave = Waveform::Sine;
    double m_fDuty = 0.5; // square waves
    int m_nVoices = 1;    // unison voices, spread over m_fDetuneCents
    double m_fDetuneCents = 0.0;
    double m_fFmRatio = 2.0;      // modulator frequency / carrier frequency
    double m_fFmIndex = 1.0;      // modulation depth at the start ...
    double m_fFmIndexEnd = 0.0;   // ... falling towards this one
    double m_fFmDecay = 0.3;      // time constant of that fall, seconds
    double m_fPluckTone = 0.5;    // brightness of plucked strings, 0..1
    double m_fVibratoRate = 0.0;  // Hz
    double m_fVibratoDepth = 0.0; // semitones
    double m_fDrive = 0.0;        // soft saturation, 0 = clean
    Envelope m_env;
    FilterSpec m_filter;
};

struct PitchPath final {
    double m_fFreq = 440.0;          // Hz; for noise 0 means white, otherwise the sample-and-hold rate
    double m_fFreqEnd = 0.0;         // 0: steady pitch
    double m_fSweepTime = 0.0;       // 0: the sweep takes the whole sound
    bool m_bLinear = false;          // linear instead of exponential sweep
    std::vector<double> m_vArpeggio; // semitone offsets stepped through
    double m_fArpStep = 0.0;         // seconds per arpeggio step
    bool m_bArpLoop = false;

    double freqAt(double fTime, double fLength) const;
};

// Renders one sound of fLength seconds (release included) with the key held until fGate, scaled by fAmp.
std::vector<float> renderTone(const ToneSpec& tone, const PitchPath& pitch, double fLength, double fGate,
                              double fAmp, uint32_t nSeed);

// "A4" is 440 Hz; accepts sharps and flats ("C#5", "Eb3"). Throws std::runtime_error on anything else.
double noteFrequency(const std::string& strNote);

// MIDI-style note number of a note name (C4 = 60); throws like noteFrequency.
int noteNumber(const std::string& strNote);
double frequencyOfNumber(double fNumber);

// Small deterministic noise source, the same on every machine.
class Noise final {
public:
    explicit Noise(uint32_t nSeed) : m_nState(nSeed * 2654435761u + 0x9e3779b9u) {}
    // Uniform in [-1, 1).
    double next();

private:
    uint32_t m_nState;
};

} // namespace zbaudio
