// The board's and the boosters' short effects by number: their node files, particles, sizes, lengths and
// sounds.
#pragma once

#include "sound/SoundIds.h"

#include <cstdint>

// What fills the %d of an effect's file name.
enum class EffectArg : int8_t {
    None,       // the name has no number
    IdColour,   // the effect number - 100 (the plain pieces' colour)
    Param,      // the caller's parameter as it is
    ParamPlus1, // the parameter + 1 (obstacle layers count from 1 in the pictures)
    LineColour, // the parameter when it is a colour 0..5, else the colour of a special kind: (parameter - 6)
                // / 3
};

// A node file with its timeline, played once from its first frame and removed after its lifetime.
struct EffectNodeDesc {
    const char* m_strFile = nullptr; // nullptr: the effect has no node
    EffectArg m_arg = EffectArg::None;
    float m_fScale = 1.0f;
    float m_fSpeed = 1.0f;    // timeline speed
    float m_fLifetime = 0.0f; // seconds
    float m_fRotation = 0.0f; // degrees
};

// A particle file, optionally with another texture, removed after kEffectParticleSeconds.
struct EffectParticleDesc {
    const char* m_strFile = nullptr;    // nullptr: the effect has no particles
    const char* m_strTexture = nullptr; // nullptr: the file's own texture
    EffectArg m_arg = EffectArg::None;  // fills the texture's %d
    float m_fScale = 1.0f;
    bool m_bRateByParam = false; // emission rate 60 - 10 x parameter per second (stone layers)
};

// When an effect's sound plays.
enum class EffectSoundRule : int8_t {
    Never,
    Always,
    WhenAsked, // the line beams: only when the caller's sound flag is set
};

struct EffectDesc {
    int32_t m_nId = 0;
    EffectNodeDesc m_node;
    EffectParticleDesc m_particle;
    EffectSoundRule m_soundRule = EffectSoundRule::Never;
    _EFFECT_ID m_sound = EFFECT_BONUS_TIME; // read only when the rule says the sound plays
};

inline constexpr int32_t kEffectFirstId = 100;
inline constexpr int32_t kEffectLastId = 125;
inline constexpr float kEffectParticleSeconds = 3.0f;
// The beams of the bonus phase come by the dozen; they sound at half gain then.
inline constexpr float kEffectQuietLineGain = 0.5f;
// The colour clearer's small jewel effect: its skeleton, and the wait after it completes.
inline constexpr const char* kJewelsSkeleton = "game_dh2";
inline constexpr const char* kJewelsSkeletonFile = "animations/game_dh2/game_dh2.ExportJson";
inline constexpr float kJewelsRemoveDelay = 0.1f;

namespace effect_table_detail {

constexpr EffectDesc pieceDestroyed(int32_t nId) {
    return {nId,
            {"effect_candy_destroy_%d.csb", EffectArg::IdColour, 0.427019f, 0.6f, 0.5f, 0.0f},
            {"particle/jewel_destroy.plist", "particle/jewel_piece_%d.png", EffectArg::Param, 1.0f, false},
            EffectSoundRule::Never,
            EFFECT_BONUS_TIME};
}

constexpr EffectDesc node(int32_t nId, const char* strFile, EffectArg arg, float fScale, float fSpeed,
                          float fLifetime, float fRotation = 0.0f,
                          EffectSoundRule rule = EffectSoundRule::Never,
                          _EFFECT_ID sound = EFFECT_BONUS_TIME) {
    return {nId, {strFile, arg, fScale, fSpeed, fLifetime, fRotation}, {}, rule, sound};
}

constexpr EffectDesc particle(int32_t nId, const char* strFile, const char* strTexture, EffectArg arg,
                              float fScale, bool bRateByParam = false) {
    return {
        nId, {}, {strFile, strTexture, arg, fScale, bRateByParam}, EffectSoundRule::Never, EFFECT_BONUS_TIME};
}

} // namespace effect_table_detail

