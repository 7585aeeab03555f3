// The sounds of the board and the level screen, played through the application.
#pragma once

#include "sound/SoundIds.h"

// Play an effect (at fGain) or a music track through the application object, when there is one;
// the game music loops, the bonus music plays once. Every sound of the level screen, its board and
// its effects ends here.
void playAppEffect(_EFFECT_ID nEffect, float fGain = 1.0f);
void playAppMusic(_BGM_ID nMusic);
