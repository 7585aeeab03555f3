// Definitions of the progress and run-time globals.
#include "app/Progress.h"

#include "app/GameApp.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

namespace {

bool s_bProgressLoaded = false;

constexpr int32_t kMostCoins = std::numeric_limits<int32_t>::max();

// a + b for a, b >= 0, stopping at the top instead of wrapping round.
int32_t saturatingAdd(int32_t a, int32_t b) {
    if (b <= 0) return a;
    return a > kMostCoins - b ? kMostCoins : a + b;
}

bool isBooster(int32_t booster) {
    return booster >= 0 && booster < kBoosterKinds;
}

} // namespace

namespace {
int32_t s_nCoin = 0; // changed only by the coin operations below
} // namespace
const int32_t& g_nCoin = s_nCoin;
int32_t g_nAvailableLevelIndex = 1;
int32_t g_nLevelStars[kLevelCount] = {};
int32_t g_nBoosterCount[kBoosterKinds] = {1, 1, 1};
bool sign_flag = false;
int32_t sign_index = 0;
bool init_rate = false;
int32_t shop_lb_index = 0;
int32_t g_nSignDay = 0;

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
    s_nCoin = 0;
    g_nAvailableLevelIndex = 1;
    std::fill(std::begin(g_nLevelStars), std::end(g_nLevelStars), 0);
    std::fill(std::begin(g_nBoosterCount), std::end(g_nBoosterCount), 1);
    sign_flag = false;
    sign_index = 0;
    init_rate = false;
    shop_lb_index = 0;
    g_nSignDay = 0;
    g_nLevelIndex = 1;
    g_nLevelLayerPos = 0;
    load_map_index = 1;
    init_flag = true;
    count_fail = 0;
    count_sus = 0;
    count_sum = 0;
}

int32_t addCoins(int32_t amount) {
    if (amount < 0) {
        zb::logWarning("coins: an addition of " + std::to_string(amount) + " is not a gain; nothing added");
        return g_nCoin;
    }
    s_nCoin = saturatingAdd(s_nCoin < 0 ? 0 : s_nCoin, amount);
    return g_nCoin;
}

bool spendCoins(int32_t price) {
    if (price < 0 || g_nCoin < price) return false;
    s_nCoin -= price;
    return true;
}

void setCoins(int32_t value) {
    s_nCoin = value < 0 ? 0 : value;
}

void addBoosterStock(int32_t booster, int32_t count) {
    if (!isBooster(booster) || count <= 0) return;
    int32_t& stock = g_nBoosterCount[booster];
    stock = saturatingAdd(stock < 0 ? 0 : stock, count);
}

bool takeBooster(int32_t booster) {
    if (!isBooster(booster) || g_nBoosterCount[booster] < 1) return false;
    --g_nBoosterCount[booster];
    return true;
}

bool recordLevelResult(int32_t level, int32_t stars) {
    if (level >= g_nAvailableLevelIndex && level <= kLevelCount - 1) ++g_nAvailableLevelIndex;
    if (level < 1 || level > kLevelCount || stars <= 0 || g_nLevelStars[level - 1] >= stars) return false;
    g_nLevelStars[level - 1] = stars > 3 ? 3 : stars;
    addCoins(kLevelStarCoins);
    return true;
}

void markSignedToday() {
    sign_flag = true;
    g_nSignDay = zb::localDayOfMonth();
}

void writeProgressKeys(zb::KeyValueStore& store, bool bBGM, bool bEffect) {
    store.setBoolForKey("BGM", bBGM);
    store.setBoolForKey("Effect", bEffect);
    store.setIntegerForKey("AvailableLevelIndex", g_nAvailableLevelIndex);
    store.setIntegerForKey("coin", g_nCoin);
    store.setIntegerForKey("day_recode", g_nSignDay);
    store.setBoolForKey("sign_flag", sign_flag);
    store.setIntegerForKey("sign_index", sign_index);
    store.setBoolForKey("init_rate", init_rate);
    store.setIntegerForKey("shop_lb_index", shop_lb_index);
    for (int i = 0; i < kBoosterKinds; ++i)
        store.setIntegerForKey("BoosterCount_" + std::to_string(i), g_nBoosterCount[i]);
    // The stars of the open levels, as loaded and won; a level never won keeps no key.
    const int32_t open = std::min(std::max(g_nAvailableLevelIndex, 0), kLevelCount);
    for (int i = 0; i < open; ++i) {
        const std::string key = "LevelStarsOf_" + std::to_string(i);
        if (g_nLevelStars[i] != 0 || store.hasKey(key)) store.setIntegerForKey(key, g_nLevelStars[i]);
    }
}

void saveProgress() {
    if (!s_bProgressLoaded) {
        zb::logWarning("saved progress: a save before the progress was loaded; nothing written");
        return;
    }
    if (g_App) {
        g_App->saveSetting();
        return;
    }
    // No application object (tools, tests of one screen): the switches stay as stored.
    zb::KeyValueStore& store = zb::KeyValueStore::getInstance();
    writeProgressKeys(store, store.getBoolForKey("BGM", true), store.getBoolForKey("Effect", true));
    store.flush();
}

bool isProgressLoaded() {
    return s_bProgressLoaded;
}

void setProgressLoaded(bool loaded) {
    s_bProgressLoaded = loaded;
}
