// Tests of the key-value store: values, durability, atomic replacement and damaged files.
#include "platform/core/KeyValueStore.h"

#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct LogCapture {
    std::vector<std::string> errors;
    LogCapture() {
        zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
            if (level == zb::LogLevel::Error) errors.push_back(text);
        });
    }
    ~LogCapture() { zb::setLogSink(nullptr); }
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_dir = fs::temp_directory_path() / ("zb-store-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / "progress.store").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string readFile(const std::string& path) {
        std::string text;
        EXPECT_TRUE(zb::FileUtils::readWholeFile(path, text)) << path;
        return text;
    }
    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A complete store file with a few values, written through the store itself.
    std::string writeValidStore() {
        zb::KeyValueStore store;
        store.open(m_path);
        store.setIntegerForKey("coin", 300);
        store.setBoolForKey("BGM", true);
        store.setStringForKey("name", "Ana");
        EXPECT_TRUE(store.flush());
        return readFile(m_path);
    }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(StoreTest, AbsentKeysGiveTheDefaultOfTheirType) {
    zb::KeyValueStore store;
    store.open(m_path);
    EXPECT_EQ(store.getIntegerForKey("coin", 300), 300);
    EXPECT_EQ(store.getIntegerForKey("coin"), 0);
    EXPECT_TRUE(store.getBoolForKey("BGM", true));
    EXPECT_FALSE(store.getBoolForKey("BGM"));
    EXPECT_EQ(store.getStringForKey("name", "x"), "x");
    EXPECT_FALSE(store.hasKey("coin"));
    EXPECT_FALSE(fs::exists(m_path)) << "opening must not create the file";
}

TEST_F(StoreTest, ValuesSurviveOnlyAFlush) {
    {
        zb::KeyValueStore store;
        store.open(m_path);
        store.setIntegerForKey("coin", -2147483647 - 1);
        store.setIntegerForKey("level", 2147483647);
        store.setBoolForKey("BGM", false);
        store.setBoolForKey("Effect", true);
        store.setStringForKey("name", "");
        ASSERT_TRUE(store.flush());
        store.setIntegerForKey("coin", 5); // never flushed
        store.setIntegerForKey("unsaved", 1);
    }
    zb::KeyValueStore store;
    store.open(m_path);
    EXPECT_EQ(store.getIntegerForKey("coin", 7), -2147483647 - 1);
    EXPECT_EQ(store.getIntegerForKey("level", 7), 2147483647);
    EXPECT_FALSE(store.getBoolForKey("BGM", true));
    EXPECT_TRUE(store.getBoolForKey("Effect", false));
    EXPECT_TRUE(store.hasKey("name"));
    EXPECT_EQ(store.getStringForKey("name", "x"), "");
    EXPECT_FALSE(store.hasKey("unsaved"));
    EXPECT_FALSE(fs::exists(m_path + ".tmp")) << "the temporary file is renamed away";
}

TEST_F(StoreTest, ReopeningForgetsUnflushedChangesAndRemovedKeysStayRemovedAfterFlush) {
    zb::KeyValueStore store;
    store.open(m_path);
    store.setIntegerForKey("a", 1);
    store.setIntegerForKey("b", 2);
    ASSERT_TRUE(store.flush());
    store.removeKey("a");
    store.open(m_path);
    EXPECT_EQ(store.getIntegerForKey("a"), 1);
    store.removeKey("a");
    ASSERT_TRUE(store.flush());
    store.open(m_path);
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getIntegerForKey("b"), 2);
    store.clear();
    ASSERT_TRUE(store.flush());
    store.open(m_path);
    EXPECT_FALSE(store.hasKey("b"));
}

TEST_F(StoreTest, ReadsAcrossTypesTheWayTheHeaderPromises) {
    zb::KeyValueStore store;
    store.open(m_path);
    store.setIntegerForKey("n", 2);
    store.setIntegerForKey("zero", 0);
    store.setBoolForKey("flag", true);
    store.setStringForKey("text", "12");
    EXPECT_TRUE(store.getBoolForKey("n", false));
    EXPECT_FALSE(store.getBoolForKey("zero", true));
    EXPECT_EQ(store.getIntegerForKey("flag", 9), 1);
    EXPECT_EQ(store.getIntegerForKey("text", 9), 9);
    EXPECT_TRUE(store.getBoolForKey("text", true));
    EXPECT_EQ(store.getStringForKey("n"), "2");
    EXPECT_EQ(store.getStringForKey("flag"), "true");
}

