// Loading the player's progress from the store and saving it back.
#include "app/GameApp.h"

#include "app/Progress.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"

#include <cstdint>
#include <string>

namespace {

// A damaged or hand-edited store can hold values the map, the shop and the sign-in strip cannot
// show; they are brought into range and the correction is logged.
int32_t clampLoaded(const char* key, int32_t value, int32_t low, int32_t high) {
    if (value >= low && value <= high) return value;
    const int32_t corrected = value < low ? low : high;
    zb::logWarning(std::string("saved progress: \"") + key + "\" = " + std::to_string(value) +
                   " is outside " + std::to_string(low) + ".." + std::to_string(high) + ", using " +
                   std::to_string(corrected));
    return corrected;
}

} // namespace

void GameApp::loadSetting() {
    const zb::KeyValueStore& store = zb::KeyValueStore::getInstance();

    m_bBGMEnable = store.getBoolForKey("BGM", true);
    m_bEffEnable = store.getBoolForKey("Effect", true);

    setCoins(clampLoaded("coin", store.getIntegerForKey("coin", kFirstStartCoins), 0, INT32_MAX));
    g_nAvailableLevelIndex =
        clampLoaded("AvailableLevelIndex", store.getIntegerForKey("AvailableLevelIndex", 1), 1, kLevelCount);

    sign_flag = store.getBoolForKey("sign_flag", false);
    sign_index = clampLoaded("sign_index", store.getIntegerForKey("sign_index", 0), 0, 7);
    init_rate = store.getBoolForKey("init_rate", false);
    shop_lb_index = clampLoaded("shop_lb_index", store.getIntegerForKey("shop_lb_index", 0), 0, 3);

    // A new day of the month makes the daily sign-in available again.
    g_nSignDay = zb::localDayOfMonth();
    if (store.getIntegerForKey("day_recode", 0) != g_nSignDay) sign_flag = false;

    for (int i = 0; i < kBoosterKinds; ++i) {
        const std::string key = "BoosterCount_" + std::to_string(i);
        g_nBoosterCount[i] = clampLoaded(key.c_str(), store.getIntegerForKey(key, 1), 0, INT32_MAX);
    }

    // Levels above the highest open one keep no stars.
    int corrected = 0;
    std::string firstCorrection;
    for (int i = 0; i < g_nAvailableLevelIndex; ++i) {
        const std::string key = "LevelStarsOf_" + std::to_string(i);
        const int32_t stars = store.getIntegerForKey(key, 0);
        g_nLevelStars[i] = stars < 0 ? 0 : (stars > 3 ? 3 : stars);
        if (g_nLevelStars[i] != stars && corrected++ == 0)
            firstCorrection = key + " = " + std::to_string(stars);
    }
    if (corrected > 0)
        zb::logWarning("saved progress: " + std::to_string(corrected) +
                       " star counts outside 0..3 brought into range (first: " + firstCorrection + ")");

    m_bSettingsLoaded = true;
    setProgressLoaded(true);
}

void GameApp::saveSetting() {
    // Before the load the globals hold only initial values; writing them would wipe the progress.
    if (!m_bSettingsLoaded) {
        zb::logWarning("saved progress: a save before the progress was loaded; nothing written");
        return;
    }
    zb::KeyValueStore& store = zb::KeyValueStore::getInstance();
    writeProgressKeys(store, m_bBGMEnable, m_bEffEnable);
    store.flush();
}
