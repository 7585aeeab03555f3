// The playtest player's reading of the simulator's dump: every cell's piece, special, masks, jelly
// and cake or pie part where the dump puts them, and the cells it leaves out.
#include "BotBoard.h"

#include <gtest/gtest.h>

namespace {

TEST(BotBoardTest, EachCellOfTheDumpIsReadWhereItLies) {
    const std::string dump = R"({"rows": 2, "cols": 3, "moves_left": 7, "cells": [
        {"c": 0, "r": 0, "piece": 3, "special": 2},
        {"c": 1, "r": 0, "hole": 1},
        {"c": 2, "r": 0, "piece": "x", "lock": {}},
        {"special": 1, "cover": 1, "frame": 47, "oil": 1, "r": 1, "piece": 5, "c": 0},
        {"c": 1, "r": 1, "frame": "q"},
        {"c": 3, "r": 0, "piece": 1},
        {"c": 0, "r": 2, "piece": 1}]})";
    BotBoard board;
    ASSERT_TRUE(readBoard(dump, board));
    EXPECT_EQ(board.movesLeft, 7);
    struct Case {
        int c, r;
        bool bHole;
        int kind, special;
        bool bMasked, bFrame;
        int frameKind;
        bool bCover;
    };
    const Case cases[] = {
        {0, 0, false, 3, 2, false, false, -1, false},
        {1, 0, true, -1, 0, false, false, -1, false},
        {2, 0, false, -1, 0, true, false, -1, false}, // a piece that is no number is none
        {0, 1, false, 5, 1, true, true, 47, true},    // keys in any order
        {1, 1, false, -1, 0, false, true, -1, false},
        {2, 1, true, -1, 0, false, false, -1, false}, // left out of the dump: no cell
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << k.c << "," << k.r);
        const BotCell* cell = board.at(k.c, k.r);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->bHole, k.bHole);
        EXPECT_EQ(cell->kind, k.kind);
        EXPECT_EQ(cell->special, k.special);
        EXPECT_EQ(cell->bMasked, k.bMasked);
        EXPECT_EQ(cell->bFrame, k.bFrame);
        EXPECT_EQ(cell->frameKind, k.frameKind);
        EXPECT_EQ(cell->bCover, k.bCover);
    }
}

TEST(BotBoardTest, TheDumpsOwnMembersGoalsAndFlagsAreRead) {
    const std::string dump = R"({"level": 9, "mode": "time", "time_left": 41, "score": 1200, "stars": 1,
        "flags": {"g_GameOver": true, "g_GameWin": 1, "extra": {"g_GameOver": 1}},
        "goals": [{"kind": 3, "done": 1, "need": 4}, {"kind": 5, "done": 4, "need": 4}, {"kind": 7,
        "done": 1, "need": 2}, 8], "rows": 1, "cols": 1, "cells": [], "sounds": ["a", {"b": [1]}]})";
    BotBoard board;
    ASSERT_TRUE(readBoard(dump, board));
    EXPECT_TRUE(board.bTimed);
    EXPECT_EQ(board.timeLeft, 41);
    EXPECT_EQ(board.score, 1200);
    EXPECT_EQ(board.stars, 1);
    EXPECT_TRUE(board.bWon);
    EXPECT_FALSE(board.bOver);         // a flag that is no number is off, and only "flags" holds them
    ASSERT_EQ(board.goals.size(), 4u); // an item that is no object is a goal of nothing
    EXPECT_EQ(board.goals[3].need, 0);
    EXPECT_EQ(board.goalKinds, (std::vector<int>{3, 7}));
    EXPECT_EQ(board.worstGoal, 3); // the least done share: 1 of 4
    EXPECT_EQ(board.worstDone, 1);
    EXPECT_EQ(board.worstNeed, 4);
    ASSERT_EQ(board.cells.size(), 1u);
    EXPECT_TRUE(board.cells[0].bHole);
}

TEST(BotBoardTest, ADumpThatIsNoObjectIsNotRead) {
    for (const char* dump : {"", "[]", "  7", "{\"rows\": 2, \"cells\": [", "{\"rows\": 2} trailing"}) {
        SCOPED_TRACE(dump);
        BotBoard board;
        board.rows = 5;
        EXPECT_FALSE(readBoard(dump, board));
        EXPECT_EQ(board.rows, 5); // left as it was
    }
}

} // namespace
