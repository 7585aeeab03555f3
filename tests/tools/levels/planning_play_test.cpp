// The planning player and the kept winning plays: the planner only offers swaps the board takes,
// it wins more than the simple player, and a kept play that no longer fits its level is reported.
#include "LevelMaker.h"
#include "PlayTester.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The levels made from the design into a scratch folder, once per test process.
class KeptPlays : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_root = testing::TempDir() + "zembrilo-levels-planning-" + std::to_string(::getpid());
        std::filesystem::remove_all(s_root);
        ASSERT_TRUE(makeAllAssets(ZEMBRILO_LEVEL_DESIGN, ZEMBRILO_WORLDMAP_DESIGN, s_root).vErrors.empty());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_root); }
    static std::string s_root;
};

std::string KeptPlays::s_root;

std::string keptWin(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/level_%03d.sim", level);
    std::ifstream in(std::string(ZEMBRILO_KEPT_WINS) + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

PlayOptions atSkill(int skill) {
    PlayOptions options;
    options.skill = skill;
    return options;
}

} // namespace

TEST_F(KeptPlays, APlayThatNoLongerFitsItsLevelIsReported) {
    const std::string& root = s_root;
    const std::string play = keptWin(1);
    ASSERT_NE(play.find("\nlevel 1\n"), std::string::npos) << play;
    const std::string fingerprint = levelFingerprint(root, 1);
    ASSERT_EQ(fingerprint.size(), 8u);
    // The play without its last swap.
    const std::string cut = play.substr(0, play.rfind("swap "));
    struct Case {
        const char* what;
        std::string script;
        const char* report; // the start of the report, "" for a play that still wins
    } cases[] = {
        {"the kept play", play, ""},
        {"a play won on another version of the level", replaced(play, fingerprint, "00000000"), "stale"},
        {"a play one move short", cut, "the play no longer wins"},
        {"a script the simulator refuses", play + "swap 1 1 sideways\n", "the simulator stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string report = replayKeptWin(root, 1, c.script);
        EXPECT_EQ(report.substr(0, std::string(c.report).size()), c.report) << report;
        EXPECT_EQ(report.empty(), std::string(c.report).empty()) << report;
    }
    // Another level's play under this level's fingerprint is not taken for this level's.
    const std::string other = replaced(keptWin(2), levelFingerprint(root, 2), fingerprint);
    EXPECT_EQ(replayKeptWin(root, 1, other).rfind("the kept play is not a play of level 1", 0), 0u);
}

TEST_F(KeptPlays, ThePlanningPlayerOffersOnlySwapsTheBoardTakesAndItsPlayReplays) {
    // Locks, oil, bars, a road, a split board and two late mixed levels: every swap it sends is
    // taken (a move level's moves change), and its recorded play replays to the same end.
    const std::string& root = s_root;
    // Level 291 with seed 3 waits for a reshuffle, whose board refuses touches until it is done.
    const struct {
        int level;
        uint32_t seed;
    } cases[] = {{13, 2}, {34, 2}, {48, 2}, {52, 2}, {56, 2}, {291, 3}, {302, 2}, {420, 2}};
    for (const auto& [level, seed] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        const PlayResult play = playLevel(root, level, seed, atSkill(1));
        EXPECT_FALSE(play.bStuck);
        EXPECT_EQ(play.refused, 0);
        EXPECT_GE(play.movesUsed, 1);
        if (play.bWon) {
            std::string script = "# level file " + levelFingerprint(root, level) + "\n" + play.strScript;
            EXPECT_EQ(replayKeptWin(root, level, script), "");
        }
    }
}

TEST_F(KeptPlays, ThePlanningPlayerWinsMoreThanTheSimplePlayer) {
    // Late levels the simple player often loses: looking ahead on the real board wins more of them.
    const std::string& root = s_root;
    int simple = 0, planning = 0;
    for (int level = 302; level <= 307; ++level)
        for (uint32_t seed = 1; seed <= 2; ++seed) {
            simple += playLevel(root, level, seed).bWon;
            planning += playLevel(root, level, seed, atSkill(2)).bWon;
        }
    EXPECT_GT(planning, simple);
}
