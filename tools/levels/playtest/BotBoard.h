// The board as the playtest players see it: read from the simulator's dump, with the moves they
// weigh on it.
#pragma once

#include <string>
#include <vector>

class LevelRandom;

struct BotCell {
    bool bHole = true;
    int kind = -1; // no piece
    int special = 0;
    bool bMasked = false;
    bool bFrame = false;
    bool bCover = false; // jelly under the piece
    int frameKind = -1;  // the cake or pie part on the cell, -1 for none
};

struct BotGoal {
    int kind = 0, done = 0, need = 0;
};

struct BotBoard {
    int rows = 0, cols = 0;
    std::vector<BotCell> cells;
    std::vector<int> goalKinds; // the goals not yet met
    std::vector<BotGoal> goals; // every goal slot
    int worstGoal = -1, worstDone = 0, worstNeed = 0;
    bool bWon = false, bOver = false, bTimed = false;
    int movesLeft = 0, timeLeft = 0, stars = 0, score = 0;

    const BotCell* at(int c, int r) const {
        return c < 0 || r < 0 || c >= cols || r >= rows ? nullptr : &cells[static_cast<size_t>(r * cols + c)];
    }
    // How far the goals are done, 0 to 1: each goal's done share, averaged.
    double progress() const;
    // The hits the cakes and pies on the board still need: a cake quarter two, one or none, a pie
    // part one while a piece stands on it.
    int frameWork() const;
};

struct BotMove {
    int c = 0, r = 0;
    const char* dir = "right";
    int value = 0;
};

bool readBoard(const std::string& dump, BotBoard& board);
// Every swap the simple player would consider, best first (its value holds the random tie-break).
std::vector<BotMove> rankMoves(const BotBoard& board, LevelRandom& random);