TEST_F(StoreTest, OddKeysAndStringsRoundTrip) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"key with spaces", "value with  two spaces "},
        {"line\nbreak", "a\nb\r\nc"},
        {"quote\"and\\backslash", "\"\\\\\""},
        {"tab\tkey", "\t"},
        {"caf\xC3\xA9 \xE2\x9C\x93", "\xF0\x9F\x8D\xAC"},
        {std::string("nul\0byte", 8), std::string("\0\x01\x7F", 3)},
        {"", "empty key"},
        {"end 3", "zembrilo-store 1"},
        {"#not a comment", "# nor this"},
    };
    {
        zb::KeyValueStore store;
        store.open(m_path);
        for (const auto& [key, value] : cases)
            store.setStringForKey(key, value);
        store.setIntegerForKey("int with\nnewline", 42);
        ASSERT_TRUE(store.flush());
    }
    LogCapture log;
    zb::KeyValueStore store;
    store.open(m_path);
    EXPECT_TRUE(log.errors.empty());
    for (const auto& [key, value] : cases) {
        ASSERT_TRUE(store.hasKey(key)) << key;
        EXPECT_EQ(store.getStringForKey(key), value) << key;
    }
    EXPECT_EQ(store.getIntegerForKey("int with\nnewline"), 42);
    // One entry per line: escaped newlines keep the file line-oriented.
    const std::string text = readFile(m_path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(cases.size()) + 3);
}

TEST_F(StoreTest, AHandEditedFileLoads) {
    LogCapture log;
    zb::KeyValueStore store;
    store.open(ZEMBRILO_FIXTURES "/store/hand_edited.store");
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(store.getIntegerForKey("coin"), 1250);
    EXPECT_FALSE(store.getBoolForKey("BGM", true));
    EXPECT_EQ(store.getStringForKey("player name"), "Ana \"the fast\"\nsecond line caf\xC3\xA9");
    EXPECT_EQ(store.getStringForKey("emoji"), "\xC3\xBC \xE2\x9C\x93");
    EXPECT_EQ(store.getIntegerForKey("negative"), -17);
}

TEST_F(StoreTest, ACrashBeforeTheRenameLeavesTheOldFileLoadable) {
    const std::string oldText = writeValidStore();
    // What a crash after writing part of the new file and before the rename leaves behind.
    writeFile(m_path + ".tmp", "zembrilo-store 1\nint \"coin\" 99999\nbool \"BG");

    LogCapture log;
    zb::KeyValueStore store;
    store.open(m_path);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(store.getIntegerForKey("coin"), 300);
    EXPECT_EQ(store.getStringForKey("name"), "Ana");
    EXPECT_EQ(readFile(m_path), oldText);

    // The next flush simply replaces the leftover.
    store.setIntegerForKey("coin", 301);
    ASSERT_TRUE(store.flush());
    store.open(m_path);
    EXPECT_EQ(store.getIntegerForKey("coin"), 300 + 1);
    EXPECT_FALSE(fs::exists(m_path + ".tmp"));
}

TEST_F(StoreTest, EveryTruncationOfAFileIsDetected) {
    const std::string full = writeValidStore();
    for (size_t length = 0; length < full.size(); ++length) {
        writeFile(m_path, full.substr(0, length));
        LogCapture log;
        zb::KeyValueStore store;
        store.open(m_path);
        EXPECT_EQ(log.errors.size(), 1u) << "cut at " << length;
        EXPECT_FALSE(store.hasKey("coin")) << "cut at " << length;
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                fs::remove(entry.path());
    }
}

