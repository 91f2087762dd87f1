// Cost of the engine's physics and navigation: one frame of a pitch with twenty footballers
// running between random marks and the ball rolling about, and the build of the pitch's mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/register_components.h"
#include "platform/nav.h"
#include "platform/nav_crowd.h"
#include "platform/nav_turn.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Picks a new random mark on the pitch whenever it reaches the last one.
struct Wanderer : pf::Component {
    pf::NavAgent* agent = nullptr;
    std::mt19937* rng = nullptr;
    const char* typeName() const override { return "Wanderer"; }
    void update() override {
        if (agent->hasPath() && glm::length(agent->velocity()) > 0.05f) return;
        std::uniform_real_distribution<float> x(-8.5f, 8.5f), z(-14.0f, 14.0f);
        agent->setDestination({x(*rng), 0.0f, z(*rng)});
    }
};

// Kicks the ball towards a random spot whenever it has nearly stopped.
struct Kicker : pf::Component {
    pf::Rigidbody* ball = nullptr;
    std::mt19937* rng = nullptr;
    const char* typeName() const override { return "Kicker"; }
    void update() override {
        if (glm::length(ball->velocity()) > 0.5f) return;
        std::uniform_real_distribution<float> x(-8.0f, 8.0f), z(-13.0f, 13.0f);
        pf::Vec3 to{x(*rng), 0.0f, z(*rng)};
        pf::Vec3 dir = pf::normalizedOrZero(to - ball->transform().position());
        ball->addImpulse(dir * 3.0f + pf::Vec3(0.0f, 0.6f, 0.0f));
    }
};

void addBox(pf::World& w, const char* name, pf::Vec3 pos, pf::Vec3 size, bool trigger = false,
            const char* tag = "") {
    pf::GameObject* o = w.create(name, tag);
    o->transform.setLocalPosition(pos);
    auto* box = o->add<pf::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
}

// A pitch 19 across by 30 long with boards, goals, the exit volumes, a ball and footballers.
std::unique_ptr<pf::World> makePitch(std::mt19937& rng, int footballers = 20) {
    auto w = std::make_unique<pf::World>();
    pf::GameObject* pitch = w->create("Pitch");
    pitch->add<pf::NavSurface>()->size = {19.0f, 0.0f, 30.0f};
    addBox(*w, "Ground", {0.0f, -0.5f, 0.0f}, {26.0f, 1.0f, 38.0f});
    addBox(*w, "BoardE", {12.0f, 0.5f, 0.0f}, {0.2f, 1.0f, 36.0f});
    addBox(*w, "BoardW", {-12.0f, 0.5f, 0.0f}, {0.2f, 1.0f, 36.0f});
    addBox(*w, "BoardN", {0.0f, 0.5f, 18.0f}, {24.0f, 1.0f, 0.2f});
    addBox(*w, "BoardS", {0.0f, 0.5f, -18.0f}, {24.0f, 1.0f, 0.2f});
    for (float end : {-1.0f, 1.0f}) {
        float z = 15.0f * end;
        addBox(*w, "PostL", {-1.5f, 0.5f, z}, {0.1f, 1.0f, 0.1f});
        addBox(*w, "PostR", {1.5f, 0.5f, z}, {0.1f, 1.0f, 0.1f});
        addBox(*w, "Bar", {0.0f, 1.0f, z}, {3.1f, 0.1f, 0.1f});
        addBox(*w, "Net", {0.0f, 0.5f, z + 0.8f * end}, {3.0f, 1.0f, 0.05f});
        addBox(*w, "Goal", {0.0f, 0.5f, z + 0.4f * end}, {3.0f, 1.0f, 0.7f}, true, "gollColider");
        addBox(*w, "KNu", {5.5f, 0.5f, z + 0.5f * end}, {8.0f, 1.0f, 1.0f}, true, "KornerBox");
        addBox(*w, "KNd", {-5.5f, 0.5f, z + 0.5f * end}, {8.0f, 1.0f, 1.0f}, true, "KornerBox");
    }
    for (int i = 0; i < 12; ++i) {
        float x = i < 6 ? 10.0f : -10.0f;
        float z = -12.5f + 5.0f * float(i % 6);
        addBox(*w, "OB", {x, 0.5f, z}, {1.0f, 1.0f, 5.0f}, true, "OutBox");
    }
    pf::GameObject* ball = w->create("Ball", "Ball");
    ball->transform.setLocalPosition({0.0f, 0.11f, 0.0f});
    auto* kicker = ball->add<Kicker>();
    kicker->ball = ball->add<pf::Rigidbody>();
    kicker->rng = &rng;
    std::uniform_real_distribution<float> x(-8.0f, 8.0f), z(-13.0f, 13.0f);
    for (int i = 0; i < footballers; ++i) {
        pf::GameObject* f = w->create("Footballer");
        f->transform.setLocalPosition({x(rng), 0.0f, z(rng)});
        auto* wander = f->add<Wanderer>();
        wander->agent = f->add<pf::NavAgent>();
        wander->rng = &rng;
    }
    return w;
}

