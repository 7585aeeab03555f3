// Speed of the special pairs: complete moves per second for each pair on a 9 x 9 board that refills.
#include "BenchLevel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using benchlevel::frame;
using benchlevel::SilentDialogs;

// The level screen on the pairs' 9 x 9 fixture (new pieces fall in at the top).
struct Level {
    SilentDialogs dialogs;
    zb::Ptr<GameLayer> layer;
    long frames = 0;

    Level() {
        layer = benchlevel::openFixtureLevel(dialogs, "board/specials/every_pair.xml", 11);
        settle();
    }
    ~Level() {
        zb::Director::getInstance().reset();
        layer.reset();
    }
    void settle() {
        for (int i = 0; i < 600 * 60; ++i) {
            frame();
            ++frames;
            if ((layer->board()->isReadyForMove() && !g_GamePause) || layer->m_bLevelDecided) {
                return;
            }
        }
    }
    // Gives (4, 4) and (5, 4) the pair's forms and swaps them.
    void pairMove(int32_t nFormA, int32_t nFormB) {
        GameBoard& b = *layer->board();
        CandyBlock* a = b.getCandy(4, 4);
        CandyBlock* c = b.getCandy(5, 4);
        if (!a || !c) {
            return;
        }
        for (CandyBlock* p : {a, c}) {
            if (p->m_nSpecial != SPECIAL_NONE || p->m_nType > JEWEL_COLOR_5) {
                p->initWithIndex(JEWEL_COLOR_0 + p->getIndex() % 5, p->getIndex());
                p->runCandyAction(SPECIAL_NONE);
            }
            p->setTag(0);
            p->m_bCanSecondBomb = true;
        }
        a->runCandyAction(nFormA);
        c->runCandyAction(nFormB);
        float x = b.cellCentreX(a->getIndex()), y = b.cellCentreY(a->getIndex());
        if (b.onTouchBegan({x, y})) {
            b.onTouchEnded({x + 40.0f, y});
        }
    }
};

void BM_PairMove(benchmark::State& state) {
    const int32_t formA = static_cast<int32_t>(state.range(0));
    const int32_t formB = static_cast<int32_t>(state.range(1));
    auto level = std::make_unique<Level>();
    long frames = 0;
    for (auto _ : state) {
        if (level->layer->m_bLevelDecided || level->layer->m_nMovesLeft < 2) {
            state.PauseTiming();
            level.reset();
            level = std::make_unique<Level>();
            state.ResumeTiming();
        }
        long before = level->frames;
        level->pairMove(formA, formB);
        level->settle();
        frames += level->frames - before;
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/move"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
// Row with column, line with bomb, two bombs, clearer with a bomb, two clearers, wheel with a line.
BENCHMARK(BM_PairMove)
    ->Args({SPECIAL_ROW, SPECIAL_COL})
    ->Args({SPECIAL_ROW, SPECIAL_BOMB})
    ->Args({SPECIAL_BOMB, SPECIAL_BOMB})
    ->Args({SPECIAL_SAME, SPECIAL_BOMB})
    ->Args({SPECIAL_SAME, SPECIAL_SAME})
    ->Args({SPECIAL_WHEEL, SPECIAL_ROW});

} // namespace

int main(int argc, char** argv) {
    return benchlevel::runBenchmarks(argc, argv, "bench_specials");
}
