// Every level file the maker makes passes the level checker, reads into a record, and can be played.
#include "made_assets.h"

#include "LevelMaker.h"
#include "level/LevelChecker.h"
#include "level/LevelReader.h"
#include "platform/core/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string where(int level) {
    return "level " + std::to_string(level);
}

// Compares whole strings in character order. Digits and the random piece "*" sort before "A", so
// they do not count as letters.
bool isLetter(const std::string& s) {
    return !s.empty() && s >= "A" && s <= "Z";
}

// The range checks come before the map is read, so callers may ask about neighbours off the board,
// such as row -1, and get false.
bool playable(const LevelInfo& info, int col, int row) {
    return col >= 0 && row >= 0 && col < info.column_count && row < info.row_count &&
           info.screen.map[col][row] > 0;
}

// A piece that never falls: stones, oil stones, chocolate, the monster in its cage, 2 x 2 elements,
// and masked pieces.
bool blocked(const LevelInfo& info, const bool (&square)[9][9], int col, int row) {
    // Reads the arrays without a range check, so the cell must already be known to lie on the
    // board.
    const std::string& s = info.screen.symbol[col][row];
    return (isLetter(s) && s != "J" && s != "K" && s != "X" && s != "Y") || square[col][row] ||
           info.lock[col][row] > 0 || info.oil[col][row] > 0;
}

// The letters are a set, not a word: "JK" counts the cells that hold either one. Symbols under
// holes and symbols longer than one character are left out.
int countSymbols(const LevelInfo& info, const std::string& letters) {
    int n = 0;
    for (int col = 0; col < info.column_count; ++col)
        for (int row = 0; row < info.row_count; ++row)
            n += playable(info, col, row) && info.screen.symbol[col][row].size() == 1 &&
                 letters.find(info.screen.symbol[col][row][0]) != std::string::npos;
    return n;
}

// Counts cells, not layers: a cell with the value 2 adds one, just like a cell with the value 1.
int countCells(const LevelInfo& info, const LevelGrid& grid) {
    int n = 0;
    for (int col = 0; col < info.column_count; ++col)
        for (int row = 0; row < info.row_count; ++row)
            n += playable(info, col, row) && grid[col][row] > 0;
    return n;
}

} // namespace

TEST(LevelFiles, AllAreMadeWithoutErrors) {
    const MadeAssets& made = madeAssets();
    for (const std::string& e : made.errors)
        ADD_FAILURE() << e;
    // Texts, records and read results are all indexed by level - 1, so the tests below rely on one
    // entry for each level.
    EXPECT_EQ(made.levelTexts.size(), static_cast<size_t>(kLevelTotal));
}

TEST(LevelFiles, EveryFilePassesTheCheckerAndReads) {
    const MadeAssets& made = madeAssets();
    for (int level = 1; level <= kLevelTotal; ++level) {
        const std::string& text = made.levelTexts[static_cast<size_t>(level - 1)];
        ASSERT_FALSE(text.empty()) << where(level) << " was not written";
        const LevelReport report = checkLevelText(text, levelFileName(level));
        EXPECT_TRUE(report.ok()) << report.fullText();
        EXPECT_TRUE(made.readOk[static_cast<size_t>(level - 1)]) << where(level);
    }
}

TEST(LevelFiles, TheGameFindsThemUnderTheirAssetNames) {
    // Made into a fresh root, the files are found the way the level screen asks for them.
    const std::string root = testing::TempDir() + "zembrilo-levels-names-" + std::to_string(::getpid());
    // The process id in the folder's name keeps test processes that run side by side from writing
    // into the same root.
    const LevelMakerResult result = makeAllAssets(ZEMBRILO_LEVEL_DESIGN, ZEMBRILO_WORLDMAP_DESIGN, root);
    ASSERT_TRUE(result.vErrors.empty());
    zb::FileUtils::getInstance().setAssetRoot(root);
    // The numbers cover one, two and three digits, so the zero padding in the file names is tried
    // at each width, along with the last level.
    for (int level : {1, 9, 99, 100, 432}) {
        auto info = std::make_unique<LevelInfo>();
        EXPECT_TRUE(ParseXmlForLevelInfo(level, *info).ok()) << where(level);
        EXPECT_GT(info->row_count, 0) << where(level);
    }
    EXPECT_TRUE(zb::FileUtils::getInstance().isFileExist("screen/level_001_432"));
    EXPECT_FALSE(zb::FileUtils::getInstance().isFileExist("screen/level_001_433"));
    // The file utilities are one shared instance and keep their root after this test, so the root
    // is changed before the folder it names is deleted.
    zb::FileUtils::getInstance().setAssetRoot("");
    std::filesystem::remove_all(root);
}

