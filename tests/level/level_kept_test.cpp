// Tests of reading a level by its number again: the level read last is kept while its file stays,
// and another asset root or a changed, broken or missing file is read again.
#include "level/LevelReader.h"

#include "level_test_util.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class LevelKeptTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("zembrilo-level-kept-" + std::to_string(static_cast<long>(::getpid())));
        zb::setLogSink([](zb::LogLevel, const std::string&) {});
    }
    void TearDown() override {
        zb::setLogSink(nullptr);
        zb::FileUtils::getInstance().setAssetRoot("");
        std::error_code error;
        fs::remove_all(m_root, error);
    }
    fs::path levelPath(const std::string& root, int level) const {
        return m_root / root / levelFileName(level);
    }
    fs::path m_root;
};

// The small fixture with its move budget set to n.
std::string levelWithMoves(int n) {
    std::string text = levelFixture("small.xml");
    const std::string budget = "<moves_total>20</moves_total>";
    text.replace(text.find(budget), budget.size(), "<moves_total>" + std::to_string(n) + "</moves_total>");
    return text;
}

TEST_F(LevelKeptTest, ALevelIsReadAgainAfterAnotherRootOrAChangeOfItsFile) {
    struct Step {
        const char* what;
        const char* root;
        int level;
        const char* write; // "moves N", "broken", "remove" or "" (leave the files as they are)
        int moves;         // the budget read, -1: the level cannot be played
    };
    const Step steps[] = {
        {"first read", "a", 1, "moves 10", 10},
        {"read again", "a", 1, "", 10},
        {"another root", "b", 1, "moves 20", 20},
        {"back to the first root", "a", 1, "", 10},
        {"another level", "a", 2, "moves 12", 12},
        {"the level before again", "a", 1, "", 10},
        // Same length of text: only the file's times tell the change.
        {"a changed file", "a", 1, "moves 30", 30},
        {"a broken file", "a", 1, "broken", -1},
        {"a mended file", "a", 1, "moves 40", 40},
        {"a file gone", "a", 1, "remove", -1},
        {"a file back", "a", 1, "moves 50", 50},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const fs::path path = levelPath(step.root, step.level);
        const std::string write = step.write;
        fs::create_directories(path.parent_path());
        if (write == "remove")
            fs::remove(path);
        else if (write == "broken")
            std::ofstream(path, std::ios::trunc) << "<level><config>";
        else if (!write.empty())
            std::ofstream(path, std::ios::trunc) << levelWithMoves(std::stoi(write.substr(6)));
        zb::FileUtils::getInstance().setAssetRoot((m_root / step.root).string());
        LevelInfo info;
        const LevelReport report = ParseXmlForLevelInfo(step.level, info);
        EXPECT_EQ(report.ok() ? info.moves_total : -1, step.moves);
        if (!report.ok()) {
            EXPECT_EQ(info.moves_total, 0) << "a level that cannot be played leaves a new record";
        }
    }
}

TEST_F(LevelKeptTest, TheRecordReadReplacesWhatTheCallerHeld) {
    fs::create_directories(levelPath("a", 3).parent_path());
    std::ofstream(levelPath("a", 3)) << levelWithMoves(15);
    zb::FileUtils::getInstance().setAssetRoot((m_root / "a").string());
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read == 0 ? "read from the file" : "the kept level");
        LevelInfo info;
        info.moves_total = 99;
        info.screen.new_points.resize(4);
        ASSERT_TRUE(ParseXmlForLevelInfo(3, info).ok());
        LevelInfo fresh;
        ASSERT_TRUE(ParseXmlForLevelInfo(levelWithMoves(15), "fresh", fresh).ok());
        EXPECT_EQ(info.moves_total, 15);
        EXPECT_EQ(info.screen.new_points.size(), fresh.screen.new_points.size());
    }
}

} // namespace