// Every effect, in number order. Number 121 has no effect.
inline constexpr EffectDesc kEffectTable[] = {
    effect_table_detail::pieceDestroyed(100),
    effect_table_detail::pieceDestroyed(101),
    effect_table_detail::pieceDestroyed(102),
    effect_table_detail::pieceDestroyed(103),
    effect_table_detail::pieceDestroyed(104),
    effect_table_detail::pieceDestroyed(105),
    // Row beam: the column beam turned on its side.
    effect_table_detail::node(106, "effect_col_line_%d.csb", EffectArg::LineColour, 0.527019f, 0.3f, 1.5f,
                              -90.0f, EffectSoundRule::WhenAsked, EFFECT_EXPLOSING_LINE),
    effect_table_detail::node(107, "effect_col_line_%d.csb", EffectArg::LineColour, 0.527019f, 0.3f, 1.5f,
                              0.0f, EffectSoundRule::WhenAsked, EFFECT_EXPLOSING_LINE),
    effect_table_detail::node(108, "effect_bomb.csb", EffectArg::None, 0.627019f, 0.5f, 0.5f, 0.0f,
                              EffectSoundRule::Always, EFFECT_EXPLOSING_BOMB),
    effect_table_detail::node(109, "effect_same_exp.csb", EffectArg::None, 0.627019f, 0.5f, 1.5f, 0.0f,
                              EffectSoundRule::Always, EFFECT_RAINBOW_BEGIN),
    effect_table_detail::node(110, "effect_same_same.csb", EffectArg::None, 0.727019f, 0.25f, 1.5f),
    effect_table_detail::particle(111, "particle/particle_zhangaiwu_01.plist", "particle/jelly%d_dh.png",
                                  EffectArg::ParamPlus1, 1.0f),
    effect_table_detail::particle(112, "particle/particle_symbol.plist", "particle/oil1_dh.png",
                                  EffectArg::None, 1.0f),
    effect_table_detail::particle(113, "particle/particle_symbol.plist", "particle/lock1_dh.png",
                                  EffectArg::None, 1.0f),
    effect_table_detail::particle(114, "particle/particle_symbol.plist", "particle/stone_oil_dh.png",
                                  EffectArg::None, 1.0f),
    effect_table_detail::particle(115, "particle/particle_symbol.plist", "particle/move_stone%d_dh.png",
                                  EffectArg::ParamPlus1, 1.0f),
    effect_table_detail::particle(116, "particle/particle_symbol.plist", "particle/chocolate%d_dh.png",
                                  EffectArg::ParamPlus1, 1.0f),
    effect_table_detail::particle(117, "particle/particle_symbol.plist", "particle/obstacle_dh_0%d.png",
                                  EffectArg::ParamPlus1, 1.0f, true),
    effect_table_detail::particle(118, "particle/particle_symbol_light.plist",
                                  "particle/particle_symbol_light.png", EffectArg::None, 0.6f),
    effect_table_detail::particle(119, "particle/particle_click_star.plist", nullptr, EffectArg::None, 0.6f),
    effect_table_detail::particle(120, "particle/daily.plist", nullptr, EffectArg::None, 0.8f),
    effect_table_detail::node(122, "effect_magic/csbeffect_magic_hammer_do.csb", EffectArg::None, 0.627019f,
                              0.5f, 2.0f),
    effect_table_detail::node(123, "effect_magic/csbeffect_magic_bomb_do.csb", EffectArg::None, 0.627019f,
                              0.3f, 5.0f),
    effect_table_detail::node(124, "effect_magic/csbeffect_magic_same_do.csb", EffectArg::None, 0.627019f,
                              0.4f, 3.0f, 0.0f, EffectSoundRule::Always, EFFECT_RAINBOW_BEGIN),
    effect_table_detail::node(125, "effect_time_bomb.csb", EffectArg::None, 0.627019f, 0.3f, 1.0f),
};

// The effect of a number, or nullptr when the number has none.
constexpr const EffectDesc* findEffect(int32_t nId) {
    for (const EffectDesc& desc : kEffectTable) {
        if (desc.m_nId == nId) {
            return &desc;
        }
    }
    return nullptr;
}

// The number that fills an effect file's %d.
constexpr int32_t effectArgValue(EffectArg arg, int32_t nId, int32_t nParam) {
    switch (arg) {
    case EffectArg::IdColour:
        return nId - kEffectFirstId;
    case EffectArg::Param:
        return nParam;
    case EffectArg::ParamPlus1:
        return nParam + 1;
    case EffectArg::LineColour:
        return nParam >= 0 && nParam <= 5 ? nParam : (nParam - 6) / 3;
    case EffectArg::None:
        break;
    }
    return 0;
}
