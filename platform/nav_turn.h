#pragma once
// How far a navigation agent turns towards where it runs in one frame.
#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace pf {

constexpr float kMinTurn = 1e-4f;  // a yaw under this (radians) leaves the facing as it is
// tan(kMinTurn) drawn in, and the margin past tan(maxTurn), by far more than any rounding of the
// sine and cosine or of the arc tangent: inside them the arc tangent's answer is known.
constexpr float kSureTinyTan = 0.999e-4f;
constexpr float kSureClampMargin = 1.001f;
constexpr float kMaxQuickTurn = 1.5f;  // radians; a longer turn a frame always takes the exact angle

// The tangent turnBetween takes for a frame's `maxTurn`: 0 (always the exact angle) when the
// turn is none or near a right angle or more.
inline float quickTurnTangent(float maxTurn) {
    return maxTurn > 0.0f && maxTurn < kMaxQuickTurn ? std::tan(maxTurn) : 0.0f;
}

// The signed yaw (radians) from horizontal direction `from` to `to` as a turn of at most
// `maxTurn` either way, in `turn`; false when the yaw is under kMinTurn and the facing is left as
// it is. `to` is at least a slow walk and `from` a turned unit axis, so neither is near zero.
// `tanMax` is tan(maxTurn) (maxTurn under a right angle) or 0 to always take the exact angle:
// where the sine and cosine already show the yaw to be well under kMinTurn or well past
// maxTurn, the answer needs no arc tangent and is the one the arc tangent would give.
inline bool turnBetween(Vec3 from, Vec3 to, float maxTurn, float tanMax, float* turn) {
    const float cross = from.z * to.x - from.x * to.z;
    const float dot = from.x * to.x + from.z * to.z;
    if (tanMax > 0.0f && std::isfinite(cross) && std::isfinite(dot)) {
        if (dot > 0.0f && std::abs(cross) <= dot * kSureTinyTan) return false;
        if (dot < 0.0f || std::abs(cross) > dot * tanMax * kSureClampMargin) {
            *turn = std::copysign(maxTurn, cross);
            return true;
        }
    }
    const float yaw = std::atan2(cross, dot);
    if (!(std::abs(yaw) >= kMinTurn)) return false;
    *turn = std::clamp(yaw, -maxTurn, maxTurn);
    return true;
}

}  // namespace pf
