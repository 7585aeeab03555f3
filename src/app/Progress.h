// The player's progress and the run-time globals that many screens share.
#pragma once

#include <cstdint>

namespace zb {
class KeyValueStore;
}

constexpr int kLevelCount = 432;          // levels are numbered 1..kLevelCount
constexpr int kBoosterKinds = 3;          // hammer, bomb, same
constexpr int32_t kLevelStarCoins = 10;   // coins for improving a level's stars
constexpr int32_t kFirstStartCoins = 300; // the balance when none was ever stored

// Saved progress (GameApp::loadSetting / saveSetting move these to and from the store).
extern const int32_t& g_nCoin; // read-only: addCoins, spendCoins and setCoins change it
extern int32_t g_nAvailableLevelIndex;
extern int32_t g_nLevelStars[kLevelCount];
extern int32_t g_nBoosterCount[kBoosterKinds];
extern bool sign_flag;
extern int32_t sign_index;
extern bool init_rate;
extern int32_t shop_lb_index;
// The local day of the month that sign_flag is about (stored as "day_recode"): the day the progress
// was loaded, or the day of a later claim. A session running past midnight keeps the day it played.
extern int32_t g_nSignDay;

// Run-time globals, never stored.
extern int32_t g_nLevelIndex;
extern int32_t g_nLevelLayerPos;
extern int32_t load_map_index;
extern bool init_flag;
extern int32_t count_fail;
extern int32_t count_sus;
extern int32_t count_sum;
extern const bool g_DebugAll;

// Puts every global above back to its value before the first load (tests, the simulator); whether
// the progress counts as loaded is left as it is.
void resetProgressGlobals();

// Coins: every change of g_nCoin goes through these. The balance stays within 0..INT32_MAX; an
// addition that would pass the top stops there instead of wrapping round.
int32_t addCoins(int32_t amount); // amount >= 0; returns the new balance
bool spendCoins(int32_t price);   // false, and nothing spent, when the balance is short
void setCoins(int32_t value);     // the balance at start (loaded, debug); a negative value is 0

// Booster stock, 0..INT32_MAX, the same way.
void addBoosterStock(int32_t booster, int32_t count);
bool takeBooster(int32_t booster); // false when none is left (or the booster is unknown)

// The result of a won level: the next level opens when this was the newest open one, and a better
// star count is kept with 10 coins. True when the stars improved.
bool recordLevelResult(int32_t level, int32_t stars);

// Every change the player would miss is saved at once: this writes the whole progress (every key
// of the store, from memory) and flushes it, so the store never holds a mix of old and new values.
// Nothing is written before the progress was loaded: that would replace it with the initial values.
void saveProgress();
// Writes every saved key from memory into the store (no flush); the switches are the application
// object's music and effect switches.
void writeProgressKeys(zb::KeyValueStore& store, bool bBGM, bool bEffect);
// Today's sign-in was claimed: sets sign_flag and remembers today as the day it is about.
void markSignedToday();
// Set by loading the progress.
bool isProgressLoaded();
void setProgressLoaded(bool loaded);
