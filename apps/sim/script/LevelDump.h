// The level screen and its board as the one-line JSON object of the `dump` command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GameBoard;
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

// The board's cells: "cells":[{"c":0,"r":0,"hole":0,"piece":2},...]; an empty list without a board.
// The dump and the desktop game's --dump-board both write them.
std::string boardCellsJson(const GameBoard* pBoard);

// nLevel: the level number (0 for a level file); nFrame: the frame count to print.
std::string levelDumpJson(GameLayer& layer, int32_t nLevel, long nFrame, long nSeed, const DumpLists& lists);

} // namespace script
