// Speed of the special pairs: complete moves per second for each pair on a 9 x 9 board that refills.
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

// The level screen on the pairs' 9 x 9 fixture (new pieces fall in at the top).
struct Level {
    SilentDialogs dialogs;
    zb::Ptr<GameLayer> layer;
    long frames = 0;

    Level() {
        zb::Director::getInstance().reset();
        resetProgressGlobals();
        zb::SpriteFrameCache& cache = zb::SpriteFrameCache::getInstance();
        if (!cache.hasSpriteFrame("f0.png")) {
            std::string list;
            zb::FileUtils::readWholeFile(std::string(ZEMBRILO_FIXTURES) + "/frames/jewels.plist", list);
            cache.addSpriteFramesWithContent(list, "jewels.png", "jewels.plist");
        }
        zb::setWallClockMillisSource([]() { return static_cast<int64_t>(11); });
        std::string text;
        zb::FileUtils::readWholeFile(std::string(ZEMBRILO_FIXTURES) + "/board/specials/every_pair.xml", text);
        layer = GameLayer::create(&dialogs, nullptr);
        zb::Director::getInstance().runWithScene(GameLayer::createScene(layer));
        layer->createFromText(text, "every_pair.xml");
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
        float x = cellCentreX(a->getIndex()), y = cellCentreY(a->getIndex());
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

BENCHMARK_MAIN();
