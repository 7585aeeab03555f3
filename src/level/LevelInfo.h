// The level record read from a level file: board size, budgets, spawn switches, goals, grids, help.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every grid of the record is 9 x 9 and stored grid[col][row]; row 0 is the bottom row. Only the
// first row_count rows and column_count columns are used.
constexpr int kLevelGridSize = 9;
constexpr int kLevelToolKinds = 12; // radio_tool_1 .. radio_tool_12
constexpr int kLevelGoalColours = 6;

using LevelGrid = int32_t[kLevelGridSize][kLevelGridSize];

// A point in cell units: x = column, y = row.
struct LevelPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Two points: a pass channel (its lower, receiving end first, then its upper, sending end) or a bar
// between two neighbouring cells.
struct MovePoint {
    LevelPoint first;
    LevelPoint second;
};

// The board layout part of the record.
struct ScreenInfo {
    LevelGrid map = {}; // 1 = the cell exists, 0 = a hole
    std::vector<LevelPoint> new_points;
    std::vector<MovePoint> from_pairs;
    std::vector<MovePoint> bars;
    std::vector<std::vector<LevelPoint>> roads; // each road in travel order
    std::vector<LevelPoint> exit_points;
    LevelGrid jelly = {};
    std::string symbol[kLevelGridSize][kLevelGridSize]; // piece code per cell, empty when none
};

// The level record. Field names are those of the level file's keys; the level screen, the board
// and the help overlay each keep their own copy.
struct LevelInfo {
    int32_t row_count = 0;
    int32_t column_count = 0;
    int32_t color_count = 0;
    int32_t moves_total = 0;
    int32_t time_total = 0; // > 0 makes the level a timed level
    int32_t radio_chocolate_1 = 0;
    int32_t radio_move_stone_1 = 0;
    int32_t radio_move_stone_2 = 0;
    int32_t radio_fruit_12 = 0;
    int32_t radio_fruit_13 = 0;
    int32_t bomb_timer_moves = 0;
    int32_t radio_bomb_timer = 0;
    int32_t radio_tool[kLevelToolKinds] = {}; // entry k is key radio_tool_(k + 1)
    int32_t target_score = 0;
    int32_t target_s[kLevelGoalColours] = {};
    int32_t target_s12 = 0;
    int32_t target_s13 = 0;
    int32_t target_line = 0;
    int32_t target_bomb = 0;
    int32_t target_same = 0;
    int32_t target_bomb_line = 0;
    int32_t target_bomb_bomb = 0;
    int32_t target_same_line = 0;
    int32_t target_same_bomb = 0;
    int32_t target_same_same = 0;
    int32_t target_lock = 0;
    int32_t jelly_count = 0;      // written by the board: the jelly covers it placed
    int32_t target_stone[4] = {}; // stones, oil stones, cakes, pies
    int32_t target_movestone = 0;
    float target_score_star[3] = {};
    bool clean_jelly = false;
    ScreenInfo screen;
    LevelGrid tool = {};
    LevelGrid timer = {};
    LevelGrid lock = {};
    LevelGrid oil = {};
    bool has_new = false;
    bool has_from = false;
    bool has_exit = false;
    bool has_road = false;
    bool has_bar = false;
    bool has_jelly = false;
    bool has_tool = false;
    bool has_timer = false;
    bool has_lock = false;
    bool has_oil = false;
    bool has_help_screen = false;
    std::string help_png_begin;
    LevelGrid help_screen = {};
    LevelPoint help_points[2];
};
