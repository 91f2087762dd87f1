#include "client/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "client/gpu.h"
#include "client/grass_bands.h"
#include "client/number_atlas.h"
#include "client/scene_shaders.h"
#include "platform/animator.h"

namespace client {
namespace {

using namespace gl;

// The floodlights as one light: high over the far corner, so shadows fall short and towards
// the near touchline's left.
const glm::vec3 kLightDir = glm::normalize(glm::vec3(0.45f, 1.0f, 0.6f));
const glm::vec3 kSun{0.74f, 0.72f, 0.66f};
const glm::vec3 kSkyAmbient{0.5f, 0.55f, 0.66f};
const glm::vec3 kGroundAmbient{0.3f, 0.36f, 0.26f};
const glm::vec3 kSkyTop{0.015f, 0.03f, 0.09f};
const glm::vec3 kSkyHorizon{0.1f, 0.14f, 0.27f};
const glm::vec3 kHaze{0.36f, 0.37f, 0.42f};
const glm::vec3 kFog{0.15f, 0.18f, 0.27f};
constexpr int kShadowMapSize = 1024;
// Texture units: 0 for the digits, then the shadow map and the grass noise.
constexpr int kShadowUnit = 1;
constexpr int kNoiseUnit = 2;
constexpr int kGrassTexels = 256;  // a side of the grass detail's tile
constexpr float kGrassTile = 2.5f;  // the units of pitch it covers
constexpr int kGrassLevels = 9;     // its mip levels, 256 texels a side down to 1
// The grass beyond the lines reaches under the boards to the foot of the stands on every side,
// so no dark strip shows between the boards and the crowd.
constexpr glm::vec2 kApron{5.0f, 4.0f};
// Footballers' parts farther than this from the camera are drawn with coarser meshes.
constexpr float kFarPartDistance = 6.0f;
constexpr int kFarPartCells = 2;
// How far below the horizon (as a slope) the sky is still drawn: below it the sky is the plain
// haze that the frame is cleared to.
constexpr float kSkyBelowHorizon = -0.05f;
constexpr float kRestartBallSize = 0.12f;
// The crowd is cut into sections by squares of the ground this wide, so the stands out of view
// cost no vertex work.
constexpr float kCrowdSection = 8.0f;  // a restart's ball when no match ball is drawn to copy

// A tile of grass detail, mipmapped so the finest fades out with distance instead of
// shimmering: thin blades running along the pitch over soft tufts, wrapping at its edges. One
// texture for each level, that level its only one: the ground's bands each read one level, and
// binding its texture is one call where making a level the only one of a shared texture is two.
std::vector<GLuint> makeGrassTextures() {
    const int n = kGrassTexels;
    uint32_t state = 2463534242u;
    auto random = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state >> 8) / float(1u << 24);
    };
    std::vector<float> sum(size_t(n) * n, 0.0f);
    // Octaves of value noise on lattices of cw x ch texels (they divide the tile, so it wraps).
    const struct { int cw, ch; float weight; } octaves[] = {{1, 6, 0.5f}, {2, 10, 0.25f}, {16, 16, 0.35f}, {4, 4, 0.2f}};
    for (auto& o : octaves) {
        const int gx = n / o.cw, gy = n / o.ch;
        std::vector<float> lattice(size_t(gx) * gy);
        for (auto& v : lattice) v = random();
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float fx = float(x) / o.cw, fy = float(y) / o.ch;
                int x0 = int(fx), y0 = int(fy);
                float tx = fx - x0, ty = fy - y0;
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                auto L = [&](int i, int j) { return lattice[size_t((j % gy) * gx + (i % gx))]; };
                float v = (L(x0, y0) * (1 - tx) + L(x0 + 1, y0) * tx) * (1 - ty) + (L(x0, y0 + 1) * (1 - tx) + L(x0 + 1, y0 + 1) * tx) * ty;
                sum[size_t(y) * n + x] += (v - 0.5f) * o.weight;
            }
    }
    std::vector<uint8_t> texels(sum.size());
    for (size_t i = 0; i < sum.size(); ++i) texels[i] = uint8_t(std::clamp(128.0f + sum[i] * 255.0f, 0.0f, 255.0f));
    std::vector<GLuint> textures(kGrassLevels);
    glGenTextures(kGrassLevels, textures.data());
    for (int level = 0; level < kGrassLevels; ++level) {
        glBindTexture(GL_TEXTURE_2D, textures[size_t(level)]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, n, n, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // Read unfiltered (see the ground's shader), from the one level.
        const std::pair<GLenum, GLint> parameters[] = {{GL_TEXTURE_MIN_FILTER, GL_NEAREST}, {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                                                       {GL_TEXTURE_WRAP_S, GL_REPEAT},       {GL_TEXTURE_WRAP_T, GL_REPEAT},
                                                       {GL_TEXTURE_BASE_LEVEL, level},       {GL_TEXTURE_MAX_LEVEL, level}};
        for (const auto& [name, value] : parameters) glTexParameteri(GL_TEXTURE_2D, name, value);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return textures;
}

glm::mat4 placement(const pf::Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

Kit kitFor(const FigureView& f) {
    static const glm::vec3 skins[] = {{0.93f, 0.76f, 0.63f}, {0.8f, 0.6f, 0.45f}, {0.62f, 0.43f, 0.3f},
                                      {0.42f, 0.28f, 0.19f}, {0.3f, 0.2f, 0.14f}};
    static const glm::vec3 hairs[] = {{0.08f, 0.06f, 0.05f}, {0.25f, 0.15f, 0.08f}, {0.55f, 0.4f, 0.2f},
                                      {0.05f, 0.05f, 0.05f}, {0.4f, 0.2f, 0.1f}};
    const uint32_t h = f.look;
    Kit k;
    k.shirt = f.shirt;
    k.shorts = f.shorts;
    k.socks = f.shirt * 0.9f;
    k.skin = skins[h % 5];
    k.hair = hairs[(h / 7) % 5];
    k.hands = f.keeper ? glm::vec3(0.95f, 0.95f, 0.9f) : k.skin;
    return k;
}

bool isThinStand(const pf::MeshRenderer& mr) { return std::min(mr.size.x, mr.size.z) < 0.8f; }

// An advertising board: a panel in the first colour with a band of the second along it.
void appendBoard(const glm::mat4& at, glm::vec3 size, glm::vec3 c1, glm::vec3 c2, std::vector<Instance>& out) {
    out.push_back({glm::scale(at, size), c1, c1});
    glm::vec3 band = size * glm::vec3(1.02f, 0.38f, 1.02f);
    if (size.x < size.z) band.z = size.z * 0.999f; else band.x = size.x * 0.999f;
    out.push_back({glm::scale(glm::translate(at, glm::vec3(0, size.y * 0.12f, 0)), band), c2, c2});
}

// A long, low, thin box round the pitch: the perimeter advertising boards.
bool isPerimeterBoard(const pf::MeshRenderer& mr) {
    float length = std::max(mr.size.x, mr.size.z), thick = std::min(mr.size.x, mr.size.z);
    return length > 6.0f && thick < 0.5f && mr.size.y > 0.2f && mr.size.y < 2.0f;
}

// The board's frame in its own colour, covered with panels of advertisers' colours, each with
// a bright band standing in for its name.
void appendAdvertising(const glm::mat4& at, glm::vec3 size, glm::vec3 frame, uint32_t seed, std::vector<Instance>& out) {
    static const glm::vec3 ads[] = {{0.1f, 0.2f, 0.6f}, {0.75f, 0.1f, 0.1f}, {0.95f, 0.75f, 0.1f},
                                    {0.1f, 0.5f, 0.25f}, {0.9f, 0.45f, 0.1f}, {0.15f, 0.15f, 0.18f}};
    out.push_back({glm::scale(at, size), frame, frame});
    const bool alongX = size.x >= size.z;
    const float length = alongX ? size.x : size.z, panel = 2.9f;
    const int count = std::max(1, int(length / (panel + 0.1f)));
    const float step = length / float(count);
    const glm::vec3 axis = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    glm::vec3 face = size * 1.06f;  // a little proud of the frame on both sides
    glm::vec3 band = size * glm::vec3(1.1f, 0.32f, 1.1f);
    (alongX ? face.x : face.z) = step - 0.12f;
    (alongX ? band.x : band.z) = (step - 0.12f) * 0.7f;
    face.y = size.y * 0.86f;
    for (int i = 0; i < count; ++i) {
        glm::vec3 c = ads[(seed + uint32_t(i) * 7u) % 6];
        glm::mat4 m = glm::translate(at, axis * (-length * 0.5f + step * (float(i) + 0.5f)));
        out.push_back({glm::scale(m, face), c, c});
        glm::vec3 text = glm::mix(c, glm::vec3(1.0f), 0.75f);
        out.push_back({glm::scale(glm::translate(m, glm::vec3(0, size.y * 0.05f, 0)), band), text, text});
    }
}

}  // namespace

glm::mat4 viewMatrix(const pf::Transform& camera) {
    glm::vec3 eye = camera.position(), r = camera.right(), u = camera.up(), f = camera.forward();
    glm::mat4 v(1.0f);
    v[0][0] = r.x; v[1][0] = r.y; v[2][0] = r.z;
    v[0][1] = u.x; v[1][1] = u.y; v[2][1] = u.z;
    v[0][2] = -f.x; v[1][2] = -f.y; v[2][2] = -f.z;
    v[3][0] = -glm::dot(r, eye);
    v[3][1] = -glm::dot(u, eye);
    v[3][2] = glm::dot(f, eye);
    return v;
}

namespace {
// The box round the vertices of `verts` from `first` on.
WorldBox boundsFrom(const std::vector<StaticVertex>& verts, size_t first) {
    WorldBox b{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (size_t i = first; i < verts.size(); ++i) {
        b.lo = glm::min(b.lo, verts[i].pos);
        b.hi = glm::max(b.hi, verts[i].pos);
    }
    return b;
}
}  // namespace

void buildStatic(const pf::World& world, StaticScenery& out) {
    out = {};
    for (auto& o : world.objects) {
        if (!o->activeInHierarchy()) continue;
        auto* mr = o->get<pf::MeshRenderer>();
        if (!mr || !mr->enabled) continue;
        const pf::Transform& t = o->transform;
        if (mr->mesh == "goal") {
            glm::vec3 size = mr->size.x > 0.5f ? mr->size : glm::vec3(2.0f, 0.8f, 0.6f);
            const size_t frame = out.casters.size(), net = out.nets.size();
            buildGoal(out.casters, out.nets, placement(t), size, mr->color);
            const WorldBox a = boundsFrom(out.casters, frame), b = boundsFrom(out.nets, net);
            out.standing.push_back({glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)});
        } else if (mr->mesh == "pitch") {
            glm::vec2 size = mr->size.x > 2.0f ? glm::vec2(mr->size.x, mr->size.z) : glm::vec2(19.0f, 30.0f);
            StaticScenery::Ground& g = out.grounds.emplace_back();
            const PitchMarkings markings = pitchMarkings(t.position(), size, kApron);
            g.lines = mr->color2;
            buildPitch(g.grass, out.opaque, markings, mr->color);
            buildMarkings(markings, g.markings);
        } else if (mr->mesh == "stand" && !isThinStand(*mr)) {
            const size_t first = out.opaque.size(), firstCard = out.crowd.size();
            buildStand(out.opaque, out.crowd, t.position(), mr->size, mr->color, mr->color2, nameHash(o->name));
            // The crowd's cards turn to the camera: they may reach half a card either way.
            const WorldBox stand = boundsFrom(out.opaque, first), cards = boundsFrom(out.crowd, firstCard);
            const glm::vec3 turn(kCrowdSpacing * kCrowdCardSeats * 0.5f, 0.0f, kCrowdSpacing * kCrowdCardSeats * 0.5f);
            out.standing.push_back({glm::min(stand.lo, cards.lo - turn), glm::max(stand.hi, cards.hi + turn)});
        }
    }
    sectionCards(out.crowd, kCrowdSpacing * kCrowdCardSeats * 0.5f, out.crowdSections);
}

void sectionCards(std::vector<StaticVertex>& cards, float reach, std::vector<CardSection>& sections) {
    constexpr size_t kCardVertices = 6;
    sections.clear();
    const size_t count = cards.size() / kCardVertices;
    if (count == 0) return;
    const WorldBox all = boundsFrom(cards, 0);
    const glm::vec2 middle(0.5f * (all.lo.x + all.hi.x), 0.5f * (all.lo.z + all.hi.z));
    // Each card's square of the ground, and the square's bearing from the middle: squares taken
    // round the stadium in turn, so the ones in view lie together and are drawn in few calls.
    struct Card {
        glm::ivec2 square;
        float bearing;
        size_t first;
    };
    std::vector<Card> order(count);
    for (size_t i = 0; i < count; ++i) {
        glm::vec3 centre(0.0f);
        for (size_t k = 0; k < kCardVertices; ++k) centre += cards[i * kCardVertices + k].pos;
        centre /= float(kCardVertices);
        const glm::ivec2 square(int(std::floor(centre.x / kCrowdSection)), int(std::floor(centre.z / kCrowdSection)));
        const glm::vec2 mid = (glm::vec2(square) + 0.5f) * kCrowdSection - middle;
        order[i] = {square, std::atan2(mid.y, mid.x), i * kCardVertices};
    }
    std::stable_sort(order.begin(), order.end(), [](const Card& a, const Card& b) {
        if (a.bearing != b.bearing) return a.bearing < b.bearing;
        return a.square.x != b.square.x ? a.square.x < b.square.x : a.square.y < b.square.y;
    });
    std::vector<StaticVertex> sorted;
    sorted.reserve(cards.size());
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && order[i].square != order[i - 1].square) sections.push_back({sorted.size(), {}});
        sorted.insert(sorted.end(), cards.begin() + std::ptrdiff_t(order[i].first),
                      cards.begin() + std::ptrdiff_t(order[i].first + kCardVertices));
    }
    sections.push_back({sorted.size(), {}});
    cards.swap(sorted);
    size_t begin = 0;
    for (CardSection& s : sections) {
        WorldBox b{glm::vec3(1e30f), glm::vec3(-1e30f)};
        for (size_t i = begin; i < s.end; ++i) {
            b.lo = glm::min(b.lo, cards[i].pos);
            b.hi = glm::max(b.hi, cards[i].pos);
        }
        s.box = {b.lo - glm::vec3(reach, 0.0f, reach), b.hi + glm::vec3(reach, 0.0f, reach)};
        begin = s.end;
    }
}

