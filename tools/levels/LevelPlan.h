// The plan of one level as the level maker builds it, before it is written as a level file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kPlanGrid = 9;

// What a level can teach or mix in. The order is the order of the table in LevelPlan.cpp.
enum class Feature {
    Colour, // colour goals, plain lines
    Line,   // fire row or column blasters
    Bomb,   // fire bombs
    Same,   // fire colour clearers
    ComboBombLine,
    ComboSameLine,
    ComboBombBomb,
    ComboSameSame,
    ComboSameBomb,
    Timed,  // a budget of seconds instead of moves
    Stone,  // one-layer stones
    Layers, // stones of several layers
    Jelly,
    Lock,
    Fruit,  // drop items brought to the exits
    Fruit2, // the second kind of drop item
    Chocolate,
    Oil, // oil masks over pieces
    OilStone,
    MoveStone,
    TimeBomb,
    Channel, // boards in two parts joined by pass channels
    Road,    // conveyor roads
    Bar,     // bars between cells
    Cake,
    Pie,
    Tools, // specials and bonus pieces placed on the board
    Monster,
    Count
};

struct FeatureInfo {
    Feature eFeature;
    const char* pName;  // as written in the design files
    bool bBoardElement; // puts something on the board (an obstacle or element)
    bool bRare;         // drawn seldom, and not more often after its lesson
};

const FeatureInfo& featureInfo(Feature feature);
// Feature::Count when the name is unknown.
Feature featureByName(const std::string& name);

struct Cell {
    int col = 0;
    int row = 0;
    bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
    bool operator!=(const Cell& o) const { return !(*this == o); }
};

using PlanGrid = std::array<std::array<int, kPlanGrid>, kPlanGrid>; // [col][row], row 0 at the bottom

// A pass channel: a piece on the upper end falls into the lower end.
struct Channel {
    Cell lower;
    Cell upper;
};

struct Bar {
    Cell a;
    Cell b;
};

struct LevelGoals {
    std::array<int, 6> colour = {};
    int fruit12 = 0, fruit13 = 0;
    int line = 0, bomb = 0, same = 0;
    int bombLine = 0, bombBomb = 0, sameLine = 0, sameBomb = 0, sameSame = 0;
    int lock = 0;
    std::array<int, 4> stone = {}; // stones, oil stones, cakes, pies
    int moveStone = 0;
    bool jelly = false;

    int count() const; // goal slots these goals fill
};

struct LevelPlan {
    int level = 0;
    int rows = 0, cols = 0;
    int colours = 4;
    int moves = 0;   // move budget; 0 on a timed level
    int seconds = 0; // time budget; > 0 makes a timed level
    std::string shapeName;

    PlanGrid map = {};
    std::array<std::array<std::string, kPlanGrid>, kPlanGrid> symbol; // "*", a colour digit or a letter
    PlanGrid jelly = {}, lock = {}, oil = {}, tool = {}, timer = {};

    std::vector<Cell> spawns;
    std::vector<Cell> exits;
    std::vector<Channel> channels;
    std::vector<Bar> bars;
    std::vector<std::vector<Cell>> roads;

    int radioMoveStone1 = 0, radioMoveStone2 = 0;
    int bombTimerMoves = 0, radioBombTimer = 0;
    std::array<int, 12> radioTool = {};

    LevelGoals goals;
    std::array<int, 3> stars = {};

    bool bHelp = false;
    std::string helpPicture;
    PlanGrid helpScreen = {};
    Cell helpFrom, helpTo; // the move the help shows: the hand goes from helpFrom to helpTo

    std::vector<Feature> features; // what this level uses, the taught one first on a lesson level
    bool bLesson = false;

    // Kept by the maker, not written: cells of a 2 x 2 cake or pie, and cells of conveyor roads.
    PlanGrid covered = {};
    PlanGrid onRoad = {};
    std::vector<Cell> taughtCells; // where the element a lesson teaches was put

    bool playable(int col, int row) const {
        return col >= 0 && row >= 0 && col < cols && row < rows && map[col][row] != 0;
    }
    bool hasFeature(Feature feature) const;
};
