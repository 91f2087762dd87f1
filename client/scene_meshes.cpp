#include "client/scene_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace client {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLineWidth = 0.1f;
constexpr float kStandFrontWall = 1.0f;  // the advertising boards' height
// How far the dark surround reaches round the pitch, under the stands and out of sight.
constexpr float kSurroundReach = 80.0f;
// The width of the band over which one mown stripe turns into the next.
constexpr float kStripeBlend = 0.15f;
// The grass is cut across into pieces this wide at most: the haze is worked out at its corners
// and interpolated between, which holds over a few units but not over the pitch's width.
constexpr float kGrassPiece = 5.0f;
// The markings' height over the grass (their quads are also drawn pulled towards the camera).
constexpr float kMarkingLift = 0.004f;

void quad(std::vector<StaticVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n,
          glm::vec3 color, float sway = 0.0f, Surface surface = Surface::Plain) {
    for (glm::vec3 p : {a, b, c, a, c, d}) out.push_back({p, n, color, sway, float(surface)});
}

// A flat quad on the ground from (x0, z0) to (x1, z1).
void flat(std::vector<StaticVertex>& out, float y, float x0, float z0, float x1, float z1, glm::vec3 color,
          Surface surface = Surface::Plain) {
    quad(out, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0}, color, 0.0f, surface);
}

// A box transformed by `m` (unit cube centred on the origin).
void box(std::vector<StaticVertex>& out, const glm::mat4& m, glm::vec3 color) {
    static const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const glm::vec3& f : n) {
        glm::vec3 u = std::abs(f.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(f, u);
        glm::vec3 c = f * 0.5f;
        glm::vec3 p[4] = {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
                          c - u * 0.5f + v * 0.5f};
        glm::vec3 w[4];
        for (int i = 0; i < 4; ++i) w[i] = glm::vec3(m * glm::vec4(p[i], 1.0f));
        quad(out, w[0], w[1], w[2], w[3], glm::normalize(nm * f), color);
    }
}

glm::mat4 boxAt(glm::vec3 centre, glm::vec3 size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
}

