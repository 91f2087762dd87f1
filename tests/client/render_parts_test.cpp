// Pieces of the renderer that need no GL: the shadow map's frustum, the ground a caster's shadow
// can reach, pose crossfades and the run cycle, and the shirt numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "client/figure_motion.h"
#include "client/number_atlas.h"
#include "client/scene_meshes.h"
#include "client/scene_renderer.h"
#include "client/shadow_map.h"

namespace {

TEST(ShadowFrustum, HoldsThePitchBoxTouchingItsSides) {
    const glm::vec3 lo(-12.5f, 0.0f, -18.0f), hi(12.5f, 3.0f, 18.0f);
    for (glm::vec3 light : {glm::vec3(0.45f, 1.0f, 0.6f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(-1.0f, 0.4f, 0.2f)}) {
        glm::mat4 m = client::fitLightFrustum(light, lo, hi);
        glm::vec3 most(0.0f);
        for (int c = 0; c < 8; ++c) {
            glm::vec4 p = m * glm::vec4((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z, 1.0f);
            for (int k = 0; k < 3; ++k) {
                EXPECT_LE(std::abs(p[k]), 1.0f + 1e-4f) << "corner " << c << " axis " << k;
                most[k] = std::max(most[k], std::abs(p[k]));
            }
        }
        // Fitted, not merely inside: no texels wasted beyond the box.
        EXPECT_NEAR(most.x, 1.0f, 1e-3f);
        EXPECT_NEAR(most.y, 1.0f, 1e-3f);
    }
}

TEST(ShadowFrustum, CoversTheGroundInViewAndNoMore) {
    const glm::vec3 pitchLo(-12.5f, 0.0f, -18.0f), pitchHi(12.5f, 3.0f, 18.0f);
    const glm::mat4 proj = glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.05f, 250.0f);
    // A close view from the side at (2, 0, 5), as the near zoom has it.
    const glm::vec3 ball(2.0f, 0.0f, 5.0f);
    const glm::mat4 close = proj * glm::lookAt(ball + glm::vec3(2.07f, 1.74f, 0.0f), ball, glm::vec3(0, 1, 0));
    glm::vec3 lo = pitchLo, hi = pitchHi;
    client::shadowedGround(close, 2.5f, &lo, &hi);
    EXPECT_LE(lo.x, ball.x - 2.5f);
    EXPECT_GE(hi.x, ball.x + 2.5f);
    EXPECT_LE(lo.z, ball.z - 2.5f);
    EXPECT_GE(hi.z, ball.z + 2.5f);
    // Well short of the whole pitch along its length, so its texels are finer.
    EXPECT_LT(hi.z - lo.z, (pitchHi.z - pitchLo.z) * 0.6f);
    EXPECT_GE(lo.x, pitchLo.x);
    EXPECT_LE(hi.z, pitchHi.z);
    EXPECT_EQ(lo.y, pitchLo.y);
    EXPECT_EQ(hi.y, pitchHi.y);
    // A view of the sky sees no ground: the whole box stays.
    const glm::mat4 sky = proj * glm::lookAt(glm::vec3(0, 5, 0), glm::vec3(0, 50, 1), glm::vec3(0, 0, 1));
    lo = pitchLo, hi = pitchHi;
    client::shadowedGround(sky, 2.5f, &lo, &hi);
    EXPECT_EQ(lo, pitchLo);
    EXPECT_EQ(hi, pitchHi);
}

TEST(PartDetail, PartsFarFromTheCameraTakeTheCoarseMesh) {
    auto at = [](float z) { return client::Instance{glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, z)), {}, {}}; };
    std::vector<client::Instance> near{at(-2), at(-9), at(-3), at(-30)}, far{at(-50)};
    client::splitFar(glm::vec3(0.0f), near, far);
    ASSERT_EQ(near.size(), 2u);
    ASSERT_EQ(far.size(), 2u);  // the list of far parts starts afresh each frame
    EXPECT_EQ(near[0].model[3].z, -2.0f);
    EXPECT_EQ(near[1].model[3].z, -3.0f);
    EXPECT_EQ(far[0].model[3].z, -9.0f);
    EXPECT_EQ(far[1].model[3].z, -30.0f);
    // The coarse meshes are far lighter than the close ones.
    EXPECT_LT(client::unitRounded(2).indices.size() * 2, client::unitRounded().indices.size());
}

