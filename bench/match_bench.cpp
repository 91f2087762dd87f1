// Benchmarks of the whole game: one frame of open play in the loaded match scene with every
// component running, the client's view of it, the scene load, and a whole headless match from
// kick-off to full time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/register_components.h"
#include "cameras/shot_picture.h"
#include "runner/match_runner.h"
#include "runner/match_stats.h"
#include "runner/trace.h"
#include "match/manager.h"
#include "keeper/goler.h"
#include "match/nearest.h"
#include "players/player.h"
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

// A loaded match scene, `warmUpFrames` frames on; null with the benchmark skipped when the scene
// cannot be loaded.
std::unique_ptr<MatchRunner> loadedMatch(benchmark::State& state, const Options& o, int warmUpFrames) {
    auto runner = std::make_unique<MatchRunner>(o);
    std::string error;
    if (!runner->load(&error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    for (int i = 0; i < warmUpFrames; ++i) runner->frame(1.0 / 60);
    return runner;
}

// Past the kick-off, twenty footballers are chasing, carrying and kicking.
constexpr int kPastKickOff = 60 * 20;

void BM_OpenPlayFrame(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), kPastKickOff);
    if (!runner) return;
    for (auto _ : state) runner->frame(1.0 / 60);
}
BENCHMARK(BM_OpenPlayFrame)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The same frame while a trace is written (to /dev/null): the lines are built only then, so the
// difference to BM_OpenPlayFrame is what writing a trace costs.
void BM_OpenPlayFrameTraced(benchmark::State& state) {
    Options o = benchOptions();
    o.traceFile = "/dev/null";
    auto runner = loadedMatch(state, o, kPastKickOff);
    if (!runner) return;
    for (auto _ : state) runner->frame(1.0 / 60);
}
BENCHMARK(BM_OpenPlayFrameTraced)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Asking every object of the match scene for a footballer, as the game's loops over the scene
// do: an answer kept per type, not a walk over each object's components.
void BM_ComponentLookup(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), 0);
    if (!runner) return;
    const auto& objects = runner->world()->objects;
    for (auto _ : state) {
        int found = 0;
        for (auto& o : objects) found += o->get<player>() != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["objects"] = double(objects.size());
}
BENCHMARK(BM_ComponentLookup)->Unit(benchmark::kMicrosecond);

// The trace's end of a frame with no file written and the match in numbers reading it, as in
// every headless match: the traced fields and the footballers' role flags checked for changes
// (none here, after the first frame).
void BM_TraceEndOfFrameWithoutFile(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), kPastKickOff);
    if (!runner) return;
    Trace trace("");
    MatchStatsReader reader;
    trace.figures = &reader;
    trace.attach(runner->world(), runner->manager(), 0);
    uint64_t frame = 0;
    for (auto _ : state) trace.endFrame(++frame);
}
BENCHMARK(BM_TraceEndOfFrameWithoutFile)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

// A search over the match scene answered from a kept list (argument 0) against the same
// answer found the old way (argument 1).
template <class Kept, class Old> void keptAgainstOld(benchmark::State& state, Kept kept, Old old) {
    auto runner = loadedMatch(state, benchOptions(), 0);
    if (!runner) return;
    const pf::World& w = *runner->world();
    const bool useOld = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(useOld ? old(w) : kept(w));
}

