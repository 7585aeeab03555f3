// The enumerator names of the sounds ("EFFECT_MATCH_THREE", "BGM_GAME2"), as the simulator lists them.
#pragma once

#include "sound/SoundIds.h"

#include <string>

// "" for an id outside the tables.
std::string effectName(_EFFECT_ID id);
std::string musicName(_BGM_ID id);
