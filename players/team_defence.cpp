#include "players/team_defence.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "match/difficulty.h"
#include "match/manager.h"
#include "match/nearest.h"
#include "players/player.h"

namespace {

// A carrier slower than this stands with the ball.
constexpr float kStandingSpeed = 0.5f;
// Half the pitch's width a shifted formation place keeps inside.
constexpr float kShiftLimit = 8.0f;
// A defender this much farther from his goal than the ball has been gone past.
constexpr float kBeatenBy = 0.3f;

pf::Vec3 flat(pf::Vec3 v) { return {v.x, 0.0f, v.z}; }
float flatDistance(pf::Vec3 a, pf::Vec3 b) { return glm::length(flat(a - b)); }

}  // namespace

pf::NavAgent* userCarrierAgent(const Manager& m) {
    for (pf::NavAgent* a : m.agentsPL)
        if (player* p = playerOf(a); p && p->isPlayer) return a;
    return nullptr;
}

bool carrierSprints(pf::NavAgent& carrier) {
    const player* p = playerOf(&carrier);
    return p && glm::length(flat(carrier.velocity())) > p->walkSpeed + 0.5f;
}

bool carrierStands(const pf::NavAgent& carrier) { return glm::length(flat(carrier.velocity())) < kStandingSpeed; }

pf::NavAgent* defendAsTeam(Manager& m) {
    const DifficultyLevel* level = m.difficulty;
    if (!level || !m.target || !m.GateToShootPlayer || !m.updelay || m.waiting ||
        m.ball_haved_side_now != possession::UserSide)
        return nullptr;
    // The search for the carrier last: the flags above rule most frames out without it.
    const pf::NavAgent* carrier = userCarrierAgent(m);
    if (!carrier) return nullptr;
    const DifficultyLevel& l = *level;
    const pf::Vec3 ball = m.target->position();
    const pf::Vec3 goal = m.GateToShootPlayer->position();  // the computer's own goal
    const pf::Vec3 toGoal = pf::normalizedOrZero(flat(goal - ball));
    const bool stands = carrierStands(*carrier);

    // The defenders by distance, in a list kept between frames so a frame allocates nothing.
    static thread_local std::vector<std::pair<float, pf::NavAgent*>> defenders;
    defenders.clear();
    for (pf::NavAgent* a : m.agentsAI) {
        player* p = playerOf(a);
        if (!p || !a->isActiveAndEnabled() || p->isAiplayer) continue;
        if (a == m.currentActiveAgentAI && m.isFollowingBallWithAI) continue;  // the chaser runs on his own
        defenders.emplace_back(flatDistance(a->transform().position(), ball), a);
    }
    sortNearestFirst(defenders);

    pf::NavAgent* closing = nullptr;
    for (size_t i = 0; i < defenders.size(); ++i) {
        pf::NavAgent* a = defenders[i].second;
        const pf::Vec3 at = a->transform().position();
        const bool beaten = flatDistance(at, goal) > flatDistance(ball, goal) + kBeatenBy;
        const float speed = beaten ? l.recoverSpeed : l.chaseSpeed;
        const bool presses = int(i) < l.pressers && !beaten &&
                             (defenders[i].first < l.closeDown || (i == 0 && stands));
        if (presses) {
            a->speed = speed;
            a->setDestination(leadPoint(ball, carrier->velocity(), at, speed));
            if (!closing) closing = a;
        } else if (i < 2 && flatDistance(ball, goal) < l.defendFrom) {
            a->speed = speed;
            a->setDestination(ball + toGoal * (i == 0 ? l.containGap : l.coverGap));
        } else if (const player* p = playerOf(a); p && p->format_position && i >= 2) {
            pf::Vec3 place = p->format_position->position();
            place.x = std::clamp(place.x + ball.x * l.lineShift, -kShiftLimit, kShiftLimit);
            a->setDestination(place);
        }
    }
    return closing;
}
