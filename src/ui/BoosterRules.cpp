// Buying a booster with coins.
#include "ui/BoosterRules.h"

BoosterBuy buyBoosterWithCoins(int32_t booster) {
    if (booster < 0 || booster >= kBoosterKinds) return BoosterBuy::Invalid;
    if (!spendCoins(by_price[booster])) return BoosterBuy::NeedCoins;
    addBoosterStock(booster, bt_cnt[booster]);
    saveProgress();
    return BoosterBuy::Bought;
}
