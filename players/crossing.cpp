#include "players/crossing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "match/manager.h"
#include "players/player.h"
#include "players/team_defence.h"

namespace {

// The box a cross looks into, measured from the goal's aim point.
constexpr float kBoxDepth = 8.0f, kBoxHalfWidth = 5.0f;
// The middle of the box a cross with nobody to find is aimed at.
constexpr float kBoxMiddle = 4.0f;
// A carrier this far off the middle and this near the goal line is wide in the attacking third.
constexpr float kWide = 3.5f, kAttackingThird = 11.0f;
// The runs: the near post (x towards the carrier's wing) and the far post, out from the line.
constexpr float kNearPostX = 1.2f, kNearPostOut = 3.0f;
constexpr float kFarPostX = 1.8f, kFarPostOut = 4.5f;

// A cross at the pass force carries about this far before it drops and rolls; a longer one
// takes the square root of the extra distance in force, at most this many times the pass force.
constexpr float kCrossCarry = 3.25f, kMostCrossForce = 1.6f;

pf::Vec3 positionOf(const pf::NavAgent* a) { return a->transform().position(); }
float flatDistance(pf::Vec3 a, pf::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
float outwards(pf::Vec3 goal, pf::Vec3 from) { return from.z < goal.z ? -1.0f : 1.0f; }

}  // namespace

void runIntoTheBox(Manager& m) {
    pf::NavAgent* carrier = userCarrierAgent(m);
    if (!carrier || !m.GateToShootPlayer || m.waiting || !m.updelay || m.ball_haved_side_now != possession::UserSide)
        return;
    const pf::Vec3 goal = m.GateToShootPlayer->position();
    const pf::Vec3 c = positionOf(carrier);
    if (std::fabs(c.x - goal.x) < kWide || std::fabs(c.z - goal.z) > kAttackingThird) return;
    const float wing = c.x > goal.x ? 1.0f : -1.0f;
    const float out = outwards(goal, c);
    const pf::Vec3 posts[2] = {{goal.x + wing * kNearPostX, 0.0f, goal.z + out * kNearPostOut},
                               {goal.x - wing * kFarPostX, 0.0f, goal.z + out * kFarPostOut}};
    std::vector<pf::NavAgent*> runners;
    for (pf::NavAgent* a : m.agentsPL)
        if (player* p = playerOf(a); p && a != carrier && !p->isFPlayer && a->isActiveAndEnabled()) runners.push_back(a);
    for (const pf::Vec3& post : posts) {
        pf::NavAgent* best = nullptr;
        for (pf::NavAgent* a : runners)
            if (!best || flatDistance(positionOf(a), post) < flatDistance(positionOf(best), post)) best = a;
        if (!best) return;
        best->speed = playerOf(best)->runSpeed;
        best->setDestination(post);
        std::erase(runners, best);
    }
}

bool crossTarget(const Manager& m, const player& crosser, pf::Vec3 goal, bool needMate, pf::Vec3* at) {
    const pf::Vec3 me = crosser.transform().position();
    bool found = false;
    float best = 0.0f;
    for (pf::NavAgent* a : crosser.isAi ? m.agentsAI : m.agentsPL) {
        const player* p = playerOf(a);
        if (!p || p == &crosser) continue;
        const pf::Vec3 mate = positionOf(a);
        if (std::fabs(mate.z - goal.z) > kBoxDepth || std::fabs(mate.x - goal.x) > kBoxHalfWidth) continue;
        const float d = flatDistance(mate, goal);
        if (!found || d < best) {
            best = d;
            *at = mate;
            found = true;
        }
    }
    if (!found && !needMate) *at = {goal.x, 0.0f, goal.z + outwards(goal, me) * kBoxMiddle};
    return found || !needMate;
}

float crossForce(const player& crosser, pf::Vec3 at) {
    const float d = flatDistance(crosser.transform().position(), at);
    return crosser.passForce * std::clamp(std::sqrt(d / kCrossCarry), 1.0f, kMostCrossForce);
}

void faceOnGround(player& p, pf::Vec3 at) {
    const pf::Vec3 me = p.transform().position();
    if (flatDistance(me, at) > 0.001f) p.transform().lookAt(pf::Vec3(at.x, me.y, at.z));
}
