#pragma once
// What a camera's picture shows of the footballers, worked out without drawing it: each one's
// box in the picture's own units for any lens and screen shape, and the search for the lens
// nearest the one in use whose picture nobody spoils. The celebration and replay cameras frame
// their shots with it.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "platform/math.h"

namespace pf {
struct GameObject;
struct World;
}  // namespace pf

namespace shot {

// The shapes of picture a shot must hold at: from a 16:9 screen to the widest phones.
inline constexpr float kAspects[] = {16.0f / 9.0f, 19.5f / 9.0f};

// The box of a footballer in the picture, in the picture's own units (-1 to 1 both ways, y up).
struct Box {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    float depth = 0.0f;
    bool behind = false;
    int count = 1;  // how many footballers stand in just this box
    float height() const { return hi.y - lo.y; }
};

// A corner nearer than this (metres) ahead of the eye is behind it.
inline constexpr float kNearest = 0.05f;

// A footballer's box as offsets from one eye: its eight corners and its middle. Every aim from
// that eye sees the box through these same offsets.
struct Offsets {
    pf::Vec3 corner[8], middle;
};
inline Offsets offsetsFrom(pf::Vec3 eye, pf::Vec3 feet, pf::Vec3 size) {
    Offsets o;
    const float half = size.x * 0.5f;
    for (int i = 0; i < 8; ++i)
        o.corner[i] = feet + pf::Vec3(i & 1 ? half : -half, i & 2 ? size.y : 0.0f, i & 4 ? half : -half) - eye;
    o.middle = feet + pf::Vec3(0.0f, size.y * 0.5f, 0.0f) - eye;
    return o;
}

// Where a footballer's box corners fall as seen from an eye looking at an aim, before any lens:
// each corner's sideways and upward offset over its distance ahead. A lens then only scales
// these, so one look at everybody serves every lens and every shape of screen tried.
struct View {
    pf::Vec3 eye, right, up, forward;
    Box seen(const Offsets& o) const;
    Box seen(pf::Vec3 feet, pf::Vec3 size) const { return seen(offsetsFrom(eye, feet, size)); }
    // How far ahead of the eye the middle of a footballer's box is: the box's `depth`.
    float depthOf(pf::Vec3 feet, pf::Vec3 size) const {
        return glm::dot(feet + pf::Vec3(0.0f, size.y * 0.5f, 0.0f) - eye, forward);
    }
};
inline Box View::seen(const Offsets& o) const {
    Box b;
    for (const pf::Vec3& v : o.corner) {
        const float z = glm::dot(v, forward);
        if (z < kNearest) {
            b.behind = true;
            continue;
        }
        const glm::vec2 offset{glm::dot(v, right) / z, glm::dot(v, up) / z};
        b.lo = glm::min(b.lo, offset);
        b.hi = glm::max(b.hi, offset);
    }
    b.depth = glm::dot(o.middle, forward);
    return b;
}
inline View viewAt(pf::Vec3 eye, pf::Vec3 aim) {
    View v;
    v.eye = eye;
    v.forward = glm::normalize(aim - eye);
    v.right = glm::normalize(glm::cross(pf::kWorldUp, v.forward));
    v.up = glm::cross(v.forward, v.right);
    return v;
}
// How a lens of `fieldOfView` on a screen of `aspect` scales what the eye sees into its picture.
inline glm::vec2 lensScale(float fieldOfView, float aspect) {
    const float tanHalf = std::tan(fieldOfView * 0.5f * pf::kDegToRad);
    return {1.0f / (tanHalf * aspect), 1.0f / tanHalf};
}
// A box seen from the eye, in the picture of the lens that scales by `scale`.
inline Box inPicture(const Box& seen, glm::vec2 scale) {
    if (seen.lo.x > seen.hi.x) return seen;  // nothing of him in front of the eye
    Box b = seen;
    b.lo = seen.lo * scale;
    b.hi = seen.hi * scale;
    return b;
}
// Whole in the picture, or wholly out of it.
inline bool inside(const Box& b) { return !b.behind && b.lo.x >= -1 && b.hi.x <= 1 && b.lo.y >= -1 && b.hi.y <= 1; }
inline bool outside(const Box& b) {
    // Part of him behind the camera: out when the part in front shows nowhere.
    if (b.lo.x > b.hi.x) return true;
    return b.hi.x < -1 || b.lo.x > 1 || b.hi.y < -1 || b.lo.y > 1;
}
// How much of `a` the box `b` covers, as a share of a's area.
inline float covered(const Box& a, const Box& b) {
    const glm::vec2 lo = glm::max(a.lo, b.lo), hi = glm::min(a.hi, b.hi);
    if (hi.x <= lo.x || hi.y <= lo.y) return 0.0f;
    const float area = (a.hi.x - a.lo.x) * (a.hi.y - a.lo.y);
    return area > 0.0f ? (hi.x - lo.x) * (hi.y - lo.y) / area : 0.0f;
}

// Drops from `boxes` those seen wholly out of the picture through every lens up to `widest`
// degrees on every shape of screen up to `widestAspect`: a longer lens only magnifies a box,
// so one out of the widest picture on the widest screen is out of every picture tried.
inline void keepThoseInView(std::vector<Box>& boxes, float widest, float widestAspect = kAspects[std::size(kAspects) - 1]) {
    const glm::vec2 scale = lensScale(widest, widestAspect);
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [&](const Box& b) { return outside(inPicture(b, scale)); }),
                boxes.end());
}

struct Figure {
    pf::Vec3 feet, size;
};
// A footballer's feet and the box he stands in.
Figure figureOf(const pf::GameObject& o);
// Every footballer and keeper on the pitch but `but` (none left out when it is null).
std::vector<const pf::GameObject*> everybodyBut(const pf::World& world, const pf::GameObject* but);
// The same into `out`, whose room is kept from one frame to the next.
void everybodyBut(const pf::World& world, const pf::GameObject* but, std::vector<const pf::GameObject*>& out);

// The smallest cost that is not clear: a cost asked only whether a picture is clear may stop
// at the first fault.
inline constexpr float kAnyFault = 1e-30f;

// The field of view nearest `current`, between `longest` and `widest` degrees, whose picture
// `cost` finds unspoilt (0): `current` itself when it is. The lenses are tried a degree apart,
// and once one is clear, the ones between it and the last tried on its side. Else the least
// spoilt, with `clear` false. `cost(fov, enough)` sums faults that are never negative, so it
// may stop and give what it has summed once that reaches `enough`: the search asks for the
// exact figure only of a picture that may beat the best so far.
template <class Cost>
float nearestClearLens(float current, float widest, float longest, Cost cost, bool* clear) {
    constexpr float kLensStep = 0.25f;       // degrees
    constexpr float kCoarseLensStep = 1.0f;  // degrees: tried first, then the steps between
    *clear = true;
    if (cost(current, kAnyFault) <= 0.0f) return current;
    float best = current, bestCost = 1e30f;
    for (float step = kCoarseLensStep; step <= widest - longest; step += kCoarseLensStep)
        for (float side : {-1.0f, 1.0f}) {
            const float fov = current + side * step;
            if (fov < longest || fov > widest) continue;
            const float c = cost(fov, bestCost);
            if (c < bestCost) bestCost = c, best = fov;
            if (c > 0.0f) continue;
            for (float nearer = step - kCoarseLensStep + kLensStep; nearer < step; nearer += kLensStep)
                if (cost(current + side * nearer, kAnyFault) <= 0.0f) return current + side * nearer;
            return fov;
        }
    *clear = false;
    return best;
}

}  // namespace shot
