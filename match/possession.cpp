// Who chases whom: the user's chaser, the computer's chaser, the computer's attack cycle, the
// dummy-ball swap, the following groups' reset and the difficulty levels.
#include <algorithm>
#include <cmath>

#include "cameras/cameras.h"
#include "match/difficulty.h"
#include "match/manager.h"
#include "match/nearest.h"
#include "match/placement.h"
#include "platform/random.h"
#include "platform/world.h"
#include "players/player.h"
#include "players/team_defence.h"

pf::NavAgent* Manager::GetClosestAgentPL() { return nearestAgent(agentsPL, target); }
pf::NavAgent* Manager::GetClosestAgentAI() { return nearestAgent(agentsAI, target); }

// ---------------------------------------------------------------- the user's chaser

pf::Routine Manager::choiseFPlayer() {
    if (ball_haved_side_now == possession::ComputerSide && updelay && !waiting && target) {
        if (chaseNearest(currentActiveAgentPL, GetClosestAgentPL(), *target, desiredSpeed)) {
            player* p = playerOf(currentActiveAgentPL);
            // Close enough: every footballer drops the chaser role, the new one gets it 0.1 s later.
            if (distanceTo(currentActiveAgentPL, target) < 3.0f && p && !p->isFPlayer) {
                ordToBreakFplayer = true;
                gameObject->world->invoke(this, "delyFplayer", 0.1);  // double: 0.1f lands a frame late
            }
        }
    }
    co_await pf::WaitSeconds{1};
    restartRoutine(&Manager::choiseFPlayer);
}

void Manager::delyFplayer() {
    ordToBreakFplayer = false;
    // A user footballer may have won the ball since the appointment was asked for: he keeps it.
    if (ball_haved_side_now != 0) return;
    if (player* p = playerOf(currentActiveAgentPL)) p->isFPlayer = true;
    for (pf::NavAgent* a : agentsPL)
        if (player* p = playerOf(a)) p->isPlayer = false;
}

// ---------------------------------------------------------------- the computer's chaser

namespace {

// A defender runs to where the carrier will be when he gets there, looking at most this far ahead.
constexpr float kChaseLead = 1.0f;

}  // namespace

pf::Vec3 leadPoint(pf::Vec3 ball, pf::Vec3 carrierVelocity, pf::Vec3 runner, float speed) {
    const pf::Vec3 v{carrierVelocity.x, 0.0f, carrierVelocity.z};
    if (speed <= 0.0f) return ball;
    float t = 0.0f;
    for (int i = 0; i < 3; ++i) {  // a few refinements of the meeting time are plenty
        const pf::Vec3 d = ball + v * t - runner;
        t = std::min(std::sqrt(d.x * d.x + d.z * d.z) / speed, kChaseLead);
    }
    return ball + v * t;
}

void Manager::choiseAIPlayerToFollow() {
    if (ball_haved_side_now != possession::UserSide || !updelay || waiting || !target) return;
    chaseNearest(currentActiveAgentAI, GetClosestAgentAI(), *target, difficulty->chaseSpeed);
}

void Manager::ordToTakeBallWith_AI_player() {
    if (!currentActiveAgentAI || !isFollowingBallWithAI) return;
    if (player* p = playerOf(currentActiveAgentAI)) p->isAiFollower = true;
    if (!Ball_trans) return;
    // A carried ball is met ahead of its carrier; a loose one is run at.
    const pf::NavAgent* carrier = ball_haved_side_now == possession::UserSide ? userCarrierAgent(*this) : nullptr;
    const pf::Vec3 ball = Ball_trans->position();
    currentActiveAgentAI->setDestination(
        carrier ? leadPoint(ball, carrier->velocity(), currentActiveAgentAI->transform().position(),
                            currentActiveAgentAI->speed)
                : ball);
}

// Besides the chaser, the computer side defends as a team; the defender closing the carrier
// down is noted.
void Manager::closeDownCarrier() { closingAgentAI = defendAsTeam(*this); }

void Manager::endAiFollowerP() {
    if (!currentActiveAgentAI) return;
    if (player* p = playerOf(currentActiveAgentAI)) p->isAiFollower = false;
    isFollowingBallWithAI = false;
}

// ---------------------------------------------------------------- the computer side's cycles

// Tackle cycle while the user holds the ball; attack cycle (go ahead, dribble, pass, go ahead)
// while the computer holds it; a 0.5 s poll otherwise. Each run ends by starting a fresh one.
pf::Routine Manager::AI_player_Manage() {
    if (ball_haved_side_now == possession::UserSide) {
        co_await pf::WaitSeconds{double(difficulty->take + pf::random::range(1, 3))};
        endAiFollowerP();
        choiseAIPlayerToFollow();
        isFollowingBallWithAI = true;
        invoke("endAiFollowerP", float(difficulty->breackTake));
    }
    if (ball_haved_side_now != possession::ComputerSide) {
        co_await pf::WaitSeconds{0.5};
    } else {
        aiAction = aiStage::RunAtGoal;
        co_await pf::WaitSeconds{double(difficulty->gohead + 1)};
        if (ball_haved_side_now != possession::ComputerSide) {
            co_await pf::WaitSeconds{0.5};
        } else {
            Drible_pos_point = pf::random::range(1, 3) == 2 ? Drible_up_point : Drible_dn_point;
            aiAction = aiStage::Dribble;
            co_await pf::WaitSeconds{double(difficulty->drible)};
            if (ball_haved_side_now != possession::ComputerSide) {
                co_await pf::WaitSeconds{0.5};
            } else {
                aiAction = aiStage::Pass;
                co_await pf::WaitSeconds{double(difficulty->pass)};
                if (ball_haved_side_now != possession::ComputerSide) {
                    co_await pf::WaitSeconds{0.5};
                } else {
                    aiAction = aiStage::RunAtGoal;
                    co_await pf::WaitSeconds{double(difficulty->gohead + 1)};
                    co_await pf::WaitSeconds{0.5};
                }
            }
        }
    }
    restartRoutine(&Manager::AI_player_Manage);
}

// ---------------------------------------------------------------- balls and following groups

void Manager::use_ball_Fobj(int var) {
    if (var == dummyBall::InPlace) {
        placeAt(Ball_fobj, Ball_trans);
        placeAt(Ball_trans, exitBallPoss);
    } else {
        placeAt(Ball_fobj, exitBallPoss);
    }
}

void Manager::groupMoveToDefultPoo() {
    for (pf::GameObject* group : {fozr, fozl})
        if (FollowOnZ* f = group ? group->get<FollowOnZ>() : nullptr) f->isDefult = true;
}

// ---------------------------------------------------------------- difficulty

void Manager::btn_set_Difficulty(int dif) {
    const DifficultyLevel* level = difficultyLevel(dif);
    if (!level) return;
    difficulty = level;
}
