// What the first scene warms before the world map: the atlases, skeletal animations, sounds and advert steps.
#pragma once

#include <cstddef>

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

// Every sound file, one a frame: the effects in id order, with the time bomb's count (which no
// effect plays) after its clearing sound, and the star before the victory buff.
inline constexpr const char* kPreloadEffects[] = {
    "sound/bonus_time.mp3",
    "sound/button_click.mp3",
    "sound/button_close.mp3",
    "sound/buy_item.mp3",
    "sound/get_props.mp3",
    "sound/get_coins.mp3",
    "sound/button_play.mp3",
    "sound/target_popup.mp3",
    "sound/target_back.mp3",
    "sound/tips_new.mp3",
    "sound/fruit_click.mp3",
    "sound/fruit_wrong_move.mp3",
    "sound/fruit_drop.mp3",
    "sound/tips_match.mp3",
    "sound/collect_one.mp3",
    "sound/match_three.mp3",
    "sound/combo_1.mp3",
    "sound/combo_2.mp3",
    "sound/combo_3.mp3",
    "sound/combo_4.mp3",
    "sound/combo_5.mp3",
    "sound/combo_6.mp3",
    "sound/combo_7.mp3",
    "sound/sound_nomatch.mp3",
    "sound/sound_good.mp3",
    "sound/sound_great.mp3",
    "sound/sound_cool.mp3",
    "sound/sound_sign.mp3",
    "sound/sound_excellent.mp3",
    "sound/sound_perfect.mp3",
    "sound/combo_end.mp3",
    "sound/begin_step.mp3",
    "sound/begin_time.mp3",
    "sound/need_step.mp3",
    "sound/need_time.mp3",
    "sound/time_count.mp3",
    "sound/continue.mp3",
    "sound/create_line.mp3",
    "sound/create_bomb.mp3",
    "sound/create_rainbow.mp3",
    "sound/explosing_line.mp3",
    "sound/explosing_bomb.mp3",
    "sound/explosing_rainbow.mp3",
    "sound/explosing_line_line.mp3",
    "sound/explosing_line_bomb.mp3",
    "sound/explosing_line_rainbow.mp3",
    "sound/explosing_bomb_bomb.mp3",
    "sound/explosing_bomb_rainbow.mp3",
    "sound/explosing_rainbow_rainbow.mp3",
    "sound/get_steps.mp3",
    "sound/clear_box.mp3",
    "sound/clear_plate.mp3",
    "sound/clear_cookie.mp3",
    "sound/clear_drop.mp3",
    "sound/create_choc.mp3",
    "sound/clear_choc.mp3",
    "sound/clear_lock.mp3",
    "sound/clear_ice.mp3",
    "sound/clear_land.mp3",
    "sound/move_monster.mp3",
    "sound/move_belt.mp3",
    "sound/clear_timebomb.mp3",
    "sound/count_timebomb.mp3",
    "sound/explosing_timebomb.mp3",
    "sound/clear_bigplate.mp3",
    "sound/collect_bear.mp3",
    "sound/collect_bigplate.mp3",
    "sound/collect_target.mp3",
    "sound/get_star.mp3",
    "sound/buff_vic.mp3",
    "sound/win_star1.mp3",
    "sound/win_star2.mp3",
    "sound/win_star3.mp3",
    "sound/hammer_begin.mp3",
    "sound/hammer_hit.mp3",
    "sound/cross_begin.mp3",
    "sound/cross_hit.mp3",
    "sound/rainbow_begin.mp3",
    "sound/level_fail.mp3",
    "sound/explosing_rainbow_rainbow_hit.mp3",
};
inline constexpr size_t kPreloadEffectCount = sizeof(kPreloadEffects) / sizeof(kPreloadEffects[0]);
static_assert(kPreloadEffectCount == 80, "every sound file is preloaded");

// The bar values at which native advert placements 0..4 are prepared.
inline constexpr float native_index[] = {20.0f, 40.0f, 60.0f, 80.0f, 100.0f};
inline constexpr int kNativePlacementCount = 5;
