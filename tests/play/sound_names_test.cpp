// Every sound the board and the level screen ask for by name is one of the game's sounds.
#include "play/PlaySounds.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundNames, NamesTheBoardAndLevelScreenUseAreKnown) {
    const char* effects[] = {
        "EFFECT_FRUIT_CLICK",    "EFFECT_FRUIT_WRONG_MOVE", "EFFECT_FRUIT_DROP",       "EFFECT_MATCH_THREE",
        "EFFECT_COMBO_1",        "EFFECT_COMBO_7",          "EFFECT_CREATE_LINE",      "EFFECT_CREATE_BOMB",
        "EFFECT_CREATE_RAINBOW", "EFFECT_CLEAR_LOCK",       "EFFECT_CLEAR_ICE",        "EFFECT_CLEAR_PLATE",
        "EFFECT_CLEAR_COOKIE",   "EFFECT_CLEAR_CHOC",       "EFFECT_CLEAR_BOX",        "EFFECT_CLEAR_LAND",
        "EFFECT_GET_STEPS",      "EFFECT_COLLECT_BEAR",     "EFFECT_COLLECT_BIGPLATE", "EFFECT_COLLECT_ONE",
        "EFFECT_COLLECT_TARGET", "EFFECT_GET_STAR",         "EFFECT_SOUND_GOOD",       "EFFECT_SOUND_PERFECT",
        "EFFECT_NEED_STEP",      "EFFECT_NEED_TIME",        "EFFECT_TIME_COUNT",       "EFFECT_CONTINUE",
        "EFFECT_BONUS_TIME",     "EFFECT_BUFF_VIC",         "EFFECT_BEGIN_TIME",       "EFFECT_BUTTON_CLICK"};
    for (const char* name : effects) {
        _EFFECT_ID id;
        EXPECT_TRUE(effectIdOfName(name, id)) << name;
    }
    _EFFECT_ID id;
    ASSERT_TRUE(effectIdOfName("EFFECT_MATCH_THREE", id));
    EXPECT_EQ(id, EFFECT_MATCH_THREE);
    EXPECT_FALSE(effectIdOfName("EFFECT_NOTHING", id));
    EXPECT_FALSE(effectIdOfName("BGM_GAME1", id));
    _BGM_ID music;
    ASSERT_TRUE(musicIdOfName("BGM_BONUS_TIME", music));
    EXPECT_EQ(music, BGM_BONUS_TIME);
    ASSERT_TRUE(musicIdOfName("BGM_GAME3", music));
    EXPECT_EQ(music, BGM_GAME3);
    EXPECT_FALSE(musicIdOfName("EFFECT_BONUS_TIME", music));
}

} // namespace