glm::vec3 lightDirection() { return kLightDir; }

namespace {
// What the floodlights and the sky give a surface facing `normal`.
glm::vec3 light(glm::vec3 normal, bool twoSided) {
    const glm::vec3 n = glm::normalize(normal);
    const float up = twoSided ? std::abs(n.y) : n.y;
    const float ndl = twoSided ? std::abs(glm::dot(n, kLightDir)) : std::max(glm::dot(n, kLightDir), 0.0f);
    return glm::mix(kGroundAmbient, kSkyAmbient, 0.5f + 0.5f * up) + kSun * ndl;
}
}  // namespace

void bakeLighting(std::vector<StaticVertex>& verts) {
    for (StaticVertex& v : verts) v.color *= light(v.normal, int(v.surface) == int(Surface::Net));
}

void bakeLighting(StaticScenery& scenery) {
    for (auto* list : {&scenery.casters, &scenery.opaque, &scenery.crowd, &scenery.nets}) bakeLighting(*list);
    for (StaticScenery::Ground& g : scenery.grounds) {
        bakeLighting(g.grass);
        g.lines *= light(glm::vec3(0, 1, 0), false);
    }
}

void indexTriangles(const std::vector<StaticVertex>& verts, size_t begin, size_t end,
                    std::vector<StaticVertex>& unique, std::vector<uint32_t>& indices) {
    auto bytes = [](const StaticVertex& v) { return std::string(reinterpret_cast<const char*>(&v), sizeof(v)); };
    std::unordered_map<std::string, uint32_t> seen;
    for (size_t i = begin; i < end; ++i) {
        auto [it, added] = seen.try_emplace(bytes(verts[i]), uint32_t(unique.size()));
        if (added) unique.push_back(verts[i]);
        indices.push_back(it->second);
    }
}

