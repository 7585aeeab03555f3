// Writing a level plan as the text of a level file.
#pragma once

#include "LevelPlan.h"

#include <string>

// The XML text of the level file: sections config, radio, target, screen and help, each grid line
// from the first column, top row first.
std::string writeLevelText(const LevelPlan& plan);
