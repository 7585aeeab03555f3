// Sound-effect recipes: layers of tones, echo, reverb and an optional spoken word, rendered to one wave.
#pragma once

#include "Mixing.h"
#include "Synth.h"
#include "Wave.h"

#include <string>
#include <vector>

namespace zbaudio {

struct Repeat final {
    int m_nCount = 1;
    double m_fInterval = 0.0;  // seconds between copies
    double m_fTranspose = 0.0; // semitones added per copy
    double m_fGainDb = 0.0;    // gain added per copy
};

struct Layer final {
    ToneSpec m_tone;
    PitchPath m_pitch;
    double m_fStart = 0.0;
    double m_fLength = 0.1;
    double m_fGainDb = 0.0;
    Repeat m_repeat;
    uint32_t m_nSeed = 1;
};

// A word spoken by espeak-ng and shaped by a chain of sox effects.
struct Speech final {
    std::string m_strText;
    std::string m_strVoice = "en-us+f3";
    int m_nSpeed = 160; // words per minute
    int m_nPitch = 60;  // espeak-ng's 0..99
    std::vector<std::string> m_vSoxEffects;
    double m_fStart = 0.0;
    double m_fGainDb = 0.0;
};

struct EffectRecipe final {
    std::vector<Layer> m_vLayers;
    EchoSpec m_echo;
    ReverbSpec m_reverb;
    double m_fLoudnessDb = 0.0; // relative to the common effect loudness
    bool m_bHasSpeech = false;
    Speech m_speech;
};

// Where the speech programs are and where their scratch files may go.
struct SpeechTools final {
    std::string m_strEspeak = "espeak-ng";
    std::string m_strSox = "sox";
    std::string m_strScratch; // path prefix for temporary files
};

// Throws std::runtime_error naming the file and the fault.
EffectRecipe readEffectRecipe(const std::string& strPath);

// When the last layer falls silent, seconds, before echo, reverb and speech; and how long those ring on.
double plannedSeconds(const EffectRecipe& recipe);
double tailSeconds(const EffectRecipe& recipe);

// The raw mono mix, tails included, before loudness is set.
Wave renderEffect(const EffectRecipe& recipe, const SpeechTools& tools);

} // namespace zbaudio