std::vector<glm::vec2> skyPolygon(const glm::mat4& viewProj, glm::vec3 eye, float belowHorizon) {
    const glm::mat4 inv = glm::inverse(viewProj);
    // A point on the far plane, in homogeneous world coordinates, is linear in the screen
    // position; so is how far above the slope's line through the eye it lies (times its w).
    auto far = [&](glm::vec2 ndc) { return inv * glm::vec4(ndc, 1.0f, 1.0f); };
    float reach = 0.0f;
    for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const glm::vec4 f = far(c);
        reach = std::max(reach, glm::length(glm::vec3(f) / f.w - eye));
    }
    auto height = [&](glm::vec2 ndc) {
        const glm::vec4 f = far(ndc);
        return f.y - (eye.y + belowHorizon * reach) * f.w;
    };
    // The screen's square clipped to where the height is not negative.
    const glm::vec2 square[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<glm::vec2> out;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = square[i], b = square[(i + 1) % 4];
        const float ha = height(a), hb = height(b);
        if (ha >= 0.0f) out.push_back(a);
        if ((ha >= 0.0f) != (hb >= 0.0f)) out.push_back(glm::mix(a, b, ha / (ha - hb)));
    }
    if (out.size() < 3) out.clear();
    return out;
}

void dropOutOfView(const glm::mat4& viewProj, std::vector<Instance>& instances) {
    // The view's six planes (left, right, bottom, top, near, far), each pointing inwards.
    const glm::mat4 t = glm::transpose(viewProj);
    const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    std::erase_if(instances, [&](const Instance& in) {
        // A unit shape centred on its origin lies inside the sphere through its corners.
        const glm::vec3 centre(in.model[3]);
        const float radius = 0.87f * std::max({glm::length(glm::vec3(in.model[0])), glm::length(glm::vec3(in.model[1])),
                                               glm::length(glm::vec3(in.model[2]))});
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius * glm::length(glm::vec3(p))) return true;
        return false;
    });
}

bool boxInView(const glm::mat4& viewProj, const WorldBox& b) {
    const glm::mat4 t = glm::transpose(viewProj);
    const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (const glm::vec4& p : planes) {
        bool allBeyond = true;
        for (int c = 0; c < 8 && allBeyond; ++c) {
            const glm::vec3 corner((c & 1) ? b.hi.x : b.lo.x, (c & 2) ? b.hi.y : b.lo.y, (c & 4) ? b.hi.z : b.lo.z);
            allBeyond = glm::dot(glm::vec3(p), corner) + p.w < 0.0f;
        }
        if (allBeyond) return false;
    }
    return true;
}

Decal shadowArea(const std::vector<glm::vec3>& points, float margin) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec3 p : points) {
        glm::vec2 g = glm::vec2(p.x, p.z) - glm::vec2(kLightDir.x, kLightDir.z) * (std::max(p.y, 0.0f) / kLightDir.y);
        for (glm::vec2 q : {g, glm::vec2(p.x, p.z)}) {
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    }
    glm::vec2 c = 0.5f * (lo + hi), half = 0.5f * (hi - lo) + glm::vec2(margin);
    return {{c.x, 0.01f, c.y, half.x}, {0, 0, 0, 1}, {0, half.y / std::max(half.x, 1e-4f), 0, 0}};
}

void pitchBounds(const pf::World& world, glm::vec3* lo, glm::vec3* hi) {
    *lo = glm::vec3(-12.5f, 0.0f, -18.0f);
    *hi = glm::vec3(12.5f, 3.0f, 18.0f);
    for (auto& o : world.objects) {
        auto* mr = o->activeInHierarchy() ? o->get<pf::MeshRenderer>() : nullptr;
        if (!mr || !mr->enabled || mr->mesh != "pitch") continue;
        glm::vec3 c = o->transform.position();
        glm::vec2 half = mr->size.x > 2.0f ? glm::vec2(mr->size.x, mr->size.z) * 0.5f : glm::vec2(9.5f, 15.0f);
        half += glm::vec2(3.0f);  // the apron, the goals' depth and the boards
        *lo = glm::vec3(c.x - half.x, c.y, c.z - half.y);
        *hi = glm::vec3(c.x + half.x, c.y + 3.0f, c.z + half.y);
        return;
    }
}

