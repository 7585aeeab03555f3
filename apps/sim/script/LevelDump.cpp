// The dump: the level screen and the board as one JSON object on one line.
#include "script/LevelDump.h"

#include "app/Progress.h"
#include "board/CandyBlock.h"
#include "board/GameBoard.h"
#include "board/GameFlags.h"
#include "platform/core/DrawList.h"
#include "play/GameLayer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace script {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Texts keep the quoting of the rest of the game's JSON (zb::jsonQuoted).
void list(Writer& w, const char* key, const std::vector<std::string>& items) {
    w.Key(key);
    w.StartArray();
    for (const std::string& item : items) {
        // The text is already quoted and escaped, so it goes in raw; String() would escape the
        // quotes a second time.
        const std::string quoted = zb::jsonQuoted(item);
        w.RawValue(quoted.data(), quoted.size(), rapidjson::kStringType);
    }
    w.EndArray();
}

void member(Writer& w, const char* key, int64_t value) {
    w.Key(key);
    w.Int64(value);
}

// The members of "cells" (without the braces of the whole object).
void cells(Writer& w, const GameBoard* b) {
    // The key is written even without a board, which then gives an empty array, so readers can
    // count on it being there.
    w.Key("cells");
    w.StartArray();
    if (b) {
        // Goes row by row, holes included, so the cell at column c, row r is entry r * columns +
        // c: with 9 columns, column 2 of row 1 is entry 11.
        for (int32_t r = 0; r < b->rowCount(); ++r) {
            for (int32_t c = 0; c < b->colCount(); ++c) {
                w.StartObject();
                member(w, "c", c);
                member(w, "r", r);
                member(w, "hole", b->isPlayable(c, r) ? 0 : 1);
                // Keys appear only when there is something to tell: no "piece" means no candy, no
                // "special" means 0. A reader must take a missing key as none.
                if (const CandyBlock* p = b->getCandy(c, r)) {
                    member(w, "piece", p->m_nType);
                    if (p->m_nSpecial != 0) member(w, "special", p->m_nSpecial);
                    if (p->m_bTimeBomb) member(w, "time", p->m_nTimeCount);
                    // One key serves both bonuses; if both flags were set, "moves" would win.
                    if (p->m_bAddMoves || p->m_bAddSeconds) {
                        w.Key("bonus");
                        w.String(p->m_bAddMoves ? "moves" : "seconds");
                    }
                }
                // The layers are looked up outside the candy's block, so a cell without a candy
                // still reports its cover, lock, oil and frame.
                if (const CandyBlock* cover = b->getCover(c, r)) member(w, "cover", cover->m_nType);
                if (const CandyBlock* lock = b->getMaskLock(c, r)) member(w, "lock", lock->m_nType);
                if (const CandyBlock* oil = b->getMaskIce(c, r)) member(w, "oil", oil->m_nType);
                if (const CandyBlock* frame = b->getSpecailIFrame(c, r)) member(w, "frame", frame->m_nType);
                w.EndObject();
            }
        }
    }
    w.EndArray();
}

} // namespace

std::string boardCellsJson(const GameBoard* b) {
    // A writer writes whole values: the member is written inside an object and the braces cut off.
    rapidjson::StringBuffer text;
    Writer w(text);
    w.StartObject();
    cells(w, b);
    w.EndObject();
    // Drops the first and last character: an empty board's {"cells":[]} has 12 characters, and the
    // 10 in between are returned for the caller to place inside an object of its own.
    return std::string(text.GetString() + 1, text.GetSize() - 2);
}

// Mixes three sources: the layer's fields, the game's global counters and flags, and the values
// and lists passed in. It changes none of them; clearing the lists is up to the caller. Keys come
// out in the order of the calls, so equal states give equal text, with no line break at the end.
std::string levelDumpJson(GameLayer& l, int32_t nLevel, long nFrame, long nSeed, const DumpLists& lists) {
    rapidjson::StringBuffer text;
    Writer w(text);
    w.StartObject();
    member(w, "level", nLevel);
    member(w, "frame", nFrame);
    member(w, "seed", nSeed);
    w.Key("mode");
    // Only mode 2 is reported as time; any other number reads as moves.
    w.String(l.m_nMode == 2 ? "time" : "moves");
    member(w, "moves_left", l.m_nMovesLeft);
    member(w, "time_left", l.m_nTimeLeft);
    member(w, "score", g_nScore);
    member(w, "stars", l.m_nStars);
    member(w, "coins", g_nCoin);
    w.Key("flags");
    w.StartObject();
    member(w, "g_GameOver", g_GameOver);
    member(w, "g_GameWin", g_GameWin);
    member(w, "g_GamePause", g_GamePause);
    member(w, "no_moves_flag", no_moves_flag);
    member(w, "no_times_flag", no_times_flag);
    w.EndObject();
    w.Key("goals");
    w.StartArray();
    // The three arrays share the slot number, so m_nGoalCount must not exceed their length.
    for (int32_t s = 0; s < l.m_nGoalCount; ++s) {
        w.StartObject();
        member(w, "kind", l.m_nGoalKind[s]);
        member(w, "done", l.m_nGoalDone[s]);
        member(w, "need", l.m_nGoalNeed[s]);
        w.EndObject();
    }
    w.EndArray();
    const GameBoard* board = l.board();
    // Without a board both sizes are 0, in keeping with the empty "cells" that follows.
    member(w, "rows", board ? board->rowCount() : 0);
    member(w, "cols", board ? board->colCount() : 0);
    cells(w, board);
    list(w, "sounds", lists.m_vSounds);
    list(w, "requests", lists.m_vRequests);
    list(w, "host", lists.m_vHost);
    w.EndObject();
    return std::string(text.GetString(), text.GetSize());
}

} // namespace script
