// The one way tests change the board's state directly: for cases play cannot reach quickly.
#pragma once

#include "board/GameBoard.h"

struct BoardTestSeam {
    static TurnState& state(GameBoard& b) { return b; }
    static CandyArray& candys(GameBoard& b) { return *b.g_pCandys; }
    static CandyArray& specialCandyGAndM(GameBoard& b) { return *b.g_pSpecialCandyGAndM; }
    // The match pass's measure of the board as it stands: by runs (false when it does not apply)
    // and by walking out from every centre.
    static bool lineByRuns(GameBoard& b, bool bAny, int32_t& nScore, int32_t& nBest) {
        std::vector<uint64_t> cells;
        b.lineInputs(cells);
        return b.runLineScores(cells, bAny, nScore, nBest);
    }
    static int32_t lineByWalks(GameBoard& b, bool bAny, int32_t& nScore) {
        std::vector<uint64_t> cells;
        b.lineInputs(cells);
        return b.walkLineScores(cells, bAny, nScore);
    }
};