TEST_F(StoreTest, ADamagedFileIsSetAsideReportedOnceAndTheStoreStartsEmpty) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "\x89PNG\r\n\x1a\n binary"},
        {"unknown header", "zembrilo-store 2\nint \"coin\" 5\nend 1\n"},
        {"wrong count", "zembrilo-store 1\nint \"coin\" 5\nend 2\n"},
        {"bad integer", "zembrilo-store 1\nint \"coin\" 5x\nend 1\n"},
        {"integer out of range", "zembrilo-store 1\nint \"coin\" 2147483648\nend 1\n"},
        {"bad boolean", "zembrilo-store 1\nbool \"BGM\" yes\nend 1\n"},
        {"unclosed quote", "zembrilo-store 1\nstring \"name \"x\"\nend 1\n"},
        {"bad escape", "zembrilo-store 1\nstring \"name\" \"\\q\"\nend 1\n"},
        {"unknown type", "zembrilo-store 1\nfloat \"f\" 1.5\nend 1\n"},
        {"text after the end", "zembrilo-store 1\nend 0\nint \"coin\" 5\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        writeFile(m_path, text);
        LogCapture log;
        zb::KeyValueStore store;
        store.open(m_path);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(m_path + ".damaged-1"), std::string::npos) << log.errors[0];
        EXPECT_FALSE(store.hasKey("coin"));
        EXPECT_FALSE(fs::exists(m_path));
        EXPECT_EQ(readFile(m_path + ".damaged-1"), text) << "the damaged copy is kept as it was";

        // Reopening does not report it again, and a flush writes a fresh store.
        store.open(m_path);
        EXPECT_EQ(log.errors.size(), 1u);
        store.setIntegerForKey("coin", 1);
        ASSERT_TRUE(store.flush());
        store.open(m_path);
        EXPECT_EQ(store.getIntegerForKey("coin"), 1);
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