// Here each level is made on its own, while the shared set is made as a whole. Equal texts mean
// that a level does not depend on the levels made before it.
TEST(LevelFiles, MakingIsDeterministic) {
    const MadeAssets& made = madeAssets();
    for (int level : {1, 2, 50, 217, 432}) {
        std::string text;
        std::vector<std::string> errors;
        ASSERT_TRUE(makeLevelText(ZEMBRILO_LEVEL_DESIGN, level, text, errors)) << where(level);
        EXPECT_EQ(text, made.levelTexts[static_cast<size_t>(level - 1)]) << where(level);
    }
}

TEST(LevelFiles, TheBuiltAssetsAreTheMadeOnes) {
    // When the build made its assets, they must be what the design makes now.
    const MadeAssets& made = madeAssets();
    std::string built;
    // Only a missing first file skips the test. Once that one is there, any other file that cannot
    // be read is a failure.
    if (!zb::FileUtils::readWholeFile(std::string(ZEMBRILO_ASSET_ROOT) + "/screen/level_001_001", built))
        GTEST_SKIP() << "the build made no assets";
    for (int level = 1; level <= kLevelTotal; ++level) {
        ASSERT_TRUE(zb::FileUtils::readWholeFile(
            std::string(ZEMBRILO_ASSET_ROOT) + "/" + levelFileName(level), built));
        EXPECT_EQ(built, made.levelTexts[static_cast<size_t>(level - 1)]) << where(level);
    }
}

TEST(LevelFiles, BudgetsGoalsAndStarsArePlayable) {
    const MadeAssets& made = madeAssets();
    for (int level = 1; level <= kLevelTotal; ++level) {
        const LevelInfo& info = *made.infos[static_cast<size_t>(level - 1)];
        SCOPED_TRACE(where(level));
        EXPECT_GE(info.color_count, 3);
        EXPECT_LE(info.color_count, 6);
        // Exactly one budget: moves or seconds.
        EXPECT_NE(info.moves_total > 0, info.time_total > 0);
        EXPECT_GE(goalSlots(info), 1);
        EXPECT_LE(goalSlots(info), 4);
        for (int c = 0; c < 6; ++c)
            if (info.target_s[c] > 0) {
                // Colours are numbered from 0, so a level with 4 colours may have goals only at
                // indices 0 to 3.
                EXPECT_LT(c, info.color_count) << "a colour goal for a colour not in play";
            }
        EXPECT_GT(info.target_score_star[0], 0.0f);
        EXPECT_LT(info.target_score_star[0], info.target_score_star[1]);
        EXPECT_LT(info.target_score_star[1], info.target_score_star[2]);
    }
}

TEST(LevelFiles, GoalsAskForNoMoreThanTheBoardHolds) {
    const MadeAssets& made = madeAssets();
    for (int level = 1; level <= kLevelTotal; ++level) {
        const LevelInfo& info = *made.infos[static_cast<size_t>(level - 1)];
        SCOPED_TRACE(where(level));
        // The stones A to E share one goal, so their cells are counted together.
        EXPECT_LE(info.target_stone[0], countSymbols(info, "ABCDE"));
        EXPECT_LE(info.target_stone[1], countSymbols(info, "F"));
        EXPECT_LE(info.target_stone[2], countSymbols(info, "G"));
        EXPECT_LE(info.target_stone[3], countSymbols(info, "M"));
        EXPECT_LE(info.target_lock, countCells(info, info.lock));
        // The cells on the starting board are taken as the limit only when both of these fields
        // are zero.
        if (info.radio_move_stone_1 == 0 && info.radio_move_stone_2 == 0) {
            EXPECT_LE(info.target_movestone, countSymbols(info, "JK"));
        }
        if (info.clean_jelly) {
            EXPECT_GT(countCells(info, info.screen.jelly), 0);
        }
        // Either a goal or a piece already on the board is enough to require an exit.
        if (info.target_s12 > 0 || info.target_s13 > 0 || countSymbols(info, "XY") > 0) {
            EXPECT_FALSE(info.screen.exit_points.empty()) << "drop items with nowhere to leave";
        }
        // Every exit is the lowest cell of its column, where drop items come to rest.
        for (const LevelPoint& p : info.screen.exit_points) {
            const int col = static_cast<int>(p.x), row = static_cast<int>(p.y);
            EXPECT_TRUE(playable(info, col, row));
            // Below the bottom row playable() returns false as well, so an exit may stand in row 0
            // or directly above a hole.
            EXPECT_FALSE(playable(info, col, row - 1));
        }
    }
}

