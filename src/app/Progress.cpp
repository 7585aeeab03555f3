// Definitions of the progress and run-time globals.
#include "app/Progress.h"

#include <algorithm>
#include <iterator>

int32_t g_nCoin = 0;
int32_t g_nAvailableLevelIndex = 1;
int32_t g_nLevelStars[kLevelCount] = {};
int32_t g_nBoosterCount[kBoosterKinds] = {1, 1, 1};
bool sign_flag = false;
int32_t sign_index = 0;
bool init_rate = false;
int32_t shop_lb_index = 0;

int32_t g_nLevelIndex = 1;
int32_t g_nLevelLayerPos = 0;
int32_t load_map_index = 1;
bool init_flag = true;
int32_t count_fail = 0;
int32_t count_sus = 0;
int32_t count_sum = 0;

#ifdef ZEMBRILO_DEBUG_ALL
const bool g_DebugAll = true;
#else
const bool g_DebugAll = false;
#endif

void resetProgressGlobals() {
    g_nCoin = 0;
    g_nAvailableLevelIndex = 1;
    std::fill(std::begin(g_nLevelStars), std::end(g_nLevelStars), 0);
    std::fill(std::begin(g_nBoosterCount), std::end(g_nBoosterCount), 1);
    sign_flag = false;
    sign_index = 0;
    init_rate = false;
    shop_lb_index = 0;
    g_nLevelIndex = 1;
    g_nLevelLayerPos = 0;
    load_map_index = 1;
    init_flag = true;
    count_fail = 0;
    count_sus = 0;
    count_sum = 0;
}
