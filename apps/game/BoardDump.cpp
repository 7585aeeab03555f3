// The board's cells as the simulator's dump writes them.
#include "BoardDump.h"

#include "board/CandyBlock.h"
#include "board/GameBoard.h"

#include <sstream>

std::string boardCellsJson(const GameBoard* b)
{
    std::ostringstream o;
    o << "\"cells\":[";
    if (b) {
        bool firstCell = true;
        for (int32_t r = 0; r < real_row_cnt; ++r) {
            for (int32_t c = 0; c < real_col_cnt; ++c) {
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
