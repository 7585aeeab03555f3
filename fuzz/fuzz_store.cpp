// Fuzz target: the key-value store file, read as the player's store, and values written back and read again.
#include "FuzzSupport.h"

#include "platform/core/FileUtils.h"
#include "platform/core/KeyValueStore.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::atomic<int> s_nErrors{0};

// A folder of its own for the store file; in memory when the system has one, since every flush syncs.
const fs::path& storeFolder() {
    static const fs::path s_folder = [] {
        std::error_code error;
        fs::path base =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path folder = base / ("zembrilo-fuzz-store-" + std::to_string(::getpid()));
        fs::create_directories(folder, error);
        return folder;
    }();
    return s_folder;
}

void emptyFolder() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(storeFolder(), error))
        fs::remove_all(entry.path(), error);
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The input cut at newlines into key, value pairs, for writing them through the store.
std::vector<std::pair<std::string, std::string>> pairsOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size() && lines.size() < 64) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        pairs.emplace_back(lines[i], lines[i + 1]);
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bReady = [] {
        zb::setLogSink([](zb::LogLevel level, const std::string&) {
            if (level == zb::LogLevel::Error) ++s_nErrors;
        });
        return true;
    }();
    (void)s_bReady;
    using fuzzsupport::check;
    const std::string input = fuzzsupport::text(data, size);
    emptyFolder();
    const std::string path = (storeFolder() / "progress.store").string();
    check(writeFile(path, input), "the store file can be written");

    zb::KeyValueStore store;
    s_nErrors = 0;
    store.open(path);
    if (s_nErrors > 0) {
        // Damaged: the store starts empty and the file is kept beside it, byte for byte.
        std::string kept;
        check(zb::FileUtils::readWholeFile(path + ".damaged-1", kept),
              "a damaged store file is kept beside it");
        check(kept == input, "the kept copy of a damaged store file is the file as it was");
        check(!store.hasKey("coin"), "a damaged store starts empty");
    } else {
        // A file that reads is written back and must read again to the very same text.
        check(store.flush(), "a store that was read can be written");
        std::string first;
        check(zb::FileUtils::readWholeFile(path, first), "the written store can be read");
        zb::KeyValueStore again;
        again.open(path);
        check(s_nErrors == 0, "a store file the store wrote itself is never damaged");
        check(again.flush(), "a store read back can be written again");
        std::string second;
        check(zb::FileUtils::readWholeFile(path, second) && second == first,
              "writing what was read changes nothing");
    }

    // Any key and value, whatever bytes they hold, come back as they were set.
    emptyFolder();
    const auto pairs = pairsOf(input);
    zb::KeyValueStore written;
    written.open(path);
    int nNumber = 0;
    for (const auto& [key, value] : pairs) {
        written.setStringForKey(key, value);
        written.setIntegerForKey(key + "#i", static_cast<int>(value.size() * 2654435761u) - nNumber);
        written.setBoolForKey(key + "#b", (value.size() & 1) != 0);
        ++nNumber;
    }
    s_nErrors = 0;
    check(written.flush(), "the store can be written");
    zb::KeyValueStore read;
    read.open(path);
    check(s_nErrors == 0, "a store the store wrote itself is never damaged");
    nNumber = 0;
    for (const auto& [key, value] : pairs) {
        check(read.getStringForKey(key + "#i") == written.getStringForKey(key + "#i"),
              "integers survive a flush");
        check(read.getIntegerForKey(key + "#i") == written.getIntegerForKey(key + "#i"),
              "integers survive a flush");
        check(read.getBoolForKey(key + "#b") == written.getBoolForKey(key + "#b"),
              "booleans survive a flush");
        check(read.getStringForKey(key) == written.getStringForKey(key), "strings survive a flush");
        ++nNumber;
    }
    return 0;
}
