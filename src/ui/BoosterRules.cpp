// Buying a booster with coins.
#include "ui/BoosterRules.h"

BoosterBuy buyBoosterWithCoins(int32_t booster) {
    if (booster < 0 || booster >= kBoosterKinds)
        return BoosterBuy::Invalid;
    if (g_nCoin - by_price[booster] < 0)
        return BoosterBuy::NeedCoins;
    g_nCoin -= by_price[booster];
    g_nBoosterCount[booster] += bt_cnt[booster];
    return BoosterBuy::Bought;
}
