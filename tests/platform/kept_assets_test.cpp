// Tests of the asset caches across changes of the asset root: what was read stays while its file
// does, and another root or a changed file is read again, as a new process would read it.
#include "platform/core/BitmapFont.h"
#include "platform/core/FileUtils.h"
#include "platform/core/LayoutFile.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SkeletonAnimation.h"
#include "platform/core/SpriteFrameCache.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one read gave: a number that follows the file's text (-1: nothing read) and the object the
// cache handed out, to tell a kept object from one read again.
struct Seen {
    float value = -1.0f;
    // The pointer has no type because the caches hand out different ones. It is compared by
    // address and not read through.
    const void* object = nullptr;
};

// The number n becomes the frame's width and height. The tests use two-digit numbers, so a
// rewritten file keeps its length.
std::string frameList(int n) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>p.png</key><dict><key>frame</key><string>{{0,0},{" +
           std::to_string(n) + "," + std::to_string(n) +
           "}}</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "</dict></dict></plist>\n";
}

std::string pngHeader(int n) {
    // The signature and the image header chunk: all the size reader looks at.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is passed because the text starts with zero bytes; built from the bare literal,
    // the string would end at the first one and be empty.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // Image frames are measured at two pixels per point, so n = 10 writes 20 pixels and is read
    // back as 10.
    const uint32_t pixels = static_cast<uint32_t>(n) * 2;
    // Width and height are written alike, highest byte first: 20 becomes 00 00 00 14 in hex.
    for (int repeat = 0; repeat < 2; ++repeat)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((pixels >> shift) & 0xFF);
    bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return bytes;
}

std::string font(int n) {
    return "info face=\"T\" size=32\ncommon lineHeight=" + std::to_string(n) +
           " base=8 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"t.png\"\nchars count=1\n"
           "char id=48 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n";
}

// Only the width follows n; the height stays 9, and readLayout looks at size[0] alone.
std::string layout(int n) {
    return "{\"format\": \"zembrilo-layout\", \"version\": 1, \"size\": [" + std::to_string(n) +
           ", 9],"
           " \"root\": {\"name\": \"root\", \"type\": \"Node\"}}\n";
}

std::string particles(int n) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>duration</key><real>" +
           std::to_string(n) +
           "</real><key>maxParticles</key><integer>4</integer>"
           "<key>particleLifespan</key><real>0.5</real></dict></plist>\n";
}

std::string skeleton(int n) {
    return "{\"format\": \"zembrilo-skeleton\", \"version\": 1, \"name\": \"s\", \"size\": [" +
           std::to_string(n) +
           ", 9], \"animations\": [{\"name\": \"idle\", \"duration\": 1}], \"bones\": []}\n";
}

// The list is asked for on each read, as a screen would do it. The result is ignored because a
// list that fails to load shows up as a null frame, which turns into the -1 of an empty Seen.
Seen readFrame() {
    zb::SpriteFrameCache& cache = zb::SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile("kept/pieces.plist");
    const zb::SpriteFrame* frame = cache.getSpriteFrameByName("p.png");
    return frame ? Seen{frame->getOriginalSize().width, frame} : Seen{};
}

Seen readImage() {
    const zb::SpriteFrame* frame = zb::SpriteFrameCache::getInstance().getImageFrame("kept/pic.png");
    return frame ? Seen{frame->getOriginalSize().width, frame} : Seen{};
}

Seen readFont() {
    const zb::BitmapFont* f = zb::BitmapFontCache::getInstance().getFont("kept/t.fnt");
    return f ? Seen{f->getLineHeight(), f} : Seen{};
}

// The smart pointer ends with this function and just the address goes out, so a later match relies
// on the cache still holding the object.
Seen readLayout() {
    const auto desc = zb::loadLayoutFile("kept/l.csb");
    return desc ? Seen{desc->size[0], desc.get()} : Seen{};
}

Seen readParticles() {
    const auto config = zb::ParticleSystem::loadConfig("kept/p.plist");
    return config ? Seen{config->duration, config.get()} : Seen{};
}

// The duration must still follow the file when a variant is built from it, so the same particle
// text serves both cases.
Seen readParticleVariant() {
    const auto config = zb::ParticleSystem::loadVariant("kept/p.plist", "other.png", 3.0f);
    return config ? Seen{config->duration, config.get()} : Seen{};
}

// The file is added by its path, but the data is looked up by the name inside it, the "s" that
// skeleton() writes.
Seen readSkeleton() {
    zb::SkeletonDataCache& cache = zb::SkeletonDataCache::getInstance();
    cache.addFile("kept/s.ExportJson");
    const auto data = cache.getData("s");
    return data ? Seen{data->size.width, data.get()} : Seen{};
}

struct Case {
    const char* what;
    const char* file; // below each root
    // The writer and the reader of a case belong together: read must give back the n that was
    // passed to text.
    std::function<std::string(int)> text;
    std::function<Seen()> read;
    float missing = -1.0f; // what is read when the file is gone
};

