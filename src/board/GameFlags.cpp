// Definitions of the game flags and the level score.
#include "board/GameFlags.h"

bool g_GameOver = false;
bool g_GamePause = false;
bool g_GameWin = false;
bool no_moves_flag = false;
bool no_times_flag = false;
int32_t g_nScore = 0;

void resetGameFlags() {
    g_GameOver = g_GamePause = g_GameWin = no_moves_flag = no_times_flag = false;
    g_nScore = 0;
}
