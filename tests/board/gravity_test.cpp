// Gravity: new pieces at spawn points, staggered starts, diagonal slides, waits and pass channels.
#include "board_env.h"

#include "board/GameFlags.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(Gravity, ThreeNewPiecesOfOneColumnStartATenthOfASecondApart) {
    BoardEnv env("spawn_column.xml");
    env.step(1); // the first fill sets all three in motion
    CandyBlock* p[3] = {env.board().getCandy(0, 0), env.board().getCandy(0, 1), env.board().getCandy(0, 2)};
    for (CandyBlock* c : p) {
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->m_bMoving);
    }
    EXPECT_EQ(env.board().spawnCount(0), 3);
    // All three are created one row above the spawn point, at (0, 3).
    const float start = 3.5f * kCellSize;
    env.step(3); // 0.05 s: only the first has left
    EXPECT_LT(p[0]->getPositionY(), start);
    EXPECT_FLOAT_EQ(p[1]->getPositionY(), start);
    EXPECT_FLOAT_EQ(p[2]->getPositionY(), start);
    env.step(6); // 0.15 s: the second has left, the third not yet
    EXPECT_LT(p[1]->getPositionY(), start);
    EXPECT_FLOAT_EQ(p[2]->getPositionY(), start);
    env.step(3); // 0.2 s: the third starts
    env.step(1);
    EXPECT_LT(p[2]->getPositionY(), start);
    // They all land 0.3 s after the fill (three cells; two after 0.1 s; one after 0.2 s): the
    // fill ran in the first frame's tick, so their motion counts from the second frame.
    env.step(4);
    for (CandyBlock* c : p) {
        EXPECT_TRUE(c->m_bMoving);
    }
    env.step(1);
    for (CandyBlock* c : p) {
        EXPECT_FALSE(c->m_bMoving);
    }
}

struct RouteCase {
    const char* fixture;
    const char* after;
};

// A failure names the case, not its bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.fixture;
}

class RouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, BoardSettlesTo) {
    BoardEnv env(GetParam().fixture);
    ASSERT_TRUE(env.settle());
    EXPECT_EQ(env.picture(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Board, RouteTable,
    ::testing::Values(
        // Under a stone, the piece up-right slides in diagonally when its own column is full.
        RouteCase{"diagonal.xml", "A.\n12\n"},
        // With an empty cell below it, it falls straight down instead, and the cell under the stone waits.
        RouteCase{"diagonal_wait.xml", "A.\n.1\n"},
        // A pass channel takes the piece from its upper end past the holes to its lower end.
        RouteCase{"channel.xml", ".1\n#2\n#3\n31\n"}),
    namedAfter(&RouteCase::fixture));

TEST(Gravity, ChannelRouteAndNeighbours) {
    BoardEnv env("channel.xml", 7, false);
    GameBoard& b = env.board();
    EXPECT_EQ(b.findPassChannelUp(0, 0), b.cellIndex(0, 3));
    EXPECT_EQ(b.findPassChannelDown(0, 3), b.cellIndex(0, 0));
    EXPECT_EQ(b.findPassChannelUp(1, 0), -1);
    // The empty lower end looks up through the channel; an occupied cell sees its plain neighbour.
    EXPECT_EQ(b.getNearTID(b.cellIndex(0, 0), DIR_UP), b.cellIndex(0, 3));
    EXPECT_EQ(b.getNearTID(b.cellIndex(1, 0), DIR_UP), b.cellIndex(1, 1));
    std::vector<FallDownDetectStep> route = b.fallDownRouteDetect(b.cellIndex(0, 0));
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route[0].cell, b.cellIndex(0, 0));
    EXPECT_EQ(route[1].cell, b.cellIndex(0, 3));
    EXPECT_FALSE(route[1].fromSpawn);
}

// The spawn points and channel ends are read into tables at load; every cell on them, beside them,
// above the board and far outside it answers as the level's lists say.
TEST(Gravity, SpawnPointsAndChannelEndsAnswerAsTheLevelListsThem) {
    for (const char* fixture : {"spawn_column.xml", "channel.xml"}) {
        SCOPED_TRACE(fixture);
        BoardEnv env(fixture, 7, false);
        const GameBoard& b = env.board();
        const ScreenInfo& screen = b.levelInfo().screen;
        int found = 0;
        for (int32_t row = -2; row < 140; ++row) { // past the tables too
            for (int32_t col = -2; col < b.colCount() + 2; ++col) {
                bool spawn = false;
                for (const LevelPoint& p : screen.new_points) {
                    spawn = spawn || (p.x == static_cast<float>(col) && p.y == static_cast<float>(row));
                }
                int32_t up = -1, down = -1;
                for (auto it = screen.from_pairs.rbegin(); it != screen.from_pairs.rend(); ++it) {
                    if (static_cast<int32_t>(it->first.x) == col &&
                        static_cast<int32_t>(it->first.y) == row) {
                        up = b.cellIndex(static_cast<int32_t>(it->second.x),
                                         static_cast<int32_t>(it->second.y));
                    }
                    if (static_cast<int32_t>(it->second.x) == col &&
                        static_cast<int32_t>(it->second.y) == row) {
                        down =
                            b.cellIndex(static_cast<int32_t>(it->first.x), static_cast<int32_t>(it->first.y));
                    }
                }
                found += spawn + (up >= 0) + (down >= 0);
                EXPECT_EQ(b.isFallPoint(col, row), spawn) << col << "," << row;
                EXPECT_EQ(b.findPassChannelUp(col, row), up) << col << "," << row;
                EXPECT_EQ(b.findPassChannelDown(col, row), down) << col << "," << row;
            }
        }
        EXPECT_GT(found, 0); // the fixture has spawn points or channels to find
    }
}

// The fill finds a cell's neighbours in a table made at load: on boards of one, two and nine
// columns, on every cell of the board, above it and far past it, and in every direction, a neighbour
// is the cell its column and row give, or the other end of a channel from an empty playable end.
TEST(Gravity, NeighboursAnswerAsColumnsRowsAndChannelsGiveThem) {
    for (const char* fixture : {"spawn_column.xml", "channel.xml", "busy_9x9.xml"}) {
        SCOPED_TRACE(fixture);
        BoardEnv env(fixture, 7, false);
        const GameBoard& b = env.board();
        int channels = 0;
        for (int32_t cell = -3; cell < 140; ++cell) {
            for (int32_t dir = -1; dir <= 8; ++dir) {
                int32_t expected = -1;
                if (dir >= 0 && dir < 8) {
                    const int32_t col = b.cellCol(cell) + kBoardDirections[dir].m_nDCol;
                    const int32_t row = b.cellRow(cell) + kBoardDirections[dir].m_nDRow;
                    expected = b.onBoard(col, row) ? b.cellIndex(col, row) : -1;
                }
                if ((dir == DIR_UP || dir == DIR_DOWN) && b.isPlayable(cell) && !b.getCandyFall(cell)) {
                    const int32_t end = dir == DIR_UP
                                            ? b.findPassChannelUp(b.cellCol(cell), b.cellRow(cell))
                                            : b.findPassChannelDown(b.cellCol(cell), b.cellRow(cell));
                    if (end >= 0 && end != cell) {
                        expected = end;
                        ++channels;
                    }
                }
                EXPECT_EQ(b.getNearTID(cell, dir), expected) << "cell " << cell << " direction " << dir;
            }
        }
        if (std::string(fixture) == "channel.xml") {
            EXPECT_GT(channels, 0); // the channel's empty lower end looks up through it
        }
    }
}

// Cells a cake stands on take no piece, and every other empty cell is filled: on both sides of cell
// 64, where the fill's walk for empty cells goes on to its second word of cells.
TEST(Gravity, TheFillLeavesTheCellsOfACakeAndFillsTheRest) {
    BoardEnv env("busy_9x9.xml", 7, false);
    GameBoard& b = env.board();
    const int32_t anchor = b.cellIndex(2, 6); // the cake stands on cells 56, 57, 65 and 66
    const int32_t cake[] = {anchor, anchor + 1, anchor + b.colCount(), anchor + b.colCount() + 1};
    const int32_t others[] = {b.cellIndex(0, 0), b.cellIndex(4, 3), b.cellIndex(0, 7), b.cellIndex(1, 7),
                              b.cellIndex(8, 8)};
    std::vector<int32_t> emptied(std::begin(cake), std::end(cake));
    emptied.insert(emptied.end(), std::begin(others), std::end(others));
    for (int32_t cell : emptied) {
        CandyBlock* p = b.getCandy(cell);
        ASSERT_NE(p, nullptr) << "cell " << cell;
        p->removeFromParent();
        BoardTestSeam::candys(b).erase(p);
    }
    b.createSpecialG(JEWEL_CAKE_FRAME, anchor);
    b.onResume();
    ASSERT_TRUE(env.settle());
    for (int32_t cell = 0; cell < b.rowCount() * b.colCount(); ++cell) {
        const bool onCake = std::find(std::begin(cake), std::end(cake), cell) != std::end(cake);
        EXPECT_EQ(b.getCandy(cell) == nullptr, onCake) << "cell " << cell;
    }
}

TEST(Gravity, NothingFallsWhileTheBoardIsBusy) {
    BoardEnv env("spawn_column.xml", 7, false);
    EXPECT_EQ(env.board().fillBoard(false), 0);
    EXPECT_EQ(env.board().getCandy(0, 0), nullptr);
    env.board().onResume();
    env.board().delayToRun(0.5f);
    EXPECT_EQ(env.board().fillBoard(false), 0);
    env.run(0.5f);
    env.step(1);
    EXPECT_NE(env.board().getCandy(0, 0), nullptr);
}

TEST(Gravity, MovingPieceIsNotPulledAgain) {
    BoardEnv env("diagonal_wait.xml");
    env.step(1);
    CandyBlock* falling = env.board().getCandy(1, 0);
    ASSERT_NE(falling, nullptr);
    EXPECT_TRUE(falling->m_bMoving);
    EXPECT_EQ(env.board().fillBoard(false), 0);
    EXPECT_EQ(env.board().getCandy(1, 0), falling);
}

} // namespace

