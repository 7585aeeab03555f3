// The board's process-wide size and element arrays.
#include "board/BoardModel.h"

int32_t real_row_cnt = 0;
int32_t real_col_cnt = 0;

CandyArray* g_pCandys = nullptr;
CandyArray* g_pSpecialCandyGAndM = nullptr;
CandyArray* g_pCovers = nullptr;
CandyArray* g_pMasks_Lock = nullptr;
CandyArray* g_pMasks_Ice = nullptr;
CandyArray* g_pDeletedCandys = nullptr;
CandyArray* g_pCandy_Bombs = nullptr;
CandyArray* g_pCandy_Fives = nullptr;
CandyArray* g_pCandy_Wheel_Changes = nullptr;

void ensureBoardArrays() {
    if (g_pCandys) {
        return;
    }
    // Created once and kept for the whole process, like the game's own arrays.
    g_pCandys = new CandyArray(true);
    g_pSpecialCandyGAndM = new CandyArray(true);
    g_pCovers = new CandyArray(true);
    g_pMasks_Lock = new CandyArray(true);
    g_pMasks_Ice = new CandyArray(true);
    g_pDeletedCandys = new CandyArray(false);
    g_pCandy_Bombs = new CandyArray(false);
    g_pCandy_Fives = new CandyArray(false);
    g_pCandy_Wheel_Changes = new CandyArray(false);
}

void clearBoardArrays() {
    if (!g_pCandys) {
        return;
    }
    // Work lists first: they hold pieces that the lookup arrays hold too.
    for (CandyArray* a : {g_pDeletedCandys, g_pCandy_Bombs, g_pCandy_Fives, g_pCandy_Wheel_Changes, g_pCandys,
                          g_pSpecialCandyGAndM, g_pCovers, g_pMasks_Lock, g_pMasks_Ice}) {
        a->clear();
    }
}
