// The element kinds of the board and their tables: picture, colour group, immovable, never matched,
// points; and what a hit does to the obstacles, masks and covers.
#pragma once

#include "sound/SoundIds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

// Every element of the board is one of these kinds; the value indexes vJewels.
enum JEWEL_TYPE : int32_t {
    JEWEL_COLOR_0 = 0,
    JEWEL_COLOR_1 = 1,
    JEWEL_COLOR_2 = 2,
    JEWEL_COLOR_3 = 3,
    JEWEL_COLOR_4 = 4,
    JEWEL_COLOR_5 = 5,
    JEWEL_ROW_0 = 6,
    JEWEL_COL_0 = 7,
    JEWEL_BOMB_0 = 8,
    JEWEL_ROW_1 = 9,
    JEWEL_COL_1 = 10,
    JEWEL_BOMB_1 = 11,
    JEWEL_ROW_2 = 12,
    JEWEL_COL_2 = 13,
    JEWEL_BOMB_2 = 14,
    JEWEL_ROW_3 = 15,
    JEWEL_COL_3 = 16,
    JEWEL_BOMB_3 = 17,
    JEWEL_ROW_4 = 18,
    JEWEL_COL_4 = 19,
    JEWEL_BOMB_4 = 20,
    JEWEL_ROW_5 = 21,
    JEWEL_COL_5 = 22,
    JEWEL_BOMB_5 = 23,
    JEWEL_FRUIT_12 = 24,
    JEWEL_FRUIT_13 = 25,
    JEWEL_STONE_OIL = 26,
    JEWEL_MOVE_STONE_1 = 27,
    JEWEL_MOVE_STONE_2 = 28,
    JEWEL_CHOCOLATE_1 = 29,
    JEWEL_CHOCOLATE_2 = 30,
    JEWEL_STONE_1 = 31,
    JEWEL_STONE_2 = 32,
    JEWEL_STONE_3 = 33,
    JEWEL_STONE_4 = 34,
    JEWEL_STONE_5 = 35,
    JEWEL_EGG_0 = 36,
    JEWEL_EGG_1 = 37,
    JEWEL_EGG_2 = 38,
    JEWEL_EGG_3 = 39,
    JEWEL_EGG_4 = 40,
    JEWEL_EGG_5 = 41,
    JEWEL_SAME = 42,
    JEWEL_WHEEL = 43,
    JEWEL_PIE_FRAME = 44,
    JEWEL_CAKE_FRAME = 45,
    JEWEL_CAKE_LEFT_BOTTOM_3 = 46,
    JEWEL_CAKE_LEFT_BOTTOM_2 = 47,
    JEWEL_CAKE_LEFT_BOTTOM_1 = 48,
    JEWEL_CAKE_LEFT_TOP_3 = 49,
    JEWEL_CAKE_LEFT_TOP_2 = 50,
    JEWEL_CAKE_LEFT_TOP_1 = 51,
    JEWEL_CAKE_RIGHT_BOTTOM_3 = 52,
    JEWEL_CAKE_RIGHT_BOTTOM_2 = 53,
    JEWEL_CAKE_RIGHT_BOTTOM_1 = 54,
    JEWEL_CAKE_RIGHT_TOP_3 = 55,
    JEWEL_CAKE_RIGHT_TOP_2 = 56,
    JEWEL_CAKE_RIGHT_TOP_1 = 57,
    JEWEL_MONSTER = 58,
    JEWEL_JELLY_1 = 59,
    JEWEL_JELLY_2 = 60,
    JEWEL_OIL_1 = 61,
    JEWEL_OIL_2 = 62,
    JEWEL_LOCK_1 = 63,
    JEWEL_LOCK_2 = 64,
    JEWEL_TARGET_LINE = 65,
    JEWEL_TARGET_BOMB = 66,
    JEWEL_TARGET_SAME = 67,
    JEWEL_TARGET_LINE_LINE = 68,
    JEWEL_TARGET_BOMB_LINE = 69,
    JEWEL_TARGET_BOMB_BOMB = 70,
    JEWEL_TARGET_SAME_LINE = 71,
    JEWEL_TARGET_SAME_BOMB = 72,
    JEWEL_TARGET_SAME_SAME = 73,
    JEWEL_TARGET_STONE_10 = 74,
    JEWEL_TARGET_STONE_20 = 75,
    JEWEL_EMPTY = 76,
};

constexpr int32_t kJewelKinds = 77;

// What a kind is: its picture, its colour group (two pieces of one group match), whether a piece of
// this kind can never be swapped or fall, whether it never takes part in a line, and the base
// points it scores when destroyed (0 for kinds that score nothing).
struct JewelKind {
    const char* m_strPicture;
    int32_t m_nColour;
    bool m_bImmovable;
    bool m_bNeverMatched;
    int32_t m_nScore;
};

