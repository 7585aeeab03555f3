// Fuzz target: a level text built into a real level screen and played for a few dozen moves.
// A file the reader takes must give a board that settles after every move and never breaks memory.
#include "FuzzSupport.h"

#include "app/Progress.h"
#include "board/GameBoard.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Rand48.h"
#include "platform/core/Scene.h"
#include "platform/core/WallClock.h"
#include "play/GameLayer.h"
#include "play/PlayDialogs.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMoves = 40;
// The simulator's own patience: ten simulated minutes from one move to a quiet board.
constexpr int kSettleFrames = 600 * 60;

// The dialogs answer at once, as the simulator's do: play on, give up when out of moves.
class QuickDialogs final : public PlayDialogs {
public:
    void showGoalDialog(GameLayer& layer) override { layer.afterTagertMoveBack(-1); }
    bool showHelpOverlay(GameLayer&) override { return false; }
    void showContinueOffer(GameLayer& layer, int32_t) override { layer.showLose(); }
    void showLevelLost(GameLayer&) override {}
    void showLevelComplete(GameLayer&, int32_t) override {}
    void showPause(GameLayer&) override {}
    void showBuyBooster(GameLayer& layer, int32_t) override { layer.onBuyBoosterClosed(); }
    void levelBegin(int32_t) override {}
    void levelSucceeded(int32_t) override {}
};

bool isReady(GameLayer& layer) {
    const GameBoard* board = layer.board();
    return board->isReadyForMove() && !no_moves_flag && !no_times_flag && !g_GameOver && !g_GamePause &&
           !g_GameWin && layer.selectedBooster() < 0 && !layer.m_bBoosterInUse && !layer.hasFlyingGoals();
}

// Steps until the board is quiet or the level is decided; false when neither happens in time.
bool settle(GameLayer& layer) {
    for (int i = 0; i < kSettleFrames; ++i) {
        if (layer.m_bLevelDecided) {
            return true;
        }
        zb::Director::getInstance().stepTicks(zb::kTicksPerFrame);
        if (layer.m_bLevelDecided || isReady(layer)) {
            return true;
        }
    }
    return false;
}

// The moves a player could make now (swap codes above 0), as cell and direction 1 up .. 4 right.
std::vector<std::pair<int32_t, int32_t>> goodMoves(GameBoard& board) {
    std::vector<std::pair<int32_t, int32_t>> moves;
    for (int32_t cell = 0; cell < board.rowCount() * board.colCount(); ++cell) {
        for (int32_t dir = 1; dir <= 4; ++dir) {
            if (board.canSwapCandy(cell, dir) > 0) {
                moves.emplace_back(cell, dir);
            }
        }
    }
    board.clearDeletedCandys();
    return moves;
}

void swap(GameBoard& board, int32_t cell, int32_t dir) {
    const float x = board.cellCentreX(cell);
    const float y = board.cellCentreY(cell);
    const float dx = dir == 4 ? 40.0f : dir == 3 ? -40.0f : 0.0f;
    const float dy = dir == 1 ? 40.0f : dir == 2 ? -40.0f : 0.0f;
    if (board.onTouchBegan({x, y})) {
        board.onTouchEnded({x + dx, y + dy});
    }
}

uint32_t hashOf(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

void prepare() {
    fuzzsupport::silenceLog();
    char path[] = "/tmp/zembrilo-fuzz-play-XXXXXX";
    if (mkdtemp(path) != nullptr) {
        zb::KeyValueStore::getInstance().open(std::string(path) + "/UserDefault.store");
    }
    zb::setWallClockMillisSource([] { return static_cast<int64_t>(1767225600000LL); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_bReady = (prepare(), true);
    (void)s_bReady;
    using fuzzsupport::check;
    const std::string text = fuzzsupport::text(data, size);

    zb::Director::getInstance().reset();
    zb::KeyValueStore::getInstance().clear();
    resetProgressGlobals();
    resetGameFlags();
    g_nLevelIndex = 1;

    QuickDialogs dialogs;
    zb::Ptr<GameLayer> layer = GameLayer::create(&dialogs, [](const std::string&) {});
    zb::Director::getInstance().runWithScene(GameLayer::createScene(layer));
    if (layer->createFromText(text, "fuzz.xml")) {
        // Play moves drawn from the text itself, so a failing input replays the same game.
        zb::zsrand48(static_cast<long>(hashOf(text)));
        check(settle(*layer), "a new board settles");
        for (int move = 0; move < kMoves && !layer->m_bLevelDecided; ++move) {
            GameBoard& board = *layer->board();
            const auto moves = goodMoves(board);
            const int32_t cells = board.rowCount() * board.colCount();
            if (!moves.empty() && zb::zlrand48() % 4 != 0) {
                const auto& m = moves[static_cast<size_t>(zb::zlrand48() % static_cast<long>(moves.size()))];
                swap(board, m.first, m.second);
            } else {
                swap(board, static_cast<int32_t>(zb::zlrand48() % cells),
                     static_cast<int32_t>(zb::zlrand48() % 4) + 1);
            }
            check(settle(*layer), "the board settles after every move");
        }
    }
    zb::Director::getInstance().reset();
    layer.reset();
    return 0;
}