// Everybody on the pitch for the replay's and the celebration's searches for a clear lens:
// read from the tag index, against the active objects of each tag listed first.
void BM_EverybodyOnThePitch(benchmark::State& state) {
    keptAgainstOld(
        state, [](const pf::World& w) { return shot::everybodyBut(w, nullptr).size(); },
        [](const pf::World& w) {
            std::vector<const pf::GameObject*> out;
            for (const char* tag : {"Player", "Goalkeeper"})
                for (const pf::GameObject* o : w.findAllWithTag(tag)) out.push_back(o);
            return out.size();
        });
}
BENCHMARK(BM_EverybodyOnThePitch)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// The restart camera's search for the keeper holding the ball: the kept list of the match
// scene's keepers, against a walk asking every object for one.
void BM_KeepersOfTheScene(benchmark::State& state) {
    const auto keeper = [](const pf::GameObject& o) { return o.activeInHierarchy() && o.get<goler>() != nullptr; };
    keptAgainstOld(
        state,
        [&](const pf::World& w) {
            int found = 0;
            for (const pf::GameObject* o : w.holding<goler>()) found += keeper(*o);
            return found;
        },
        [&](const pf::World& w) {
            int found = 0;
            for (const auto& o : w.objects) found += keeper(*o);
            return found;
        });
}
BENCHMARK(BM_KeepersOfTheScene)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// The objects found by tag in a frame of a celebration or replay: every footballer and keeper
// (the camera searches) and the ball (the ball camera), over the match scene's objects.
void BM_FindByTag(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), 0);
    if (!runner) return;
    const pf::World& w = *runner->world();
    for (auto _ : state) {
        size_t found = w.findAllWithTag("Player").size() + w.findAllWithTag("Goalkeeper").size();
        found += w.findWithTag("Ball") != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["objects"] = double(w.objects.size());
}
BENCHMARK(BM_FindByTag)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

// The role loops' question, the footballer behind each of both sides' agents, asked 100 times
// over the match scene's 22 agents (about what a frame of open play asks).
void BM_FootballerOfEveryAgent(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), 0);
    if (!runner) return;
    const Manager& m = *runner->manager();
    for (auto _ : state) {
        int carriers = 0;
        for (int round = 0; round < 100; ++round)
            for (const auto* group : {&m.agentsRG, &m.agentsLG})
                for (pf::NavAgent* a : *group)
                    if (const player* p = playerOf(a); p && !p->isPlayer) ++carriers;
        benchmark::DoNotOptimize(carriers);
    }
    state.counters["agents"] = double(m.agentsRG.size() + m.agentsLG.size());
}
BENCHMARK(BM_FootballerOfEveryAgent)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The manager's question of every frame, the nearest footballer of a side to the ball, asked
// 100 times of each side of the match scene.
void BM_NearestFootballerToTheBall(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), kPastKickOff);
    if (!runner) return;
    const Manager& m = *runner->manager();
    for (auto _ : state) {
        for (int round = 0; round < 100; ++round)
            for (const auto* group : {&m.agentsRG, &m.agentsLG})
                benchmark::DoNotOptimize(nearestAgent(*group, m.target));
    }
}
BENCHMARK(BM_NearestFootballerToTheBall)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Reading the world position of every object of the match scene (most sit one or two levels
// below another): a pose kept per transform, not a walk up the parent chain at each read.
void BM_WorldPoseRead(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), 0);
    if (!runner) return;
    const auto& objects = runner->world()->objects;
    for (auto _ : state) {
        pf::Vec3 sum(0.0f);
        for (auto& o : objects) sum += o->transform.position();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WorldPoseRead)->Unit(benchmark::kMicrosecond);

// The footballers of the match scene (each one sits under its side's object).
std::vector<pf::GameObject*> footballersOf(const MatchRunner& runner) {
    std::vector<pf::GameObject*> found;
    for (auto& o : runner.world()->objects)
        if (o->get<player>() && o->transform.parent) found.push_back(o.get());
    return found;
}

