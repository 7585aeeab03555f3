// Music scores: instruments, patterns of notes or drum hits, and tracks that lay patterns end to end.
#pragma once

#include "Effect.h"
#include "Mixing.h"
#include "Synth.h"
#include "Wave.h"

#include <map>
#include <string>
#include <vector>

namespace zbaudio {

struct Instrument final {
    bool m_bDrum = false;
    ToneSpec m_tone;   // pitched instruments
    Wave m_drumSample; // drums: their effect recipe, rendered once, peak at full scale
    double m_fGainDb = 0.0;
    double m_fPan = 0.0;        // -1 left .. 1 right
    double m_fReverbSend = 0.0; // 0..1
    double m_fGate = 0.9;       // share of a note's length the key is held
    double m_fTranspose = 0.0;  // semitones
};

struct NoteEvent final {
    std::string m_strInstrument;
    double m_fBeat = 0.0;  // start, in beats from the start of the piece
    double m_fBeats = 1.0; // length in beats
    double m_fFreq = 0.0;  // Hz; unused by drums
    double m_fVelocity = 1.0;
};

struct Score final {
    double m_fTempo = 100.0; // beats a minute
    int m_nMeter = 4;        // beats a bar
    int m_nBars = 0;
    bool m_bLoop = false;
    double m_fLoudnessDb = -18.0; // whole-piece RMS, dBFS
    ReverbSpec m_reverb;
    std::map<std::string, Instrument> m_mInstruments;
    std::vector<NoteEvent> m_vEvents;

    double lengthSeconds() const { return m_nBars * m_nMeter * 60.0 / m_fTempo; }
};

// Throws std::runtime_error with "file:line: reason".
Score readScore(const std::string& strPath, const SpeechTools& tools);

// Stereo; a looping piece is exactly its bars long and wraps its tails to the start.
Wave renderScore(const Score& score);

} // namespace zbaudio
