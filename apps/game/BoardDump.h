// The board's cells as the simulator's dump writes them, for --dump-board.
#pragma once

#include <string>

class GameBoard;

// "cells":[{"c":0,"r":0,"hole":0,"piece":2},...]; an empty list without a board.
std::string boardCellsJson(const GameBoard* pBoard);