// One pass from the top row down is enough, because a cell takes pieces only from the row above,
// from a spawn point on it, or from the far end of a channel. That far end must lie in a row
// already visited, otherwise it still counts as unfed.
TEST(LevelFiles, EveryCellIsRefilled) {
    // Walking down from the spawn points, straight, through pass channels or sliding past a piece
    // that never falls, every other cell of the board must be reachable.
    const MadeAssets& made = madeAssets();
    for (int level = 1; level <= kLevelTotal; ++level) {
        const LevelInfo& info = *made.infos[static_cast<size_t>(level - 1)];
        SCOPED_TRACE(where(level));
        // Marks all four cells of each 2 x 2 element, whose symbol stands on its lower left cell.
        // For a G at column 3, row 4, the steps d = 0 to 3 mark 3,4 then 3,5 then 4,4 then 4,5.
        bool square[9][9] = {};
        for (int col = 0; col < info.column_count; ++col)
            for (int row = 0; row < info.row_count; ++row)
                if (info.screen.symbol[col][row] == "G" || info.screen.symbol[col][row] == "M")
                    for (int d = 0; d < 4; ++d)
                        square[col + d / 2][row + d % 2] = true;
        for (const LevelPoint& p : info.screen.new_points)
            EXPECT_TRUE(playable(info, static_cast<int>(p.x), static_cast<int>(p.y)))
                << "a spawn point on a hole";
        bool fed[9][9] = {};
        // The order matters: playable() rules out cells off the board before blocked() indexes its
        // arrays with them.
        auto open = [&](int col, int row) {
            return playable(info, col, row) && !blocked(info, square, col, row);
        };
        auto isFed = [&](int col, int row) { return open(col, row) && fed[col][row]; };
        for (int row = info.row_count - 1; row >= 0; --row)
            for (int col = 0; col < info.column_count; ++col) {
                // A blocked cell needs no supply itself. It stays unfed, so nothing below it
                // counts as supplied through it.
                if (!open(col, row)) continue;
                // A piece can arrive straight from above or slide in from either side: cell 4,2 is
                // supplied by 4,3 or 3,3 or 5,3.
                bool supplied = isFed(col, row + 1) || isFed(col - 1, row + 1) || isFed(col + 1, row + 1);
                for (const LevelPoint& p : info.screen.new_points)
                    supplied = supplied || (static_cast<int>(p.x) == col && static_cast<int>(p.y) == row);
                // A channel's first point receives what its second point sends.
                for (const MovePoint& c : info.screen.from_pairs)
                    supplied = supplied ||
                               (static_cast<int>(c.first.x) == col && static_cast<int>(c.first.y) == row &&
                                isFed(static_cast<int>(c.second.x), static_cast<int>(c.second.y)));
                // Stored at once, since the next row down reads it.
                fed[col][row] = supplied;
                EXPECT_TRUE(supplied) << "cell " << col << "," << row << " is never refilled";
            }
    }
}

TEST(LevelFiles, RoadsAndBarsJoinNeighbouringCells) {
    const MadeAssets& made = madeAssets();
    for (int level = 1; level <= kLevelTotal; ++level) {
        const LevelInfo& info = *made.infos[static_cast<size_t>(level - 1)];
        SCOPED_TRACE(where(level));
        for (const std::vector<LevelPoint>& road : info.screen.roads) {
            // Four cells around a 2 x 2 block are the shortest closed loop that steps only between
            // side neighbours.
            ASSERT_GE(road.size(), 4u);
            for (size_t i = 0; i < road.size(); ++i) {
                const LevelPoint& a = road[i];
                const LevelPoint& b = road[(i + 1) % road.size()]; // the roads are closed loops
                // The two distances must add up to exactly 1. A diagonal step gives 2 and a
                // repeated cell gives 0, so both fail. For the last cell the index wraps round to
                // the first, which checks that the loop closes.
                EXPECT_EQ(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 1.0f);
                EXPECT_TRUE(playable(info, static_cast<int>(a.x), static_cast<int>(a.y)));
                // A road cell may not carry jelly.
                EXPECT_EQ(info.screen.jelly[static_cast<int>(a.x)][static_cast<int>(a.y)], 0);
            }
        }
        // A bar is stored as the two cells it stands between, so these must be side neighbours
        // too.
        for (const MovePoint& bar : info.screen.bars)
            EXPECT_EQ(std::fabs(bar.first.x - bar.second.x) + std::fabs(bar.first.y - bar.second.y), 1.0f);
    }
}
