// Definitions of the game flags and the level score.
#include "board/GameFlags.h"

bool g_GameOver = false;
namespace {
bool s_bGamePause = false; // changed only by setGamePause
} // namespace
const bool& g_GamePause = s_bGamePause;
bool g_GameWin = false;
bool no_moves_flag = false;
bool no_times_flag = false;
int32_t g_nScore = 0;

void setGamePause(bool bPaused) {
    s_bGamePause = bPaused;
}

void resetGameFlags() {
    g_GameOver = s_bGamePause = g_GameWin = no_moves_flag = no_times_flag = false;
    g_nScore = 0;
}