void BM_PitchFrame(benchmark::State& state) {
    std::mt19937 rng(7);
    auto w = makePitch(rng);
    if (!w->start()) { state.SkipWithError("pitch did not start"); return; }
    for (int i = 0; i < 120; ++i) w->step(kFrame);  // everyone under way
    for (auto _ : state) w->step(kFrame);
}
BENCHMARK(BM_PitchFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A crowded box at a corner: sixteen footballers standing at marks 0.8 apart, every one with
// company, and four runners crossing it to new marks again and again.
void BM_CrowdedBoxFrame(benchmark::State& state) {
    std::mt19937 rng(7);
    pf::World w;
    w.create("Pitch")->add<pf::NavSurface>()->size = {19.0f, 0.0f, 30.0f};
    std::vector<pf::NavAgent*> standers;
    for (int i = 0; i < 16; ++i) {
        pf::GameObject* f = w.create("Footballer");
        f->transform.setLocalPosition({-1.2f + 0.8f * float(i % 4), 0.0f, 9.0f + 0.8f * float(i / 4)});
        standers.push_back(f->add<pf::NavAgent>());
    }
    for (int i = 0; i < 4; ++i) {
        pf::GameObject* f = w.create("Footballer");
        f->transform.setLocalPosition({-3.0f + 2.0f * float(i), 0.0f, 6.0f});
        auto* wander = f->add<Wanderer>();
        wander->agent = f->add<pf::NavAgent>();
        wander->rng = &rng;
    }
    if (!w.start()) { state.SkipWithError("pitch did not start"); return; }
    for (pf::NavAgent* a : standers) a->setDestination(a->gameObject->transform.position());
    for (int i = 0; i < 120; ++i) w.step(kFrame);
    for (auto _ : state) w.step(kFrame);
}
BENCHMARK(BM_CrowdedBoxFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The ball alone kicked about among the goal, corner and exit volumes: the physics step and the
// trigger tests without the crowd.
void BM_BallAmongVolumes(benchmark::State& state) {
    std::mt19937 rng(7);
    auto w = makePitch(rng, 0);
    if (!w->start()) { state.SkipWithError("pitch did not start"); return; }
    for (int i = 0; i < 120; ++i) w->step(kFrame);
    for (auto _ : state) w->step(kFrame);
}
BENCHMARK(BM_BallAmongVolumes)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Building the pitch's mesh afresh: two pitch sizes in turn, so no build finds the last one's.
void BM_PitchNavMeshBuild(benchmark::State& state) {
    pf::World w;
    auto* surface = w.create("Pitch")->add<pf::NavSurface>();
    std::string error;
    bool longer = false;
    for (auto _ : state) {
        surface->size = {19.0f, 0.0f, longer ? 30.5f : 30.0f};
        longer = !longer;
        if (!w.nav->build(&error)) { state.SkipWithError(error.c_str()); return; }
    }
}
BENCHMARK(BM_PitchNavMeshBuild)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The same pitch's mesh again, as the next match of a statistics run's player asks for it.
void BM_PitchNavMeshBuiltAgain(benchmark::State& state) {
    pf::World w;
    w.create("Pitch")->add<pf::NavSurface>()->size = {19.0f, 0.0f, 30.0f};
    std::string error;
    for (auto _ : state)
        if (!w.nav->build(&error)) { state.SkipWithError(error.c_str()); return; }
}
BENCHMARK(BM_PitchNavMeshBuiltAgain)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The footballers' crowd settings, without avoidance sampling (as for agents alone last frame).
pf::CrowdAgentParams footballerParams() {
    pf::CrowdAgentParams p;
    p.radius = 0.2f;
    p.height = 1.8f;
    p.acceleration = 8.0f;
    p.speed = 6.0f;
    p.queryRange = 1.6f;
    p.pathRange = 6.0f;
    p.separationWeight = 1.0f;
    p.flags = pf::kAnticipateTurns | pf::kSeparation | pf::kOptimizeTopo;
    return p;
}

// An empty crowd on the pitch, leaving out lone agents when the benchmark's argument is 1.
std::unique_ptr<pf::Crowd> pitchCrowd(benchmark::State& state) {
    auto crowd = pf::makeCrowd();
    std::string error;
    if (!crowd->build({{pf::Vec3(0.0f), 19.0f, 30.0f}}, &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    crowd->setLeaveOutStill(state.range(0) != 0);
    return crowd;
}

// One crowd update of twenty agents on the pitch: ten standing apart at their marks, ten
// running between random marks; with the argument 1 the update leaves out those standing alone.
void BM_CrowdStandersAndRunners(benchmark::State& state) {
    auto crowd = pitchCrowd(state);
    if (!crowd) return;
    const pf::CrowdAgentParams p = footballerParams();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-8.5f, 8.5f), z(-14.0f, 14.0f);
    const float extents[3] = {4.0f, 4.0f, 4.0f};
    std::vector<int> runners;
    for (int i = 0; i < 20; ++i) {
        const pf::Vec3 at = i < 10 ? pf::Vec3(-7.0f + 4.5f * float(i % 4), 0.0f, -12.0f + 6.0f * float(i / 4))
                                   : pf::Vec3(x(rng), 0.0f, z(rng));
        const int index = crowd->add(at, p);
        if (i >= 10) runners.push_back(index);
    }
    pf::Vec3 target;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0)
            for (int r : runners) crowd->moveTo(r, {x(rng), 0.0f, z(rng)}, extents, &target);
        crowd->update(float(kFrame));
    }
}
BENCHMARK(BM_CrowdStandersAndRunners)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// One crowd update of twenty agents spread over the pitch in a 4 by 5 grid, each chasing a mark
// of its own that moves on every frame (a new move request each frame, as a footballer chasing
// the ball or marking a man makes): most run alone. With the argument 1 the lone runners are
// stepped outside the library's update.
void BM_CrowdLoneChasers(benchmark::State& state) {
    auto crowd = pitchCrowd(state);
    if (!crowd) return;
    const pf::CrowdAgentParams p = footballerParams();
    std::vector<int> chasers;
    std::vector<pf::Vec3> homes;
    for (int i = 0; i < 20; ++i) {
        homes.emplace_back(-6.0f + 4.0f * float(i % 4), 0.0f, -12.0f + 6.0f * float(i / 4));
        chasers.push_back(crowd->add(homes.back(), p));
    }
    const float extents[3] = {4.0f, 4.0f, 4.0f};
    pf::Vec3 target;
    float t = 0.0f;
    for (auto _ : state) {
        t += float(kFrame);
        // Each mark circles its start, a metre and a half out, once in four seconds.
        for (size_t i = 0; i < chasers.size(); ++i) {
            const float a = t * 1.57f + float(i);
            crowd->moveTo(chasers[i], homes[i] + 1.5f * pf::Vec3(std::cos(a), 0.0f, std::sin(a)), extents, &target);
        }
        crowd->update(float(kFrame));
    }
}
BENCHMARK(BM_CrowdLoneChasers)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The mesh point nearest each of a thousand marks spread over the pitch and a little past its
// edges, as every new destination of a footballer asks: inside the flat pitch the answer needs
// no search of the mesh.
void BM_NearestPitchPoint(benchmark::State& state) {
    pf::World w;
    w.create("Pitch")->add<pf::NavSurface>()->size = {19.0f, 0.0f, 30.0f};
    std::string error;
    if (!w.nav->build(&error)) { state.SkipWithError(error.c_str()); return; }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-10.0f, 10.0f), z(-15.5f, 15.5f);
    std::vector<pf::Vec3> marks(1000);
    for (auto& m : marks) m = {x(rng), 0.0f, z(rng)};
    for (auto _ : state) {
        int found = 0;
        pf::Vec3 at;
        for (const auto& m : marks) found += w.nav->nearestPoint(m, 4.0f, &at);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_NearestPitchPoint)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A thousand frames' turns of footballers towards where they run, at 720 degrees a second and
// 60 frames a second: half run straight on (a yaw far under the least turn), a quarter turn
// sharply (more than a frame's turn) and a quarter a little. With the argument 0 every turn takes
// the arc tangent; with 1 only those the sine and cosine leave in doubt do.
void BM_TurnsTowardsTheRun(benchmark::State& state) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> tiny(-5e-5f, 5e-5f), sharp(0.3f, 3.1f), slight(2e-4f, 0.19f), heading(-3.1f, 3.1f);
    const float maxTurn = 720.0f * pf::kDegToRad * float(kFrame);
    std::vector<std::pair<pf::Vec3, pf::Vec3>> turns;
    for (int i = 0; i < 1000; ++i) {
        const float h = heading(rng);
        const float yaw = i % 2 == 0 ? tiny(rng) : (i % 4 == 1 ? sharp(rng) : slight(rng)) * (i % 8 < 4 ? 1.0f : -1.0f);
        turns.emplace_back(pf::Vec3(std::sin(h), 0.0f, std::cos(h)), 2.0f * pf::Vec3(std::sin(h + yaw), 0.0f, std::cos(h + yaw)));
    }
    const float tanMax = state.range(0) == 0 ? 0.0f : pf::quickTurnTangent(maxTurn);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const auto& [from, to] : turns) {
            float turn = 0.0f;
            if (pf::turnBetween(from, to, maxTurn, tanMax, &turn)) sum += turn;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TurnsTowardsTheRun)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

