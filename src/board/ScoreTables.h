// The score tables: base points by element kind and the cascade bonus by combo count.
#pragma once

#include "board/JewelType.h"

#include <cstdint>

constexpr int32_t kScoreKinds = 64;
constexpr int32_t kComboBonusCount = 26;

// Base points of an element by kind 0 to 63; kinds from 64 on score nothing.
inline constexpr int32_t nScoreAddArray[kScoreKinds] = {
    20,   20,  20,   20,  20,  20,                            // 0-5 plain colours
    500,  500, 1000, 500, 500, 1000, 500, 500, 1000,          // 6-14 rows, columns, bombs
    500,  500, 1000, 500, 500, 1000, 500, 500, 1000,          // 15-23
    0,    0,                                                  // 24, 25 drop items
    100,  100, 100,                                           // 26 oil stone, 27, 28 falling stones
    200,  200,                                                // 29, 30 chocolates
    100,  100, 100,  100, 100,                                // 31-35 stones
    0,    0,   0,    0,   0,   0,                             // 36-41 eggs
    1500,                                                     // 42 colour clearer
    0,                                                        // 43 wheel
    400,  400,                                                // 44, 45 pie and cake frames
    0,    0,   0,    0,   0,   0,    0,   0,   0,    0, 0, 0, // 46-57 cake quarters
    1000,                                                     // 58 monster
    1000, 100,                                                // 59, 60 jelly of one and two layers
    100,  100,                                                // 61, 62 oil masks
    100,                                                      // 63 lock of one layer
};

// Cascade bonus by combo count: 20 points for every match pass the move has already caused.
inline constexpr int32_t nScoreAddCombo[kComboBonusCount] = {0,   20,  40,  60,  80,  100, 120, 140, 160,
                                                             180, 200, 220, 240, 260, 280, 300, 320, 340,
                                                             360, 380, 400, 420, 440, 460, 480, 500};

// The bonus of a combo count; counts above the table keep its last entry.
int32_t comboBonus(int32_t nCombo);