// A card of spectators: `half` either side of the upright line from `foot` up `height`, facing
// `n`. Each vertex keeps its signed distance from that line along cross(n, up), so the shader
// can turn the card about it, and its height over the foot.
void card(std::vector<StaticVertex>& out, glm::vec3 foot, glm::vec3 u, glm::vec3 n, float half, float height,
          float seed) {
    const glm::vec3 side = glm::normalize(glm::cross(n, glm::vec3(0, 1, 0)));
    const float s = glm::dot(side, u) >= 0.0f ? half : -half;  // the offset along `side` of the +u edge
    const glm::vec3 up(0, height, 0), white(1.0f);
    const glm::vec3 a = foot - u * half, b = foot + u * half;
    const StaticVertex corners[4] = {{a, n, white, seed, float(Surface::Crowd), -s, 0.0f},
                                     {b, n, white, seed, float(Surface::Crowd), s, 0.0f},
                                     {b + up, n, white, seed, float(Surface::Crowd), s, height},
                                     {a + up, n, white, seed, float(Surface::Crowd), -s, height}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

uint32_t nextRandom(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
float unit(uint32_t& s) { return float(nextRandom(s) & 0xffffff) / float(0x1000000); }

}  // namespace

PitchMarkings pitchMarkings(glm::vec3 centre, glm::vec2 size, glm::vec2 apron) {
    PitchMarkings m;
    m.centre = centre;
    m.half = size * 0.5f;
    m.lineHalfWidth = kLineWidth * 0.5f;
    const float scaleX = size.x / 68.0f, scaleZ = size.y / 105.0f;  // markings in proportion
    m.circleRadius = 9.15f * 0.5f * (scaleX + scaleZ);
    m.box = {20.15f * scaleX, 16.5f * scaleZ};
    m.area = {9.15f * scaleX, 5.5f * scaleZ};
    m.spot = 11.0f * scaleZ;
    m.stripe = size.y / 12.0f;
    m.apron = apron;
    return m;
}

void buildPitch(std::vector<StaticVertex>& grass, std::vector<StaticVertex>& surround, const PitchMarkings& m,
                glm::vec3 grassColor) {
    const glm::vec3 c = m.centre;
    const float ax = m.half.x + m.apron.x, az = m.half.y + m.apron.y;
    // Mown stripes across the pitch, alternately a little darker, continuing over the apron;
    // each meets the next through a band where one colour turns into the other.
    auto colour = [&](int i) { return (i & 1) ? grassColor * 0.86f : grassColor; };
    auto strip = [&](float z0, float z1, glm::vec3 c0, glm::vec3 c1) {
        z0 = std::max(z0, -az);
        z1 = std::min(z1, az);
        if (z1 <= z0) return;
        const int pieces = std::max(1, int(std::ceil(2.0f * ax / kGrassPiece)));
        for (int p = 0; p < pieces; ++p) {
            const float x0 = c.x - ax + 2.0f * ax * float(p) / float(pieces);
            const float x1 = c.x - ax + 2.0f * ax * float(p + 1) / float(pieces);
            const glm::vec3 a{x0, c.y, c.z + z0}, b{x1, c.y, c.z + z0}, d{x1, c.y, c.z + z1}, e{x0, c.y, c.z + z1};
            const StaticVertex corners[4] = {{a, {0, 1, 0}, c0, 0.0f, float(Surface::Grass)},
                                             {b, {0, 1, 0}, c0, 0.0f, float(Surface::Grass)},
                                             {d, {0, 1, 0}, c1, 0.0f, float(Surface::Grass)},
                                             {e, {0, 1, 0}, c1, 0.0f, float(Surface::Grass)}};
            for (int k : {0, 1, 2, 0, 2, 3}) grass.push_back(corners[k]);
        }
    };
    const float band = kStripeBlend * 0.5f;
    const int first = int(std::floor(-az / m.stripe)), last = int(std::ceil(az / m.stripe));
    for (int i = first; i < last; ++i) {
        const float z0 = float(i) * m.stripe, z1 = float(i + 1) * m.stripe;
        strip(i == first ? -az : z0 + band, i + 1 == last ? az : z1 - band, colour(i), colour(i));
        if (i + 1 < last) strip(z1 - band, z1 + band, colour(i), colour(i + 1));
    }
    // The dark surround, a frame round the grass reaching under the stands, a little lower so
    // the grass wins where they meet.
    const float y = c.y - 0.02f, r = kSurroundReach;
    const glm::vec3 dark = grassColor * 0.32f + glm::vec3(0.03f);
    flat(surround, y, c.x - r, c.z - r, c.x + r, c.z - az, dark);
    flat(surround, y, c.x - r, c.z + az, c.x + r, c.z + r, dark);
    flat(surround, y, c.x - r, c.z - az, c.x - ax, c.z + az, dark);
    flat(surround, y, c.x + ax, c.z - az, c.x + r, c.z + az, dark);
}

namespace {

// The quad of corners a, b, c, d (in order round it), as two triangles.
void markingQuad(std::vector<MarkingVertex>& out, const MarkingVertex& a, const MarkingVertex& b,
                 const MarkingVertex& c, const MarkingVertex& d) {
    for (const MarkingVertex* v : {&a, &b, &c, &a, &c, &d}) out.push_back(*v);
}

// A straight line from `a` to `b` with square ends, `h` half its width.
void markingLine(std::vector<MarkingVertex>& out, glm::vec3 a, glm::vec3 b, float h) {
    const glm::vec3 dir = glm::normalize(b - a), side{-dir.z, 0.0f, dir.x};
    auto at = [&](glm::vec3 p, float s, float end) {
        return MarkingVertex{p, side * (s * h), dir * (end * h), {s, end}, 0.0f};
    };
    markingQuad(out, at(a, -1, -1), at(a, 1, -1), at(b, 1, 1), at(b, -1, 1));
}

// An arc of radius r round `c` from angle a0 to a1 (radians, 0 along +x, towards +z), keeping
// only the pieces whose middle passes `keep`.
template <class Keep>
void markingArc(std::vector<MarkingVertex>& out, glm::vec3 c, float r, float a0, float a1, float h, Keep keep) {
    const int pieces = std::max(6, int(std::abs(a1 - a0) * r * 8.0f));
    auto at = [&](float t, float s) {
        const glm::vec3 radial{std::cos(t), 0.0f, std::sin(t)};
        return MarkingVertex{c + radial * r, radial * (s * h), glm::vec3(0.0f), {s, 0.0f}, 0.0f};
    };
    for (int i = 0; i < pieces; ++i) {
        const float t0 = a0 + (a1 - a0) * float(i) / float(pieces), t1 = a0 + (a1 - a0) * float(i + 1) / float(pieces);
        const float tm = 0.5f * (t0 + t1);
        if (!keep(c.x + r * std::cos(tm), c.z + r * std::sin(tm))) continue;
        markingQuad(out, at(t0, -1), at(t0, 1), at(t1, 1), at(t1, -1));
    }
}

void markingSpot(std::vector<MarkingVertex>& out, glm::vec3 c, float r) {
    auto at = [&](float x, float z) {
        return MarkingVertex{c, glm::vec3(x * r, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, z * r), {x, z}, 1.0f};
    };
    markingQuad(out, at(-1, -1), at(1, -1), at(1, 1), at(-1, 1));
}

}  // namespace

void buildMarkings(const PitchMarkings& m, std::vector<MarkingVertex>& out) {
    const glm::vec3 c = m.centre + glm::vec3(0.0f, kMarkingLift, 0.0f);
    const float hw = m.half.x, hl = m.half.y, h = m.lineHalfWidth;
    auto L = [&](float x0, float z0, float x1, float z1) {
        markingLine(out, c + glm::vec3(x0, 0.0f, z0), c + glm::vec3(x1, 0.0f, z1), h);
    };
    auto all = [](float, float) { return true; };
    L(-hw, -hl, -hw, hl);
    L(hw, -hl, hw, hl);
    L(-hw, -hl, hw, -hl);
    L(-hw, hl, hw, hl);
    L(-hw, 0, hw, 0);
    markingArc(out, c, m.circleRadius, 0, 2 * kPi, h, all);
    markingSpot(out, c, m.centreSpot);
    for (float s : {-1.0f, 1.0f}) {
        const float gl = s * hl;
        L(-m.box.x, gl, -m.box.x, gl - s * m.box.y);
        L(m.box.x, gl, m.box.x, gl - s * m.box.y);
        L(-m.box.x, gl - s * m.box.y, m.box.x, gl - s * m.box.y);
        L(-m.area.x, gl, -m.area.x, gl - s * m.area.y);
        L(m.area.x, gl, m.area.x, gl - s * m.area.y);
        L(-m.area.x, gl - s * m.area.y, m.area.x, gl - s * m.area.y);
        const glm::vec3 spot = c + glm::vec3(0.0f, 0.0f, gl - s * m.spot);
        markingSpot(out, spot, m.penaltySpot);
        const float edge = c.z + gl - s * m.box.y;
        markingArc(out, spot, m.circleRadius, 0, 2 * kPi, h, [&](float, float pz) { return s > 0 ? pz < edge : pz > edge; });
        for (float sx : {-1.0f, 1.0f}) {
            const float a0 = std::atan2(-s, -sx);
            markingArc(out, c + glm::vec3(sx * hw, 0.0f, gl), m.cornerRadius, a0 - kPi * 0.5f, a0 + kPi * 0.5f, h,
                       [&](float px, float pz) { return std::abs(px - c.x) <= hw && std::abs(pz - c.z) <= hl; });
        }
    }
}

void buildGoal(std::vector<StaticVertex>& out, std::vector<StaticVertex>& netOut, const glm::mat4& placement,
               glm::vec3 size, glm::vec3 frame) {
    const float w = size.x * 0.5f, h = size.y, z0 = -size.z * 0.5f, z1 = size.z * 0.5f;
    const float t = 0.08f, thin = 0.035f;
    auto B = [&](glm::vec3 centre, glm::vec3 dims, glm::vec3 col) { box(out, placement * boxAt(centre, dims), col); };
    // Posts and crossbar on the goal line, the frame holding the net behind.
    B({w + t * 0.5f, (h + t) * 0.5f, z0}, {t, h + t, t}, frame);
    B({-w - t * 0.5f, (h + t) * 0.5f, z0}, {t, h + t, t}, frame);
    B({0, h + t * 0.5f, z0}, {2 * w + 2 * t, t, t}, frame);
    glm::vec3 back = frame * 0.75f;
    for (float sx : {-1.0f, 1.0f}) {
        B({sx * w, h * 0.5f, z1}, {thin, h, thin}, back);
        B({sx * w, h, 0.5f * (z0 + z1)}, {thin, thin, z1 - z0}, back);
        B({sx * w, thin * 0.5f, 0.5f * (z0 + z1)}, {thin, thin, z1 - z0}, back);
    }
    B({0, h, z1}, {2 * w, thin, thin}, back);
    B({0, thin * 0.5f, z1}, {2 * w, thin, thin}, back);
    // The net: panels on the back, the roof and both sides, which the shader cuts into cords.
    const glm::vec3 net = glm::mix(frame, glm::vec3(1.0f), 0.3f) * 0.95f;
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(placement)));
    auto panel = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        auto P = [&](glm::vec3 p) { return glm::vec3(placement * glm::vec4(p, 1.0f)); };
        quad(netOut, P(a), P(b), P(c), P(d), glm::normalize(nm * n), net, 0.0f, Surface::Net);
    };
    panel({-w, 0, z1}, {w, 0, z1}, {w, h, z1}, {-w, h, z1}, {0, 0, -1});
    panel({-w, h, z0}, {w, h, z0}, {w, h, z1}, {-w, h, z1}, {0, -1, 0});
    for (float sx : {-1.0f, 1.0f}) panel({sx * w, 0, z0}, {sx * w, 0, z1}, {sx * w, h, z1}, {sx * w, h, z0}, {-sx, 0, 0});
}

