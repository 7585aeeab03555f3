// Speed of one director frame with 2,000 nodes, each running a sequence of moves and scales.
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DirectorFrame2000Nodes(benchmark::State& state) {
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

} // namespace

BENCHMARK(BM_DirectorFrame2000Nodes)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