TEST(ViewCulling, DropsOnlyWhatLiesWhollyOutsideTheView) {
    // Looking down -z from the origin with a 60 degree field of view.
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.05f, 250.0f);
    auto at = [](glm::vec3 p, float size) { return client::Instance{glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(size)), {}, {}}; };
    struct Case {
        glm::vec3 where;
        float size;
        bool kept;
    } cases[] = {
        {{0, 0, -5}, 0.3f, true},     // straight ahead
        {{0, 0, 5}, 0.3f, false},     // behind
        {{-20, 0, -5}, 0.3f, false},  // far off to the left
        {{0, 3.2f, -5}, 0.6f, true},  // its centre just above the top edge, its lower half in view
        {{0, 0, -300}, 1.0f, false},  // beyond the far plane
    };
    for (const Case& c : cases) {
        std::vector<client::Instance> list{at(c.where, c.size)};
        client::dropOutOfView(viewProj, list);
        EXPECT_EQ(list.size(), c.kept ? 1u : 0u) << c.where.x << " " << c.where.y << " " << c.where.z;
    }
}

TEST(ShadowArea, ReachesWhereTheTopOfTheCasterFalls) {
    const glm::vec3 light = client::lightDirection();
    const glm::vec3 feet(2.0f, 0.0f, -3.0f), head(2.0f, 0.6f, -3.0f);
    client::Decal a = client::shadowArea({feet, head}, 0.05f);
    glm::vec2 tip = glm::vec2(head.x, head.z) - glm::vec2(light.x, light.z) * (head.y / light.y);
    for (glm::vec2 p : {glm::vec2(feet.x, feet.z), tip}) {
        EXPECT_LE(std::abs(p.x - a.posRadius.x), a.posRadius.w);
        EXPECT_LE(std::abs(p.y - a.posRadius.z), a.posRadius.w * a.params.y);
    }
    // No bigger than the shadow and its margin.
    EXPECT_LT(a.posRadius.w, std::abs(tip.x - feet.x) * 0.5f + 0.06f);
}

float armSwing(const client::Pose& p) { return p.armR.swing; }

// A footballer 0.6 tall as the view describes him, in `state` at its time `nt`.
FigureView figure(const char* state, float nt, glm::vec3 at = glm::vec3(0.0f)) {
    FigureView f;
    f.state = state;
    f.stateTime = nt;
    f.position = at;
    f.gait = f.state == "Run" ? Gait::Run : Gait::None;
    f.throwing = f.state == "out";
    return f;
}

TEST(FigureMotion, ANewStateFadesInFromThePoseShown) {
    client::FigureMotion m;
    const glm::vec3 at(0.0f);
    client::Pose idle = client::nextPose(m, figure("Idle", 0.0f, at), 1.0f);
    client::Pose happy = client::poseFor("Happy1", 0.1f);
    // The frame the state changes still shows the old pose, half way through it is between,
    // and after the fade it is the new state's own.
    client::Pose first = client::nextPose(m, figure("Happy1", 0.1f, at), 1.0f + 1e-4f);
    EXPECT_NEAR(armSwing(first), armSwing(idle), 1.0f);
    client::Pose mid = client::nextPose(m, figure("Happy1", 0.1f, at), 1.0f + client::kCrossfadeSeconds * 0.5f);
    EXPECT_GT(armSwing(mid), armSwing(idle) + 20.0f);
    EXPECT_LT(armSwing(mid), armSwing(happy) - 20.0f);
    client::Pose done = client::nextPose(m, figure("Happy1", 0.1f, at), 1.0f + client::kCrossfadeSeconds + 0.01f);
    EXPECT_NEAR(armSwing(done), armSwing(happy), 1e-3f);
}

TEST(FigureMotion, TheThrowInStartsWithTheBallOverTheHead) {
    client::FigureMotion m;
    client::nextPose(m, figure("Run", 0.0f, glm::vec3(0.0f)), 1.0f);
    client::Pose p = client::nextPose(m, figure("out", 0.0f, glm::vec3(0.0f)), 1.02f);
    EXPECT_GT(armSwing(p), 170.0f);  // both arms up at once
    EXPECT_GT(p.armL.swing, 170.0f);
}

