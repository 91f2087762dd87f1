// The ball camera, the two following groups and the two orbit cameras.
#include "cameras/cameras.h"

#include <algorithm>
#include <cmath>

#include "match/manager.h"
#include "platform/world.h"

namespace {
// A parked ball keeps rolling about the tray at the parking point: this far across and this far
// up or down from the point it is still parked, not in play.
constexpr float kParkedReach = 6.0f;
constexpr float kParkedHeight = 1.0f;

bool parked(pf::Vec3 ball, pf::Vec3 parking) {
    const pf::Vec3 d = ball - parking;
    return std::fabs(d.y) < kParkedHeight && std::sqrt(d.x * d.x + d.z * d.z) < kParkedReach;
}
}  // namespace

// Closes a fixed fraction of the gap to ball + offset every frame; the rotation stays the scene's.
void ballCam::lateUpdate() {
    if (!_man) return;
    if (_man->stayCamWhenOut || _man->isReplay) return;  // frozen while the ball is parked or replayed

    pf::World* w = gameObject->world;
    pf::GameObject* ballObj = w->findWithTag("Ball");
    if (!ballObj) ballObj = w->findWithTag("HasBall");
    if (ballObj) target = &ballObj->transform;
    if (!target) return;
    // A ball parked off the pitch (a break, a restart) is not followed: the view stays on the pitch.
    if (_man->exitBallPoss && parked(target->position(), _man->exitBallPoss->position())) return;

    float t = std::clamp(smoothSpeed, 0.0f, 1.0f);
    pf::Vec3 p = transform().position();
    pf::Vec3 desired = target->position() + offset;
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

// Circles whoever carried the ball last; a new carrier re-centres the orbit at the same angle.
void happyCam::update() {
    if (!_man || !_man->objLastMan) return;
    target = &_man->objLastMan->transform;
    orbitStep(transform(), *target, distance, dis_hight, speed, currentAngle, pf::deltaTime());
}

void replayCam::lateUpdate() {
    if (!target) return;
    orbitStep(transform(), *target, distance, dis_hight, speed, currentAngle, pf::deltaTime());
}

void orbitStep(pf::Transform& cam, const pf::Transform& target, float distance, float disHight,
               float speed, float& currentAngle, float dt) {
    currentAngle += speed * dt;
    float a = currentAngle * pf::kDegToRad;
    pf::Vec3 t = target.position();
    cam.setPosition({t.x + distance * std::sin(a), t.y + distance * disHight,
                     t.z + distance * std::cos(a)});
    cam.lookAt(t);
}
