// The sounds of the board and the level screen by their enumerator names, played through the application.
#pragma once

#include "app/SoundIds.h"

#include <string>

// The id of an effect name ("EFFECT_MATCH_THREE") or a music name ("BGM_GAME2"); false when the
// name is neither.
bool effectIdOfName(const std::string& strName, _EFFECT_ID& id);
bool musicIdOfName(const std::string& strName, _BGM_ID& id);

// Plays the named effect or music through the application object, when there is one.
void playSoundByName(const std::string& strName);