constexpr JewelKind vJewels[kJewelKinds] = {
    {"f0.png", 0, false, false, 20},                // 0 JEWEL_COLOR_0
    {"f1.png", 1, false, false, 20},                // 1 JEWEL_COLOR_1
    {"f2.png", 2, false, false, 20},                // 2 JEWEL_COLOR_2
    {"f3.png", 3, false, false, 20},                // 3 JEWEL_COLOR_3
    {"f4.png", 4, false, false, 20},                // 4 JEWEL_COLOR_4
    {"f5.png", 5, false, false, 20},                // 5 JEWEL_COLOR_5
    {"row0.png", 0, false, false, 500},             // 6 JEWEL_ROW_0
    {"col0.png", 0, false, false, 500},             // 7 JEWEL_COL_0
    {"bomb0.png", 0, false, false, 1000},           // 8 JEWEL_BOMB_0
    {"row1.png", 1, false, false, 500},             // 9 JEWEL_ROW_1
    {"col1.png", 1, false, false, 500},             // 10 JEWEL_COL_1
    {"bomb1.png", 1, false, false, 1000},           // 11 JEWEL_BOMB_1
    {"row2.png", 2, false, false, 500},             // 12 JEWEL_ROW_2
    {"col2.png", 2, false, false, 500},             // 13 JEWEL_COL_2
    {"bomb2.png", 2, false, false, 1000},           // 14 JEWEL_BOMB_2
    {"row3.png", 3, false, false, 500},             // 15 JEWEL_ROW_3
    {"col3.png", 3, false, false, 500},             // 16 JEWEL_COL_3
    {"bomb3.png", 3, false, false, 1000},           // 17 JEWEL_BOMB_3
    {"row4.png", 4, false, false, 500},             // 18 JEWEL_ROW_4
    {"col4.png", 4, false, false, 500},             // 19 JEWEL_COL_4
    {"bomb4.png", 4, false, false, 1000},           // 20 JEWEL_BOMB_4
    {"row5.png", 5, false, false, 500},             // 21 JEWEL_ROW_5
    {"col5.png", 5, false, false, 500},             // 22 JEWEL_COL_5
    {"bomb5.png", 5, false, false, 1000},           // 23 JEWEL_BOMB_5
    {"f12.png", 24, false, true, 0},                // 24 JEWEL_FRUIT_12
    {"f13.png", 25, false, true, 0},                // 25 JEWEL_FRUIT_13
    {"stone_oil.png", 26, true, false, 100},        // 26 JEWEL_STONE_OIL
    {"move_stone1.png", 27, false, true, 100},      // 27 JEWEL_MOVE_STONE_1
    {"move_stone2.png", 28, false, true, 100},      // 28 JEWEL_MOVE_STONE_2
    {"chocolate1.png", 29, true, false, 200},       // 29 JEWEL_CHOCOLATE_1
    {"chocolate2.png", 30, true, false, 200},       // 30 JEWEL_CHOCOLATE_2
    {"stone1.png", 31, true, false, 100},           // 31 JEWEL_STONE_1
    {"stone2.png", 32, true, false, 100},           // 32 JEWEL_STONE_2
    {"stone3.png", 33, true, false, 100},           // 33 JEWEL_STONE_3
    {"stone4.png", 34, true, false, 100},           // 34 JEWEL_STONE_4
    {"stone5.png", 35, true, false, 100},           // 35 JEWEL_STONE_5
    {"egg0.png", 0, false, false, 0},               // 36 JEWEL_EGG_0
    {"egg1.png", 1, false, false, 0},               // 37 JEWEL_EGG_1
    {"egg2.png", 2, false, false, 0},               // 38 JEWEL_EGG_2
    {"egg3.png", 3, false, false, 0},               // 39 JEWEL_EGG_3
    {"egg4.png", 4, false, false, 0},               // 40 JEWEL_EGG_4
    {"egg5.png", 5, false, false, 0},               // 41 JEWEL_EGG_5
    {"same.png", 42, false, true, 1500},            // 42 JEWEL_SAME
    {"wheel.png", 43, false, false, 0},             // 43 JEWEL_WHEEL
    {"pie_frame.png", 44, false, false, 400},       // 44 JEWEL_PIE_FRAME
    {"cake_frame.png", 45, false, false, 400},      // 45 JEWEL_CAKE_FRAME
    {"cake_left_bottom3.png", 46, true, false, 0},  // 46 JEWEL_CAKE_LEFT_BOTTOM_3
    {"cake_left_bottom2.png", 47, true, false, 0},  // 47 JEWEL_CAKE_LEFT_BOTTOM_2
    {"cake_left_bottom1.png", 48, true, false, 0},  // 48 JEWEL_CAKE_LEFT_BOTTOM_1
    {"cake_left_top3.png", 49, true, false, 0},     // 49 JEWEL_CAKE_LEFT_TOP_3
    {"cake_left_top2.png", 50, true, false, 0},     // 50 JEWEL_CAKE_LEFT_TOP_2
    {"cake_left_top1.png", 51, true, false, 0},     // 51 JEWEL_CAKE_LEFT_TOP_1
    {"cake_right_bottom3.png", 52, true, false, 0}, // 52 JEWEL_CAKE_RIGHT_BOTTOM_3
    {"cake_right_bottom2.png", 53, true, false, 0}, // 53 JEWEL_CAKE_RIGHT_BOTTOM_2
    {"cake_right_bottom1.png", 54, true, false, 0}, // 54 JEWEL_CAKE_RIGHT_BOTTOM_1
    {"cake_right_top3.png", 55, true, false, 0},    // 55 JEWEL_CAKE_RIGHT_TOP_3
    {"cake_right_top2.png", 56, true, false, 0},    // 56 JEWEL_CAKE_RIGHT_TOP_2
    {"cake_right_top1.png", 57, true, false, 0},    // 57 JEWEL_CAKE_RIGHT_TOP_1
    {"jewel_monster.png", 58, false, true, 1000},   // 58 JEWEL_MONSTER
    {"jelly1.png", 59, false, false, 1000},         // 59 JEWEL_JELLY_1
    {"jelly2.png", 60, false, false, 100},          // 60 JEWEL_JELLY_2
    {"oil1.png", 61, false, false, 100},            // 61 JEWEL_OIL_1
    {"oil2.png", 62, false, false, 100},            // 62 JEWEL_OIL_2
    {"lock1.png", 63, false, false, 100},           // 63 JEWEL_LOCK_1
    {"lock2.png", 64, false, false, 0},             // 64 JEWEL_LOCK_2
    {"target_line.png", 65, false, false, 0},       // 65 JEWEL_TARGET_LINE
    {"target_bomb.png", 66, false, false, 0},       // 66 JEWEL_TARGET_BOMB
    {"target_same.png", 67, false, false, 0},       // 67 JEWEL_TARGET_SAME
    {"target_line_line.png", 68, false, false, 0},  // 68 JEWEL_TARGET_LINE_LINE
    {"target_bomb_line.png", 69, false, false, 0},  // 69 JEWEL_TARGET_BOMB_LINE
    {"target_bomb_bomb.png", 70, false, false, 0},  // 70 JEWEL_TARGET_BOMB_BOMB
    {"target_same_line.png", 71, false, false, 0},  // 71 JEWEL_TARGET_SAME_LINE
    {"target_same_bomb.png", 72, false, false, 0},  // 72 JEWEL_TARGET_SAME_BOMB
    {"target_same_same.png", 73, false, false, 0},  // 73 JEWEL_TARGET_SAME_SAME
    {"target_stone_10.png", 74, false, false, 0},   // 74 JEWEL_TARGET_STONE_10
    {"target_stone_20.png", 75, false, false, 0},   // 75 JEWEL_TARGET_STONE_20
    {"empty.png", 76, false, false, 0},             // 76 JEWEL_EMPTY
};

