// The player's progress and the run-time globals that many screens share.
#pragma once

#include <cstdint>

constexpr int kLevelCount = 432; // levels are numbered 1..kLevelCount
constexpr int kBoosterKinds = 3; // hammer, bomb, same

// Saved progress (GameApp::loadSetting / saveSetting move these to and from the store).
extern int32_t g_nCoin;
extern int32_t g_nAvailableLevelIndex;
extern int32_t g_nLevelStars[kLevelCount];
extern int32_t g_nBoosterCount[kBoosterKinds];
extern bool sign_flag;
extern int32_t sign_index;
extern bool init_rate;
extern int32_t shop_lb_index;

// Run-time globals, never stored.
extern int32_t g_nLevelIndex;
extern int32_t g_nLevelLayerPos;
extern int32_t load_map_index;
extern bool init_flag;
extern int32_t count_fail;
extern int32_t count_sus;
extern int32_t count_sum;
extern const bool g_DebugAll;

// Puts every global above back to its value before the first load (tests, the simulator).
void resetProgressGlobals();
