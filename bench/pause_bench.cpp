// A paused match frame after a pause of 0, 100,000 and 200,000 frames with the followers in rest
// mode: the cost of a frame and the pending calls must not grow with the length of the pause.
#include <benchmark/benchmark.h>

#include <string>

#include "runner/match_runner.h"
#include "match/manager.h"

namespace {

void BM_PausedFrame(benchmark::State& state) {
    Options o;
    o.headless = true;
    o.autopilot = true;
    o.skipIntro = true;
    o.seed = 11;
    o.sceneFile = std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json";
    MatchRunner runner(o);
    std::string error;
    if (!runner.load(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 60 * 30; ++i) runner.frame(1.0 / 60);
    runner.manager()->groupMoveToDefultPoo();
    if (!runner.tap("btn_pause")) {
        state.SkipWithError("no pause control showing");
        return;
    }
    for (int64_t i = 0; i < state.range(0); ++i) runner.frame(1.0 / 60);
    for (auto _ : state) runner.frame(1.0 / 60);
    state.counters["pending_calls"] = double(runner.world()->pendingInvokeCount());
}
BENCHMARK(BM_PausedFrame)->Arg(0)->Arg(100000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
