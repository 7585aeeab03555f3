// The editable design sources of the levels: board shapes, the chapter table, the lessons, hand changes.
#pragma once

#include "LevelPlan.h"

#include <map>
#include <string>
#include <vector>

// Levels on each map screen; entry 0 is 0 and the entries sum to 432.
constexpr int kMapScreens = 18;
constexpr int kLevelTotal = 432;
constexpr int kMapSize[kMapScreens + 1] = {0,  23, 27, 22, 23, 27, 22, 23, 27, 22,
                                           23, 27, 22, 23, 27, 22, 23, 27, 22};

// The map screen (1 to 18) that holds level n, and the level's place on it (0 first).
int levelMapScreen(int level);
int placeOnScreen(int level);

struct ShapeDesign {
    std::string name;
    int rows = 0, cols = 0;
    PlanGrid map = {};   // [col][row]
    bool bSplit = false; // some column has cells below a hole
};

struct IntRange {
    int min = 0, max = 0;
};

struct ChapterDesign {
    int chapter = 0;
    IntRange colours, moves, mix;
    int timedEvery = 0;
    int secondsPerMove = 4;
    int layers = 1;
    int demand = 100;
    std::vector<std::string> shapes;
};

enum class LessonMove { Line3, Line4, Line5, Corner, Swap };
enum class LessonNear { Any, Touch, Cover, Below };

struct LessonDesign {
    int level = 0;
    Feature feature = Feature::Colour;
    std::string picture;
    LessonMove move = LessonMove::Line3;
    LessonNear near = LessonNear::Any;
    std::string shape;
};

struct LevelDesign {
    std::vector<ShapeDesign> shapes;
    std::vector<ChapterDesign> chapters; // chapter m at index m - 1
    std::vector<LessonDesign> lessons;   // in level order
    std::map<int, std::map<std::string, std::string>> overrides;

    // Reads shapes.txt, chapters.txt, lessons.txt and overrides.txt from the folder. Every error
    // (file, line, reason) goes to errors; the design is usable only when errors stays empty.
    bool load(const std::string& folder, std::vector<std::string>& errors);
    // The same from the four texts, for tests.
    bool loadTexts(const std::string& shapes, const std::string& chapters, const std::string& lessons,
                   const std::string& overrides, std::vector<std::string>& errors);

    const ShapeDesign* shape(const std::string& name) const;
    const LessonDesign* lessonAt(int level) const;
    // The level whose lesson introduces the feature, 0 when none does.
    int lessonLevel(Feature feature) const;
};
