// Rate milestones, the next level and the star sounds.
#include "ui/EndRules.h"

bool isRateLevel() {
    if (init_rate) return false;
    if (g_nAvailableLevelIndex != g_nLevelIndex + 1) return false;
    for (int32_t level : rate)
        if (g_nAvailableLevelIndex == level) return true;
    return false;
}

int32_t nextLevelIndex(int32_t nLevelIndex) {
    return nLevelIndex <= kLevelCount - 1 ? nLevelIndex + 1 : nLevelIndex;
}

_EFFECT_ID winStarEffect(int32_t n) {
    constexpr _EFFECT_ID kStarEffects[3] = {EFFECT_WIN_STAR1, EFFECT_WIN_STAR2, EFFECT_WIN_STAR3};
    return kStarEffects[n <= 1 ? 0 : n >= 3 ? 2 : n - 1];
}

void rewardRating() {
    addCoins(kRateRewardCoins);
    init_rate = true;
    saveProgress();
}
