// The fixed board of a lesson: every piece's colour chosen, no line ready made, and the one move the
// help overlay shows, with the cells it leaves uncovered.
#pragma once

#include "LevelDesign.h"
#include "LevelPlan.h"
#include "LevelRandom.h"

#include <vector>

// Colours the board and sets the help section. False when no move of the asked kind fits the board.
bool makeLessonBoard(LevelPlan& plan, const LessonDesign& lesson, LevelRandom& random);

// The colour of a cell for matching (0 to 5), or -1 when its piece never lines up with plain pieces.
int matchColour(const LevelPlan& plan, int col, int row);

// The cells of every line of three or more on the board as its colours stand.
std::vector<Cell> cellsInLines(const LevelPlan& plan);
