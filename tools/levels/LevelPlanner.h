// Making the plan of one level from the design: what it mixes in, its board, budget, goals and stars.
#pragma once

#include "LevelDesign.h"
#include "LevelPlan.h"

#include <string>

// False, with the reason in error, when the design leaves no way to make the level.
bool makeLevelPlan(const LevelDesign& design, int level, LevelPlan& plan, std::string& error);
