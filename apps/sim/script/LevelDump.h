// The level screen and its board as the one-line JSON object of the `dump` command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GameLayer;

namespace script {

struct DumpLists {
    std::vector<std::string> m_vSounds;   // sounds played since the last dump
    std::vector<std::string> m_vRequests; // dialogs and service requests of the level screen
    std::vector<std::string> m_vHost;     // request texts sent to the host
    void clear() {
        m_vSounds.clear();
        m_vRequests.clear();
        m_vHost.clear();
    }
};

// nLevel: the level number (0 for a level file); nFrame: the frame count to print.
std::string levelDumpJson(GameLayer& layer, int32_t nLevel, long nFrame, long nSeed, const DumpLists& lists);

} // namespace script
