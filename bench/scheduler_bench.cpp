// The frame's scheduler with many routines waiting, as the match's footballers, keepers and
// panels keep theirs: a frame that wakes none of them should cost little per routine.
#include <benchmark/benchmark.h>

#include "platform/world.h"

namespace {

struct Owner : pf::Component {
    const char* typeName() const override { return "Owner"; }
    bool runsPerFrame() const override { return false; }
};

pf::Routine waitLong() {
    for (;;) co_await pf::WaitSeconds{3600.0};
}

pf::Routine everyFrame() {
    for (;;) co_await pf::NextFrame{};
}

// `state.range(0)` routines waiting an hour, scattered among the world's other allocations, and
// one more resumed every frame.
void BM_FrameWithRoutinesWaiting(benchmark::State& state) {
    pf::World w;
    std::vector<pf::GameObject*> spread;
    for (int i = 0; i < 4 * state.range(0); ++i) spread.push_back(w.create("filler"));
    auto* owner = w.create("owner")->add<Owner>();
    if (!w.start()) { state.SkipWithError("world did not start"); return; }
    for (int64_t i = 0; i < state.range(0); ++i) {
        owner->startRoutine(waitLong());
        w.create("between");  // the frames do not sit side by side
    }
    owner->startRoutine(everyFrame());
    for (auto _ : state) w.step(1.0 / 60);
    state.counters["routines"] = double(w.routineCount());
}
BENCHMARK(BM_FrameWithRoutinesWaiting)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Components with a step in one pass only (as the match's animators, footballers and cameras
// have) or in none (its sound, replay and panel parts, which live on routines): each pass
// steps only those with a step there.
struct Steps : pf::Component {
    float sum = 0.0f;
    const char* typeName() const override { return "Steps"; }
    void update() override { sum += 1.0f; }
};
struct LateSteps : pf::Component {
    float sum = 0.0f;
    const char* typeName() const override { return "LateSteps"; }
    void lateUpdate() override { sum += 1.0f; }
};
struct Stepless : pf::Component {
    const char* typeName() const override { return "Stepless"; }
};

void BM_FramePassesOverComponents(benchmark::State& state) {
    pf::World w;
    for (int64_t i = 0; i < state.range(0); ++i) {
        w.create("a")->add<Steps>();
        w.create("b")->add<LateSteps>();
        w.create("c")->add<Stepless>();
    }
    if (!w.start()) { state.SkipWithError("world did not start"); return; }
    for (auto _ : state) w.step(1.0 / 60);
    state.counters["components"] = double(3 * state.range(0));
}
BENCHMARK(BM_FramePassesOverComponents)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
