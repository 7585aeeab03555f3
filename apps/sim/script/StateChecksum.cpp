// The checksum of the state a replay must reproduce.
#include "script/StateChecksum.h"

#include "app/Progress.h"
#include "play/GameLayer.h"
#include "script/LevelDump.h"
#include "script/Screens.h"

#include <cstdint>
#include <cstdio>

namespace script {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;

uint64_t fnv1a(uint64_t hash, const std::string& text) {
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= kFnvPrime;
    }
    return hash;
}

} // namespace

std::string stateChecksum() {
    // The frame is left out (0): the state of a frame, not its number.
    uint64_t hash = fnv1a(kFnvOffset, screenJson(0));
    hash = fnv1a(hash, storeJson());
    if (GameLayer* layer = GameLayer::getInstance(); layer && layer->board())
        hash = fnv1a(hash, levelDumpJson(*layer, g_nLevelIndex, 0, layer->m_nSeed, DumpLists()));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace script
