// Sealed texture archives: the cipher, damaged and wrongly keyed archives, and loading through the cache.
#include "platform/sdl/TextureArchive.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/View.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include "SdlTestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using zb::TextureArchive;

namespace {

// Seals byte buffers under a key and checks that opening returns the same bytes, while another key
// or a damaged archive is refused. The buffers come from fakePng(), and word() reads sealed bytes
// back as numbers. The last test goes through files and TextureCache, where the key is set for the
// whole class with setKey and so has to be in place before a picture is loaded.
const TextureArchive::Key kKey{0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u};

// Reads four bytes with the lowest first: 01 02 03 04 gives 0x04030201. The cast keeps a top byte
// of 0x80 or more out of the sign bit of an int. There is no range check, so at + 3 must lie
// inside the buffer.
uint32_t word(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Only the PNG signature is real; the rest is a repeating filler, so this cannot be decoded as a
// picture. The final resize matters only for sizes under 8, where it cuts the signature.
std::vector<uint8_t> fakePng(size_t size) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (size_t i = png.size(); i < size; ++i) {
        png.push_back(static_cast<uint8_t>(i * 7));
    }
    png.resize(size);
    return png;
}

} // namespace

TEST(TextureArchive, CipherIsStandardXxtea) {
    // The published first test vector of the corrected block cipher: zero key, two zero words.
    const std::vector<uint8_t> zeros(8, 0);
    auto sealed = TextureArchive::seal(zeros.data(), zeros.size(), TextureArchive::Key{0, 0, 0, 0});
    // Stops the test on a short result, because word() below reads up to byte 19.
    ASSERT_EQ(sealed.size(), TextureArchive::kHeaderSize + 8);
    EXPECT_EQ(word(sealed, 12), 0x053704abu);
    EXPECT_EQ(word(sealed, 16), 0x575d8c80u);
}

TEST(TextureArchive, SealedPicturesOpenWithTheKeyOnly) {
    // The cipher works on 32-bit words, so sizes 8 to 11 cover each remainder modulo four.
    // Comparing whole vectors also proves that the exact length comes back without padding.
    for (size_t size : {8u, 9u, 10u, 11u, 12u, 100u, 4099u}) {
        SCOPED_TRACE(size);
        const auto png = fakePng(size);
        auto sealed = TextureArchive::seal(png.data(), png.size(), kKey);
        EXPECT_TRUE(TextureArchive::isArchive(sealed.data(), sealed.size()));
        EXPECT_FALSE(TextureArchive::isArchive(png.data(), png.size()));
        std::vector<uint8_t> out;
        ASSERT_TRUE(TextureArchive::open(sealed.data(), sealed.size(), kKey, out));
        EXPECT_EQ(out, png);

        TextureArchive::Key other = kKey;
        // One changed bit of the key is enough for a refusal, and a refused open must leave the
        // caller's buffer as it was.
        other[3] ^= 1u;
        std::vector<uint8_t> untouched = {1, 2, 3};
        EXPECT_FALSE(TextureArchive::open(sealed.data(), sealed.size(), other, untouched));
        EXPECT_EQ(untouched, (std::vector<uint8_t>{1, 2, 3}));
    }
}

TEST(TextureArchive, DamagedArchivesAreRefused) {
    const auto png = fakePng(40);
    const auto sealed = TextureArchive::seal(png.data(), png.size(), kKey);
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damages;
    damages.push_back({"cut short", std::vector<uint8_t>(sealed.begin(), sealed.end() - 4)});
    damages.push_back({"header only", std::vector<uint8_t>(sealed.begin(), sealed.begin() + 12)});
    // Each damage starts from a fresh copy of the intact archive, so a refusal has a single cause.
    auto longer = sealed;
    longer[8] = 200; // states more than the body holds
    damages.push_back({"length beyond the body", longer});
    auto huge = sealed;
    huge[11] = 0xff;
    damages.push_back({"absurd length", huge});
    auto version = sealed;
    version[4] = 2;
    damages.push_back({"unknown version", version});
    auto flipped = sealed;
    // This byte is past the header, so version and length still read correctly and the refusal has
    // to come from the body.
    flipped[20] ^= 0x40;
    damages.push_back({"a flipped bit", flipped});
    for (const Damage& d : damages) {
        std::vector<uint8_t> out;
        EXPECT_FALSE(TextureArchive::open(d.bytes.data(), d.bytes.size(), kKey, out)) << d.what;
        EXPECT_TRUE(out.empty()) << d.what;
    }
}

TEST(TextureArchive, CacheLoadsSealedAndPlainPicturesAlike) {
    zbtest::startSdlVideo();
    zbtest::TempDir dir;
    ASSERT_TRUE(zbtest::writePng(dir.file("plain.png"), 8, 4, zbtest::Rgba{0, 0, 255, 255}));
    std::string png;
    ASSERT_TRUE(zb::FileUtils::readWholeFile(dir.file("plain.png"), png));
    const auto sealed = TextureArchive::seal(reinterpret_cast<const uint8_t*>(png.data()), png.size(), kKey);
    {
        // The sealed file keeps a .png name, so the cache has to recognise it by its content. The
        // inner scope closes the file before anything reads it.
        std::ofstream out(dir.file("sealed.png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(sealed.data()), static_cast<std::streamsize>(sealed.size()));
    }
    std::vector<std::string> errors;
    // The sink refers to the local error list, so it must be removed before the test ends.
    zb::setLogSink([&](zb::LogLevel level, const std::string& text) {
        if (level == zb::LogLevel::Error) {
            errors.push_back(text);
        }
    });
    auto view = zb::View::createOffscreen(8, 8);
    ASSERT_TRUE(view);
    auto resolve = [&](const std::string& name) { return dir.file(name); };

    TextureArchive::setKey(TextureArchive::Key{9, 9, 9, 9});
    {
        zb::TextureCache cache(view->renderer(), resolve);
        EXPECT_EQ(cache.get("sealed.png").texture, nullptr) << "another key opens nothing";
        EXPECT_EQ(errors.size(), 1u);
    }
    TextureArchive::setKey(kKey);
    // A cache remembers a failed load, so trying the right key takes a new one.
    zb::TextureCache cache(view->renderer(), resolve);
    const auto& plain = cache.get("plain.png");
    const auto& opened = cache.get("sealed.png");
    ASSERT_NE(plain.texture, nullptr);
    ASSERT_NE(opened.texture, nullptr);
    EXPECT_EQ(opened.width, 8);
    EXPECT_EQ(opened.height, 4);
    EXPECT_EQ(errors.size(), 1u);
    zb::setLogSink(nullptr);
}