namespace {

// Kinds of many new pieces at the spawn point of a one-column board, each taken away again.
std::map<std::string, int> spawnKinds(BoardEnv& env, int draws) {
    std::map<std::string, int> seen;
    GameBoard& b = env.board();
    for (int i = 0; i < draws; ++i) {
        CandyBlock* p = b.createNewCandy(0, 2);
        if (!p) {
            ++seen["none"];
            continue;
        }
        std::string what = p->m_nType <= JEWEL_COLOR_5 ? "colour" : std::to_string(p->m_nType);
        if (p->m_bTimeBomb) {
            what += " timed " + std::to_string(p->m_nTimeCount) + (p->m_bSkipTimeCount ? " skip" : "");
        }
        if (p->m_bAddMoves) {
            what += " moves";
        }
        ++seen[what];
        BoardTestSeam::candys(b).erase(p);
        p->removeFromDrawing();
    }
    return seen;
}

TEST(Spawning, FallingStonesOfTheSecondKindAndNoTimeBombsBesideThem) {
    BoardEnv env("spawn_stones.xml", 11, false);
    auto seen = spawnKinds(env, 2000);
    // 9 in 100 are stones; time bombs would need a draw above 95, which the stones take.
    EXPECT_NEAR(seen["28"] / 2000.0, 0.09, 0.02);
    EXPECT_EQ(seen["27"], 0);
    EXPECT_EQ(seen["colour"] + seen["28"], 2000);
    EXPECT_EQ(env.board().createNewCandy(0, 1), nullptr); // not a spawn point
}

TEST(Spawning, DropItemsWhenOwedThenTimeBombsAndBonusPieces) {
    BoardEnv env("spawn_fruit.xml", 11, false);
    GameBoard& b = env.board();
    // The first new piece is the drop item; a second waits until a match pass clears the flag.
    CandyBlock* first = b.createNewCandy(0, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nType, JEWEL_FRUIT_12);
    EXPECT_TRUE(b.state().m_bFruitSpawned);
    EXPECT_EQ(b.createNewCandy(0, 2)->m_nType <= JEWEL_COLOR_5, true);
    BoardTestSeam::state(b).m_bFruitSpawned = false;
    // One drop item on the board and at most one at a time: still none.
    EXPECT_NE(b.createNewCandy(0, 2)->m_nType, JEWEL_FRUIT_12);
    BoardTestSeam::candys(b).clear();
    auto seen = spawnKinds(env, 4000);
    // With the board empty again one more comes, and the flag holds back any further one.
    int fruits = seen["24"];
    EXPECT_EQ(fruits, 1);
    EXPECT_NEAR(seen["colour timed 4 skip"] / 4000.0, 0.04, 0.015);
    EXPECT_EQ(seen["colour moves"], 0); // bonus pieces only come when time bombs are off
}

TEST(Spawning, AfterTheLevelIsOverOnlyPlainColoursEnter) {
    BoardEnv env("spawn_stones.xml", 11, false);
    g_GameOver = true;
    auto seen = spawnKinds(env, 500);
    g_GameOver = false;
    EXPECT_EQ(seen["colour"], 500);
}

} // namespace
