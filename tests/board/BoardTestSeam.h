// The one way tests change the board's state directly: for cases play cannot reach quickly.
#pragma once

#include "board/GameBoard.h"

struct BoardTestSeam {
    static TurnState& state(GameBoard& b) { return b; }
    static CandyArray& candys(GameBoard& b) { return *b.g_pCandys; }
    static CandyArray& specialCandyGAndM(GameBoard& b) { return *b.g_pSpecialCandyGAndM; }
};
