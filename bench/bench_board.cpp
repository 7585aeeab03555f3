// Board speed: simulated frames per second of a settled 9 x 9 board, and complete turns per second.
#include "app/Progress.h"
#include "board/GameFlags.h"
#include "platform/core/Director.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/WallClock.h"
#include "play/GameLayer.h"
#include "play/PlayDialogs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void frame() {
    zb::Director::getInstance().stepTicks(zb::kTicksPerFrame);
}

class SilentDialogs final : public PlayDialogs {
public:
    void showGoalDialog(GameLayer& layer) override { layer.afterTagertMoveBack(-1); }
    bool showHelpOverlay(GameLayer&) override { return false; }
    void showContinueOffer(GameLayer& layer, int32_t) override { layer.showLose(); }
    void showLevelLost(GameLayer&) override {}
    void showLevelComplete(GameLayer&, int32_t) override {}
    void showPause(GameLayer&) override {}
    void levelBegin(int32_t) override {}
    void levelSucceeded(int32_t) override {}
};

// One level screen on the busy 9 x 9 fixture with a fixed seed.
struct Level {
    SilentDialogs dialogs;
    zb::Ptr<GameLayer> layer;
    long frames = 0;

    explicit Level(long seed) {
        zb::Director::getInstance().reset();
        resetProgressGlobals();
        zb::SpriteFrameCache& frames = zb::SpriteFrameCache::getInstance();
        if (!frames.hasSpriteFrame("f0.png")) {
            std::string list;
            zb::FileUtils::readWholeFile(std::string(ZEMBRILO_FIXTURES) + "/frames/jewels.plist", list);
            frames.addSpriteFramesWithContent(list, "jewels.png", "jewels.plist");
        }
        zb::setWallClockMillisSource([seed]() { return static_cast<int64_t>(seed); });
        std::string text;
        zb::FileUtils::readWholeFile(std::string(ZEMBRILO_FIXTURES) + "/board/busy_9x9.xml", text);
        layer = GameLayer::create(&dialogs, nullptr);
        zb::Director::getInstance().runWithScene(GameLayer::createScene(layer));
        layer->createFromText(text, "busy_9x9.xml");
        settle();
    }
    ~Level() {
        zb::Director::getInstance().reset();
        layer.reset();
    }
    bool ready() const {
        return layer->board()->isReadyForMove() && !g_GameOver && !g_GamePause && !no_moves_flag &&
               !layer->hasFlyingGoals();
    }
    void settle() {
        for (int i = 0; i < 600 * 60; ++i) {
            frame();
            ++frames;
            if (ready() || layer->m_bLevelDecided) {
                return;
            }
        }
    }
    // The first swap that makes a line; false when the board has none.
    bool move() {
        GameBoard& b = *layer->board();
        for (int32_t cell = 0; cell < 81; ++cell) {
            for (int32_t dir = 1; dir <= 4; ++dir) {
                int32_t code = b.canSwapCandy(cell, dir, 0);
                if (code == 1 || code == 2) {
                    float x = cellCentreX(cell), y = cellCentreY(cell);
                    float dx = dir == 4 ? 40.0f : dir == 3 ? -40.0f : 0.0f;
                    float dy = dir == 1 ? 40.0f : dir == 2 ? -40.0f : 0.0f;
                    if (b.onTouchBegan({x, y})) {
                        b.onTouchEnded({x + dx, y + dy});
                    }
                    return true;
                }
            }
        }
        return false;
    }
};

void BM_SettledBoardFrame(benchmark::State& state) {
    Level level(42);
    for (auto _ : state) {
        frame();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SettledBoardFrame);

void BM_CompleteTurn(benchmark::State& state) {
    auto level = std::make_unique<Level>(42);
    long seed = 42;
    long frames = 0;
    long rebuilds = 0;
    for (auto _ : state) {
        // A board without a move, or out of moves, starts over (no reshuffle yet).
        if (no_moves_flag || level->layer->m_bLevelDecided || !level->move()) {
            state.PauseTiming();
            level.reset(); // the old level screen leaves the director before the new one runs
            level = std::make_unique<Level>(++seed);
            ++rebuilds;
            state.ResumeTiming();
            level->move();
        }
        long before = level->frames;
        level->settle();
        frames += level->frames - before;
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/move"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["new boards"] = static_cast<double>(rebuilds);
}
BENCHMARK(BM_CompleteTurn);

} // namespace

BENCHMARK_MAIN();