constexpr bool isJewelKind(int32_t nKind) {
    return nKind >= 0 && nKind < kJewelKinds;
}

// Colour group: specials and eggs take their colour's group, every other kind is its own group.
constexpr int32_t jewelColour(int32_t nKind) {
    return isJewelKind(nKind) ? vJewels[nKind].m_nColour : nKind;
}
constexpr bool jewelImmovable(int32_t nKind) {
    return isJewelKind(nKind) && vJewels[nKind].m_bImmovable;
}
constexpr bool jewelNeverMatched(int32_t nKind) {
    return isJewelKind(nKind) && vJewels[nKind].m_bNeverMatched;
}
constexpr int32_t jewelScore(int32_t nKind) {
    return isJewelKind(nKind) ? vJewels[nKind].m_nScore : 0;
}
constexpr const char* jewelPicture(int32_t nKind) {
    return isJewelKind(nKind) ? vJewels[nKind].m_strPicture : "";
}

// Special kinds 6..23: 6 + 3 * colour + form, form 0 row, 1 column, 2 bomb.
constexpr bool isLineOrBombKind(int32_t nKind) {
    return nKind >= JEWEL_ROW_0 && nKind <= JEWEL_BOMB_5;
}
constexpr bool isBombKind(int32_t nKind) {
    return isLineOrBombKind(nKind) && (nKind - 6) % 3 == 2;
}
constexpr bool isLineKind(int32_t nKind) {
    return isLineOrBombKind(nKind) && (nKind - 6) % 3 != 2;
}
// Kinds a level's symbol grid may place by number: the pieces (colours, specials, drop items,
// stones, chocolate, eggs, clearer, wheel). Frames, covers, masks and goal icons are made by their
// own rules and never stand alone on a cell.
constexpr bool isSymbolPieceKind(int32_t nKind) {
    return nKind >= JEWEL_COLOR_0 && nKind <= JEWEL_WHEEL;
}
constexpr bool isCakeQuarter(int32_t nKind) {
    return nKind >= JEWEL_CAKE_LEFT_BOTTOM_3 && nKind <= JEWEL_CAKE_RIGHT_TOP_1;
}