TEST(FigureMotion, TheRunCycleKeepsPaceWithTheGroundCovered) {
    // Two runners over the same second, one twice as fast: after the same time, the faster one
    // has gone through twice as many strides.
    auto cycles = [](float speed) {
        client::FigureMotion m;
        for (int f = 0; f <= 60; ++f)
            client::nextPose(m, figure("Run", float(f) / 60.0f, glm::vec3(0.0f, 0.0f, speed * float(f) / 60.0f)),
                             1.0f + float(f) / 60.0f);
        return m.cycle;
    };
    EXPECT_NEAR(cycles(3.0f), 3.0f / (0.6f * client::kRunCycleHeights), 1e-3f);
    EXPECT_NEAR(cycles(6.0f), 2.0f * cycles(3.0f), 1e-3f);
    EXPECT_EQ(cycles(0.0f), 0.0f);
}

}  // namespace

namespace {

TEST(StaticIndices, AQuadsTwoTrianglesShareTwoCornersAndDrawTheSame) {
    std::vector<client::StaticVertex> tris;
    const glm::vec3 n(0, 1, 0), c(0.2f, 0.5f, 0.2f);
    const glm::vec3 a(0, 0, 0), b(1, 0, 0), d(1, 0, 1), e(0, 0, 1);
    for (glm::vec3 p : {a, b, d, a, d, e}) tris.push_back({p, n, c});
    // The same corner with another colour is another vertex.
    for (glm::vec3 p : {a, b, d}) tris.push_back({p, n, glm::vec3(1.0f)});
    std::vector<client::StaticVertex> unique;
    std::vector<uint32_t> indices;
    client::indexTriangles(tris, 0, tris.size(), unique, indices);
    ASSERT_EQ(indices.size(), tris.size());
    EXPECT_EQ(unique.size(), 7u);
    for (size_t i = 0; i < tris.size(); ++i) {
        EXPECT_EQ(unique[indices[i]].pos, tris[i].pos) << i;
        EXPECT_EQ(unique[indices[i]].color, tris[i].color) << i;
    }
}

TEST(ShapeIndices, TheUnitShapesDrawTheSameTrianglesFromFewerCorners) {
    // The cube's faces have a corner each where three meet; the ball's patches keep their own.
    for (const auto& [verts, most] : {std::pair{client::unitCube(), size_t(24)}, std::pair{client::unitBall(), size_t(400)},
                                      std::pair{client::unitCone(), size_t(70)}}) {
        const client::IndexedShape s = client::indexShape(verts);
        ASSERT_EQ(s.indices.size(), verts.size());
        EXPECT_LE(s.vertices.size(), most);
        for (size_t i = 0; i < verts.size(); ++i) {
            EXPECT_EQ(s.vertices[s.indices[i]].pos, verts[i].pos) << i;
            EXPECT_EQ(s.vertices[s.indices[i]].normal, verts[i].normal) << i;
            EXPECT_EQ(s.vertices[s.indices[i]].second, verts[i].second) << i;
        }
    }
}

TEST(SkyPolygon, CoversWhatLooksAboveTheHorizonAndNothingOfAViewOfTheGround) {
    const glm::mat4 proj = glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.05f, 250.0f);
    const glm::vec3 eye(0.0f, 6.0f, -30.0f);
    // Looking steeply down at the pitch: no ray rises, so there is no sky to draw.
    const glm::mat4 down = proj * glm::lookAt(eye, glm::vec3(0.0f, 0.0f, -22.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(client::skyPolygon(down, eye, -0.05f).empty());
    // Looking level: the sky is the top half of the screen, reaching a little below the middle.
    const glm::mat4 level = proj * glm::lookAt(eye, eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const std::vector<glm::vec2> sky = client::skyPolygon(level, eye, -0.05f);
    ASSERT_EQ(sky.size(), 4u);
    float lowest = 1.0f, highest = -1.0f;
    for (glm::vec2 p : sky) {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_EQ(highest, 1.0f);
    EXPECT_LT(lowest, -0.05f);
    EXPECT_GT(lowest, -0.4f);
}

}  // namespace
