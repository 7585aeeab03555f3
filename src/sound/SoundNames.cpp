// The enumerator names of the sounds: an effect's from its file, a music track's from its own table.
#include "sound/SoundNames.h"

#include <cctype>

namespace {

constexpr const char* kMusicNames[BGM_COUNT] = {"BGM_MAIN",    "BGM_GAME1", "BGM_GAME2",     "BGM_GAME3",
                                                "BGM_VICTORY", "BGM_LOSE",  "BGM_BONUS_TIME"};

} // namespace

std::string effectName(_EFFECT_ID id) {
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

std::string musicName(_BGM_ID id) {
    if (id < 0 || id >= BGM_COUNT) {
        return std::string();
    }
    return kMusicNames[id];
}
