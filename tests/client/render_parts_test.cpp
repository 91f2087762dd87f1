// Pieces of the renderer that need no GL: the shadow map's projection, the ground a caster's shadow
// can reach, pose crossfades and the run cycle, and the shirt numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "client/figure_motion.h"
#include "client/figure_pose.h"
#include "client/number_atlas.h"
#include "client/scene_meshes.h"
#include "client/scene_renderer.h"
#include "client/shadow_map.h"

namespace {

glm::vec3 clipToNdc(const glm::mat4& m, glm::vec3 p) {
    const glm::vec4 c = m * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
}

TEST(ShadowProjection, LaysTheMapOverTheGroundAsTheScreenShowsIt) {
    const glm::vec3 pitchLo(-12.5f, 0.0f, -18.0f), pitchHi(12.5f, 3.0f, 18.0f);
    const glm::vec3 light = glm::normalize(glm::vec3(0.45f, 1.0f, 0.6f));
    const glm::mat4 proj = glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.05f, 250.0f);
    const glm::vec3 ball(2.0f, 0.0f, 5.0f);
    // Views from the side as the three zooms have them, and one from a corner, high up.
    for (glm::vec3 offset : {glm::vec3(2.07f, 1.74f, 0.0f), glm::vec3(4.5f, 3.8f, 0.0f), glm::vec3(6.2f, 5.2f, 0.0f),
                             glm::vec3(4.0f, 7.5f, 7.0f)}) {
        const glm::mat4 viewProj = proj * glm::lookAt(ball + offset, ball, glm::vec3(0, 1, 0));
        const glm::mat4 m = client::groundShadowProjection(light, viewProj, pitchLo, pitchHi);
        const glm::mat4 inverse = glm::inverse(viewProj);
        for (float sx : {-0.95f, -0.3f, 0.4f, 0.95f})
            for (float sy : {-0.95f, -0.2f, 0.5f}) {
                // The ground point this pixel shows lands on the map where the pixel is on the
                // screen (shrunk by the margin): texels the same size at every distance.
                const glm::vec3 a = clipToNdc(inverse, {sx, sy, -1.0f}), b = clipToNdc(inverse, {sx, sy, 1.0f});
                ASSERT_GT(a.y, 0.0f);
                if (b.y >= 0.0f) continue;  // over the horizon
                const glm::vec3 g = glm::mix(a, b, a.y / (a.y - b.y));
                const glm::vec3 onMap = clipToNdc(m, g);
                EXPECT_NEAR(onMap.x, sx / client::kShadowScreenMargin, 1e-3f) << offset.y << " at " << sx << "," << sy;
                EXPECT_NEAR(onMap.y, sy / client::kShadowScreenMargin, 1e-3f) << offset.y << " at " << sx << "," << sy;
                // Whatever stands over that point along the light falls on the same texel, the
                // higher the nearer the light, and all of it within the map's depth range.
                float last = onMap.z;
                EXPECT_LE(std::abs(last), 1.0f);
                for (float h : {0.05f, 1.0f, 2.5f, 12.0f, client::kShadowCeiling * 0.99f}) {
                    const glm::vec3 caster = clipToNdc(m, g + light * (h / light.y));
                    EXPECT_NEAR(caster.x, onMap.x, 1e-3f);
                    EXPECT_NEAR(caster.y, onMap.y, 1e-3f);
                    EXPECT_LT(caster.z, last) << "height " << h;
                    EXPECT_GE(caster.z, -1.0f) << "height " << h;
                    last = caster.z;
                }
                // Below the ground (a parked ball) is farther than the ground itself.
                EXPECT_GT(clipToNdc(m, g + glm::vec3(0.0f, -1.0f, 0.0f) + light * (-1.0f / light.y)).z, onMap.z);
            }
    }
}

TEST(ShadowProjection, AViewOfTheSkyTakesTheGroundBoxEvenly) {
    const glm::vec3 lo(-12.5f, 0.0f, -18.0f), hi(12.5f, 3.0f, 18.0f);
    const glm::vec3 light = glm::normalize(glm::vec3(0.45f, 1.0f, 0.6f));
    const glm::mat4 proj = glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.05f, 250.0f);
    // Looking straight up, and up over the far stands: the lower edge sees no ground.
    for (const glm::mat4& view : {glm::lookAt(glm::vec3(0, 5, 0), glm::vec3(0, 50, 1), glm::vec3(0, 0, 1)),
                                  glm::lookAt(glm::vec3(0, 6, 0), glm::vec3(0, 29, 40), glm::vec3(0, 1, 0))}) {
        const glm::mat4 m = client::groundShadowProjection(light, proj * view, lo, hi);
        for (int c = 0; c < 4; ++c) {
            const glm::vec3 corner((c & 1) ? hi.x : lo.x, lo.y, (c & 2) ? hi.z : lo.z);
            const glm::vec3 p = clipToNdc(m, corner);
            EXPECT_NEAR(std::abs(p.x), 1.0f, 1e-4f);
            EXPECT_NEAR(std::abs(p.y), 1.0f, 1e-4f);
            EXPECT_LT(clipToNdc(m, corner + light * 2.0f).z, p.z);
        }
        EXPECT_NEAR(clipToNdc(m, 0.5f * (lo + glm::vec3(hi.x, lo.y, hi.z))).x, 0.0f, 1e-4f);
    }
}

