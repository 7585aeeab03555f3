// The board's model: its size, cell numbering, the nine element arrays, and the direction table.
#pragma once

#include "board/CandyArray.h"

#include <cstdint>

constexpr float kCellSize = 88.0f;

// The size and the nine element arrays of one board. The board owns its model: only the board's
// rules change them; everyone else reads them through the const operations below.
class BoardModel {
public:
    BoardModel();
    ~BoardModel();
    BoardModel(const BoardModel&) = delete;
    BoardModel& operator=(const BoardModel&) = delete;

    // Rows and columns of the loaded level.
    int32_t rowCount() const { return real_row_cnt; }
    int32_t colCount() const { return real_col_cnt; }

    // The arrays, read-only.
    const CandyArray& candys() const { return *g_pCandys; }
    const CandyArray& specialCandyGAndM() const { return *g_pSpecialCandyGAndM; }
    const CandyArray& covers() const { return *g_pCovers; }
    const CandyArray& masksLock() const { return *g_pMasks_Lock; }
    const CandyArray& masksIce() const { return *g_pMasks_Ice; }
    const CandyArray& deletedCandys() const { return *g_pDeletedCandys; }
    const CandyArray& candyBombs() const { return *g_pCandy_Bombs; }
    const CandyArray& candyFives() const { return *g_pCandy_Fives; }
    const CandyArray& candyWheelChanges() const { return *g_pCandy_Wheel_Changes; }

    // Cell numbering: index = row * real_col_cnt + col; rows at or above real_row_cnt are virtual.
    int32_t cellIndex(int32_t nCol, int32_t nRow) const { return nRow * real_col_cnt + nCol; }
    int32_t cellCol(int32_t nCell) const { return real_col_cnt > 0 ? nCell % real_col_cnt : 0; }
    int32_t cellRow(int32_t nCell) const { return real_col_cnt > 0 ? nCell / real_col_cnt : 0; }
    bool onBoard(int32_t nCol, int32_t nRow) const {
        return nCol >= 0 && nCol < real_col_cnt && nRow >= 0 && nRow < real_row_cnt;
    }
    // Centre of a cell in board space.
    float cellCentreX(int32_t nCell) const { return (static_cast<float>(cellCol(nCell)) + 0.5f) * kCellSize; }
    float cellCentreY(int32_t nCell) const { return (static_cast<float>(cellRow(nCell)) + 0.5f) * kCellSize; }

protected:
    // Empties all nine arrays, releasing their elements: the work lists first, since the lookup
    // arrays hold their pieces too.
    void clearBoardArrays();

    int32_t real_row_cnt = 0;
    int32_t real_col_cnt = 0;

    // The five lookup arrays, then the four work lists.
    CandyArray* const g_pCandys = &m_arrays[0];
    CandyArray* const g_pSpecialCandyGAndM = &m_arrays[1];
    CandyArray* const g_pCovers = &m_arrays[2];
    CandyArray* const g_pMasks_Lock = &m_arrays[3];
    CandyArray* const g_pMasks_Ice = &m_arrays[4];
    CandyArray* const g_pDeletedCandys = &m_arrays[5];
    CandyArray* const g_pCandy_Bombs = &m_arrays[6];
    CandyArray* const g_pCandy_Fives = &m_arrays[7];
    CandyArray* const g_pCandy_Wheel_Changes = &m_arrays[8];

private:
    CandyArray m_arrays[9] = {CandyArray(true),  CandyArray(true),  CandyArray(true),
                              CandyArray(true),  CandyArray(true),  CandyArray(false),
                              CandyArray(false), CandyArray(false), CandyArray(false)};
};

// Neighbour directions of gravity: 0 up, 1 down, 2 left, 3 right, 4 up-left, 5 up-right,
// 6 down-left, 7 down-right.
struct BoardDirection {
    int32_t m_nDCol;
    int32_t m_nDRow;
};
constexpr BoardDirection kBoardDirections[8] = {
    {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1},
};
enum : int32_t {
    DIR_UP = 0,
    DIR_DOWN = 1,
    DIR_LEFT = 2,
    DIR_RIGHT = 3,
    DIR_UP_LEFT = 4,
    DIR_UP_RIGHT = 5,
    DIR_DOWN_LEFT = 6,
    DIR_DOWN_RIGHT = 7,
};
