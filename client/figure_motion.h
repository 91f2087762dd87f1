#pragma once
// What the renderer remembers of one footballer between frames, to animate him smoothly from
// nothing but what each frame shows: a short crossfade when his animation state changes, and
// a running and walking cycle paced by the ground he actually covers.
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "client/figure_pose.h"
#include "runner/match_view.h"

namespace client {

constexpr float kCrossfadeSeconds = 0.18f;
// Ground covered in one full running cycle (two strides), in standing heights.
constexpr float kRunCycleHeights = 2.2f;
constexpr float kWalkCycleHeights = 1.5f;

struct FigureMotion {
    std::string state;
    float changedAt = 0.0f;    // game time the state last changed
    Pose from;                 // the pose shown when it changed, faded out from
    Pose shown;                // the pose shown last frame
    glm::vec3 lastPos{0.0f};
    float lastTime = 0.0f;
    float cycle = 0.0f;        // gait cycles run so far
    bool seen = false;
};

// The pose to show at game time `t` for the footballer `f`: his state at its time, or for a
// walking or running gait paced by the ground he covers. A jump back in time (a replay
// starting) or a first sighting shows the state's pose at once; a throw-in is not faded into.
Pose nextPose(FigureMotion& m, const FigureView& f, float t);

}  // namespace client
