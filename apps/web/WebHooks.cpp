// What the web page asks the game: the screen on show, the store, a cell's place, a frozen clock.
#include "script/LevelDump.h"
#include "script/Screens.h"

#include "app/Progress.h"
#include "board/BoardModel.h"
#include "board/GameBoard.h"
#include "board/GameFlags.h"
#include "platform/core/WallClock.h"
#include "play/GameLayer.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

namespace {

// The answer stays valid until the next call from the page.
const char* answer(std::string text) {
    static std::string s_strAnswer;
    s_strAnswer = std::move(text);
    return s_strAnswer.c_str();
}

} // namespace

extern "C" {

// {"frame":F,"scene":NAME,"layers":[...]}, the class names of the screen and dialogs on show.
EMSCRIPTEN_KEEPALIVE const char* zembrilo_screen(int frame) {
    return answer(script::screenJson(frame));
}

// {"disk":{...},"memory":{...}}: the store file's values and those the game holds.
EMSCRIPTEN_KEEPALIVE const char* zembrilo_store() {
    return answer(script::storeJson());
}

// A page that wants the same boards as a headless run stops the wall clock: every level screen
// is then seeded with this value. Called before the game starts.
EMSCRIPTEN_KEEPALIVE void zembrilo_freeze_clock(double millis) {
    const auto value = static_cast<int64_t>(millis);
    zb::setWallClockMillisSource([value] { return value; });
}

// {"x":X,"y":Y}: the centre of a board cell in design points, or "" without a level screen.
EMSCRIPTEN_KEEPALIVE const char* zembrilo_cell_point(int col, int row) {
    GameLayer* layer = GameLayer::getInstance();
    if (!layer || !layer->board()) return answer("");
    const zb::Vec2 at = layer->board()->convertToWorldSpace(
        zb::Vec2((static_cast<float>(col) + 0.5f) * kCellSize, (static_cast<float>(row) + 0.5f) * kCellSize));
    char text[64];
    std::snprintf(text, sizeof text, "{\"x\":%.2f,\"y\":%.2f}", at.x, at.y);
    return answer(text);
}

// 1 when the level screen on show takes a swap: the board is still, no dialog and no booster.
EMSCRIPTEN_KEEPALIVE int zembrilo_ready_for_move() {
    const GameLayer* layer = GameLayer::getInstance();
    const GameBoard* board = layer ? layer->board() : nullptr;
    return board && board->isReadyForMove() && !no_moves_flag && !no_times_flag && !g_GameOver &&
                   !g_GamePause && !g_GameWin && layer->selectedBooster() < 0 && !layer->m_bBoosterInUse &&
                   !layer->hasFlyingGoals()
               ? 1
               : 0;
}

// The level screen as the simulator's `dump` prints it, or "" without one.
EMSCRIPTEN_KEEPALIVE const char* zembrilo_level_state(int frame) {
    GameLayer* layer = GameLayer::getInstance();
    if (!layer) return answer("");
    return answer(script::levelDumpJson(*layer, g_nLevelIndex, frame, layer->m_nSeed, script::DumpLists{}));
}

} // extern "C"