TEST_F(StoreTest, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
    writeFile(m_path, "first damage");
    writeFile(m_path + ".damaged-1", "older copy");
    LogCapture log;
    zb::KeyValueStore store;
    store.open(m_path);
    EXPECT_EQ(readFile(m_path + ".damaged-1"), "older copy");
    EXPECT_EQ(readFile(m_path + ".damaged-2"), "first damage");
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(StoreTest, AFailedFlushKeepsTheOldFileAndReportsIt) {
    const std::string oldText = writeValidStore();
    // A folder in the way of the temporary file makes the write fail.
    fs::create_directories(m_path + ".tmp");
    LogCapture log;
    zb::KeyValueStore store;
    store.open(m_path);
    store.setIntegerForKey("coin", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(readFile(m_path), oldText);
}

TEST_F(StoreTest, FlushCreatesMissingFoldersAndAnUnopenedStoreWritesNothing) {
    const std::string nested = (m_dir / "a" / "b" / "progress.store").string();
    zb::KeyValueStore store;
    LogCapture log;
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.errors.size(), 1u);
    store.open(nested);
    store.setBoolForKey("BGM", true);
    ASSERT_TRUE(store.flush());
    store.open(nested);
    EXPECT_TRUE(store.getBoolForKey("BGM"));
}

TEST_F(StoreTest, EachFlushKeepsTheFileItReplacesAsThePreviousGeneration) {
    zb::KeyValueStore store;
    store.open(m_path);
    std::vector<std::string> generations;
    for (int coin : {100, 200, 300}) {
        store.setIntegerForKey("coin", coin);
        ASSERT_TRUE(store.flush());
        generations.push_back(readFile(m_path));
        if (generations.size() == 1) {
            EXPECT_FALSE(fs::exists(store.previousPath())) << "the first save has nothing before it";
        } else {
            EXPECT_EQ(readFile(store.previousPath()), generations[generations.size() - 2]);
        }
    }
    EXPECT_FALSE(fs::exists(store.previousPath() + ".tmp"));
}

TEST_F(StoreTest, AThrowawayStoreIsReplacedWholeAndKeepsItsGenerationsLikeADurableOne) {
    for (zb::StoreDurability durability : {zb::StoreDurability::Durable, zb::StoreDurability::Throwaway}) {
        SCOPED_TRACE(durability == zb::StoreDurability::Durable ? "durable" : "throwaway");
        fs::remove(m_path);
        fs::remove(m_path + ".previous");
        std::string before;
        for (int coin : {100, 200}) {
            zb::KeyValueStore store;
            store.open(m_path, durability);
            store.setIntegerForKey("coin", coin);
            ASSERT_TRUE(store.flush());
            if (!before.empty()) {
                EXPECT_EQ(readFile(store.previousPath()), before);
            }
            before = readFile(m_path);
        }
        std::map<std::string, zb::KeyValueStore::Value> values;
        std::string reason;
        ASSERT_TRUE(zb::KeyValueStore::readFile(m_path, values, reason)) << reason;
        EXPECT_EQ(values["coin"].text, "200");
        EXPECT_FALSE(fs::exists(m_path + ".tmp"));
    }
}

// Regression (issue 17): an unreadable file was replaced by a fresh store and a damaged one reset
// all progress; now the file before the last save is loaded instead.
TEST_F(StoreTest, ABrokenOrMissingFileIsRecoveredFromThePreviousGeneration) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path, const std::string& text)> breakIt;
        bool keptAside;
    };
    const Case cases[] = {
        {"damaged",
         [](const std::string& path, const std::string&) { writeFile(path, "\x89PNG\r\n garbage"); }, true},
        {"truncated",
         [](const std::string& path, const std::string& text) {
             writeFile(path, text.substr(0, text.size() / 2));
         },
         true},
        {"emptied", [](const std::string& path, const std::string&) { writeFile(path, ""); }, true},
        {"unreadable",
         [](const std::string& path, const std::string&) {
             fs::remove(path);
             fs::create_directories(path); // reading fails, whoever runs the test
         },
         true},
        {"missing", [](const std::string& path, const std::string&) { fs::remove(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::string previousText;
        {
            zb::KeyValueStore store;
            store.open(m_path);
            store.setIntegerForKey("coin", 100);
            store.setBoolForKey("sign_flag", true);
            ASSERT_TRUE(store.flush());
            previousText = readFile(m_path);
            store.setIntegerForKey("coin", 200);
            ASSERT_TRUE(store.flush());
        }
        c.breakIt(m_path, readFile(m_path));

        LogCapture log;
        zb::KeyValueStore store;
        store.open(m_path);
        EXPECT_TRUE(store.recoveredFromPrevious());
        EXPECT_EQ(store.getIntegerForKey("coin"), 100) << "the previous save, not an empty store";
        EXPECT_TRUE(store.getBoolForKey("sign_flag"));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("recovered the previous save \"" + store.previousPath() + "\""),
                  std::string::npos)
            << log.errors[0];
        EXPECT_EQ(fs::exists(m_path + ".damaged-1"), c.keptAside) << "the broken file is kept, never deleted";

        // The next save writes a whole file and leaves the good previous one as it was.
        store.setIntegerForKey("coin", 150);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(readFile(store.previousPath()), previousText);
        store.open(m_path);
        EXPECT_FALSE(store.recoveredFromPrevious());
        EXPECT_EQ(store.getIntegerForKey("coin"), 150);
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

TEST_F(StoreTest, WithBothGenerationsBrokenTheStoreStartsEmptyAndSaysSo) {
    writeFile(m_path, "zembrilo-store 1\nint \"coin\" 5\n");
    writeFile(m_path + ".previous", "zembrilo-store 1\nint \"coin\" 4");
    LogCapture log;
    zb::KeyValueStore store;
    store.open(m_path);
    EXPECT_FALSE(store.recoveredFromPrevious());
    EXPECT_FALSE(store.hasKey("coin"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("the previous save"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("starting with an empty store"), std::string::npos) << log.errors[0];
    EXPECT_TRUE(fs::exists(m_path + ".damaged-1"));
    EXPECT_EQ(readFile(m_path + ".previous"), "zembrilo-store 1\nint \"coin\" 4")
        << "left for a person to look at";
}

TEST(StoreDefaultPath, FollowsTheUsersDataFolder) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedData = oldData ? oldData : "", savedHome = oldHome ? oldHome : "";
    struct Case {
        const char* dataHome; // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/ana", "/data/xdg/zembrilo/progress.store"},
        {nullptr, "/home/ana", "/home/ana/.local/share/zembrilo/progress.store"},
        {"relative/ignored", "/home/ana", "/home/ana/.local/share/zembrilo/progress.store"},
        {"", "/home/ana", "/home/ana/.local/share/zembrilo/progress.store"},
    };
    for (const Case& c : cases) {
        if (c.dataHome)
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(zb::KeyValueStore::defaultPath(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
    if (oldData)
        setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