void SceneGatherer::gather(const pf::World& world, const std::vector<FigureView>& figures,
                           const std::vector<const pf::GameObject*>& floodlights, float t, FrameLists& out) {
    out.boxes.clear();
    out.balls.clear();
    out.cones.clear();
    out.rounded.clear();
    out.spheres.clear();
    out.numbers.clear();
    out.decals.clear();
    out.shadowAreas.clear();
    out.figureBoxes.clear();
    out.lamps.clear();
    out.staticSignature.clear();
    out.figures = 0;
    struct Thrower { glm::vec3 hands, feet; float height, nt; };
    std::vector<Thrower> throwers;
    std::vector<size_t> ballDecals;  // the decal index of each ball's shadow
    std::vector<glm::vec3> areaPoints;
    for (auto& o : world.objects) {
        if (!o->activeInHierarchy()) continue;
        auto* mr = o->get<pf::MeshRenderer>();
        if (!mr || !mr->enabled) continue;
        const pf::Transform& tr = o->transform;
        const std::string& kind = mr->mesh;
        glm::vec3 pos = tr.position();
        if (kind == "pitch" || kind == "goal" || (kind == "stand" && !isThinStand(*mr))) {
            glm::quat q = tr.rotation();
            const float sig[] = {float(reinterpret_cast<uintptr_t>(o.get()) % 100003), pos.x, pos.y, pos.z, q.w, q.x, q.y,
                                 q.z, mr->size.x, mr->size.y, mr->size.z, mr->color.r, mr->color.g, mr->color.b,
                                 mr->color2.r, float(kind.size())};
            out.staticSignature.insert(out.staticSignature.end(), std::begin(sig), std::end(sig));
        } else if (kind == "stand" || kind == "board") {
            appendBoard(placement(tr), mr->size, mr->color, mr->color2, out.boxes);
        } else if (kind == "box" && std::find(floodlights.begin(), floodlights.end(), o.get()) != floodlights.end()) {
            // A floodlight bank: a bright panel facing the pitch, and a glow in the sky.
            out.lamps.push_back(pos);
            glm::mat4 m = glm::translate(glm::mat4(1.0f), pos) *
                          glm::inverse(glm::lookAt(glm::vec3(0.0f), glm::vec3(-pos.x, 0.0f, -pos.z), glm::vec3(0, 1, 0)));
            out.boxes.push_back({glm::scale(m, glm::vec3(2.4f, 1.2f, 0.25f)), glm::vec3(2.5f), glm::vec3(2.5f)});
        } else if (kind == "box" && isPerimeterBoard(*mr)) {
            appendAdvertising(placement(tr), mr->size, mr->color, nameHash(o->name), out.boxes);
        } else if (kind == "box") {
            out.boxes.push_back({glm::scale(placement(tr), mr->size), mr->color, mr->color2});
        } else if (kind == "cone") {
            glm::mat4 m = glm::translate(placement(tr), glm::vec3(0, mr->size.y * 0.5f, 0));
            m = glm::translate(glm::scale(m, glm::vec3(mr->size.x * 0.5f, -mr->size.y, mr->size.z * 0.5f)), glm::vec3(0, -0.5f, 0));
            out.cones.push_back({m, mr->color, mr->color * 0.8f});
        } else if (kind == "ball") {
            // The ball rolls: turn it by the distance it covered since the last frame.
            float d = std::max(mr->size.x, 0.02f);
            Roll& r = rolls_[o.get()];
            glm::vec3 delta = r.seen ? pos - r.last : glm::vec3(0.0f);
            glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), glm::vec3(delta.x, 0, delta.z));
            float len = glm::length(axis);
            if (len > 1e-5f && len < 2.0f) r.q = glm::normalize(glm::angleAxis(len / (d * 0.5f), axis / len) * r.q);
            r.last = pos;
            r.seen = true;
            glm::vec3 second = mr->color2 == glm::vec3(0.2f) ? glm::vec3(0.1f) : mr->color2;
            glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(r.q), glm::vec3(d));
            out.balls.push_back({m, mr->color, second});
            // A faint contact shadow where the ball touches the grass; the floodlights' shadow
            // does the rest.
            float lift = std::max(0.0f, pos.y - d * 0.5f);
            ballDecals.push_back(out.decals.size());
            out.decals.push_back({{pos.x, 0.012f, pos.z, lift < d && pos.y > -0.5f ? d * 0.6f : 0.0f}, {0, 0, 0, 0.35f}, {0, 1, 0, 0}});
        } else if (kind == "marker") {
            // An arrow bobbing over the footballer's head and a ring at his feet; a marker not
            // in use is parked below the pitch and shows nothing.
            if (pos.y < -0.5f) continue;
            float bob = 0.04f * std::sin(t * 5.0f);
            float r = std::max(mr->size.x, 0.1f) * 0.5f;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), pos + glm::vec3(0, 0.78f + bob, 0));
            m = glm::rotate(m, t * 2.5f, glm::vec3(0, 1, 0));
            m = glm::scale(m, glm::vec3(r, 0.2f, r));
            out.cones.push_back({m, mr->color, mr->color * 0.75f});
            out.decals.push_back({{pos.x, 0.014f, pos.z, r * 2.6f}, {mr->color, 0.9f}, {1, 1, 0, 0}});
        }
    }
    for (const FigureView& f : figures) {
        const glm::vec3 pos = f.position;
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(f.rotation);
        Pose pose = nextPose(motions_[f.object], f, t);
        parts_.clear();
        const Kit kit = kitFor(f);
        FigureParts parts = appendFigure(pose, kit, at, f.height, parts_);
        areaPoints.clear();
        WorldBox box{glm::vec3(1e30f), glm::vec3(-1e30f)};
        for (auto& p : parts_) {
            (p.shape == PartShape::Sphere ? out.spheres : out.rounded).push_back({p.model, p.color, p.color});
            areaPoints.push_back(glm::vec3(p.model[3]));
            const glm::vec3 reach = 0.5f * (glm::abs(glm::vec3(p.model[0])) + glm::abs(glm::vec3(p.model[1])) +
                                            glm::abs(glm::vec3(p.model[2])));
            box.lo = glm::min(box.lo, glm::vec3(p.model[3]) - reach);
            box.hi = glm::max(box.hi, glm::vec3(p.model[3]) + reach);
        }
        if (!parts_.empty()) out.figureBoxes.push_back(box);
        out.shadowAreas.push_back(shadowArea(areaPoints, f.height * 0.3f));
        if (const int number = f.shirtNumber; number > 0 && number < 100) {
            // On the back of the chest, just proud of its rounded surface.
            glm::mat4 m = glm::scale(glm::translate(parts_[parts.torso].model, glm::vec3(0.0f, 0.04f, -0.515f)),
                                     glm::vec3(0.62f, 0.62f, 1.0f));
            float lum = glm::dot(kit.shirt, glm::vec3(0.3f, 0.59f, 0.11f));
            glm::vec3 ink = lum > 0.5f ? glm::vec3(0.08f, 0.08f, 0.1f) : glm::vec3(0.97f, 0.97f, 0.95f);
            out.numbers.push_back({m, {number >= 10 ? float(number / 10) : -1.0f, float(number % 10), 0.0f}, ink});
        }
        if (f.throwing)
            throwers.push_back({0.5f * (glm::vec3(parts_[parts.handL].model[3]) + glm::vec3(parts_[parts.handR].model[3])),
                                pos, f.height, f.stateTime});
        out.decals.push_back({{pos.x, 0.01f, pos.z, f.height * 0.3f}, {0, 0, 0, 0.3f}, {0, 1, 0, 0}});
        out.figures += 1;
    }
    // A throw-in is taken with both hands from above the head. The match lets the ball fly as
    // the throw starts, so it is drawn in the hands first and carried from there onto its path.
    for (const Thrower& th : throwers) {
        if (th.nt >= kThrowRelease) continue;
        const float carry = th.nt <= kThrowHold ? 0.0f : (th.nt - kThrowHold) / (kThrowRelease - kThrowHold);
        // The ball nearest the thrower is the one he throws, wherever the match put it.
        size_t nearest = out.balls.size();
        float best = 1e9f;
        for (size_t i = 0; i < out.balls.size(); ++i) {
            glm::vec3 b = glm::vec3(out.balls[i].model[3]);
            float dist = glm::length(glm::vec2(b.x - th.feet.x, b.z - th.feet.z));
            if (b.y > -0.5f && dist < best) best = dist, nearest = i;
        }
        if (nearest == out.balls.size()) continue;
        Instance& ball = out.balls[nearest];
        float d = glm::length(glm::vec3(ball.model[0]));
        glm::vec3 held = th.hands + glm::vec3(0, d * 0.45f, 0);
        ball.model[3] = glm::vec4(glm::mix(held, glm::vec3(ball.model[3]), carry * carry * (3.0f - 2.0f * carry)), 1.0f);
        if (nearest < ballDecals.size()) out.decals[ballDecals[nearest]].posRadius.w = 0.0f;
    }
    for (const Instance& b : out.balls) {
        glm::vec3 p = glm::vec3(b.model[3]);
        if (p.y > -0.5f) out.shadowAreas.push_back(shadowArea({p}, glm::length(glm::vec3(b.model[0])) * 0.8f));
    }
}

