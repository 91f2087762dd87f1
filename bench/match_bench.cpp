// Benchmarks of the whole game: one frame of open play in the loaded match scene with every
// component running, the scene load, and a whole headless match from kick-off to full time.
#include <benchmark/benchmark.h>

#include <string>

#include "app/register_components.h"
#include "runner/match_runner.h"
#include "match/manager.h"
#include "platform/log.h"

namespace {

Options benchOptions() {
    Options o;
    o.headless = true;
    o.autopilot = true;
    o.skipIntro = true;
    o.seed = 11;
    o.sceneFile = std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json";
    return o;
}

void BM_OpenPlayFrame(benchmark::State& state) {
    MatchRunner runner(benchOptions());
    std::string error;
    if (!runner.load(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Warm up past the kick-off so that twenty footballers are chasing, carrying and kicking.
    for (int i = 0; i < 60 * 20; ++i) runner.frame(1.0 / 60);
    for (auto _ : state) runner.frame(1.0 / 60);
}
BENCHMARK(BM_OpenPlayFrame)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        MatchRunner runner(benchOptions());
        std::string error;
        if (!runner.load(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(runner.world());
    }
}
BENCHMARK(BM_SceneLoad)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// A whole 6-minute match, introduction included, as `--until full-time` runs it.
void BM_WholeMatch(benchmark::State& state) {
    for (auto _ : state) {
        Options o = benchOptions();
        o.skipIntro = false;
        o.untilFullTime = true;
        o.length = 0;
        MatchRunner runner(o);
        std::string error;
        if (!runner.load(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        uint64_t frames = 0;
        while (!runner.finished() && frames < 60ull * 3600) {
            runner.frame(1.0 / 60);
            ++frames;
        }
        state.counters["frames"] = double(frames);
    }
}
BENCHMARK(BM_WholeMatch)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmarks' own entry: the game's components are made known before any scene loads.
int main(int argc, char** argv) {
    registerGameComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
