// Spoken words: espeak-ng says the text, sox shapes the voice, and the result comes back as a wave.
#pragma once

#include "Effect.h"

namespace zbaudio {

// Mono at the tool's sample rate. Throws std::runtime_error when a program fails.
Wave speak(const Speech& speech, const SpeechTools& tools);

} // namespace zbaudio
