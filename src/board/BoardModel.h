// The board's process-wide model: size, cell numbering, the element arrays and the direction table.
#pragma once

#include "board/CandyArray.h"

#include <cstdint>

// Rows and columns of the last loaded level.
extern int32_t real_row_cnt;
extern int32_t real_col_cnt;

constexpr float kCellSize = 88.0f;

// The nine element arrays. They are created by the first board (ensureBoardArrays) and then live
// for the whole process; a board's destruction empties them.
extern CandyArray* g_pCandys;
extern CandyArray* g_pSpecialCandyGAndM;
extern CandyArray* g_pCovers;
extern CandyArray* g_pMasks_Lock;
extern CandyArray* g_pMasks_Ice;
extern CandyArray* g_pDeletedCandys;
extern CandyArray* g_pCandy_Bombs;
extern CandyArray* g_pCandy_Fives;
extern CandyArray* g_pCandy_Wheel_Changes;

void ensureBoardArrays();
// Empties all nine arrays, releasing their elements.
void clearBoardArrays();

// Cell numbering: index = row * real_col_cnt + col; rows at or above real_row_cnt are virtual.
inline int32_t cellIndex(int32_t nCol, int32_t nRow) {
    return nRow * real_col_cnt + nCol;
}
inline int32_t cellCol(int32_t nCell) {
    return real_col_cnt > 0 ? nCell % real_col_cnt : 0;
}
inline int32_t cellRow(int32_t nCell) {
    return real_col_cnt > 0 ? nCell / real_col_cnt : 0;
}
inline bool onBoard(int32_t nCol, int32_t nRow) {
    return nCol >= 0 && nCol < real_col_cnt && nRow >= 0 && nRow < real_row_cnt;
}
// Centre of a cell in board space.
inline float cellCentreX(int32_t nCell) {
    return (static_cast<float>(cellCol(nCell)) + 0.5f) * kCellSize;
}
inline float cellCentreY(int32_t nCell) {
    return (static_cast<float>(cellRow(nCell)) + 0.5f) * kCellSize;
}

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
