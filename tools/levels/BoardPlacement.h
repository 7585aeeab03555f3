// Putting the elements of a level on its board: stones, jelly, locks, oil, drop items, roads and more.
#pragma once

#include "LevelPlan.h"
#include "LevelRandom.h"

#include <vector>

class BoardPlacement final {
public:
    BoardPlacement(LevelPlan& plan, LevelRandom& random) : m_plan(plan), m_random(random) {}

    // A cell that still holds a plain random piece with nothing on, under or over it.
    bool isFree(int col, int row) const;

    // Each returns the cells it used; fewer than asked when the board has no room.
    std::vector<Cell> placeStones(int count, int minLayer, int maxLayer);
    std::vector<Cell> placeOilStones(int count);
    std::vector<Cell> placeChocolate(int count, bool twoLayers);
    std::vector<Cell> placeMoveStones(int count, bool twoLayers);
    std::vector<Cell> placeLocks(int count, int maxLevel);
    std::vector<Cell> placeOil(int count, int maxLevel);
    std::vector<Cell> placeJelly(int count, int maxLevel);
    std::vector<Cell> placeTimeBombs(int count, int moves);
    std::vector<Cell> placeTools(int count, bool withColourClearer, bool extraMoves);
    std::vector<Cell> placeSquares(int count, const char* symbol); // "G" cakes, "M" pies
    std::vector<Cell> placeRoad();
    std::vector<Cell> placeBars(int count);
    std::vector<Cell> placeMonster(int cageLayers);
    // Exits under every column; returns the cells of the drop items the board starts with (none).
    std::vector<Cell> placeExits();
    // A drop item of the symbol on the board, high up over an exit.
    std::vector<Cell> placeDropItem(const char* symbol);

private:
    // Free cells in rows rowMin..rowMax picked at random, each with its mirror image when that is
    // free too, so boards look designed rather than scattered.
    std::vector<Cell> pickCells(int count, int rowMin, int rowMax);
    int topRowForBlockers() const { return m_plan.rows - 2; }

    LevelPlan& m_plan;
    LevelRandom& m_random;
};
