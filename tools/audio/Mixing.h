// Whole-sound processing: echo, reverb, loudness, trimming, and mixing one sound into another.
#pragma once

#include "Wave.h"

#include <vector>

namespace zbaudio {

struct EchoSpec final {
    double m_fDelay = 0.0; // seconds; 0: no echo
    double m_fFeedback = 0.3;
    double m_fMix = 0.3;
};

struct ReverbSpec final {
    double m_fMix = 0.0; // 0: no reverb
    double m_fSize = 0.5;
    double m_fDamp = 0.4;
};

// How long each effect rings on after its input stops, seconds.
double echoTail(const EchoSpec& echo);
double reverbTail(const ReverbSpec& reverb);

// A looping sound is processed as a circle: what rings past the end sounds at the start, so the
// loop point cannot be heard. A sound that plays once must already end in room for its tail.
void applyEcho(Wave& wave, const EchoSpec& echo, bool bCircular);

// Adds the reverb of vSend (mono) to every channel of wave, scaled by the mix.
void addReverb(Wave& wave, const std::vector<float>& vSend, const ReverbSpec& reverb, bool bCircular);

// Scales the wave so its loudness reaches fTargetDb (dBFS RMS) while its peak stays under fCeilingDb.
// bShortTerm measures the loudest 50 ms (effects) instead of the whole wave (music). Returns the gain.
double normalise(Wave& wave, double fTargetDb, double fCeilingDb, bool bShortTerm);

// Loudness as normalise measures it, dBFS.
double loudnessDb(const Wave& wave, bool bShortTerm);

// Cuts the silent end (below fThresholdDb of full scale) and fades the last few milliseconds.
void trimTail(Wave& wave, double fThresholdDb);

// Adds vSource (mono) at frame nStart with per-channel gains, wrapping past the end when bWrap.
void mixInto(Wave& wave, const std::vector<float>& vSource, long nStart, double fGainLeft, double fGainRight,
             bool bWrap);

} // namespace zbaudio
