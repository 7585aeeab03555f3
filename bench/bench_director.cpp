// Speed of one director frame with 2,000 nodes: each running a sequence of moves and scales, or
// only one in forty of them (a board at rest with a few pieces moving); and of a board's frames
// while its pieces fall: each falling piece drawn in front and put back as it lands, pieces cleared
// and new ones added, in a layer of about a hundred with more nodes drawn after it.
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"

#include <benchmark/benchmark.h>

#include <vector>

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

// Every frame three pieces start a ten-frame fall in front of the others and go back as they land;
// every fourth frame one piece is cleared and a new one added.
void BM_DirectorFrameFallingPieces(benchmark::State& state) {
    zb::Director& director = zb::Director::getInstance();
    director.reset();
    auto scene = zb::Scene::create();
    director.runWithScene(scene);
    auto layer = zb::Node::create();
    scene->addChild(layer);
    for (int i = 0; i < 40; ++i)
        scene->addChild(zb::Sprite::create(), 1); // the heads-up display drawn over the board
    const int count = static_cast<int>(state.range(0));
    std::vector<zb::Node*> pieces;
    for (int i = 0; i < count; ++i) {
        auto piece = zb::Sprite::create();
        layer->addChild(piece);
        pieces.push_back(piece.get());
    }
    uint64_t frame = 0;
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            zb::Node* piece = pieces[next++ % pieces.size()];
            if (piece->getNumberOfRunningActions() > 0) continue;
            piece->setLocalZOrder(5);
            piece->runAction(zb::Sequence::create(zb::MoveBy::create(10.0f / 60.0f, zb::Vec2(0, -88)),
                                                  zb::CallFunc::create([piece] {
                                                      piece->setLocalZOrder(0);
                                                      piece->setPosition(0, 0);
                                                  })));
        }
        if (++frame % 4 == 0) {
            const size_t at = next % pieces.size();
            if (pieces[at]->getNumberOfRunningActions() == 0) {
                pieces[at]->removeFromParent();
                auto piece = zb::Sprite::create();
                layer->addChild(piece);
                pieces[at] = piece.get();
            }
        }
        director.stepTicks(zb::kTicksPerFrame);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    director.reset();
}

} // namespace

BENCHMARK(BM_DirectorFrame2000Nodes)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectorFrame2000NodesFewMoving)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectorFrameFallingPieces)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
