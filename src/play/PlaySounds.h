// The sounds of the board and the level screen by their enumerator names, played through the application.
#pragma once

#include "app/SoundIds.h"

#include <string>

// The id of an effect name ("EFFECT_MATCH_THREE") or a music name ("BGM_GAME2"); false when the
// name is neither.
bool effectIdOfName(const std::string& strName, _EFFECT_ID& id);
bool musicIdOfName(const std::string& strName, _BGM_ID& id);
// The enumerator name of an effect id ("EFFECT_MATCH_THREE"); "" for an id outside the table.
std::string effectNameOfId(_EFFECT_ID id);

// Plays the named effect (at fGain) or music through the application object, when there is one.
// Every sound of the level screen, its board and its effects ends here.
void playSoundByName(const std::string& strName, float fGain = 1.0f);
