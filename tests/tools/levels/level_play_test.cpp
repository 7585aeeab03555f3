// The made levels on the real board, through the headless simulator: every level starts and
// settles, and every lesson's board is played exactly as written, with its help move taken.
#include "made_assets.h"

#include "LevelMaker.h"
#include "PlayTester.h"
#include "Simulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class LevelPlay : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // One folder per process: ctest runs the tests of this suite side by side.
        s_root = testing::TempDir() + "zembrilo-levels-play-" + std::to_string(::getpid());
        std::filesystem::remove_all(s_root);
        const LevelMakerResult result =
            makeAllAssets(ZEMBRILO_LEVEL_DESIGN, ZEMBRILO_WORLDMAP_DESIGN, s_root);
        ASSERT_TRUE(result.vErrors.empty());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_root); }

    // Runs the script; returns the simulator's exit code and leaves the dumps in out.
    static int play(const std::string& script, std::string& out) {
        Simulator::Options options;
        options.m_strAssets = s_root;
        Simulator sim(options);
        std::istringstream in(script);
        std::ostringstream dumps, errors;
        const int code = sim.run(in, dumps, errors);
        out = dumps.str() + errors.str();
        return code;
    }

    static std::string s_root;
};

std::string LevelPlay::s_root;

// The number after "name": in a dump, or -9999 when it is not there.
int numberAfter(const std::string& dump, const std::string& key) {
    const size_t at = dump.find(key);
    return at == std::string::npos ? -9999 : std::atoi(dump.c_str() + at + key.size());
}

int field(const std::string& dump, const char* name) {
    return numberAfter(dump, std::string("\"") + name + "\":");
}

// The piece kind the dump shows on a cell, -1 for none.
int pieceAt(const std::string& dump, int col, int row) {
    const std::string cell = "{\"c\":" + std::to_string(col) + ",\"r\":" + std::to_string(row) + ",";
    const size_t at = dump.find(cell);
    if (at == std::string::npos) return -1;
    const size_t end = dump.find('}', at);
    const size_t piece = dump.find("\"piece\":", at);
    return piece == std::string::npos || piece > end ? -1 : std::atoi(dump.c_str() + piece + 8);
}

const char* direction(const LevelPoint& from, const LevelPoint& to) {
    return to.x > from.x ? "right" : to.x < from.x ? "left" : to.y > from.y ? "up" : "down";
}

} // namespace

TEST_F(LevelPlay, EveryLevelStartsAndSettles) {
    for (int level = 1; level <= kLevelTotal; ++level) {
        std::string out;
        ASSERT_EQ(play("level " + std::to_string(level) + "\nseed 11\nstart\ndump\n", out), Simulator::kDone)
            << "level " << level << ": " << out;
        const LevelInfo& info = *madeAssets().infos[static_cast<size_t>(level - 1)];
        EXPECT_EQ(field(out, "rows"), info.row_count) << "level " << level;
        EXPECT_EQ(field(out, "moves_left"), info.moves_total) << "level " << level;
    }
}

TEST_F(LevelPlay, LessonBoardsStartAsWrittenAndTheHelpMoveIsTaken) {
    for (const LessonDesign& lesson : madeAssets().design.lessons) {
        const LevelInfo& info = *madeAssets().infos[static_cast<size_t>(lesson.level - 1)];
        SCOPED_TRACE("lesson " + std::to_string(lesson.level));
        const LevelPoint from = info.help_points[0], to = info.help_points[1];
        std::string out;
        ASSERT_EQ(play("level " + std::to_string(lesson.level) + "\nseed 3\nstart\ndump\nswap " +
                           std::to_string(static_cast<int>(from.x)) + " " +
                           std::to_string(static_cast<int>(from.y)) + " " + direction(from, to) + "\ndump\n",
                       out),
                  Simulator::kDone)
            << out;
        const std::string before = out.substr(0, out.find('\n'));
        const std::string after = out.substr(out.find('\n') + 1);
        // No ready-made line: the board re-coloured nothing the file fixed.
        for (int col = 0; col < info.column_count; ++col)
            for (int row = 0; row < info.row_count; ++row) {
                const std::string& s = info.screen.symbol[col][row];
                if (info.screen.map[col][row] > 0 && s.size() == 1 && s[0] >= '0' && s[0] <= '5' &&
                    info.tool[col][row] == 0) {
                    EXPECT_EQ(pieceAt(before, col, row), s[0] - '0') << "cell " << col << "," << row;
                }
            }
        // The move is accepted: it scores and, on a move level, changes the moves left (one spent;
        // a five-moves bonus it destroys or a won level's bonus phase changes them further).
        EXPECT_GT(field(after, "score"), 0);
        if (info.moves_total > 0) {
            EXPECT_NE(field(after, "moves_left"), info.moves_total);
        }
    }
}

TEST_F(LevelPlay, ThePlaytesterPlaysALevelToItsEnd) {
    // The first level is short and plain: the simple player finishes it, one way or the other,
    // and the same seed plays the same game.
    const PlayResult first = playLevel(s_root, 1, 5);
    EXPECT_FALSE(first.bStuck);
    EXPECT_GE(first.movesUsed, 1);
    EXPECT_EQ(first.strMode, "moves");
    if (first.bWon) {
        EXPECT_GT(first.score, 0);
    }
    const PlayResult again = playLevel(s_root, 1, 5);
    EXPECT_EQ(again.bWon, first.bWon);
    EXPECT_EQ(again.movesUsed, first.movesUsed);
    EXPECT_EQ(again.score, first.score);
}

// Regression (issue 23): on levels with bars the player offered a swap across a bar again and again
// until its turn cap, and the level counted as never won. Every swap it offers is now one the board
// takes, so a play spends its moves: no more swaps than the moves (and a bonus or two) allow.
TEST_F(LevelPlay, ThePlaytesterOnlyOffersSwapsTheBoardTakes) {
    for (int level : {73, 78, 203, 215, 223, 237, 305, 359, 360, 374, 382, 383}) {
        const LevelInfo& info = *madeAssets().infos[static_cast<size_t>(level - 1)];
        if (info.moves_total <= 0) continue;
        const PlayResult play = playLevel(s_root, level, 1);
        EXPECT_FALSE(play.bStuck) << "level " << level;
        EXPECT_GE(play.movesUsed, 1) << "level " << level;
        EXPECT_LE(play.movesUsed, info.moves_total + 10) << "level " << level;
    }
}

TEST_F(LevelPlay, TheFirstLevelIsWonByThePlaytesterWithAStarAndMovesToSpare) {
    // The curve starts gentle: the simple player wins level 1 whatever the board's colours, with
    // moves left for the bonus phase, and every win earns at least the first star.
    const LevelInfo& info = *madeAssets().infos[0];
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const PlayResult play = playLevel(s_root, 1, seed);
        EXPECT_FALSE(play.bStuck);
        EXPECT_TRUE(play.bWon);
        EXPECT_GE(play.stars, 1);
        EXPECT_LT(play.movesUsed, info.moves_total);
        EXPECT_GT(play.leftAtWin, 0);
        EXPECT_GE(static_cast<float>(play.score), info.target_score_star[0]);
    }
}
