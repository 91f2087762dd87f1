#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <DetourNavMesh.h>

#include "platform/nav.h"
#include "platform/nav_mesh.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The pitch: 19 across (x) by 30 along (z), centred on the origin.
void addPitch(pf::World& w) {
    pf::GameObject* pitch = w.create("Pitch");
    pitch->add<pf::NavSurface>()->size = {19.0f, 0.0f, 30.0f};
}

pf::NavAgent* addFootballer(pf::World& w, pf::Vec3 pos, float stoppingDistance = 0.0f) {
    pf::GameObject* o = w.create("Footballer");
    o->transform.setLocalPosition(pos);
    auto* agent = o->add<pf::NavAgent>();
    agent->stoppingDistance = stoppingDistance;
    return agent;
}

void run(pf::World& w, double seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) w.step(kFrame);
}

float flatDistance(pf::Vec3 a, pf::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
float flatSpeed(pf::Vec3 v) { return std::hypot(v.x, v.z); }

pf::Vec3 pos(const pf::NavAgent* a) { return a->gameObject->transform.position(); }

TEST(Navigation, PitchMeshCoversThirtyByNineteen) {
    pf::World w;
    addPitch(w);
    ASSERT_TRUE(w.start());
    ASSERT_TRUE(w.nav->hasMesh());
    pf::Vec3 hit;
    // Near each corner the mesh is there (it keeps a footballer's radius from the edge)...
    for (pf::Vec3 corner : {pf::Vec3(9.0f, 0, 14.5f), pf::Vec3(-9.0f, 0, 14.5f),
                            pf::Vec3(9.0f, 0, -14.5f), pf::Vec3(-9.0f, 0, -14.5f)}) {
        SCOPED_TRACE(corner.x * 100 + corner.z);
        ASSERT_TRUE(w.nav->nearestPoint(corner, 0.05f, &hit));
        EXPECT_NEAR(hit.y, 0.0f, 1e-3f);  // at the surface's height
    }
    // ...and it ends at the touch lines and the goal lines.
    ASSERT_TRUE(w.nav->nearestPoint({0.0f, 0.0f, 17.0f}, 3.0f, &hit));
    EXPECT_NEAR(hit.z, 15.0f, 0.35f);
    ASSERT_TRUE(w.nav->nearestPoint({12.0f, 0.0f, 0.0f}, 3.0f, &hit));
    EXPECT_NEAR(hit.x, 9.5f, 0.35f);
    EXPECT_FALSE(w.nav->nearestPoint({11.0f, 0.0f, 0.0f}, 1.0f, &hit));
}

TEST(Navigation, NoSurfaceBuildsAndAgentsStandStill) {
    pf::World w;
    pf::NavAgent* a = addFootballer(w, {1.0f, 0.0f, 1.0f});
    ASSERT_TRUE(w.start());
    EXPECT_FALSE(w.nav->hasMesh());
    a->setDestination({5.0f, 0.0f, 5.0f});
    run(w, 1.0);
    EXPECT_EQ(pos(a), pf::Vec3(1.0f, 0.0f, 1.0f));
}

TEST(Navigation, AgentReachesItsMarkStopsWithinStoppingDistanceAndFacesTravel) {
    for (float stop : {0.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(stop);
        pf::World w;
        addPitch(w);
        const pf::Vec3 start{-6.0f, 0.0f, -10.0f}, mark{5.0f, 0.0f, 6.0f};
        pf::NavAgent* a = addFootballer(w, start, stop);
        a->gameObject->transform.setLocalRotation(pf::eulerDegrees({0.0f, 180.0f, 0.0f}));
        ASSERT_TRUE(w.start());
        a->setDestination(mark);
        run(w, 1.0);
        pf::Vec3 travel = pf::normalizedOrZero(mark - start);
        EXPECT_GT(glm::dot(a->transform().forward(), travel), 0.98f);  // turned round on the way
        EXPECT_NEAR(flatSpeed(a->velocity()), a->speed, 0.2f);
        run(w, 8.0);
        float left = flatDistance(pos(a), mark);
        EXPECT_LE(left, stop + 0.06f);
        EXPECT_GE(left, stop - 0.3f);  // stops at its distance, not on top of the mark
        EXPECT_LT(flatSpeed(a->velocity()), 0.01f);
        EXPECT_GT(glm::dot(a->transform().forward(), travel), 0.98f);
        pf::Vec3 stopped = pos(a);
        a->setDestination(mark);  // asked again, as game code does every frame
        run(w, 2.0);
        EXPECT_LT(flatDistance(pos(a), stopped), 0.01f);  // no creeping or jitter
    }
}

TEST(Navigation, ResetPathStopsARunningAgent) {
    pf::World w;
    addPitch(w);
    pf::NavAgent* a = addFootballer(w, {0.0f, 0.0f, -12.0f});
    ASSERT_TRUE(w.start());
    a->setDestination({0.0f, 0.0f, 12.0f});
    run(w, 1.0);
    ASSERT_GT(flatSpeed(a->velocity()), 3.0f);
    a->resetPath();
    EXPECT_FALSE(a->hasPath());
    w.step(kFrame);
    pf::Vec3 here = pos(a);
    EXPECT_LT(flatSpeed(a->velocity()), 0.01f);
    run(w, 1.0);
    EXPECT_LT(flatDistance(pos(a), here), 0.01f);
}

TEST(Navigation, AgentSwitchedOffStaysAndGoesOnFromWhereItWasPut) {
    pf::World w;
    addPitch(w);
    const pf::Vec3 mark{6.0f, 0.0f, 10.0f};
    pf::NavAgent* a = addFootballer(w, {0.0f, 0.0f, -10.0f});
    ASSERT_TRUE(w.start());
    a->setDestination(mark);
    run(w, 1.0);
    a->enabled = false;
    pf::Vec3 here = pos(a);
    run(w, 1.0);
    EXPECT_EQ(pos(a), here);
    EXPECT_EQ(a->velocity(), pf::Vec3(0.0f));
    a->setDestination({-8.0f, 0.0f, -14.0f});  // ignored while off
    const pf::Vec3 put{-4.0f, 0.0f, 0.0f};
    a->transform().setPosition(put);
    a->enabled = true;
    w.step(kFrame);
    EXPECT_LT(flatDistance(pos(a), put), 0.1f);
    run(w, 8.0);
    EXPECT_LT(flatDistance(pos(a), mark), 0.06f);
}

TEST(Navigation, AgentMovedByHandWithinAFrameGoesOnFromThere) {
    pf::World w;
    addPitch(w);
    const pf::Vec3 mark{0.0f, 0.0f, 12.0f};
    pf::NavAgent* a = addFootballer(w, {0.0f, 0.0f, -12.0f});
    ASSERT_TRUE(w.start());
    a->setDestination(mark);
    run(w, 1.0);
    // Off, moved and on again between two frames, as a set piece places its taker.
    a->enabled = false;
    const pf::Vec3 put{7.0f, 0.0f, 0.0f};
    a->transform().setPosition(put);
    a->enabled = true;
    w.step(kFrame);
    EXPECT_LT(flatDistance(pos(a), put), 0.1f);
    run(w, 6.0);
    EXPECT_LT(flatDistance(pos(a), mark), 0.06f);
}

TEST(Navigation, TimeScaleZeroFreezesAgentsAndBall) {
    pf::World w;
    addPitch(w);
    pf::NavAgent* a = addFootballer(w, {0.0f, 0.0f, -10.0f});
    pf::GameObject* ball = w.create("Ball");
    ball->transform.setLocalPosition({2.0f, 3.0f, 0.0f});
    ball->add<pf::Rigidbody>();
    ASSERT_TRUE(w.start());
    a->setDestination({0.0f, 0.0f, 10.0f});
    run(w, 0.5);
    pf::setTimeScale(0.0f);
    pf::Vec3 agentAt = pos(a), ballAt = ball->transform.position();
    run(w, 1.0);
    EXPECT_EQ(pos(a), agentAt);
    EXPECT_EQ(ball->transform.position(), ballAt);
    pf::setTimeScale(1.0f);
    run(w, 0.5);
    EXPECT_GT(pos(a).z, agentAt.z + 1.0f);
    EXPECT_LT(ball->transform.position().y, ballAt.y - 0.5f);
}

TEST(Navigation, CrowdedAgentsKeepApart) {
    pf::World w;
    addPitch(w);
    // Two footballers running at each other along the same line.
    pf::NavAgent* a = addFootballer(w, {0.0f, 0.0f, -8.0f});
    pf::NavAgent* b = addFootballer(w, {0.0f, 0.0f, 8.0f});
    ASSERT_TRUE(w.start());
    a->setDestination({0.0f, 0.0f, 8.0f});
    b->setDestination({0.0f, 0.0f, -8.0f});
    float closest = 100.0f;
    for (int i = 0; i < 600; ++i) {
        w.step(kFrame);
        closest = std::min(closest, flatDistance(pos(a), pos(b)));
    }
    EXPECT_GT(closest, a->radius + b->radius - 0.05f);
    EXPECT_LT(flatDistance(pos(a), {0.0f, 0.0f, 8.0f}), 0.1f);
    EXPECT_LT(flatDistance(pos(b), {0.0f, 0.0f, -8.0f}), 0.1f);
}

// A footballer who has run to his mark keeps still there while a runner goes by close to him,
// head on or a little to one side: the runner steers round him and the two never overlap.
TEST(Navigation, AStanderKeepsHisMarkAsARunnerGoesBy) {
    for (float aside : {0.0f, 0.2f, 0.5f, 1.0f}) {
        SCOPED_TRACE(aside);
        pf::World w;
        addPitch(w);
        const pf::Vec3 mark{aside, 0.0f, 0.0f};
        pf::NavAgent* stander = addFootballer(w, mark + pf::Vec3(3.0f, 0.0f, 0.0f));
        pf::NavAgent* runner = addFootballer(w, {0.0f, 0.0f, -6.0f});
        ASSERT_TRUE(w.start());
        stander->setDestination(mark);  // he runs there first
        run(w, 2.0);
        ASSERT_LT(flatDistance(pos(stander), mark), 0.06f);
        const pf::Vec3 stood = pos(stander);
        runner->setDestination({0.0f, 0.0f, 6.0f});
        float strayed = 0.0f, closest = 1e9f;
        for (int i = 0; i < 300; ++i) {
            w.step(kFrame);
            strayed = std::max(strayed, flatDistance(pos(stander), stood));
            closest = std::min(closest, flatDistance(pos(stander), pos(runner)));
        }
        EXPECT_LT(strayed, 0.02f);
        EXPECT_GT(closest, stander->radius + runner->radius - 0.05f);
        EXPECT_LT(flatDistance(pos(runner), {0.0f, 0.0f, 6.0f}), 0.1f);  // and gets where he went
    }
}

// Surfaces the scene loader lets through can still span no cells at all once placed: far out,
// where float positions swallow their size, or flattened to nothing. Building fails with a
// message instead of handing Recast an empty grid.
TEST(Navigation, SurfacesSpanningNoCellsFailWithAMessage) {
    const std::vector<std::vector<pf::NavRect>> cases = {
        {{pf::Vec3(1e30f, 0.0f, 0.0f), 22.0f, 33.0f}},
        {{pf::Vec3(0.0f), 1e-6f, 1e-6f}},
        {{pf::Vec3(0.0f), 3e38f, 3e38f}},
        {{pf::Vec3(0.0f), 20.0f, 20.0f}, {pf::Vec3(3e38f, 0.0f, 3e38f), 20.0f, 20.0f}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string error;
        dtNavMesh* mesh = pf::buildNavMesh(cases[i], pf::NavMeshSettings{}, &error);
        EXPECT_EQ(mesh, nullptr) << i;
        EXPECT_EQ(error.rfind("navigation mesh: ", 0), 0u) << i << ": " << error;
    }
}

// A mesh built again from the same surfaces is the mesh built the first time, byte for byte,
// even with another mesh built in between; other surfaces give a mesh of their own.
TEST(Navigation, AMeshBuiltAgainIsTheSameAndOtherSurfacesGiveTheirOwn) {
    const std::vector<pf::NavRect> pitch = {{pf::Vec3(0.0f), 19.0f, 30.0f}};
    const std::vector<pf::NavRect> other = {{pf::Vec3(0.0f), 19.0f, 30.5f}};
    auto tileData = [](const std::vector<pf::NavRect>& rects) {
        std::string error;
        dtNavMesh* mesh = pf::buildNavMesh(rects, pf::NavMeshSettings{}, &error);
        EXPECT_NE(mesh, nullptr) << error;
        if (!mesh) return std::vector<unsigned char>{};
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
        std::vector<unsigned char> bytes(tile->data, tile->data + tile->dataSize);
        dtFreeNavMesh(mesh);
        return bytes;
    };
    const auto first = tileData(pitch);
    const auto between = tileData(other);
    const auto again = tileData(pitch);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(between, first);
    EXPECT_EQ(again, first);
    EXPECT_EQ(tileData(other), between);
}

}  // namespace