SceneRenderer::~SceneRenderer() {
    if (!staticProgram_) return;
    for (GLuint p : {staticProgram_, crowdProgram_, netProgram_, shapeProgram_, numberProgram_, decalProgram_, skyProgram_,
                     depthProgram_, depthInstancedProgram_, groundShadowProgram_, groundProgram_, markingProgram_})
        glDeleteProgram(p);
    for (ShapeBuffer* s : {&cube_, &ball_, &cone_, &rounded_, &sphere_, &quad_, &roundedFar_, &sphereFar_, &cornerCube_}) {
        glDeleteVertexArrays(1, &s->vao);
        GLuint bufs[2] = {s->vbo, s->ebo};
        glDeleteBuffers(s->ebo ? 2 : 1, bufs);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    GLuint vaos[4] = {staticVao_, decalVao_, skyVao_, markingVao_};
    glDeleteVertexArrays(4, vaos);
    GLuint bufs[7] = {staticVbo_, staticEbo_, decalVbo_, decalInstances_, skyVbo_, markingVbo_, frameValues_};
    glDeleteBuffers(7, bufs);
    if (digits_) glDeleteTextures(1, &digits_);
    if (!noise_.empty()) glDeleteTextures(GLsizei(noise_.size()), noise_.data());
}

bool SceneRenderer::init(const std::string& numberFont, std::string* error) {
    using namespace shaders;
    const std::string frame = kFrameBlock, lit = frame + kLighting;
    staticProgram_ = buildProgram((lit + kStaticVS).c_str(), kStaticFS, error);
    crowdProgram_ = buildProgram((lit + kCrowdVS).c_str(), kCrowdFS, error);
    netProgram_ = buildProgram((lit + kNetVS).c_str(), kNetFS, error);
    shapeProgram_ = buildProgram((lit + kShapeVS).c_str(), kShapeFS, error);
    numberProgram_ = buildProgram((lit + kNumberVS).c_str(), kNumberFS, error);
    depthProgram_ = buildProgram((frame + kDepthVS).c_str(), kDepthFS, error);
    depthInstancedProgram_ = buildProgram((frame + kDepthInstancedVS).c_str(), kDepthFS, error);
    groundShadowProgram_ = buildProgram((frame + kGroundShadowVS).c_str(), (lit + kShadowLookup + kGroundShadowFS).c_str(), error);
    decalProgram_ = buildProgram((frame + kDecalVS).c_str(), kDecalFS, error);
    skyProgram_ = buildProgram(kSkyVS, (frame + kSkyFS).c_str(), error);
    groundProgram_ = buildProgram((lit + kGroundVS).c_str(), (lit + kGroundFS).c_str(), error);
    markingProgram_ = buildProgram((lit + kMarkingVS).c_str(), kMarkingFS, error);
    for (GLuint p : {staticProgram_, crowdProgram_, netProgram_, shapeProgram_, numberProgram_, depthProgram_,
                     depthInstancedProgram_, groundShadowProgram_, decalProgram_, skyProgram_, groundProgram_,
                     markingProgram_})
        if (!p) return false;
    // FOOTBALL_EDGE_FILTER=0 copies the scene to the screen unfiltered: pictures to compare the
    // anti-aliasing against.
    const char* filter = std::getenv("FOOTBALL_EDGE_FILTER");
    filtered_ = !(filter && std::string(filter) == "0");
    if (!target_.init(filtered_, error)) return false;
    // FOOTBALL_SHADOW_TEXELS sets the shadow map's side (0: no shadows): pictures to compare
    // the shadows' edges against.
    const int shadowSide = shadowTexels(kShadowMapSize);
    if (shadowSide > 0 && !shadow_.init(shadowSide)) {
        if (error) *error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    for (GLuint p : {staticProgram_, crowdProgram_, netProgram_, shapeProgram_, numberProgram_, depthProgram_,
                     depthInstancedProgram_, groundShadowProgram_, decalProgram_, skyProgram_, groundProgram_, markingProgram_})
        uniformsOf(p);
    glGenBuffers(1, &frameValues_);
    glBindBuffer(GL_UNIFORM_BUFFER, frameValues_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameValues), nullptr, GL_DYNAMIC_DRAW);
    std::string fontError;
    digits_ = makeDigitAtlas(numberFont, &fontError);
    noise_ = makeGrassTextures();
    if (!digits_) std::fprintf(stderr, "football: shirt numbers are not drawn: %s\n", fontError.c_str());

    glGenVertexArrays(1, &staticVao_);
    glGenBuffers(1, &staticVbo_);
    glGenBuffers(1, &staticEbo_);
    glBindVertexArray(staticVao_);
    glBindBuffer(GL_ARRAY_BUFFER, staticVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, staticEbo_);
    constexpr GLsizei ss = sizeof(StaticVertex);
    auto attrib = [](GLuint at, int n, size_t offset) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(StaticVertex, pos));
    attrib(1, 3, offsetof(StaticVertex, normal));
    attrib(2, 3, offsetof(StaticVertex, color));
    attrib(3, 1, offsetof(StaticVertex, sway));
    attrib(4, 1, offsetof(StaticVertex, surface));
    attrib(5, 1, offsetof(StaticVertex, along));
    attrib(6, 1, offsetof(StaticVertex, rise));

    // Drawn indexed, each distinct corner once: a software renderer shades a vertex once per
    // instance however many triangles share it.
    for (auto [shape, verts] : {std::pair{&cube_, unitCube()}, std::pair{&ball_, unitBall()}, std::pair{&cone_, unitCone()}}) {
        const IndexedShape indexed = indexShape(verts);
        makeShape(*shape, indexed.vertices, indexed.indices);
    }
    IndexedShape rounded = unitRounded(), sphere = unitSphere();
    makeShape(rounded_, rounded.vertices, rounded.indices);
    makeShape(sphere_, sphere.vertices, sphere.indices);
    IndexedShape roundedFar = unitRounded(kFarPartCells), sphereFar = unitSphere(kFarPartCells);
    makeShape(roundedFar_, roundedFar.vertices, roundedFar.indices);
    makeShape(sphereFar_, sphereFar.vertices, sphereFar.indices);
    makeShape(quad_, unitQuad());
    const IndexedShape cubeCorners = cornerCube();
    makeShape(cornerCube_, cubeCorners.vertices, cubeCorners.indices);

    glGenVertexArrays(1, &decalVao_);
    glGenBuffers(1, &decalVbo_);
    glGenBuffers(1, &decalInstances_);
    glBindVertexArray(decalVao_);
    const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, decalVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, decalInstances_);
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Decal), reinterpret_cast<void*>(size_t(16 * i)));
        glVertexAttribDivisor(1 + i, 1);
    }
    glGenVertexArrays(1, &markingVao_);
    glGenBuffers(1, &markingVbo_);
    glBindVertexArray(markingVao_);
    glBindBuffer(GL_ARRAY_BUFFER, markingVbo_);
    constexpr GLsizei ms = sizeof(MarkingVertex);
    const std::pair<int, size_t> markingAttribs[] = {{3, offsetof(MarkingVertex, centre)},
                                                     {3, offsetof(MarkingVertex, across)},
                                                     {3, offsetof(MarkingVertex, along)},
                                                     {2, offsetof(MarkingVertex, local)},
                                                     {1, offsetof(MarkingVertex, round)}};
    for (GLuint at = 0; at < 5; ++at) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, markingAttribs[at].first, GL_FLOAT, GL_FALSE, ms,
                              reinterpret_cast<void*>(markingAttribs[at].second));
    }
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::makeShape(ShapeBuffer& s, const std::vector<ShapeVertex>& verts, const std::vector<uint16_t>& indices) {
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    if (!instanceBuffer_) glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(ShapeVertex)), verts.data(), GL_STATIC_DRAW);
    const GLsizei vs = sizeof(ShapeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(ShapeVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(ShapeVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(ShapeVertex, second)));
    pointInstances(s);
    s.vertexCount = int(verts.size());
    if (!indices.empty()) {
        glGenBuffers(1, &s.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
        s.indexCount = int(indices.size());
    }
    glBindVertexArray(0);
}

// Points the shape's instance attributes (its VAO must be bound) at its region.
void SceneRenderer::pointInstances(const ShapeBuffer& s) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei is = sizeof(Instance);
    const size_t at = s.region.first * sizeof(Instance);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(at + size_t(16 * i)));
        glVertexAttribDivisor(3 + i, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(at + offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(at + offsetof(Instance, color2)));
    glVertexAttribDivisor(8, 1);
}

