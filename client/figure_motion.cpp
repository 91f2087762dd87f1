#include "client/figure_motion.h"

#include <algorithm>
#include <cmath>

namespace client {

namespace {
float smooth(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v * v * (3.0f - 2.0f * v);
}
}  // namespace

Pose nextPose(FigureMotion& m, const FigureView& f, float t) {
    const std::string& state = f.state;
    const Gait gait = f.gait;
    const float height = f.height;
    const glm::vec3 pos = f.position;
    const float dt = t - m.lastTime;
    const bool fresh = !m.seen || dt < 0.0f || dt > 0.5f;
    if (fresh) {
        m.cycle = 0.0f;
    } else if (dt > 0.0f) {
        glm::vec3 d = pos - m.lastPos;
        float step = std::sqrt(d.x * d.x + d.z * d.z);
        if (step > height * 4.0f) step = 0.0f;  // placed elsewhere, not run there
        const bool walking = gait == Gait::Walk;
        m.cycle += step / (height * (walking ? kWalkCycleHeights : kRunCycleHeights));
    }
    m.lastPos = pos;
    m.lastTime = t;

    // The gaits follow the ground covered, so the legs keep pace with the body.
    float time = f.stateTime;
    if (gait == Gait::Run) time = 0.5f * m.cycle;  // the run pose makes two cycles per pass
    else if (gait == Gait::Walk) time = m.cycle;
    Pose target = poseFor(state, time, float(f.look % 1000) / 1000.0f);

    if (fresh) {
        m.state = state;
        m.changedAt = t;
        m.from = target;
    } else if (state != m.state) {
        m.state = state;
        m.changedAt = t;
        m.from = m.shown;
    }
    // The throw-in starts with the ball already over the head: no fade into it.
    const float w = f.throwing ? 1.0f : smooth((t - m.changedAt) / kCrossfadeSeconds);
    m.shown = w >= 1.0f ? target : blendPoses(m.from, target, w);
    m.seen = true;
    return m.shown;
}

}  // namespace client
