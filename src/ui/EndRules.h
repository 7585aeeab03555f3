// Rules shared by the dialogs that end a level: rate milestones, the native panel, next level, continues.
#pragma once

#include "app/Progress.h"
#include "sound/SoundIds.h"

#include <cstdint>

// The levels whose first opening invites the player to rate the game.
constexpr int32_t rate[4] = {20, 40, 60, 80};
constexpr int32_t kRateRewardCoins = 300;

// True when the player has not rated yet and the level just won opened one of the milestones.
bool isRateLevel();
// Whether the level-complete dialog makes room for the host's native panel; nativeLoaded is asked
// only when the rules leave it open.
template <class Query> bool completeUsesNativeForm(Query nativeLoaded) {
    if (g_nAvailableLevelIndex <= 6 || isRateLevel()) return false;
    return nativeLoaded();
}
// The level "next" starts: the following one, or the last level again.
int32_t nextLevelIndex(int32_t nLevelIndex);
// The sound of the n-th star (1..3) appearing.
_EFFECT_ID winStarEffect(int32_t n);

// The continue offer.
constexpr int32_t kContinuePrice = 300;
// Added on a continue; the next clock step takes one second and the refreshed move count one
// move, so play resumes with 20 seconds or 5 moves.
constexpr int32_t kContinueSeconds = 21;
constexpr int32_t kContinueMoves = 6;
// What the player gets back to play with, as the dialog tells it.
constexpr int32_t kContinueSecondsGained = kContinueSeconds - 1;
constexpr int32_t kContinueMovesGained = kContinueMoves - 1;
// The level-lost panel's height with and without the host's native panel.
constexpr float kLosePanelYNative = 619.48f;
constexpr float kLosePanelY = 501.05f;

// The rating tap: 300 coins and no more offers.
void rewardRating();