void buildStand(std::vector<StaticVertex>& out, std::vector<StaticVertex>& crowd, glm::vec3 c, glm::vec3 size,
                glm::vec3 structure, glm::vec3 accent, uint32_t seed) {
    const bool alongX = size.x >= size.z;
    const glm::vec3 U = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const float outward = alongX ? (c.z >= 0 ? 1.0f : -1.0f) : (c.x >= 0 ? 1.0f : -1.0f);
    const glm::vec3 V = (alongX ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0)) * outward;
    const float length = alongX ? size.x : size.z, depth = alongX ? size.z : size.x;
    const float y0 = c.y - size.y * 0.5f;
    const glm::vec3 base = glm::vec3(c.x, y0, c.z) - V * (depth * 0.5f);
    auto P = [&](float u, float v, float y) { return base + U * u + V * v + glm::vec3(0, y, 0); };
    // The first row sits on a wall as high as the boards in front of the stand, so its
    // spectators show right over them; a stand too low for that starts one step up.
    // Steps about half a unit high and at most about 0.6 deep, so a deep stand gets more rows
    // rather than wide bare seats between them.
    const bool walled = size.y >= 2.0f * kStandFrontWall;
    const int tiers = std::max(2, int(std::lround(std::max(size.y / 0.5f, depth / 0.6f))));
    const float dv = depth / tiers, hu = length * 0.5f;
    const float dh = walled ? (size.y - kStandFrontWall) / float(tiers - 1) : size.y / float(tiers);
    const float firstRow = walled ? kStandFrontWall : dh;

    uint32_t rng = seed * 2654435761u + 12345u;
    if (!rng) rng = 1;
    for (int i = 0; i < tiers; ++i) {
        float v0 = i * dv, v1 = (i + 1) * dv, top = firstRow + i * dh, riser = i == 0 ? 0.0f : top - dh;
        // The wall under the first row is painted like the seats: where its top shows over the
        // boards it reads as the stand's front, not as a dark gap.
        const glm::vec3 face = (walled && i == 0) ? accent * 0.75f : structure * 0.8f;
        quad(out, P(-hu, v0, riser), P(hu, v0, riser), P(hu, v0, top), P(-hu, v0, top), -V, face);
        glm::vec3 seat = (i & 1) ? accent : accent * 0.8f;
        quad(out, P(-hu, v0, top), P(hu, v0, top), P(hu, v1, top), P(-hu, v1, top), {0, 1, 0}, seat);
        for (float s : {-1.0f, 1.0f})
            quad(out, P(s * hu, v0, 0), P(s * hu, v1, 0), P(s * hu, v1, top), P(s * hu, v0, top), U * s,
                 structure * 0.65f);
        // Spectators: a card for every few seats, its seed telling the shader who sits where.
        // Cards hold an odd number of seats, so a seat's middle is always a whole number of
        // seats from the card's centre line: full cards, and single seats at the row's end.
        const float vp = v0 + std::min(dv * 0.35f, 0.18f);
        const int seats = std::max(0, int(std::ceil((2.0f * hu - 0.35f) / kCrowdSpacing)));
        for (int first = 0; first < seats;) {
            const int n = seats - first >= kCrowdCardSeats ? kCrowdCardSeats : 1;
            const float mid = -hu + 0.2f + (float(first) + 0.5f * float(n - 1)) * kCrowdSpacing;
            card(crowd, P(mid, vp, top), U, -V, 0.5f * kCrowdSpacing * float(n), kCrowdCardHeight,
                 1.0f + unit(rng) * 0.999f);
            first += n;
        }
    }
    quad(out, P(-hu, depth, 0), P(hu, depth, 0), P(hu, depth, size.y), P(-hu, depth, size.y), V, structure * 0.6f);
    // A roof edge along the top back.
    quad(out, P(-hu, depth - dv, size.y + 0.6f), P(hu, depth - dv, size.y + 0.6f), P(hu, depth, size.y + 0.6f),
         P(-hu, depth, size.y + 0.6f), {0, 1, 0}, structure * 0.5f);
    quad(out, P(-hu, depth, size.y), P(hu, depth, size.y), P(hu, depth, size.y + 0.6f), P(-hu, depth, size.y + 0.6f),
         -V, structure * 0.55f);
}

