#include "platform/math.h"

#include <cmath>

namespace pf {

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalizedOrZero(forward);
    if (f == Vec3(0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 r = glm::cross(up, f);
    if (glm::length2(r) < 1e-12f) {
        // Looking straight up or down: pick any right axis perpendicular to forward.
        r = glm::cross(Vec3(0.0f, 0.0f, 1.0f), f);
        if (glm::length2(r) < 1e-12f) r = Vec3(1.0f, 0.0f, 0.0f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x = right, y = up, z = forward
    return glm::normalize(glm::quat_cast(m));
}

Quat eulerDegrees(Vec3 deg) {
    Quat qy = glm::angleAxis(deg.y * kDegToRad, Vec3(0, 1, 0));
    Quat qx = glm::angleAxis(deg.x * kDegToRad, Vec3(1, 0, 0));
    Quat qz = glm::angleAxis(deg.z * kDegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

}  // namespace pf
