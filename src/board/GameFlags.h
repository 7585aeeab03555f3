// The process-wide game flags and score of the level being played.
#pragma once

#include <cstdint>

extern bool g_GameOver;         // the level is decided; only plain colours enter, touches are refused
extern const bool& g_GamePause; // the level does not run: clock stopped, touches refused (setGamePause)
extern bool g_GameWin;          // the win test succeeded
extern bool no_moves_flag;      // the last move was spent
extern bool no_times_flag;      // the clock reached 0
extern int32_t g_nScore;        // the score of the level

// Why a level was lost.
enum FAIL_TYPE : int32_t {
    FAIL_TYPE_MOVES = 0,
    FAIL_TYPE_TIME = 1,
};

// The one place the level is paused and let run again.
void setGamePause(bool bPaused);

// Puts the flags and the score back to their values before a level (tests, the simulator).
void resetGameFlags();
