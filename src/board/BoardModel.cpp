// The board's size and element arrays.
#include "board/BoardModel.h"

BoardModel::BoardModel() = default;

BoardModel::~BoardModel() {
    clearBoardArrays();
}

void BoardModel::clearBoardArrays() {
    // Work lists first: they hold pieces that the lookup arrays hold too.
    for (CandyArray* a : {g_pDeletedCandys, g_pCandy_Bombs, g_pCandy_Fives, g_pCandy_Wheel_Changes, g_pCandys,
                          g_pSpecialCandyGAndM, g_pCovers, g_pMasks_Lock, g_pMasks_Ice}) {
        a->clear();
    }
}
