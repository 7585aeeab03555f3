// Frames per second of the whole game headless (zembrilo-sim --game): on the world map (its clouds,
// its animations, the daily sign-in over it) and inside level 1 (help overlay, hints, the level's
// own animations), each over one simulated minute from a fresh start, so both stay what a player
// sees rather than a screen left alone for hours; and the cost of a draw list of the map.
#include "GameSession.h"

#include "platform/core/Director.h"
#include "platform/core/DrawList.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

// A session brought to a point by script lines; false (the benchmark skipped) when a line fails.
bool prepare(GameSession& session, std::initializer_list<const char*> lines, benchmark::State& state) {
    for (const char* line : lines) {
        std::ostringstream out;
        script::GameScript::Failure failure;
        if (!session.script().runLine(line, out, failure)) {
            state.SkipWithError((std::string(line) + ": " + failure.m_strMessage).c_str());
            return false;
        }
    }
    return true;
}

void frames(benchmark::State& state, std::initializer_list<const char*> lines) {
    zb::setLogSink([](zb::LogLevel, const std::string&) {});
    {
        GameSession session(GameSession::Options{});
        if (prepare(session, lines, state)) {
            for (auto _ : state)
                session.frame();
            state.counters["frames_per_second"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        }
    }
    zb::setLogSink(nullptr);
}

void BM_GameModeFrameOnTheMap(benchmark::State& state) {
    frames(state, {"seed 7", "wait-for LevelLayer", "run 3"});
}

void BM_GameModeFrameInALevel(benchmark::State& state) {
    frames(state, {"seed 7", "wait-for LevelLayer", "level 1"});
}

void BM_GameModeDrawListOfTheMap(benchmark::State& state) {
    zb::setLogSink([](zb::LogLevel, const std::string&) {});
    {
        GameSession session(GameSession::Options{});
        if (prepare(session, {"seed 7", "wait-for LevelLayer", "run 3"}, state)) {
            size_t draws = 0;
            for (auto _ : state) {
                const zb::DrawList list = session.drawList();
                draws = list.size();
                benchmark::DoNotOptimize(list.data());
            }
            state.counters["draws"] = static_cast<double>(draws);
        }
    }
    zb::setLogSink(nullptr);
}

} // namespace

// One simulated minute per run.
BENCHMARK(BM_GameModeFrameOnTheMap)->Iterations(3600)->Repetitions(3);
BENCHMARK(BM_GameModeFrameInALevel)->Iterations(3600)->Repetitions(3);
BENCHMARK(BM_GameModeDrawListOfTheMap);
BENCHMARK_MAIN();
