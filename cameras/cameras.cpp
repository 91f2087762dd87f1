// The ball camera, the two following groups and the two orbit cameras.
#include "cameras/cameras.h"

#include <algorithm>
#include <cmath>

#include "ball/ball.h"
#include "keeper/goler.h"
#include "match/manager.h"
#include "match/scene_slots.h"
#include "platform/world.h"

namespace {
// A parked ball keeps rolling about the tray at the parking point: this far across and this far
// up or down from the point it is still parked, not in play.
constexpr float kParkedReach = 6.0f;
constexpr float kParkedHeight = 1.0f;

// The view leads the ball along the pitch by this share of the camera's distance, towards the
// goal its holder attacks (or the way a loose ball runs), so the goal ahead comes into view
// early and the ball sits off centre, away from the goal and the keeper.
constexpr float kLeadShare = 0.32f;
constexpr float kLeadRate = 1.2f;  // per second: how quickly the lead swings to the other goal
constexpr float kLooseBallSpeed = 1.5f;  // a loose ball slower than this along z sets no lead
constexpr float kPlacedBallSpeed = 30.0f;  // faster than any kick: the ball was put somewhere
// The view centre stays this far inside the goal lines, so the goal and keeper are never at
// the picture's edge.
constexpr float kGoalLineMargin = 2.0f;
constexpr float kHalfLength = 15.0f;
// At a restart the view centre sits along the pitch from the spot towards the halfway line, by
// this share of the spot's distance from it and at most this share of the camera's distance
// (the box or the receivers come into view), and across it towards the middle: a little from
// a spot on the near touch line, which shows below the middle of the picture (above the caption
// band) with the pitch beyond it; more from one on the far side, which shows high in the
// picture with the receivers in front of it, between it and the camera.
constexpr float kRestartPull = 0.3f;
constexpr float kRestartPullMax = 0.45f;
constexpr float kRestartAcrossNear = 0.1f, kRestartAcrossFar = 0.4f;
// And from a spot beyond the middle the camera stands back along its line of sight, by this
// share of its offset, so the taker's team-mates between it and him come into the picture.
constexpr float kRestartStandBack = 1.25f;
constexpr float kSixYards = 1.6f;  // the goal-kick spot's distance from the goal line

// Near a goal, a ball beyond the goal's line of sight from the camera (the far side of the
// pitch) would put the goal and its keeper low in the picture, down among the joystick and the
// buttons: the view comes towards the camera until the goal's near post stands above the
// picture's middle, at most this share of the camera's reach across and fully from this far from the
// goal line along the pitch, fading out over the next stretch.
constexpr float kLiftShare = 2.0f;
constexpr float kLiftFullWithin = 12.0f, kLiftFade = 4.0f;
constexpr float kGoalHalfWidth = 1.0f;  // from the middle of the goal mouth to a post
constexpr float kBelowPost = 0.5f;

// How far the view moves towards the camera (standing at `offset` from it) while the ball at
// `ball` heads for the goal at `goalZ` along the pitch.
pf::Vec3 goalwardLift(pf::Vec3 ball, float goalZ, pf::Vec3 offset) {
    pf::Vec3 across{offset.x, 0.0f, offset.z};
    const float reach = glm::length(across);
    if (reach < 1e-4f) return pf::Vec3{0.0f};
    across /= reach;
    // The foot of the goal's near post, with room below it.
    const pf::Vec3 mouth = pf::Vec3{0.0f, 0.0f, goalZ} + across * (kGoalHalfWidth + kBelowPost);
    const float behind = glm::dot(mouth - ball, across);  // how much nearer the camera the goal is
    const float nearness = std::clamp(1.0f - (std::fabs(goalZ - ball.z) - kLiftFullWithin) / kLiftFade, 0.0f, 1.0f);
    return across * (std::clamp(behind, 0.0f, kLiftShare * reach) * nearness);
}

bool parked(pf::Vec3 ball, pf::Vec3 parking) {
    const pf::Vec3 d = ball - parking;
    return std::fabs(d.y) < kParkedHeight && std::sqrt(d.x * d.x + d.z * d.z) < kParkedReach;
}

// The sign along z of the goal the ball heads for: the holder's target goal, or the run of a
// loose ball; 0 when neither tells.
float headingSign(const Manager& m, float ballZ, float speedZ) {
    const pf::Transform* goal = m.ball_haved_side_now == possession::UserSide ? m.GateToShootPlayer
                                : m.ball_haved_side_now == possession::ComputerSide ? m.GateToShootAI
                                                                               : nullptr;
    if (goal) return goal->position().z >= ballZ ? 1.0f : -1.0f;
    if (std::fabs(speedZ) > kLooseBallSpeed) return speedZ > 0.0f ? 1.0f : -1.0f;
    return 0.0f;
}
}  // namespace

bool ballParked(const Manager& m, pf::Vec3 ball) { return m.exitBallPoss && parked(ball, m.exitBallPoss->position()); }

