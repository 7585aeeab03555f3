// The names the simulator lists for the sounds are the enumerator names, each effect's matching its file.
#include "sound/SoundNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SoundNames, EffectsAreNamedAfterTheirEnumerators) {
    const struct {
        _EFFECT_ID id;
        const char* name;
    } cases[] = {
        {EFFECT_BONUS_TIME, "EFFECT_BONUS_TIME"},
        {EFFECT_FRUIT_WRONG_MOVE, "EFFECT_FRUIT_WRONG_MOVE"},
        {EFFECT_MATCH_THREE, "EFFECT_MATCH_THREE"},
        {EFFECT_COMBO_7, "EFFECT_COMBO_7"},
        {EFFECT_CLEAR_BIGPLATE, "EFFECT_CLEAR_BIGPLATE"},
        {EFFECT_WIN_STAR3, "EFFECT_WIN_STAR3"},
        {EFFECT_EXPLOSING_RAINBOW_RAINBOW_HIT, "EFFECT_EXPLOSING_RAINBOW_RAINBOW_HIT"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(effectName(c.id), c.name) << c.id;
    }
}

TEST(SoundNames, EveryEffectHasItsOwnName) {
    std::set<std::string> names;
    for (int32_t id = 0; id < EFFECT_COUNT; ++id) {
        const std::string name = effectName(static_cast<_EFFECT_ID>(id));
        EXPECT_EQ(name.rfind("EFFECT_", 0), 0u) << id;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

TEST(SoundNames, MusicIsNamedAfterItsEnumerators) {
    const struct {
        _BGM_ID id;
        const char* name;
    } cases[] = {
        {BGM_MAIN, "BGM_MAIN"},
        {BGM_GAME1, "BGM_GAME1"},
        {BGM_GAME2, "BGM_GAME2"},
        {BGM_GAME3, "BGM_GAME3"},
        {BGM_VICTORY, "BGM_VICTORY"},
        {BGM_LOSE, "BGM_LOSE"},
        {BGM_BONUS_TIME, "BGM_BONUS_TIME"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(musicName(c.id), c.name) << c.id;
    }
}

TEST(SoundNames, IdsOutsideTheTablesHaveNoName) {
    EXPECT_EQ(effectName(EFFECT_COUNT), "");
    EXPECT_EQ(effectName(static_cast<_EFFECT_ID>(-1)), "");
    EXPECT_EQ(musicName(BGM_COUNT), "");
    EXPECT_EQ(musicName(static_cast<_BGM_ID>(-1)), "");
}

} // namespace
