// The sounds of the board and the level screen by their enumerator names.
#include "play/PlaySounds.h"

#include "app/GameApp.h"

#include <cctype>
#include <cstring>

namespace {

// Music names by id; the level screen loops its game music and plays the bonus music once.
constexpr const char* kMusicNames[BGM_COUNT] = {"BGM_MAIN",    "BGM_GAME1", "BGM_GAME2",     "BGM_GAME3",
                                                "BGM_VICTORY", "BGM_LOSE",  "BGM_BONUS_TIME"};

} // namespace

bool effectIdOfName(const std::string& strName, _EFFECT_ID& id) {
    // Each effect plays "sound/" + its name after EFFECT_ in lower case + ".mp3".
    const std::string prefix = "EFFECT_";
    if (strName.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    std::string file = "sound/";
    for (size_t i = prefix.size(); i < strName.size(); ++i) {
        file += static_cast<char>(std::tolower(static_cast<unsigned char>(strName[i])));
    }
    file += ".mp3";
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        if (file == kEffectFiles[i]) {
            id = static_cast<_EFFECT_ID>(i);
            return true;
        }
    }
    return false;
}

bool musicIdOfName(const std::string& strName, _BGM_ID& id) {
    for (int i = 0; i < BGM_COUNT; ++i) {
        if (strName == kMusicNames[i]) {
            id = static_cast<_BGM_ID>(i);
            return true;
        }
    }
    return false;
}

std::string effectNameOfId(_EFFECT_ID id) {
    if (id < 0 || id >= EFFECT_COUNT) {
        return std::string();
    }
    // The file name between "sound/" and ".mp3", in upper case.
    const std::string file = kEffectFiles[id];
    const size_t from = file.find('/') + 1;
    const size_t to = file.rfind('.');
    std::string name = "EFFECT_";
    for (size_t i = from; i < to; ++i) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(file[i])));
    }
    return name;
}

void playSoundByName(const std::string& strName, float fGain) {
    if (!g_App) {
        return;
    }
    _EFFECT_ID effect;
    _BGM_ID music;
    if (effectIdOfName(strName, effect)) {
        g_App->playEffect(effect, false, 1.0f, 0.0f, fGain, 0.0f);
    } else if (musicIdOfName(strName, music)) {
        g_App->playBGM(music, music != BGM_BONUS_TIME);
    }
}
