// The level files and map layouts made once per test run from the real design, into a scratch folder.
#pragma once

#include "LevelDesign.h"
#include "level/LevelInfo.h"

#include <memory>
#include <string>
#include <vector>

struct MadeAssets {
    std::string root;                              // the scratch asset root
    std::vector<std::string> errors;               // what the maker reported
    std::vector<std::string> levelTexts;           // index 0 is level 1
    std::vector<std::unique_ptr<LevelInfo>> infos; // the records read back, index 0 is level 1
    std::vector<bool> readOk;
    std::vector<std::string> mapTexts; // index 0 is template 1
    LevelDesign design;
};

// Made on first use and kept for the whole run.
const MadeAssets& madeAssets();

// The number of goal slots a level record fills.
int goalSlots(const LevelInfo& info);