std::vector<ShapeVertex> unitCube() {
    std::vector<StaticVertex> tmp;
    box(tmp, glm::mat4(1.0f), glm::vec3(1.0f));
    std::vector<ShapeVertex> out;
    for (auto& v : tmp) out.push_back({v.pos, v.normal, 0.0f});
    return out;
}

std::vector<ShapeVertex> unitQuad() {
    std::vector<ShapeVertex> out;
    for (glm::vec2 p : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, -0.5f),
                        glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)})
        out.push_back({{p.x, p.y, 0.0f}, {0, 0, -1}, 0.0f});
    return out;
}

namespace {
// A superellipsoid |x|^k + |y|^k + |z|^k = (1/2)^k on a grid of `n` x `n` cells per cube face:
// k = 2 is a sphere, larger k a box with rounder edges the closer k is to 2.
constexpr float kSeamWeld = 1e-5f;  // points of two faces this close are one corner
IndexedShape superellipsoid(float k, int n) {
    IndexedShape s;
    static const glm::vec3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& f : faces) {
        glm::vec3 u = std::abs(f.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(f, u);
        std::vector<uint16_t> grid;  // the vertex of each grid point of this face
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                // Spread the grid by a tangent so cells are even on the rounded surface.
                float a = std::tan((float(i) / n * 2.0f - 1.0f) * kPi * 0.25f);
                float b = std::tan((float(j) / n * 2.0f - 1.0f) * kPi * 0.25f);
                glm::vec3 d = glm::normalize(f + u * a + v * b);
                float r = std::pow(std::pow(std::abs(d.x), k) + std::pow(std::abs(d.y), k) + std::pow(std::abs(d.z), k),
                                   -1.0f / k);
                glm::vec3 p = d * r * 0.5f;
                glm::vec3 g{std::copysign(std::pow(std::abs(p.x), k - 1.0f), p.x),
                            std::copysign(std::pow(std::abs(p.y), k - 1.0f), p.y),
                            std::copysign(std::pow(std::abs(p.z), k - 1.0f), p.z)};
                // A point on a seam between faces is the one its neighbour face made already:
                // each corner is shaded once a part, not once for every face that meets there.
                const auto same = std::find_if(s.vertices.begin(), s.vertices.end(), [&](const ShapeVertex& q) {
                    return glm::all(glm::lessThan(glm::abs(q.pos - p), glm::vec3(kSeamWeld)));
                });
                grid.push_back(uint16_t(same - s.vertices.begin()));
                if (same == s.vertices.end()) s.vertices.push_back({p, glm::normalize(g), 0.0f});
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                auto at = [&](int x, int y) { return grid[size_t(y * (n + 1) + x)]; };
                for (uint16_t idx : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
                    s.indices.push_back(idx);
            }
    }
    return s;
}
}  // namespace