// Makes room for lists longer than their regions: every region is laid out again (keeping the
// instances each holds) and every shape's attributes follow its region.
void SceneRenderer::growRegions(std::initializer_list<ShapeList> lists) {
    constexpr size_t kSpare = 16;  // room beyond the half again each grown region gets
    for (const auto& [s, list] : lists)
        s->region.capacity = std::max(s->region.capacity, list->size() + list->size() / 2 + kSpare);
    std::vector<InstanceRegion*> order;
    for (ShapeBuffer* s : regionOrder_) order.push_back(&s->region);
    layOutRegions(order, instanceData_);
    for (ShapeBuffer* s : regionOrder_) {
        glBindVertexArray(s->vao);
        pointInstances(*s);
    }
    glBindVertexArray(0);
}

// Sends the lists, each into its shape's region, in one upload of the buffer up to the last
// list's end (the regions before keep what they hold): a whole new buffer, so a draw still
// waiting on the last one never holds it up.
void SceneRenderer::upload(std::initializer_list<ShapeList> lists) {
    for (const auto& [s, list] : lists)
        if (list->size() > s->region.capacity) growRegions(lists);
    size_t end = 0;
    for (const auto& [s, list] : lists) {
        std::copy(list->begin(), list->end(), instanceData_.begin() + ptrdiff_t(s->region.first));
        s->region.count = list->size();
        if (!list->empty()) end = std::max(end, s->region.first + list->size());
    }
    if (end == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(end * sizeof(Instance)), instanceData_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::drawInstances(ShapeBuffer& s, size_t count) {
    if (count == 0) return;
    glBindVertexArray(s.vao);
    if (s.indexCount > 0) glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
    else glDrawArraysInstanced(GL_TRIANGLES, 0, s.vertexCount, GLsizei(count));
    drawStats().drawCalls += 1;
}

void SceneRenderer::rebuildStatic(const pf::World& world) {
    StaticScenery scenery;
    buildStatic(world, scenery);
    bakeLighting(scenery);
    std::vector<StaticVertex> unique;
    std::vector<uint32_t> indices;
    auto add = [&](const std::vector<StaticVertex>& verts) {
        indexTriangles(verts, 0, verts.size(), unique, indices);
        return int(indices.size());
    };
    casterCount_ = add(scenery.casters);
    opaqueCount_ = add(scenery.opaque);
    crowdSections_.clear();
    size_t card = 0;
    for (const CardSection& c : scenery.crowdSections) {
        indexTriangles(scenery.crowd, card, c.end, unique, indices);
        crowdSections_.push_back({int(indices.size()), c.box});
        card = c.end;
    }
    crowdEnd_ = int(indices.size());
    netEnd_ = add(scenery.nets);
    grounds_.clear();
    std::vector<MarkingVertex> markings;
    for (const StaticScenery::Ground& g : scenery.grounds) {
        const int first = int(indices.size());
        grounds_.push_back({first, add(g.grass) - first, int(markings.size()), int(g.markings.size()), g.lines});
        markings.insert(markings.end(), g.markings.begin(), g.markings.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, markingVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(markings.size() * sizeof(MarkingVertex)), markings.data(), GL_STATIC_DRAW);
    staticCount_ = int(indices.size());
    standing_ = scenery.standing;
    glBindVertexArray(staticVao_);
    glBindBuffer(GL_ARRAY_BUFFER, staticVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(unique.size() * sizeof(StaticVertex)), unique.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    pitchBounds(world, &pitchLo_, &pitchHi_);
    goalAreas_.clear();
    for (auto& o : world.objects) {
        auto* mr = o->activeInHierarchy() ? o->get<pf::MeshRenderer>() : nullptr;
        if (!mr || !mr->enabled || mr->mesh != "goal") continue;
        glm::vec3 size = mr->size.x > 0.5f ? mr->size : glm::vec3(2.0f, 0.8f, 0.6f);
        std::vector<glm::vec3> corners;
        for (int c = 0; c < 8; ++c) {
            glm::vec3 local((c & 1) ? size.x * 0.5f + 0.1f : -size.x * 0.5f - 0.1f, (c & 2) ? size.y + 0.1f : 0.0f,
                            (c & 4) ? size.z * 0.5f : -size.z * 0.5f);
            corners.push_back(glm::vec3(placement(o->transform) * glm::vec4(local, 1.0f)));
        }
        goalAreas_.push_back(shadowArea(corners, 0.1f));
    }
}

void SceneRenderer::forgetWorld() {
    gatherer_.forget();
    builtSignature_.clear();
    staticCount_ = 0;
}

bool SceneRenderer::project(pf::Vec3 point, glm::vec2* windowPx) const {
    if (!haveCamera_) return false;
    const glm::vec4 clip = viewProj_ * glm::vec4(point, 1.0f);
    if (clip.w <= 1e-4f) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    *windowPx = {(ndc.x * 0.5f + 0.5f) * viewport_.x, (0.5f - ndc.y * 0.5f) * viewport_.y};
    return true;
}

SceneRenderer::Uniforms SceneRenderer::uniformsOf(GLuint p) {
    for (const Uniforms& u : uniforms_)
        if (u.program == p) return u;
    glUseProgram(p);
    // What never changes: the light, the sky's colours, the texture units, the shadow map's texel.
    const std::pair<const char*, glm::vec3> colours[] = {
        {"uLight", kLightDir}, {"uSun", kSun}, {"uSkyAmbient", kSkyAmbient}, {"uGroundAmbient", kGroundAmbient},
        {"uFog", kFog},        {"uTop", kSkyTop}, {"uHorizon", kSkyHorizon}, {"uHaze", kHaze}};
    for (const auto& [name, c] : colours) glUniform3f(glGetUniformLocation(p, name), c.r, c.g, c.b);
    const std::pair<const char*, int> ints[] = {{"uShadow", kShadowUnit}, {"uNoise", kNoiseUnit}, {"uDigits", 0}};
    for (const auto& [name, v] : ints) glUniform1i(glGetUniformLocation(p, name), v);
    glUniform1f(glGetUniformLocation(p, "uNoiseTiles"), 1.0f / kGrassTile);
    const float texel = 1.0f / float(std::max(shadow_.size(), 1));
    glUniform2f(glGetUniformLocation(p, "uShadowTexel"), texel, texel);
    // The frame's camera and floodlight come from the one uniform buffer.
    if (const GLuint frame = glGetUniformBlockIndex(p, "Frame"); frame != GL_INVALID_INDEX)
        glUniformBlockBinding(p, frame, shaders::kFrameBlockBinding);
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    uniforms_.push_back({p, at("uTime"), at("uCheer"), at("uShine"), at("uViewport"), at("uLineColor"),
                         at("uInvViewProj"), at("uLamps"), at("uLampCount")});
    return uniforms_.back();
}

// One upload a frame of what every pass shares, read by every program through its block.
void SceneRenderer::setFrameValues(const glm::mat4& viewProj, glm::vec3 eye) {
    const FrameValues values{viewProj, lightViewProj_, glm::vec4(eye, 1.0f)};
    glBindBufferBase(GL_UNIFORM_BUFFER, shaders::kFrameBlockBinding, frameValues_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof values, &values);
}

void SceneRenderer::drawShadowMap() {
    shadow_.begin();
    if (casterCount_ > 0) {
        glUseProgram(depthProgram_);
        glBindVertexArray(staticVao_);
        glDrawElements(GL_TRIANGLES, casterCount_, GL_UNSIGNED_INT, nullptr);
        drawStats().drawCalls += 1;
    }
    glUseProgram(depthInstancedProgram_);
    // Every part is drawn as its box: the difference does not show in a soft shadow.
    // Closed boxes: the faces turned away from the floodlight lie under the ones facing it, and
    // the map's view is left-handed as the camera's is (see the footballers' pass).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    drawInstances(cornerCube_, casters_.size());
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    drawInstances(ball_, lists_.balls.size());
    shadow_.end();
}

namespace {
// What is laid on the ground (markings, rings, blobs): blended over it, pulled `units` towards
// the camera, writing no depth. Colour only: the frame's alpha tells the edge filter the ground
// from the rest.
void beginOverlay(float units) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, units);
}
void endOverlay() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}
}  // namespace

void SceneRenderer::drawGround(const glm::mat4& viewProj) {
    if (grounds_.empty()) return;
    GLuint p = groundProgram_;
    glUseProgram(p);
    glBindVertexArray(staticVao_);
    // In bands of screen rows, each reading the detail from one mip level: the texture whose
    // only level is the band's is bound while it is drawn.
    glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
    glEnable(GL_SCISSOR_TEST);
    for (const GrassBand& band : grassBands(viewProj, viewport_, pitchLo_.y, kGrassTexels / kGrassTile, kGrassLevels)) {
        glScissor(0, band.y0, GLsizei(viewport_.x), band.y1 - band.y0);
        glBindTexture(GL_TEXTURE_2D, noise_[size_t(std::clamp(band.level, 0, kGrassLevels - 1))]);
        for (const GroundDraw& g : grounds_) {
            glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(g.first) * sizeof(uint32_t)));
            drawStats().drawCalls += 1;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    // The markings over it, blended, pulled towards the camera so the grass never shows through.
    p = markingProgram_;
    glUseProgram(p);
    const GLint lineColor = uniformsOf(p).lineColor;
    glUniform2f(uniformsOf(p).viewport, viewport_.x, viewport_.y);
    beginOverlay(-2.0f);
    glBindVertexArray(markingVao_);
    for (const GroundDraw& g : grounds_) {
        if (g.markingCount == 0) continue;
        glUniform3f(lineColor, g.lines.r, g.lines.g, g.lines.b);
        glDrawArrays(GL_TRIANGLES, g.firstMarking, g.markingCount);
        drawStats().drawCalls += 1;
    }
    endOverlay();
}

void SceneRenderer::drawGroundShadows() {
    shadowAreas_ = goalAreas_;
    shadowAreas_.insert(shadowAreas_.end(), lists_.shadowAreas.begin(), lists_.shadowAreas.end());
    if (shadowAreas_.empty()) return;
    glUseProgram(groundShadowProgram_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    // Where areas overlap, the first one darkens the pixel and the others leave it.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glBindVertexArray(decalVao_);
    glBindBuffer(GL_ARRAY_BUFFER, decalInstances_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadowAreas_.size() * sizeof(Decal)), shadowAreas_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(shadowAreas_.size()));
    drawStats().drawCalls += 1;
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::drawSky(const glm::mat4& viewProj, glm::vec3 eye) {
    const std::vector<glm::vec2> sky = skyPolygon(viewProj, eye, kSkyBelowHorizon);
    if (sky.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    const Uniforms u = uniformsOf(skyProgram_);
    glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(u.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    const int lamps = int(std::min<size_t>(lists_.lamps.size(), 4));
    if (lamps > 0) glUniform3fv(u.lamps, lamps, glm::value_ptr(lists_.lamps[0]));
    glUniform1i(u.lampCount, lamps);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sky.size() * sizeof(glm::vec2)), sky.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_FAN, 0, GLsizei(sky.size()));
    drawStats().drawCalls += 1;
    glDepthMask(GL_TRUE);
}

void splitFar(glm::vec3 eye, std::vector<Instance>& near, std::vector<Instance>& far) {
    far.clear();
    auto isNear = [&](const Instance& in) { return glm::distance(glm::vec3(in.model[3]), eye) < kFarPartDistance; };
    auto firstFar = std::stable_partition(near.begin(), near.end(), isNear);
    far.assign(firstFar, near.end());
    near.erase(firstFar, near.end());
}

Decal softMarker(glm::vec3 feet) { return {{feet.x, 0.013f, feet.z, 0.27f}, {0.92f, 0.95f, 0.9f, 0.38f}, {1, 1, 0, 0}}; }

void SceneRenderer::draw(const pf::World& world, const pf::Camera* camera, const std::vector<FigureView>& figures,
                         const std::vector<const pf::GameObject*>& floodlights, int width, int height, float cheer,
                         const std::optional<pf::Vec3>& sent, const std::optional<pf::Vec3>& restartBall) {
    const float t = float(world.time.unscaledTime);
    gatherer_.gather(world, figures, floodlights, float(world.time.time), lists_);
    if (sent) lists_.decals.push_back(softMarker(*sent));
    if (restartBall) {
        // Drawn like the match ball (its size and panels), resting on the spot.
        Instance b = lists_.balls.empty() ? Instance{glm::scale(glm::mat4(1.0f), glm::vec3(kRestartBallSize)),
                                                     glm::vec3(0.95f), glm::vec3(0.1f)}
                                          : lists_.balls.front();
        const float d = glm::length(glm::vec3(b.model[0]));
        b.model[3] = glm::vec4(*restartBall + glm::vec3(0.0f, d * 0.5f, 0.0f), 1.0f);
        lists_.balls.push_back(b);
        lists_.decals.push_back({{restartBall->x, 0.012f, restartBall->z, d * 0.6f}, {0, 0, 0, 0.35f}, {0, 1, 0, 0}});
    }
    if (lists_.staticSignature != builtSignature_ || (staticCount_ == 0 && !lists_.staticSignature.empty())) {
        rebuildStatic(world);
        builtSignature_ = lists_.staticSignature;
    }
    glDisable(GL_CULL_FACE);

    const pf::Camera* cam = camera;
    haveCamera_ = cam != nullptr;
    glViewport(0, 0, width, height);
    // Below the horizon the sky is the haze: what neither the ground nor the stands cover
    // shows it, so the sky itself is drawn only above.
    glClearColor(kHaze.r, kHaze.g, kHaze.b, 1.0f);
    glClearStencil(0);
    if (!cam) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const pf::Transform& ct = cam->gameObject->transform;
    float aspect = float(std::max(width, 1)) / float(std::max(height, 1));
    glm::mat4 proj = glm::perspective(glm::radians(std::clamp(cam->fieldOfView, 5.0f, 150.0f)), aspect, 0.05f, 250.0f);
    glm::mat4 viewProj = proj * viewMatrix(ct);
    viewProj_ = viewProj;
    viewport_ = {float(std::max(width, 1)), float(std::max(height, 1))};
    glm::vec3 eye = ct.position();

    // The shadow map lies over the ground as this view sees it: its texels are spent where they
    // are seen, about one a pixel, so shadows are as smooth up close as far away.
    lightViewProj_ = groundShadowProjection(kLightDir, viewProj, pitchLo_, pitchHi_);
    setFrameValues(viewProj, eye);
    // The shadow map covers only the ground in view: a part whose shadow falls beyond it costs
    // vertex work and draws nothing. One just off screen stays when its shadow reaches the screen.
    const bool shadowed = shadow_.size() > 0 && leftOut != ScenePass::ShadowMap;
    casters_.clear();
    if (shadowed) {
        casters_ = lists_.rounded;
        casters_.insert(casters_.end(), lists_.spheres.begin(), lists_.spheres.end());
        dropOutOfView(lightViewProj_, casters_);
    }
    // Everything out of view is left out of the main pass. Vertex work is what a software
    // renderer pays most for in the rounded footballers.
    for (auto* list : {&lists_.boxes, &lists_.rounded, &lists_.spheres, &lists_.numbers})
        dropOutOfView(viewProj, *list);
    // Parts far from the camera are a few pixels across: their coarser meshes cost a software
    // renderer far fewer triangles and look the same.
    splitFar(eye, lists_.rounded, farRounded_);
    splitFar(eye, lists_.spheres, farSpheres_);
    // Both passes' instances in one upload: each upload is a copy of the buffer up to its last
    // list, so a second one would send the first one's regions again.
    upload({{&ball_, &lists_.balls}, {&cornerCube_, &casters_}, {&cube_, &lists_.boxes}, {&rounded_, &lists_.rounded},
            {&sphere_, &lists_.spheres}, {&roundedFar_, &farRounded_}, {&sphereFar_, &farSpheres_}, {&cone_, &lists_.cones},
            {&quad_, &lists_.numbers}});
    if (shadowed) drawShadowMap();
    if (filtered_) {
        edges_.begin(viewProj, width, height);
        for (const WorldBox& b : standing_) edges_.addBox(b.lo, b.hi);
        for (const WorldBox& b : lists_.figureBoxes) edges_.addBox(b.lo, b.hi);
        for (auto* list : {&lists_.boxes, &lists_.balls, &lists_.cones})
            for (const Instance& in : *list) edges_.addShape(in.model);
    }
    const bool filtered = target_.begin(width, height);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_BLEND);

    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow_.texture());
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (staticCount_ > 0) {
        glUseProgram(staticProgram_);
        glBindVertexArray(staticVao_);
        if (leftOut != ScenePass::Scenery) {
            glDrawElements(GL_TRIANGLES, opaqueCount_, GL_UNSIGNED_INT, nullptr);
            drawStats().drawCalls += 1;
        }
        if (crowdEnd_ > opaqueCount_ && leftOut != ScenePass::Crowd) {
            glUseProgram(crowdProgram_);
            const Uniforms crowd = uniformsOf(crowdProgram_);
            glUniform1f(crowd.time, t);
            glUniform1f(crowd.cheer, std::clamp(cheer, 0.0f, 1.0f));
            // Only the sections in view, each run of neighbours in one call.
            auto drawCards = [](int first, int end) {
                glDrawElements(GL_TRIANGLES, end - first, GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(size_t(first) * sizeof(uint32_t)));
                drawStats().drawCalls += 1;
            };
            int first = opaqueCount_, run = -1;
            for (const CrowdDraw& c : crowdSections_) {
                const bool seen = boxInView(viewProj, c.box);
                if (seen && run < 0) run = first;
                if (!seen && run >= 0) drawCards(run, first), run = -1;
                first = c.end;
            }
            if (run >= 0) drawCards(run, first);
        }
        if (netEnd_ > crowdEnd_) {
            glUseProgram(netProgram_);
            glDrawElements(GL_TRIANGLES, netEnd_ - crowdEnd_, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(crowdEnd_) * sizeof(uint32_t)));
            drawStats().drawCalls += 1;
        }
    }
    glUseProgram(shapeProgram_);
    const GLint shine = uniformsOf(shapeProgram_).shine;
    glUniform1f(shine, 0.0f);
    drawInstances(cube_, lists_.boxes.size());
    glUniform1f(shine, 0.6f);
    // The parts are closed and wound outwards: the faces turned away from the camera are hidden
    // behind the near ones, and culled they cost no setup or pixels. The engine's axes are
    // left-handed (right x up is forward), so the view shows outward faces clockwise and the
    // faces GL calls front are the ones turned away.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    if (leftOut != ScenePass::Figures) {
        drawInstances(rounded_, lists_.rounded.size());
        drawInstances(sphere_, lists_.spheres.size());
        drawInstances(roundedFar_, farRounded_.size());
        drawInstances(sphereFar_, farSpheres_.size());
    }
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    drawInstances(ball_, lists_.balls.size());
    glUniform1f(shine, 0.2f);
    drawInstances(cone_, lists_.cones.size());

    if (digits_ && !lists_.numbers.empty()) {
        glUseProgram(numberProgram_);
        glBindTexture(GL_TEXTURE_2D, digits_);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
        drawInstances(quad_, lists_.numbers.size());
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // The ground after what stands on it: the pixels they cover are never shaded for grass.
    if (leftOut != ScenePass::Ground) drawGround(viewProj);
    if (shadow_.size() > 0 && leftOut != ScenePass::GroundShadows) drawGroundShadows();
    // The sky last among the opaque things: only the pixels nothing covered pay for it.
    drawSky(viewProj, eye);

    if (!lists_.decals.empty()) {
        glUseProgram(decalProgram_);
        beginOverlay(-4.0f);
        glBindVertexArray(decalVao_);
        glBindBuffer(GL_ARRAY_BUFFER, decalInstances_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lists_.decals.size() * sizeof(Decal)), lists_.decals.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(lists_.decals.size()));
        drawStats().drawCalls += 1;
        endOverlay();
    }
    if (filtered) {
        if (filtered_ && leftOut != ScenePass::EdgeFilter) target_.finish(edges_.rects(), edges_.plainRects());
        else target_.finish(noEdges_, noEdges_);
    }
    // The shadow map and the grass detail stay bound on their own units for the next frame: no
    // other drawing uses those units, and the shadow pass's programs sample nothing.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

}  // namespace client