// Turning and moving every footballer through the world setters and reading the pose back, as
// the agents and the facing of the ball do every frame: the side object's inverse rotation is
// kept with its pose, not worked out again at every write below it.
void BM_ChildPoseWrite(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), 0);
    if (!runner) return;
    const std::vector<pf::GameObject*> footballers = footballersOf(*runner);
    float yaw = 0.0f;
    for (auto _ : state) {
        yaw += 0.5f;
        const pf::Quat turn = pf::eulerDegrees({0.0f, yaw, 0.0f});
        pf::Vec3 sum(0.0f);
        for (pf::GameObject* f : footballers) {
            pf::Transform& t = f->transform;
            t.setRotation(turn);
            t.setPosition(t.position() + pf::Vec3(0.0f, 0.0f, 1e-4f));
            sum += t.forward();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["footballers"] = double(footballers.size());
}
BENCHMARK(BM_ChildPoseWrite)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Every footballer turned to face the moving ball each frame, as the footballers who neither
// carry nor take a set piece are, and where two in three of them face read back, as the agents
// that move read it: a look is worked out only when it is read.
void BM_FootballersFaceTheBall(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), 0);
    if (!runner) return;
    const std::vector<pf::GameObject*> footballers = footballersOf(*runner);
    pf::Vec3 ball(0.0f);
    for (auto _ : state) {
        ball += pf::Vec3(0.01f, 0.0f, 0.02f);
        pf::Vec3 sum(0.0f);
        for (size_t i = 0; i < footballers.size(); ++i) {
            pf::Transform& t = footballers[i]->transform;
            t.lookAt(pf::Vec3(ball.x, t.position().y, ball.z));
            if (i % 3 != 0) sum += t.forward();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["footballers"] = double(footballers.size());
}
BENCHMARK(BM_FootballersFaceTheBall)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Every running footballer's animator with the name of its running state, playing it.
std::vector<std::pair<pf::Animator*, std::string>> runningFootballers(const MatchRunner& runner) {
    std::vector<std::pair<pf::Animator*, std::string>> asks;
    for (pf::GameObject* f : footballersOf(runner)) {
        auto* a = f->get<pf::Animator>();
        if (!a) continue;
        const std::string& run = f->get<player>()->runAnim;
        a->play(run);
        asks.emplace_back(a, run);
    }
    return asks;
}

// Every running footballer's animator asked for the state it plays, as the animation by speed
// did every frame: answered without searching the states.
void BM_AnimatorAskedForItsState(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), 0);
    if (!runner) return;
    const auto asks = runningFootballers(*runner);
    for (auto _ : state)
        for (auto& [animator, name] : asks) animator->play(name);
    state.counters["footballers"] = double(asks.size());
}
BENCHMARK(BM_AnimatorAskedForItsState)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

// The same asks by the state's index, found once, as the animation by speed plays its states.
void BM_AnimatorAskedForItsStateByIndex(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), 0);
    if (!runner) return;
    std::vector<std::pair<pf::Animator*, int>> asks;
    for (auto& [animator, name] : runningFootballers(*runner))
        asks.emplace_back(animator, animator->stateIndex(name));
    for (auto _ : state)
        for (auto& [animator, index] : asks) animator->playState(index);
    state.counters["footballers"] = double(asks.size());
}
BENCHMARK(BM_AnimatorAskedForItsStateByIndex)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

// The client's view of the match in open play. The window and the page ask for it several
// times a frame (the controls, the drawing, the pointers); the runner builds it once a frame
// from the scene's things found when the scene loaded, and hands the same view back until the
// frame advances. Searching the world afresh for each view is what the index saves.
void BM_ViewOfAWorldSearchedAfresh(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), kPastKickOff);
    if (!runner) return;
    for (auto _ : state) {
        MatchView v = buildMatchView(runner->world(), runner->manager(), runner->numbers());
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ViewOfAWorldSearchedAfresh)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The view built from the scene's things found once: the one build of a frame.
void BM_ViewFromTheSceneIndex(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), kPastKickOff);
    if (!runner) return;
    const ViewIndex index = indexWorld(*runner->world());
    for (auto _ : state) {
        MatchView v = buildMatchView(index, *runner->world(), runner->manager(), runner->numbers());
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ViewFromTheSceneIndex)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The client asking again within the frame: the view it already has.
void BM_ViewAskedAgainWithinTheFrame(benchmark::State& state) {
    auto runner = loadedMatch(state, benchOptions(), kPastKickOff);
    if (!runner) return;
    runner->view();
    for (auto _ : state) benchmark::DoNotOptimize(&runner->view());
    state.counters["builds"] = double(runner->viewBuilds());
}
BENCHMARK(BM_ViewAskedAgainWithinTheFrame)->Unit(benchmark::kNanosecond);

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