TEST(ShadowProjection, CastersAreLeftOutOfTheMapOnlyWhenTheyMissIt) {
    // Parts all over the pitch and above it, culled by the map's own view: none that reaches
    // the map may go, some that do not must, and some out of the camera's view stay because
    // their shadows fall on the ground it sees.
    const glm::vec3 pitchLo(-30.0f, 0.0f, -45.0f), pitchHi(30.0f, 3.0f, 45.0f);
    const glm::vec3 light = glm::normalize(glm::vec3(0.45f, 1.0f, 0.6f));
    const glm::mat4 proj = glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.05f, 250.0f);
    const glm::vec3 ball(2.0f, 0.0f, 5.0f);
    for (glm::vec3 offset : {glm::vec3(6.2f, 5.2f, 0.0f), glm::vec3(4.0f, 7.5f, 7.0f)}) {
        const glm::mat4 viewProj = proj * glm::lookAt(ball + offset, ball, glm::vec3(0, 1, 0));
        const glm::mat4 map = client::groundShadowProjection(light, viewProj, pitchLo, pitchHi);
        std::vector<client::Instance> parts;
        for (float x = -30.0f; x <= 30.0f; x += 1.5f)
            for (float z = -45.0f; z <= 45.0f; z += 1.5f)
                for (float y : {0.4f, 2.0f, 9.0f})
                    parts.push_back({glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)), glm::vec3(0.3f, 0.6f, 0.3f)),
                                     glm::vec3(float(parts.size())), {}});
        auto reaches = [](const glm::mat4& m, const client::Instance& part) {
            for (int c = 0; c < 8; ++c) {
                const glm::vec4 p = m * part.model * glm::vec4((c & 1) - 0.5f, ((c >> 1) & 1) - 0.5f, ((c >> 2) & 1) - 0.5f, 1.0f);
                if (p.w > 0.0f && std::abs(p.x) <= p.w && std::abs(p.y) <= p.w && std::abs(p.z) <= p.w) return true;
            }
            return false;
        };
        std::vector<client::Instance> casters = parts, seen = parts;
        client::dropOutOfView(map, casters);
        client::dropOutOfView(viewProj, seen);
        // Each part carries its index in its colour.
        auto keptOf = [&](const std::vector<client::Instance>& list) {
            std::vector<bool> kept(parts.size(), false);
            for (const client::Instance& k : list) kept[size_t(k.color.x)] = true;
            return kept;
        };
        const std::vector<bool> inMap = keptOf(casters), onScreen = keptOf(seen);
        int dropped = 0, castingFromOutOfView = 0;
        for (const client::Instance& part : parts) {
            const size_t i = size_t(part.color.x);
            const glm::vec3 at(part.model[3]);
            const bool reached = reaches(map, part);
            if (reached) {
                EXPECT_TRUE(inMap[i]) << at.x << "," << at.y << "," << at.z;
            }
            dropped += !inMap[i];
            castingFromOutOfView += reached && !onScreen[i];
        }
        EXPECT_GT(dropped, int(parts.size()) / 4);
        EXPECT_GT(castingFromOutOfView, 0);
    }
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

