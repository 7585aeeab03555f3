// Encrypted texture archives: a compressed picture (PNG) sealed with the game's 128-bit key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zb {

// Layout: "ZBTA", version byte 1, three zero bytes, the picture's length (32-bit little endian),
// then the picture padded with zeros to a multiple of 4 bytes (at least 8) and enciphered as one
// block with XXTEA under the key. Plain PNG pictures are loaded as they are; only files that start
// with the archive mark are opened with the key.
class TextureArchive final {
public:
    using Key = std::array<uint32_t, 4>;
    static constexpr uint8_t kVersion = 1;
    static constexpr size_t kHeaderSize = 12;

    // The key the archives of this build were sealed with; set at start, before the first picture.
    static void setKey(const Key& key);
    static const Key& key();
    static bool hasKey();

    static bool isArchive(const uint8_t* data, size_t size);
    // The picture inside; false (out untouched) when the archive is damaged or the key is wrong.
    static bool open(const uint8_t* data, size_t size, const Key& key, std::vector<uint8_t>& out);
    // Seals a picture (used by the asset packer and the tests).
    static std::vector<uint8_t> seal(const uint8_t* data, size_t size, const Key& key);
};

} // namespace zb
