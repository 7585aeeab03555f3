// Board speed: simulated frames per second of a settled 9 x 9 board, and complete turns per second.
#include "BenchLevel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using benchlevel::frame;
using benchlevel::SilentDialogs;

// One level screen on the busy 9 x 9 fixture with a fixed seed.
struct Level {
    SilentDialogs dialogs;
    zb::Ptr<GameLayer> layer;
    long frames = 0;
    long stepped = 0;       // frames run one by one
    bool skipQuiet = false; // jump the clock over quiet frames, as the simulator does

    explicit Level(long seed, bool skip = false, bool effects = true) : skipQuiet(skip) {
        layer = benchlevel::openFixtureLevel(dialogs, "board/busy_9x9.xml", seed, effects);
        zb::Director::getInstance().setLazyActions(skip);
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
        for (long i = 0; i < 600 * 60;) {
            frame();
            ++frames;
            ++stepped;
            ++i;
            if (ready() || layer->m_bLevelDecided) {
                return;
            }
            if (skipQuiet) {
                const long jumped = static_cast<long>(
                    zb::Director::getInstance().skipQuietFrames(static_cast<uint64_t>(600 * 60 - i)));
                frames += jumped;
                i += jumped;
                if (jumped > 0 && (ready() || layer->m_bLevelDecided)) {
                    return;
                }
            }
        }
    }
    // The turn's two halves, kept out of line so a profiler can count them alone
    // (valgrind --tool=callgrind --toggle-collect='*turnMove*' --toggle-collect='*turnSettle*').
    [[gnu::noinline]] bool turnMove() { return move(); }
    [[gnu::noinline]] void turnSettle() { settle(); }
    // The first swap that makes a line; false when the board has none.
    bool move() {
        GameBoard& b = *layer->board();
        for (int32_t cell = 0; cell < 81; ++cell) {
            for (int32_t dir = 1; dir <= 4; ++dir) {
                int32_t code = b.canSwapCandy(cell, dir, 0);
                if (code == 1 || code == 2) {
                    float x = b.cellCentreX(cell), y = b.cellCentreY(cell);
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

// A complete turn: a swap that makes a line, then every frame until the board is ready again (skip:1:
// jumping the clock over quiet frames as the simulator does; effects:0: no effects built, only their
// sounds played, as in the playtester's runs).
void BM_CompleteTurn(benchmark::State& state) {
    const bool skip = state.range(0) != 0;
    const bool effects = state.range(1) != 0;
    auto level = std::make_unique<Level>(42, skip, effects);
    long seed = 42;
    long frames = 0;
    long stepped = 0;
    long rebuilds = 0;
    for (auto _ : state) {
        // A board without a move, or out of moves, starts over (no reshuffle yet).
        if (no_moves_flag || level->layer->m_bLevelDecided || !level->turnMove()) {
            state.PauseTiming();
            level.reset(); // the old level screen leaves the director before the new one runs
            level = std::make_unique<Level>(++seed, skip, effects);
            ++rebuilds;
            state.ResumeTiming();
            level->turnMove();
        }
        long before = level->frames;
        long steppedBefore = level->stepped;
        level->turnSettle();
        frames += level->frames - before;
        stepped += level->stepped - steppedBefore;
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/move"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["stepped/move"] = static_cast<double>(stepped) / static_cast<double>(state.iterations());
    state.counters["new boards"] = static_cast<double>(rebuilds);
}
// ZEMBRILO_BENCH_TURNS=N plays exactly N turns, so a profiler counts the same turns every run.
int registerCompleteTurn() {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark("BM_CompleteTurn", BM_CompleteTurn)
                                            ->ArgNames({"skip", "effects"})
                                            ->Args({0, 1})
                                            ->Args({1, 1})
                                            ->Args({1, 0});
    if (const char* turns = std::getenv("ZEMBRILO_BENCH_TURNS")) b->Iterations(std::max(1, std::atoi(turns)));
    return 0;
}
const int s_nCompleteTurn = registerCompleteTurn();

} // namespace

int main(int argc, char** argv) {
    return benchlevel::runBenchmarks(argc, argv, "bench_board");
}
