// The effect player laid over the board: plays the numbered effects, their particles and sounds, and removes
// them.
#pragma once

#include "board/BoardEffects.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "play/EffectTable.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zb {
class LayerColor;
}

// Effects are drawn in this layer's space and removed by themselves; nothing in the rules waits on
// them. Every effect node carries its effect number as its tag.
class AnimationManager final : public zb::Layer, public BoardEffects {
public:
    AnimationManager();
    static zb::Ptr<AnimationManager> create() { return zb::make<AnimationManager>(); }

    // Plays effect nId (100 to 125) at pos. nParam is a colour, a kind or a layer as the effect
    // needs; bSound is read by the line beams only. A number without an effect plays nothing.
    void playArmatureWithName(int32_t nId, const zb::Vec2& pos, int32_t nParam, bool bSound = false) override;
    // The colour action's small jewel effect; any nFlag but 0 plays nothing.
    void playArmatureWithNameJewels(int32_t nFlag, const zb::Vec2& pos) override;

    // Where the effects' sounds go, with their gain: the level screen's one sound path. Unset,
    // they play through the application object.
    using SoundOut = std::function<void(_EFFECT_ID nEffect, float fGain)>;
    void setSoundOut(SoundOut fnSound) { m_fnSound = std::move(fnSound); }

    // For runs that nothing draws (the playtester): effects are then left unbuilt, as no one would
    // see them and no rule waits for them, and only their sounds play.
    void setShown(bool bShown) { m_bShown = bShown; }
    bool isShown() const { return m_bShown; }

    // The colour layer made at start, never shown by an effect.
    zb::LayerColor* shade() const { return m_pShade; }
    // Effects now shown (every child but the shade).
    size_t effectCount() const;

    // The file an effect node or texture uses: the pattern with its %d filled.
    static std::string effectFileName(const char* strPattern, int32_t nNumber);

private:
    void addNode(int32_t nId, const EffectNodeDesc& desc, const zb::Vec2& pos, int32_t nParam);
    void addParticle(int32_t nId, const EffectParticleDesc& desc, const zb::Vec2& pos, int32_t nParam);
    void playSound(int32_t nId, bool bSound);

    zb::LayerColor* m_pShade = nullptr;
    SoundOut m_fnSound;
    bool m_bShown = true;
};
