// The booster purchase dialog's prices and amounts, and what buying with coins does.
#pragma once

#include "app/Progress.h"

#include <cstdint>

// Indexed by booster: 0 hammer, 1 bomb, 2 same.
constexpr int32_t by_price[kBoosterKinds] = {200, 150, 200};
constexpr int32_t bt_cnt[kBoosterKinds] = {2, 1, 1};
// Coins a rewarded video in the dialog earns.
constexpr int32_t kBoosterVideoCoins = 200;

enum class BoosterBuy { Bought, NeedCoins, Invalid };
// Spends the price and adds the amount when the balance covers it.
BoosterBuy buyBoosterWithCoins(int32_t booster);
