// The effect player as the board sees it: numbered effects at a point of the level screen.
#pragma once

#include "platform/core/Geometry.h"

#include <cstdint>

// The level screen's effect player implements this; the board only names effects and places them.
class BoardEffects {
public:
    virtual ~BoardEffects() = default;

    // Plays effect nId at pos (the level screen's space). nParam is a colour, a kind or a layer as
    // the effect needs; bSound is read by the line beams only.
    virtual void playArmatureWithName(int32_t nId, const zb::Vec2& pos, int32_t nParam,
                                      bool bSound = false) = 0;
    // The colour action's small jewel effect; any nFlag but 0 plays nothing.
    virtual void playArmatureWithNameJewels(int32_t nFlag, const zb::Vec2& pos) = 0;
};
