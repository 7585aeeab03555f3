// The dump: the level screen and the board as one JSON object on one line.
#include "script/LevelDump.h"

#include "app/Progress.h"
#include "board/CandyBlock.h"
#include "board/GameBoard.h"
#include "board/GameFlags.h"
#include "platform/core/DrawList.h"
#include "play/GameLayer.h"

#include <sstream>

namespace script {

namespace {

void list(std::ostringstream& o, const std::vector<std::string>& items) {
    o << "[";
    for (size_t i = 0; i < items.size(); ++i)
        o << (i ? "," : "") << zb::jsonQuoted(items[i]);
    o << "]";
}

} // namespace

std::string boardCellsJson(const GameBoard* b) {
    std::ostringstream o;
    o << "\"cells\":[";
    if (b) {
        bool firstCell = true;
        for (int32_t r = 0; r < b->rowCount(); ++r) {
            for (int32_t c = 0; c < b->colCount(); ++c) {
                o << (firstCell ? "" : ",") << "{\"c\":" << c << ",\"r\":" << r
                  << ",\"hole\":" << (b->isPlayable(c, r) ? 0 : 1);
                firstCell = false;
                if (CandyBlock* p = b->getCandy(c, r)) {
                    o << ",\"piece\":" << p->m_nType;
                    if (p->m_nSpecial != 0) {
                        o << ",\"special\":" << p->m_nSpecial;
                    }
                    if (p->m_bTimeBomb) {
                        o << ",\"time\":" << p->m_nTimeCount;
                    }
                    if (p->m_bAddMoves) {
                        o << ",\"bonus\":\"moves\"";
                    } else if (p->m_bAddSeconds) {
                        o << ",\"bonus\":\"seconds\"";
                    }
                }
                if (CandyBlock* cover = b->getCover(c, r)) {
                    o << ",\"cover\":" << cover->m_nType;
                }
                if (CandyBlock* lock = b->getMaskLock(c, r)) {
                    o << ",\"lock\":" << lock->m_nType;
                }
                if (CandyBlock* oil = b->getMaskIce(c, r)) {
                    o << ",\"oil\":" << oil->m_nType;
                }
                if (CandyBlock* frame = b->getSpecailIFrame(c, r)) {
                    o << ",\"frame\":" << frame->m_nType;
                }
                o << "}";
            }
        }
    }
    o << "]";
    return o.str();
}

std::string levelDumpJson(GameLayer& l, int32_t nLevel, long nFrame, long nSeed, const DumpLists& lists) {
    std::ostringstream o;
    o << "{\"level\":" << nLevel << ",\"frame\":" << nFrame << ",\"seed\":" << nSeed << ",\"mode\":\""
      << (l.m_nMode == 2 ? "time" : "moves") << "\",\"moves_left\":" << l.m_nMovesLeft
      << ",\"time_left\":" << l.m_nTimeLeft << ",\"score\":" << g_nScore << ",\"stars\":" << l.m_nStars
      << ",\"coins\":" << g_nCoin;
    o << ",\"flags\":{\"g_GameOver\":" << g_GameOver << ",\"g_GameWin\":" << g_GameWin
      << ",\"g_GamePause\":" << g_GamePause << ",\"no_moves_flag\":" << no_moves_flag
      << ",\"no_times_flag\":" << no_times_flag << "}";
    o << ",\"goals\":[";
    for (int32_t s = 0; s < l.m_nGoalCount; ++s) {
        o << (s ? "," : "") << "{\"kind\":" << l.m_nGoalKind[s] << ",\"done\":" << l.m_nGoalDone[s]
          << ",\"need\":" << l.m_nGoalNeed[s] << "}";
    }
    const GameBoard* board = l.board();
    o << "],\"rows\":" << (board ? board->rowCount() : 0) << ",\"cols\":" << (board ? board->colCount() : 0)
      << "," << boardCellsJson(board);
    o << ",\"sounds\":";
    list(o, lists.m_vSounds);
    o << ",\"requests\":";
    list(o, lists.m_vRequests);
    o << ",\"host\":";
    list(o, lists.m_vHost);
    o << "}";
    return o.str();
}

} // namespace script
