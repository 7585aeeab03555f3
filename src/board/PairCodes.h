// The combination code of two special forms swapped together, and what the combination plays.
#pragma once

#include "board/JewelType.h"

#include <cstdint>
#include <cstdlib>

// Combination code of a pair of special forms, rows sA and columns sB; 0 means "test for a line",
// -103 and -107 mean 103 or 107 when the other piece is a plain colour.
constexpr int32_t kPairCodes[6][6] = {
    {0, 0, 0, 0, -103, -107},     {0, 100, 100, 101, 104, 108},    {0, 100, 100, 101, 104, 108},
    {0, 101, 101, 102, 105, 109}, {-103, 104, 104, 105, 106, 110}, {-107, 108, 108, 109, 110, 111},
};

// What two specials swapped together do (combinations.cpp).
enum class PairPlay : uint8_t {
    None,           // no combination: the move just ends
    ClearerPlain,   // every piece of the plain one's colour goes
    LineLine,       // a full row and a full column
    LineBomb,       // three rows and three columns
    BombBomb,       // one 7 x 7 blast each
    ClearerSpecial, // every piece of a colour turns into the line or bomb and waits
    ClearerClearer, // a wave over the whole board
    WheelWheel,     // each wheel runs its line, one each way
    WheelAny,       // the wheel runs with the other piece's effect
};

// Indexed by the pair code less 100.
constexpr PairPlay kPairPlays[12] = {
    PairPlay::LineLine,       PairPlay::LineBomb,       PairPlay::BombBomb,       PairPlay::ClearerPlain,
    PairPlay::ClearerSpecial, PairPlay::ClearerSpecial, PairPlay::ClearerClearer, PairPlay::WheelAny,
    PairPlay::WheelAny,       PairPlay::WheelAny,       PairPlay::WheelAny,       PairPlay::WheelWheel,
};

constexpr PairPlay pairPlay(int32_t sA, int32_t sB) {
    if (sA < SPECIAL_NONE || sA > SPECIAL_WHEEL || sB < SPECIAL_NONE || sB > SPECIAL_WHEEL) {
        return sA == SPECIAL_WHEEL || sB == SPECIAL_WHEEL ? PairPlay::WheelAny : PairPlay::None;
    }
    const int32_t code = kPairCodes[sA][sB] < 0 ? -kPairCodes[sA][sB] : kPairCodes[sA][sB];
    return code == 0 ? PairPlay::None : kPairPlays[code - 100];
}
