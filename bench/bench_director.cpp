// Speed of one director frame with 2,000 nodes: each running a sequence of moves and scales, or
// only one in forty of them (a board at rest with a few pieces moving).
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"

#include <benchmark/benchmark.h>

namespace {

// 2,000 sprites in the running scene; every `every`-th one runs a sequence for ever.
void runFrames(benchmark::State& state, int every) {
    zb::Director& director = zb::Director::getInstance();
    director.reset();
    auto scene = zb::Scene::create();
    director.runWithScene(scene);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto node = zb::Sprite::create();
        node->setContentSize({88, 88});
        node->setPosition(static_cast<float>(i % 9) * 88.0f, static_cast<float>(i / 9 % 9) * 88.0f);
        scene->addChild(node, i % 3);
        if (i % every != 0) continue;
        node->runAction(zb::RepeatForever::create(zb::Sequence::create(
            zb::MoveBy::create(0.3f, zb::Vec2(88, 0)), zb::ScaleTo::create(0.2f, 1.2f),
            zb::Spawn::create(zb::MoveBy::create(0.25f, zb::Vec2(-88, 0)), zb::ScaleTo::create(0.25f, 1.0f)),
            zb::DelayTime::create(0.1f))));
    }
    for (auto _ : state)
        director.stepTicks(zb::kTicksPerFrame);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    director.reset();
}

void BM_DirectorFrame2000Nodes(benchmark::State& state) {
    runFrames(state, 1);
}

void BM_DirectorFrame2000NodesFewMoving(benchmark::State& state) {
    runFrames(state, 40);
}

} // namespace

BENCHMARK(BM_DirectorFrame2000Nodes)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectorFrame2000NodesFewMoving)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