// What a hit does to an obstacle, mask or jelly cover: the kind it leaves (stone 3 leaves stone 2, a
// double lock a single one), the sound of a hit the player made, and the effect played on it (an
// effect of play/EffectTable.h and its parameter, by the kind before the hit). Kinds not listed go
// at their first hit, silently, with no obstacle effect.
struct JewelClearing {
    int32_t nKind;
    int32_t nWeaker; // -1: the hit clears it
    _EFFECT_ID nSound;
    int32_t nEffect;
    int32_t nEffectParam;
};
constexpr JewelClearing kJewelClearings[] = {
    {JEWEL_STONE_OIL, -1, EFFECT_CLEAR_PLATE, 114, 0},
    {JEWEL_MOVE_STONE_1, -1, EFFECT_CLEAR_COOKIE, 115, 0},
    {JEWEL_MOVE_STONE_2, JEWEL_MOVE_STONE_1, EFFECT_CLEAR_COOKIE, 115, 1},
    {JEWEL_CHOCOLATE_1, -1, EFFECT_CLEAR_CHOC, 116, 0},
    {JEWEL_CHOCOLATE_2, JEWEL_CHOCOLATE_1, EFFECT_CLEAR_CHOC, 116, 1},
    {JEWEL_STONE_1, -1, EFFECT_CLEAR_BOX, 117, 0},
    {JEWEL_STONE_2, JEWEL_STONE_1, EFFECT_CLEAR_BOX, 117, 1},
    {JEWEL_STONE_3, JEWEL_STONE_2, EFFECT_CLEAR_BOX, 117, 2},
    {JEWEL_STONE_4, JEWEL_STONE_3, EFFECT_CLEAR_BOX, 117, 3},
    {JEWEL_STONE_5, JEWEL_STONE_4, EFFECT_CLEAR_BOX, 117, 4},
    {JEWEL_JELLY_1, -1, EFFECT_CLEAR_LAND, 111, 0},
    {JEWEL_JELLY_2, JEWEL_JELLY_1, EFFECT_CLEAR_LAND, 111, 1},
    {JEWEL_OIL_1, -1, EFFECT_CLEAR_ICE, 112, 0},
    {JEWEL_OIL_2, JEWEL_OIL_1, EFFECT_CLEAR_ICE, 112, 1},
    {JEWEL_LOCK_1, -1, EFFECT_CLEAR_LOCK, 113, 0},
    {JEWEL_LOCK_2, JEWEL_LOCK_1, EFFECT_CLEAR_LOCK, 113, 0},
};
// Row of kJewelClearings by kind, -1 for the kinds not listed.
constexpr std::array<int8_t, kJewelKinds> jewelClearingRows() {
    std::array<int8_t, kJewelKinds> rows{};
    for (int8_t& row : rows) {
        row = -1;
    }
    for (size_t i = 0; i < std::size(kJewelClearings); ++i) {
        rows[static_cast<size_t>(kJewelClearings[i].nKind)] = static_cast<int8_t>(i);
    }
    return rows;
}
constexpr std::array<int8_t, kJewelKinds> kJewelClearingRows = jewelClearingRows();
constexpr const JewelClearing* jewelClearing(int32_t nKind) {
    const int8_t row = isJewelKind(nKind) ? kJewelClearingRows[static_cast<size_t>(nKind)] : -1;
    return row < 0 ? nullptr : &kJewelClearings[row];
}
// The kind one hit leaves, or -1 when the hit clears it.
constexpr int32_t jewelWeaker(int32_t nKind) {
    const JewelClearing* c = jewelClearing(nKind);
    return c ? c->nWeaker : -1;
}
// Jelly covers and the oil and lock masks: layers over a cell rather than pieces.
constexpr bool isCoverOrMask(int32_t nKind) {
    return nKind >= JEWEL_JELLY_1 && nKind <= JEWEL_LOCK_2;
}

// Special forms (m_nSpecial).
enum SpecialForm : int32_t {
    SPECIAL_NONE = 0,
    SPECIAL_ROW = 1,
    SPECIAL_COL = 2,
    SPECIAL_BOMB = 3,
    SPECIAL_SAME = 4,
    SPECIAL_WHEEL = 5,
};