TEST(PartDetail, RoundedPartsAreClosedWoundOutwardsAndShadeEachCornerOnce) {
    // The footballers are drawn with the faces wound one way culled: a triangle wound the
    // other way would show the part's inside, and a seam corner kept twice is shaded twice.
    const struct { const char* name; client::IndexedShape shape; size_t corners; } cases[] = {
        {"rounded", client::unitRounded(), 56}, {"sphere", client::unitSphere(), 56},
        {"coarse rounded", client::unitRounded(2), 26}, {"coarse sphere", client::unitSphere(2), 26}};
    for (const auto& c : cases) {
        const auto& v = c.shape.vertices;
        EXPECT_EQ(v.size(), c.corners) << c.name;
        ASSERT_EQ(c.shape.indices.size() % 3, 0u) << c.name;
        for (size_t i = 0; i < c.shape.indices.size(); i += 3) {
            const glm::vec3 a = v[c.shape.indices[i]].pos, b = v[c.shape.indices[i + 1]].pos,
                            d = v[c.shape.indices[i + 2]].pos;
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), a + b + d), 0.0f) << c.name << " triangle " << i / 3;
        }
        // Closed: every edge is shared by exactly two triangles, running opposite ways.
        std::map<std::pair<int, int>, int> edges;
        for (size_t i = 0; i < c.shape.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) edges[{c.shape.indices[i + k], c.shape.indices[i + (k + 1) % 3]}] += 1;
        for (const auto& [e, n] : edges) {
            EXPECT_EQ(n, 1) << c.name;
            EXPECT_EQ(edges.count({e.second, e.first}), 1u) << c.name << " edge " << e.first << "-" << e.second;
        }
    }
}

TEST(PartDetail, TheFacesKeptByCullingAreTheOnesFacingTheEyeAndTheLight) {
    // The parts and the shadow map's boxes are drawn culling what GL calls front faces: the
    // engine's views are left-handed (right x up is forward), which shows outward faces
    // clockwise. Faces turned to the camera, and to the light in the map, must come out clockwise.
    const glm::vec3 pitchLo(-12.5f, 0.0f, -18.0f), pitchHi(12.5f, 3.0f, 18.0f);
    const glm::vec3 light = glm::normalize(glm::vec3(0.45f, 1.0f, 0.6f));
    const glm::mat4 proj = glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.05f, 250.0f);
    const glm::mat4 leftHanded = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    const glm::vec3 ball(2.0f, 0.0f, 5.0f);
    const glm::mat4 part = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), ball + glm::vec3(0.5f, 0.6f, -1.0f)),
                                                  0.7f, glm::normalize(glm::vec3(1, 2, 0.5f))),
                                      glm::vec3(0.3f, 0.5f, 0.2f));
    const client::IndexedShape cube = client::cornerCube();
    for (glm::vec3 offset : {glm::vec3(2.07f, 1.74f, 0.0f), glm::vec3(6.2f, 5.2f, 0.0f), glm::vec3(4.0f, 7.5f, 7.0f)}) {
        const glm::vec3 eye = ball + offset;
        const glm::mat4 viewProj = proj * leftHanded * glm::lookAt(eye, ball, glm::vec3(0, 1, 0));
        const glm::mat4 map = client::groundShadowProjection(light, viewProj, pitchLo, pitchHi);
        int facing[2] = {0, 0};
        for (size_t i = 0; i < cube.indices.size(); i += 3) {
            glm::vec3 w[3];
            for (int k = 0; k < 3; ++k) w[k] = glm::vec3(part * glm::vec4(cube.vertices[cube.indices[i + k]].pos, 1.0f));
            const glm::vec3 outward = glm::cross(w[1] - w[0], w[2] - w[0]);
            const glm::vec3 towards[2] = {eye - w[0], light};
            const glm::mat4* views[2] = {&viewProj, &map};
            for (int v = 0; v < 2; ++v) {
                const float turned = glm::dot(outward, towards[v]);
                if (std::abs(turned) < 1e-6f) continue;
                const glm::vec3 a = clipToNdc(*views[v], w[0]), b = clipToNdc(*views[v], w[1]), c = clipToNdc(*views[v], w[2]);
                const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
                if (turned > 0.0f) facing[v] += 1;
                EXPECT_EQ(area < 0.0f, turned > 0.0f) << (v ? "map" : "camera") << " triangle " << i / 3;
            }
        }
        EXPECT_GT(facing[0], 0);
        EXPECT_GT(facing[1], 0);
    }
}

TEST(PartDetail, NoFootballersPartIsMirrored) {
    // A mirrored part turns its winding over and would be culled from the outside.
    for (auto state : {"Run", "Shoot", "korner", "Happy2", "Sad1", "g_jumpL", "g_jumpR", "g_shootD", "out"})
        for (float t : {0.0f, 0.3f, 0.6f, 0.9f}) {
            std::vector<client::BoxPart> parts;
            const glm::mat4 at = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, -2)), 2.0f, glm::vec3(0, 1, 0));
            client::appendFigure(client::poseFor(state, t), client::Kit{}, at, 1.8f, parts);
            ASSERT_FALSE(parts.empty());
            for (const client::BoxPart& p : parts) EXPECT_GT(glm::determinant(glm::mat3(p.model)), 0.0f) << state << " " << t;
        }
}

