// Sample buffers and 16-bit PCM WAV files for the sound tool.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zbaudio {

constexpr int kSampleRate = 44100;

// Interleaved float samples, full scale at 1.0.
struct Wave final {
    int m_nChannels = 1;
    int m_nRate = kSampleRate;
    std::vector<float> m_vSamples;

    size_t frames() const { return m_vSamples.size() / static_cast<size_t>(m_nChannels); }
    double seconds() const { return static_cast<double>(frames()) / m_nRate; }
};

// Both throw std::runtime_error with the path and the reason.
void writeWav(const std::string& strPath, const Wave& wave);
Wave readWav(const std::string& strPath);

// Peak absolute sample.
float peakOf(const Wave& wave);

} // namespace zbaudio