bool restartSpot(const Manager& m, const pf::World& world, pf::Vec3* spot) {
    // Only while play is held is there a restart to frame: open play costs no search.
    if (!m.waiting && !m.gollerTakeBall && !m.stayCamWhenOut) return false;
    if (m.gollerTakeBall)
        for (pf::GameObject* o : world.holding<goler>()) {
            auto* keeper = o->activeInHierarchy() ? o->get<goler>() : nullptr;
            if (keeper && keeper->haveBall) {
                *spot = o->transform.position();
                return true;
            }
        }
    const ball* b = m._ball;
    if (!b) return false;
    if (b->once_ob && b->outPoint) {
        *spot = b->outPoint->position();
        return true;
    }
    if (b->once_kb && b->kornerPoint) {
        *spot = b->kornerPoint->position();
        // The group that did not carry last restarts: a corner at the end of the group that
        // carried last, otherwise a goal kick from the six-yard box at this end.
        if (m.kornerSideDoo != m.ballGroup) *spot = {0.0f, 0.0f, (spot->z >= 0.0f ? 1.0f : -1.0f) * (kHalfLength - kSixYards)};
        return true;
    }
    return false;
}

// Closes a fixed fraction of the gap to the framing point + offset every frame; the rotation
// stays the scene's. The framing point is the ball led towards the goal it heads for or, while
// the ball is parked for a restart, the restart spot pulled towards the pitch.
void ballCam::lateUpdate() {
    if (!_man || _man->isReplay || _man->isGool) return;  // the goal sequence has its own cameras
    pf::World* w = gameObject->world;
    pf::Vec3 aim;
    pf::Vec3 spot;
    float reach = 1.0f;  // the share of the zoom's offset the camera stands at
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    if (restartSpot(*_man, *w, &spot)) {
        aim = spot;
        const float pull = std::min(std::fabs(spot.z) * kRestartPull, kRestartPullMax * distance);
        aim.z -= (spot.z > 0.0f ? 1.0f : -1.0f) * pull;
        // Which side of the middle the camera watches from: the side of its offset.
        const bool nearSide = (spot.x > 0.0f) == (offset.x > 0.0f);
        if (std::fabs(spot.x) > 1.0f)
            aim.x -= (spot.x > 0.0f ? 1.0f : -1.0f) * (nearSide ? kRestartAcrossNear : kRestartAcrossFar) * distance;
        seenBall = false;
        if (!nearSide) reach = kRestartStandBack;
    } else {
        if (_man->stayCamWhenOut) return;  // parked with no restart to show: hold still
        pf::GameObject* ballObj = w->findWithTag("Ball");
        if (!ballObj) ballObj = w->findWithTag("HasBall");
        if (ballObj) target = &ballObj->transform;
        if (!target) return;
        // A ball parked off the pitch (a break) is not followed: the view stays on the pitch.
        if (ballParked(*_man, target->position())) return;
        const pf::Vec3 b = target->position();
        const float dt = float(pf::deltaTime());
        float speedZ = seenBall && dt > 0.0f ? (b.z - lastBall.z) / dt : 0.0f;
        if (std::fabs(speedZ) > kPlacedBallSpeed) speedZ = 0.0f;
        lastBall = b;
        seenBall = true;
        const float heading = headingSign(*_man, b.z, speedZ);
        const float want = heading * kLeadShare * distance;
        lead += (want - lead) * std::clamp(dt * kLeadRate, 0.0f, 1.0f);
        aim = b;
        const float edge = kHalfLength - kGoalLineMargin;
        aim.z = std::clamp(b.z + lead, std::min(b.z, -edge), std::max(b.z, edge));
        if (heading != 0.0f) aim += goalwardLift(b, heading * kHalfLength, offset);
    }
    float t = std::clamp(smoothSpeed, 0.0f, 1.0f);
    pf::Vec3 p = transform().position();
    pf::Vec3 desired = aim + offset * reach;
    transform().setPosition(p + (desired - p) * t);
}

void FollowOnZ::update() {
    if (isDefult) {
        defult();
        return;
    }
    if (!target) return;

    float t = std::clamp(pf::deltaTime() * followSpeed, 0.0f, 1.0f);
    pf::Vec3 p = transform().position();
    float z = p.z + ((target->position().z - followDistance) - p.z) * t;
    p.z = std::min(std::max(z, minZ), maxZ);
    transform().setPosition(p);
}

// Rest mode: pinned to the halfway line; each rest frame asks for its own release 5 s later.
void FollowOnZ::defult() {
    pf::Vec3 p = transform().position();
    p.z = 0.0f;
    transform().setPosition(p);
    // While paused game time stands still: a second call due at the same instant adds nothing.
    if (pf::time().time == restCallAt) return;
    restCallAt = pf::time().time;
    invoke("ispass", 5.0f);
}

void FollowOnZ::ispass() { isDefult = false; }

pf::Vec3 orbitPosition(pf::Vec3 t, float distance, float disHight, float angle) {
    const float a = angle * pf::kDegToRad;
    return {t.x + distance * std::sin(a), t.y + distance * disHight, t.z + distance * std::cos(a)};
}

void orbitStep(pf::Transform& cam, const pf::Transform& target, float distance, float disHight,
               float speed, float& currentAngle, float dt, float aimHeight) {
    currentAngle += speed * dt;
    const pf::Vec3 t = target.position();
    cam.setPosition(orbitPosition(t, distance, disHight, currentAngle));
    cam.lookAt(t + pf::Vec3{0.0f, aimHeight, 0.0f});
}
