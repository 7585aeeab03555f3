// The sounds of the board and the level screen, played through the application.
#include "play/PlaySounds.h"

#include "app/GameApp.h"

void playAppEffect(_EFFECT_ID nEffect, float fGain) {
    if (g_App) {
        g_App->playEffect(nEffect, false, 1.0f, 0.0f, fGain, 0.0f);
    }
}

void playAppMusic(_BGM_ID nMusic) {
    if (g_App) {
        g_App->playBGM(nMusic, nMusic != BGM_BONUS_TIME);
    }
}
