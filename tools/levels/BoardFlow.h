// How pieces reach every cell of a board: spawn points, pass channels, and the check that no cell
// is left without a supply of pieces.
#pragma once

#include "LevelPlan.h"

// Spawn points on the top cell of every column, and a pass channel into every part of a column
// that lies below a hole, from the part above it.
void layOutFlow(LevelPlan& plan);

// A cell whose piece never falls: stones, oil stones, chocolate, pies and cakes, masked pieces,
// and the caged monster.
bool isBlockedCell(const LevelPlan& plan, int col, int row);

// True when every playable cell that is not blocked can be refilled from a spawn point, straight
// down, through a pass channel or sliding past a blocked cell.
bool everyCellFed(const LevelPlan& plan);
