// Encrypted texture archives: XXTEA over the padded picture, behind a small header.
#include "platform/sdl/TextureArchive.h"

#include <cstring>

namespace zb {

namespace {

constexpr uint8_t kMark[4] = {'Z', 'B', 'T', 'A'};
constexpr uint32_t kDelta = 0x9e3779b9u;
// The PNG signature: a correct key gives it back at the start of the picture.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

TextureArchive::Key s_key{};
bool s_bHasKey = false;

uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const TextureArchive::Key& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encipher(std::vector<uint32_t>& v, const TextureArchive::Key& k) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    uint32_t rounds = 6 + 52 / n, sum = 0, z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = 0;
        for (; p < n - 1; ++p) {
            const uint32_t y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        const uint32_t y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

void decipher(std::vector<uint32_t>& v, const TextureArchive::Key& k) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    uint32_t rounds = 6 + 52 / n, sum = rounds * kDelta, y = v[0];
    while (rounds-- > 0) {
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = n - 1;
        for (; p > 0; --p) {
            const uint32_t z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        const uint32_t z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void writeLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

size_t paddedSize(size_t size) {
    size_t padded = (size + 3) & ~static_cast<size_t>(3);
    return padded < 8 ? 8 : padded;
}

} // namespace

void TextureArchive::setKey(const Key& key) {
    s_key = key;
    s_bHasKey = true;
}

const TextureArchive::Key& TextureArchive::key() {
    return s_key;
}

bool TextureArchive::hasKey() {
    return s_bHasKey;
}

bool TextureArchive::isArchive(const uint8_t* data, size_t size) {
    return data && size >= kHeaderSize && std::memcmp(data, kMark, 4) == 0;
}

std::vector<uint8_t> TextureArchive::seal(const uint8_t* data, size_t size, const Key& key) {
    const size_t padded = paddedSize(size);
    std::vector<uint32_t> words(padded / 4, 0);
    for (size_t i = 0; i < size; ++i) {
        words[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
    }
    encipher(words, key);
    std::vector<uint8_t> out(kHeaderSize + padded, 0);
    std::memcpy(out.data(), kMark, 4);
    out[4] = kVersion;
    writeLe32(out.data() + 8, static_cast<uint32_t>(size));
    for (size_t w = 0; w < words.size(); ++w) {
        writeLe32(out.data() + kHeaderSize + 4 * w, words[w]);
    }
    return out;
}

bool TextureArchive::open(const uint8_t* data, size_t size, const Key& key, std::vector<uint8_t>& out) {
    if (!isArchive(data, size) || data[4] != kVersion) {
        return false;
    }
    const size_t length = readLe32(data + 8);
    const size_t body = size - kHeaderSize;
    // The stated length must fit the body exactly as the sealing padded it: a cut or padded file
    // is refused rather than read past its end.
    if (body % 4 != 0 || paddedSize(length) != body) {
        return false;
    }
    std::vector<uint32_t> words(body / 4);
    for (size_t w = 0; w < words.size(); ++w) {
        words[w] = readLe32(data + kHeaderSize + 4 * w);
    }
    decipher(words, key);
    std::vector<uint8_t> picture(length);
    for (size_t i = 0; i < length; ++i) {
        picture[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
    if (length < sizeof kPngSignature ||
        std::memcmp(picture.data(), kPngSignature, sizeof kPngSignature) != 0) {
        return false; // wrong key, or not a picture
    }
    out.swap(picture);
    return true;
}

} // namespace zb
