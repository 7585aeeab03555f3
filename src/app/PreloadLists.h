// What the first scene warms before the world map: the atlases, skeletal animations, sounds and advert steps.
#pragma once

#include "sound/SoundIds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

// Each entry + "png" is an atlas picture and entry + "plist" its frame list; loaded one after the other.
inline constexpr const char* reloadPlists[] = {
    "plist/tex_symbol.", "game/game.", "plist/tex_map.", "plist/block.", "effect.", "loading/loading.",
};
inline constexpr size_t kPreloadAtlasCount = sizeof(reloadPlists) / sizeof(reloadPlists[0]);

// Skeletal-animation files, in loading order.
inline constexpr const char* kPreloadAnimations[] = {
    "animations/girl_dh.ExportJson",
    "animations/win_dh/win_dh.ExportJson",
    "animations/youxizhong.ExportJson",
    "animations/bonus_time/bonus_time.ExportJson",
    "animations/bear_dh/bear_dh.ExportJson",
    "animations/monster.ExportJson",
    "animations/xialuo.ExportJson",
    "animations/game_dh2/game_dh2.ExportJson",
    "animations/Spree_dh.ExportJson",
    "animations/Fireworks/Fireworks.ExportJson",
    "animations/cake2.ExportJson",
    "animations/Seawaves_dh.ExportJson",
    "animations/lightning_dh.ExportJson",
    "animations/clock_dh/clock_dh.ExportJson",
    "animations/main_dh/main_dh.ExportJson",
    "animations/main_dh2/main_dh2.ExportJson",
    "animations/main_dh3/main_dh3.ExportJson",
};
inline constexpr size_t kPreloadAnimationCount = sizeof(kPreloadAnimations) / sizeof(kPreloadAnimations[0]);

// Every sound file, one a frame, from the effects' table: the effects in id order, with the time
// bomb's count (which no effect plays) after its clearing sound, and the star before the victory
// buff.
inline constexpr const char* kTimeBombCountFile = "sound/count_timebomb.mp3";
static_assert(EFFECT_GET_STAR == EFFECT_BUFF_VIC + 1, "the star is preloaded before the victory buff");
constexpr std::array<const char*, EFFECT_COUNT + 1> preloadEffects() {
    std::array<const char*, EFFECT_COUNT + 1> files{};
    size_t n = 0;
    for (int32_t id = 0; id < EFFECT_COUNT; ++id) {
        if (id == EFFECT_BUFF_VIC || id == EFFECT_GET_STAR) {
            files[n++] = kEffectFiles[id == EFFECT_BUFF_VIC ? EFFECT_GET_STAR : EFFECT_BUFF_VIC];
            continue;
        }
        files[n++] = kEffectFiles[id];
        if (id == EFFECT_CLEAR_TIMEBOMB) {
            files[n++] = kTimeBombCountFile;
        }
    }
    return files;
}
inline constexpr std::array<const char*, EFFECT_COUNT + 1> kPreloadEffects = preloadEffects();
inline constexpr size_t kPreloadEffectCount = kPreloadEffects.size();
static_assert(kPreloadEffectCount == 80, "every sound file is preloaded");

// The bar values at which native advert placements 0..4 are prepared.
inline constexpr float native_index[] = {20.0f, 40.0f, 60.0f, 80.0f, 100.0f};
inline constexpr int kNativePlacementCount = 5;
