// The level checker: lists every limit a level file breaks, for tests, the level tools and the
// simulator's --check.
#pragma once

#include "level/LevelReport.h"

#include <cstdint>
#include <string>

// Every broken limit of a level text; strFileName names it in the report.
LevelReport checkLevelText(const std::string& strText, const std::string& strFileName);
// The same for a file on disk, by its full or relative path (no search paths).
LevelReport checkLevelFile(const std::string& strPath);
// The same for level n of the game's assets, found through the asset search paths.
LevelReport checkLevel(int32_t nLevel);
