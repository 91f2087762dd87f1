#pragma once
// Vector and rotation types shared by the engine and the game.
// World axes: x across the pitch, y up, z along the pitch. An object's forward is its +z axis.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

namespace pf {

using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr float kDegToRad = 0.017453292f;

// Unit vector of v, or the zero vector when v is 0.00001 long or shorter.
inline Vec3 normalizedOrZero(Vec3 v) {
    float len = glm::length(v);
    return len > 0.00001f ? v / len : Vec3(0.0f);
}

inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

// `v` truncated toward zero and held in [lo, hi]; NaN gives `lo`. Converting a float outside the
// int range is undefined, so a value that comes from a scene file or the physics goes through
// here before it becomes a count or an index.
inline int boundedInt(double v, int lo, int hi) {
    if (!(v > double(lo))) return lo;
    if (v >= double(hi)) return hi;
    return int(v);
}

// Rotation whose +z axis points along `forward` with `up` kept as close to vertical as possible.
// A zero or vertical forward gives the identity (or keeps the yaw-free rotation).
Quat lookRotation(Vec3 forward, Vec3 up = kWorldUp);

// Rotation from Euler angles in degrees (applied z, x, y like a typical editor's inspector).
Quat eulerDegrees(Vec3 deg);

}  // namespace pf