class KeptAssetsTest : public zbtest::EngineTest {
protected:
    std::string root(const char* name) const { return env.tempDir() + "/" + name; }
    void write(const char* rootName, const Case& c, int n) const {
        const fs::path path = fs::path(root(rootName)) / "kept" / c.file;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a cache can read it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text(n);
    }
    // Tests call this after each change on disk, even for the root already in use, because setting
    // the root is the point at which kept assets are checked against their files.
    void useRoot(const char* rootName) const { zb::FileUtils::getInstance().setAssetRoot(root(rootName)); }
};

TEST_F(KeptAssetsTest, EachCacheReadsAnotherRootOrAChangedFileAgainAndKeepsAnUnchangedOne) {
    const Case cases[] = {
        {"frame list", "pieces.plist", frameList, readFrame},
        {"picture size", "pic.png", pngHeader, readImage},
        {"bitmap font", "t.fnt", font, readFont},
        {"layout", "l.csb", layout, readLayout},
        {"particle file", "p.plist", particles, readParticles},
        // A variant of a missing file is an effect that ends at once.
        {"particle variant", "p.plist", particles, readParticleVariant, 0.0f},
        {"skeleton", "s.ExportJson", skeleton, readSkeleton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh environment, since the two particle cases share one file
        // name.
        env.reset();
        write("a", c, 10);
        write("b", c, 20);
        useRoot("a");
        // The roots hold the same relative path with different numbers, 10 and 20, so a value kept
        // from the wrong root is seen at once.
        EXPECT_EQ(c.read().value, 10.0f);
        useRoot("b");
        const Seen first = c.read();
        EXPECT_EQ(first.value, 20.0f) << "another root";
        useRoot("b");
        const Seen again = c.read();
        EXPECT_EQ(again.value, 20.0f);
        // Equal values would not show a second read; the same object does.
        EXPECT_EQ(again.object, first.object) << "an unchanged file is kept, not read again";
        // The same length of text: only the file's times tell the change.
        write("b", c, 30);
        useRoot("b");
        EXPECT_EQ(c.read().value, 30.0f) << "a changed file";
        fs::remove(fs::path(root("b")) / "kept" / c.file);
        useRoot("b");
        // Most readers give -1 here, while the particle variant gives a duration of 0. An answer
        // of 30 would mean the kept copy outlived its file.
        EXPECT_EQ(c.read().value, c.missing) << "a file gone";
        write("b", c, 40);
        useRoot("b");
        // The failed read must not be remembered either: once the file is back, it has to be
        // found.
        EXPECT_EQ(c.read().value, 40.0f) << "a file back";
    }
}

TEST_F(KeptAssetsTest, FramesOfAListTheNewRootLacksAreGoneWithoutReadingAnyList) {
    const Case list{"frame list", "pieces.plist", frameList, readFrame};
    write("a", list, 10);
    useRoot("a");
    ASSERT_EQ(readFrame().value, 10.0f);
    // The new root exists but is empty, so the list is missing from a valid root.
    fs::create_directories(root("empty"));
    useRoot("empty");
    zb::SpriteFrameCache& cache = zb::SpriteFrameCache::getInstance();
    // No list is asked for after the change of root, so the frames must be dropped by the change
    // itself or by these queries, and not by a later load.
    EXPECT_FALSE(cache.hasSpriteFrame("p.png"));
    EXPECT_EQ(cache.getSpriteFrameByName("p.png"), nullptr);
    EXPECT_FALSE(cache.isPlistLoaded("kept/pieces.plist"));
}

TEST_F(KeptAssetsTest, ListsComeBackInTheOrderAskedWhenOneOfThemChanged) {
    // Two lists with a frame of one name: the one read last wins, in a new process as here.
    const Case first{"first", "pieces.plist", frameList, readFrame};
    const Case second{"second", "more.plist", frameList, readFrame};
    write("a", first, 10);
    write("a", second, 20);
    useRoot("a");
    zb::SpriteFrameCache& cache = zb::SpriteFrameCache::getInstance();
    auto width = [&cache] {
        const zb::SpriteFrame* frame = cache.getSpriteFrameByName("p.png");
        return frame ? frame->getOriginalSize().width : -1.0f;
    };
    ASSERT_TRUE(cache.addSpriteFramesWithFile("kept/pieces.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("kept/more.plist"));
    ASSERT_EQ(width(), 20.0f);
    // Just the first list changes, from 10 to 30; the second stays as it was and could be kept.
    write("a", first, 30);
    useRoot("a");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("kept/pieces.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("kept/more.plist"));
    // If the unchanged second list were skipped while the first was read again, p.png would be 30.
    // The list asked for last has to win, so the width is 20.
    EXPECT_EQ(width(), 20.0f);
}

} // namespace
