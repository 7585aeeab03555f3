// The level maker as a whole: every level and map layout from the design folders into an asset root.
#pragma once

#include <string>
#include <vector>

struct LevelMakerResult {
    int nLevels = 0;
    int nMaps = 0;
    std::vector<std::string> vErrors; // empty when everything was made and every level file checks
};

// The text of level n's file made from the design folder, checked with the level checker.
bool makeLevelText(const std::string& designFolder, int level, std::string& text,
                   std::vector<std::string>& errors);

// One line per level for reviewing the curve: number, screen, board, colours, budget, goals, features.
bool listLevels(const std::string& designFolder, std::vector<std::string>& lines,
                std::vector<std::string>& errors);

// Writes <out>/screen/level_001_001 .. level_001_432 and <out>/map/map1.tmx .. map3.tmx. A level
// file that breaks a limit of the format is an error and is not written.
LevelMakerResult makeAllAssets(const std::string& designFolder, const std::string& worldmapFolder,
                               const std::string& outRoot);
