// Sample buffers and 16-bit PCM WAV files for the sound tool.
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace zbaudio {

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

uint32_t getU32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t getU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

void writeWav(const std::string& strPath, const Wave& wave) {
    const uint32_t dataBytes = static_cast<uint32_t>(wave.m_vSamples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    putU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putU32(out, 16);
    putU16(out, 1); // integer PCM
    putU16(out, static_cast<uint16_t>(wave.m_nChannels));
    putU32(out, static_cast<uint32_t>(wave.m_nRate));
    putU32(out, static_cast<uint32_t>(wave.m_nRate * wave.m_nChannels * 2));
    putU16(out, static_cast<uint16_t>(wave.m_nChannels * 2));
    putU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putU32(out, dataBytes);
    for (float s : wave.m_vSamples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        putU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error(strPath + ": cannot write");
}

Wave readWav(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error(strPath + ": not a WAV file");
    Wave wave;
    int bits = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = getU32(chunk + 4);
        const size_t body = pos + 8;
        const size_t avail = std::min(size, bytes.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && avail >= 16) {
            if (getU16(chunk + 8) != 1) throw std::runtime_error(strPath + ": only integer PCM is read");
            wave.m_nChannels = getU16(chunk + 10);
            wave.m_nRate = static_cast<int>(getU32(chunk + 12));
            bits = getU16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || bits != 16 || wave.m_nChannels < 1)
                throw std::runtime_error(strPath + ": only 16-bit PCM is read");
            wave.m_vSamples.resize(avail / 2);
            for (size_t i = 0; i < wave.m_vSamples.size(); ++i)
                wave.m_vSamples[i] = static_cast<int16_t>(getU16(bytes.data() + body + 2 * i)) / 32768.0f;
            return wave;
        }
        pos = body + size + (size & 1);
    }
    throw std::runtime_error(strPath + ": no sample data");
}

float peakOf(const Wave& wave) {
    float peak = 0.0f;
    for (float s : wave.m_vSamples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace zbaudio