std::unique_ptr<pf::World> loadMatchScene(std::string* error) {
    registerGameComponents();
    return pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", error);
}

// One frame of the loaded match scene as the engine sees it: the twenty footballers' agents
// running between random marks and the ball kicked about, with the game's own decisions
// switched off so that only the engine's cost (and every other component's) is measured.
void BM_SceneFrame(benchmark::State& state) {
    std::mt19937 rng(7);
    std::string error;
    auto w = loadMatchScene(&error);
    if (!w || !w->start(&error)) { state.SkipWithError(("scene not loaded: " + error).c_str()); return; }
    for (size_t i = 0; i < w->objects.size(); ++i) {
        pf::GameObject* o = w->objects[i].get();
        if (auto* agent = o->get<pf::NavAgent>()) {
            for (auto& c : o->components)
                if (std::string(c->typeName()) == "player") c->enabled = false;
            auto* wander = o->add<Wanderer>();
            wander->agent = agent;
            wander->rng = &rng;
        }
        if (o->tag == "Ball") {
            auto* kicker = o->add<Kicker>();
            kicker->ball = o->get<pf::Rigidbody>();
            kicker->rng = &rng;
        }
    }
    for (int i = 0; i < 120; ++i) w->step(kFrame);
    for (auto _ : state) w->step(kFrame);
}
BENCHMARK(BM_SceneFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Loading the match scene file and starting it, navigation mesh included.
void BM_SceneLoadAndStart(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto w = loadMatchScene(&error);
        if (!w || !w->start(&error)) { state.SkipWithError(("scene not loaded: " + error).c_str()); return; }
        benchmark::DoNotOptimize(w.get());
    }
}
BENCHMARK(BM_SceneLoadAndStart)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
