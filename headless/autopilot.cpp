#include "headless/autopilot.h"

#include <cmath>

#include "match/manager.h"
#include "platform/input.h"
#include "players/player.h"

player* Autopilot::controlled(Manager& m) const {
    for (auto* a : m.agentsPL)
        if (player* p = playerOf(a); p && p->isPlayer) return p;
    for (auto* a : m.agentsPL)
        if (player* p = playerOf(a); p && p->isFPlayer) return p;
    return nullptr;
}

void Autopilot::steerTowards(float dx, float dz, bool run) {
    // The footballer moves along (Vertical, 0, Horizontal): Vertical is world x, Horizontal z.
    float len = std::sqrt(dx * dx + dz * dz);
    auto& in = pf::input();
    if (len < 1e-4f) {
        in.setAxis("Vertical", 0);
        in.setAxis("Horizontal", 0);
    } else {
        in.setAxis("Vertical", dx / len);
        in.setAxis("Horizontal", dz / len);
    }
    if (run) in.press(keys::Run);
    else in.release(keys::Run);
}

void Autopilot::releaseAll() {
    auto& in = pf::input();
    in.setAxis("Vertical", 0);
    in.setAxis("Horizontal", 0);
    for (int k : {keys::Run, keys::Pass, keys::Shoot, keys::Cross}) in.release(k);
}

void Autopilot::apply(Manager& m) {
    auto& in = pf::input();
    if (pendingRelease_ >= 0) {  // shot and cross act when their button comes up
        in.release(pendingRelease_);
        pendingRelease_ = -1;
    }
    if (passCooldown_ > 0) --passCooldown_;
    player* p = controlled(m);
    if (!p || m.waiting || m.isReplay) {
        releaseAll();
        return;
    }
    if (p->isPlayer) carry(m, *p);
    else chase(m, *p);
}

void Autopilot::chase(Manager& m, player& p) {
    pf::input().release(keys::Pass);
    if (!m.Ball_trans) return releaseAll();
    pf::Vec3 to = m.Ball_trans->position() - p.transform().position();
    steerTowards(to.x, to.z, true);
}

void Autopilot::carry(Manager& m, player& p) {
    auto& in = pf::input();
    in.release(keys::Pass);
    if (!m.GateToShootPlayer) return releaseAll();
    pf::Vec3 me = p.transform().position();
    pf::Vec3 goal = m.GateToShootPlayer->position();
    pf::Vec3 to = goal - me;
    float dist = std::sqrt(to.x * to.x + to.z * to.z);

    // Shoot from a central position close to goal; a wide position first cuts inside.
    if (dist < shootRange_ && std::fabs(me.x - goal.x) < 1.2f) {
        steerTowards(to.x, to.z, false);
        in.press(keys::Shoot);
        pendingRelease_ = keys::Shoot;
        std::uniform_real_distribution<float> range(4.0f, 7.0f);
        shootRange_ = range(rng_);
        return;
    }
    // Pass when a defender is right in front and the last pass was a while ago.
    float nearest = 1e9f;
    for (auto* a : m.agentsAI) {
        if (!a) continue;
        pf::Vec3 d = a->gameObject->transform.position() - me;
        float along = d.x * to.x + d.z * to.z;
        if (along > 0) nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    std::uniform_int_distribution<int> chance(0, 99);
    if (nearest < 0.7f && passCooldown_ == 0 && chance(rng_) < 8) {
        in.press(keys::Pass);
        passCooldown_ = 90;
        return;
    }
    // Run at goal, drifting towards the middle of the pitch as the goal comes closer.
    float aimX = dist < 9.0f ? goal.x : me.x * 0.6f;
    steerTowards(aimX - me.x, to.z, true);
}