IndexedShape cornerCube() {
    IndexedShape s;
    for (const ShapeVertex& v : unitCube()) {
        const auto corner = std::find_if(s.vertices.begin(), s.vertices.end(),
                                         [&](const ShapeVertex& c) { return c.pos == v.pos; });
        s.indices.push_back(uint16_t(corner - s.vertices.begin()));
        if (corner == s.vertices.end()) s.vertices.push_back({v.pos, glm::vec3(0.0f), 0.0f});
    }
    return s;
}

IndexedShape indexShape(const std::vector<ShapeVertex>& verts) {
    IndexedShape s;
    std::map<std::array<float, 7>, uint16_t> seen;
    for (const ShapeVertex& v : verts) {
        const std::array<float, 7> key{v.pos.x, v.pos.y, v.pos.z, v.normal.x, v.normal.y, v.normal.z, v.second};
        auto [it, added] = seen.try_emplace(key, uint16_t(s.vertices.size()));
        if (added) s.vertices.push_back(v);
        s.indices.push_back(it->second);
    }
    return s;
}

IndexedShape unitRounded(int cells) { return superellipsoid(2.6f, cells); }
IndexedShape unitSphere(int cells) { return superellipsoid(2.0f, cells); }

std::vector<ShapeVertex> unitBall() {
    // Icosphere, two subdivisions; faces near the twelve original corners are the dark patches.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v) p = glm::normalize(p);
    const std::vector<glm::vec3> corners = v;
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < 2; ++level) {
        std::map<std::pair<int, int>, int> mid;
        auto middle = [&](int a, int b) {
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[a] + v[b]));
            return mid[key] = int(v.size()) - 1;
        };
        std::vector<std::array<int, 3>> next;
        for (auto& tri : f) {
            int a = middle(tri[0], tri[1]), b = middle(tri[1], tri[2]), c = middle(tri[2], tri[0]);
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    std::vector<ShapeVertex> out;
    for (auto& tri : f) {
        glm::vec3 centre = glm::normalize(v[tri[0]] + v[tri[1]] + v[tri[2]]);
        float near = 0.0f;
        for (auto& k : corners) near = std::max(near, glm::dot(centre, k));
        float dark = near > 0.94f ? 1.0f : 0.0f;
        for (int i : tri) out.push_back({v[i] * 0.5f, v[i], dark});
    }
    return out;
}

std::vector<ShapeVertex> unitCone() {
    std::vector<ShapeVertex> out;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        glm::vec3 p0{std::cos(a0), 1, std::sin(a0)}, p1{std::cos(a1), 1, std::sin(a1)};
        glm::vec3 n0 = glm::normalize(glm::vec3(p0.x, -1.0f, p0.z)), n1 = glm::normalize(glm::vec3(p1.x, -1.0f, p1.z));
        out.push_back({{0, 0, 0}, glm::normalize(n0 + n1), 0.0f});
        out.push_back({p0, n0, 0.0f});
        out.push_back({p1, n1, 0.0f});
        out.push_back({{0, 1, 0}, {0, 1, 0}, 1.0f});
        out.push_back({p1, {0, 1, 0}, 1.0f});
        out.push_back({p0, {0, 1, 0}, 1.0f});
    }
    return out;
}

}  // namespace client