TEST(PartDetail, TheShadowMapsCubeIsTheCubeByItsCornersAlone) {
    // The same triangles, corner for corner and in the same order, from eight vertices.
    const std::vector<client::ShapeVertex> cube = client::unitCube();
    const client::IndexedShape corners = client::cornerCube();
    EXPECT_EQ(corners.vertices.size(), 8u);
    ASSERT_EQ(corners.indices.size(), cube.size());
    for (size_t i = 0; i < cube.size(); ++i) {
        ASSERT_LT(corners.indices[i], corners.vertices.size());
        EXPECT_EQ(corners.vertices[corners.indices[i]].pos, cube[i].pos) << "corner " << i;
    }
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

TEST(ViewCulling, KeepsABoxUnlessItLiesWhollyBeyondOnePlane) {
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.05f, 250.0f);
    struct Case {
        client::WorldBox box;
        bool seen;
    } cases[] = {
        {{{-1, -1, -6}, {1, 1, -4}}, true},       // straight ahead
        {{{-1, -1, 4}, {1, 1, 6}}, false},        // behind
        {{{-30, -1, -6}, {-20, 1, -4}}, false},   // far off to the left
        {{{-5, -5, -5}, {5, 5, 5}}, true},        // round the camera
        {{{-40, -1, -20}, {40, 1, -19}}, true},   // across the view, every corner outside it
        {{{-1, -1, -400}, {1, 1, -300}}, false},  // beyond the far plane
    };
    for (const Case& c : cases) EXPECT_EQ(client::boxInView(viewProj, c.box), c.seen) << c.box.lo.x << " " << c.box.lo.z;
}

// The crowd of four stands round a pitch, cut into sections: every card kept whole, each within
// its section's box, and from a view of one side every card with a corner on screen in a
// section that is drawn, while some sections are left out.
TEST(CrowdSections, ASectionOutOfViewHoldsNoCardInView) {
    std::vector<client::StaticVertex> structure, crowd;
    const struct { glm::vec3 centre, size; } stands[] = {{{0.0f, 1.5f, -40.0f}, {70.0f, 3.0f, 6.0f}},
                                                         {{0.0f, 1.5f, 40.0f}, {70.0f, 3.0f, 6.0f}},
                                                         {{-44.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 60.0f}},
                                                         {{44.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 60.0f}}};
    uint32_t seed = 1;
    for (const auto& s : stands) client::buildStand(structure, crowd, s.centre, s.size, glm::vec3(0.4f), glm::vec3(0.7f), seed++);
    const std::vector<client::StaticVertex> before = crowd;
    std::vector<client::CardSection> sections;
    const float reach = 0.6f;
    client::sectionCards(crowd, reach, sections);
    ASSERT_EQ(crowd.size(), before.size());
    ASSERT_GT(sections.size(), 8u);
    EXPECT_EQ(sections.back().end, crowd.size());
    // Each card (six vertices) of the old list is a card of the new one.
    auto cards = [](const std::vector<client::StaticVertex>& v) {
        std::vector<std::vector<float>> out;
        for (size_t i = 0; i < v.size(); i += 6) {
            std::vector<float> card;
            for (size_t k = i; k < i + 6; ++k) card.insert(card.end(), {v[k].pos.x, v[k].pos.y, v[k].pos.z, v[k].sway, v[k].along});
            out.push_back(card);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_TRUE(cards(before) == cards(crowd));
    // The camera high over the near touch line looking across at the far stand.
    const glm::mat4 viewProj = glm::perspective(glm::radians(40.0f), 16.0f / 9.0f, 0.05f, 250.0f) *
                               glm::lookAt(glm::vec3(0, 20, 30), glm::vec3(0, 0, -10), glm::vec3(0, 1, 0));
    size_t begin = 0, drawn = 0;
    for (const client::CardSection& s : sections) {
        ASSERT_EQ(s.end % 6, 0u);
        const bool seen = client::boxInView(viewProj, s.box);
        drawn += seen;
        for (size_t i = begin; i < s.end; ++i) {
            const glm::vec3 p = crowd[i].pos;
            const glm::vec3 inside(reach - 1e-3f, -1e-3f, reach - 1e-3f);
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, s.box.lo + inside)) && glm::all(glm::lessThanEqual(p, s.box.hi - inside)));
            const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
            const bool onScreen = c.w > 0.0f && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
            EXPECT_TRUE(seen || !onScreen) << "a card on screen at " << p.x << " " << p.z << " in a section left out";
        }
        begin = s.end;
    }
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, sections.size() * 3 / 4);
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
