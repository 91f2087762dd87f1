// The match manager's own loop: set-up, the per-frame chase and tackle, the once-a-second
// watchdog that repairs possession flags, the side setup at kick-off and the score displays.
#include "match/manager.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "audio/seda.h"
#include "match/carry.h"
#include "match/difficulty.h"
#include "match/nearest.h"
#include "match/placement.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/world.h"
#include "players/player.h"
#include "players/crossing.h"
#include "players/team_defence.h"

float distanceTo(const pf::NavAgent* agent, const pf::Transform* point) {
    return pf::distance(agent->transform().position(), point->position());
}

pf::NavAgent* nearestAgent(const std::vector<pf::NavAgent*>& list, const pf::Transform* point) {
    if (!point) return nullptr;
    // One pass, no list to sort: a later agent takes over only when strictly nearer, so the
    // first of equally near agents stays.
    pf::NavAgent* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (pf::NavAgent* a : list) {
        if (!a || !a->isActiveAndEnabled()) continue;
        const float d = distanceTo(a, point);
        if (!nearest || d < nearestDistance) nearest = a, nearestDistance = d;
    }
    return nearest;
}

void sortNearestFirst(std::vector<std::pair<float, pf::NavAgent*>>& byDistance) {
    for (size_t i = 1; i < byDistance.size(); ++i)
        for (size_t j = i; j > 0 && byDistance[j].first < byDistance[j - 1].first; --j)
            std::swap(byDistance[j], byDistance[j - 1]);
}

pf::NavAgent* chaseNearest(pf::NavAgent*& chaser, pf::NavAgent* nearest, const pf::Transform& target, float speed) {
    if (nearest && nearest != chaser) {
        if (chaser) chaser->resetPath();
        chaser = nearest;
        chaser->setDestination(target.position());
    }
    if (!chaser) return nullptr;
    chaser->setDestination(target.position());
    chaser->speed = speed;
    return chaser;
}

namespace {

// The computer's chaser, or any other computer footballer, takes the ball from the user's
// carrier by coming within the level's tackle reach of it; a sprinting carrier's ball runs
// further ahead and is easier to reach.
void computerTackleCheck(Manager& m) {
    // An order with no user carrier to obey it would strip the next user footballer who wins the ball.
    if (m.ordToBrackPlayer && !userCarries(m)) m.ordToBrackPlayer = false;
    if (!m.currentActiveAgentAI || m.ball_haved_side_now != possession::UserSide || !m.target) return;
    if (m.waiting || m.isGool) return;  // nobody takes a dead ball
    if (carryProtected(m, false)) return;  // a ball just won stays won
    const DifficultyLevel& level = *m.difficulty;
    float reach = level.tackleReach;
    if (pf::NavAgent* carrier = userCarrierAgent(m)) {
        if (carrierSprints(*carrier)) reach += level.sprintReach;
        if (carrierStands(*carrier)) reach = std::max(reach, level.standReach);
    }
    m.DistanceAIF = distanceTo(m.currentActiveAgentAI, m.target);
    pf::NavAgent* winner = m.currentActiveAgentAI;
    if (m.DistanceAIF >= reach) {
        winner = nearestAgent(m.agentsAI, m.target);
        if (!winner || distanceTo(winner, m.target) >= reach) return;
    }
    if (player* p = playerOf(m.currentActiveAgentAI)) p->isAiFollower = false;
    if (player* p = playerOf(winner)) beginCarry(m, *p);
    m.closingAgentAI = nullptr;
}

// Sends the nearest footballer of either side to a free ball; it takes it within stoppingDistance.
// A ball somebody has won meanwhile is no longer free: the chase ends, and the possession is the
// carrier's (a keeper's hand-back in the same frame may have called the ball dead after the win).
void freeBallChase(Manager& m) {
    if (!m.updelay || m.waiting || m.isGool || !m.activateFollowing || !m.target) return;
    if (userCarries(m) || computerCarries(m)) {
        m.ball_haved_side_now = userCarries(m) ? possession::UserSide : possession::ComputerSide;
        m.activateFollowing = false;
        if (m.currentActiveAgent) m.currentActiveAgent->resetPath();
        m.currentActiveAgent = nullptr;
        return;
    }
    pf::NavAgent* runner = chaseNearest(m.currentActiveAgent, m.GetClosestAgent(), *m.target, m.desiredSpeed);
    if (!runner) return;
    if (distanceTo(runner, m.target) >= m.stoppingDistance) return;

    if (player* p = playerOf(runner)) {
        beginCarry(m, *p);
        p->gz_name();
    } else {
        m.ball_haved_side_now = possession::UserSide;
    }
    m.activateFollowing = false;
    runner->resetPath();
    m.currentActiveAgent = nullptr;
}

// Two user footballers must never both carry the ball (both would follow the joystick): the one
// nearest the ball keeps it.
void keepOneUserCarrier(Manager& m) {
    // Nearly every frame has one carrier or none: they are counted first, and listed only
    // when there are two.
    auto carries = [](pf::NavAgent* a) {
        const player* p = playerOf(a);
        return p && p->isPlayer;
    };
    if (std::count_if(m.agentsPL.begin(), m.agentsPL.end(), carries) < 2) return;
    std::vector<pf::NavAgent*> carriers;
    std::copy_if(m.agentsPL.begin(), m.agentsPL.end(), std::back_inserter(carriers), carries);
    pf::NavAgent* keep = nearestAgent(carriers, m.target);
    if (!keep) keep = carriers.front();
    for (pf::NavAgent* a : carriers)
        if (a != keep) playerOf(a)->isPlayer = false;
    pf::log::info("fix_ Two players exist");
}

// Carrier and chaser of one side, as the first flagged footballer of its list says.
struct SideRoles {
    bool carrier = false;
    bool chaser = false;
    bool any() const { return carrier || chaser; }
};

SideRoles scanComputerSide(const std::vector<pf::NavAgent*>& list) {
    for (pf::NavAgent* a : list)
        if (player* p = playerOf(a); p && (p->isAiplayer || p->isAiFollower)) return {p->isAiplayer, !p->isAiplayer};
    return {};
}

SideRoles scanUserSide(const std::vector<pf::NavAgent*>& list) {
    for (pf::NavAgent* a : list)
        if (player* p = playerOf(a); p && (p->isPlayer || p->isFPlayer)) return {p->isPlayer, !p->isPlayer};
    return {};
}

// A user chaser beside a user carrier would be steered by the joystick too: it drops the role.
void dropChaserBesideCarrier(Manager& m) {
    player* carrier = nullptr;
    for (pf::NavAgent* a : m.agentsPL)
        if (player* p = playerOf(a); p && p->isPlayer && !carrier) carrier = p;
    if (!carrier) return;
    bool otherChaser = false;
    for (pf::NavAgent* a : m.agentsPL)
        if (player* p = playerOf(a); p && p != carrier && p->isFPlayer) otherChaser = true;
    if (!otherChaser) return;
    for (pf::NavAgent* a : m.agentsPL)
        if (player* p = playerOf(a)) p->isFPlayer = false;
    pf::log::info("fix_ Both PF exist");
}

void sendEverybodyToFormation(Manager& m) {
    for (pf::NavAgent* a : m.agents) {
        player* p = playerOf(a);
        if (!p) continue;
        p->isFPlayer = false;
        p->isAiFollower = false;
        if (p->format_position) a->setDestination(p->format_position->position());
        placeAt(m.arrowFPlayer, m.exitBallPoss);
        placeAt(m.arrowPlayer, m.exitBallPoss);
        pf::log::info("fix_ Back to position");
    }
}

void watchdogPass(Manager& m) {
    const SideRoles ai = scanComputerSide(m.agentsAI);
    const SideRoles pl = scanUserSide(m.agentsPL);

    // A: the computer is said to hold the ball but nobody of its side carries or chases it.
    if (!m.waiting && m.updelay && m.ball_haved_side_now == possession::ComputerSide && !ai.any()) {
        m.activateFollowing = true;
        pf::log::info("fix_ Both AI FAI exist");
    }
    // B: nobody carries the ball and the computer sends nobody: chase the free ball again.
    if (!ai.any() && !pl.carrier && !m.waiting && m.updelay && !m.agentsPL.empty()) {
        if (player* p = playerOf(m.agentsPL.front())) p->isFPlayer = false;
        m.activateFollowing = true;
        pf::log::info("fix_ look for ball unmesh");
    }
    dropChaserBesideCarrier(m);
    keepOneUserCarrier(m);
    // C: through a stoppage everybody waits at the formation place (not while a corner is pending).
    if ((m.waiting || m.gollerTakeBall) && !m.isKornerFix) sendEverybodyToFormation(m);
}

}  // namespace

// ---------------------------------------------------------------- set-up

void Manager::awake() {
    pf::setTimeScale(1.0f);
    startRoutine(lowUpdate());
    // Joint helpers stay in the scene but are never drawn.
    for (pf::GameObject* o : gameObject->world->findAllWithTag("Mafsal")) pf::setMeshVisible(o, false);
    pf::app::keepScreenOn(true);
}

// ---------------------------------------------------------------- frame loop

void Manager::update() {
    if (isReplay) return;
    placeAt(Ball_Rep, Ball_trans);
    ordToTakeBallWith_AI_player();
    closeDownCarrier();
    runIntoTheBox(*this);
    computerTackleCheck(*this);
    ui_set_name();
    if (isOut && gollerTakeBall) activateFollowing = false;
    freeBallChase(*this);
    keepOneUserCarrier(*this);
}

pf::NavAgent* Manager::GetClosestAgent() { return nearestAgent(agents, target); }

// ---------------------------------------------------------------- watchdog

pf::Routine Manager::lowUpdate() {
    for (;;) {
        watchdogPass(*this);
        co_await pf::WaitSeconds{1};
    }
}

// ---------------------------------------------------------------- side setup

pf::Routine Manager::setLatSettingForStartGame() {
    const bool right = mySide == 1;
    const std::vector<pf::NavAgent*> userGroup = right ? agentsRG : agentsLG;
    const std::vector<pf::NavAgent*> computerGroup = right ? agentsLG : agentsRG;
    agents.insert(agents.end(), userGroup.begin(), userGroup.end());
    GateToShootPlayer = right ? GateLG : GateRG;
    agents.insert(agents.end(), computerGroup.begin(), computerGroup.end());
    GateToShootAI = right ? GateRG : GateLG;
    agentsPL.insert(agentsPL.end(), userGroup.begin(), userGroup.end());
    agentsAI.insert(agentsAI.end(), computerGroup.begin(), computerGroup.end());
    for (pf::NavAgent* a : agentsAI)
        if (player* p = playerOf(a)) p->isAi = true;
    co_await pf::WaitSeconds{0.5};
    updelay = true;
}

// ---------------------------------------------------------------- display

void Manager::ui_set_gol() {
    const std::string score = std::to_string(Count_GoolL) + "      " + std::to_string(Count_GoolR);
    for (pf::UIText* t : {txt_gol, txt_h1ui, txt_h2ui})
        if (t) t->text = score;
}

void Manager::ui_set_name() {
    if (txt_name_r) txt_name_r->text = str_name_r;
    if (txt_number_r) txt_number_r->text = str_number_r;
    if (txt_name_l) txt_name_l->text = str_name_l;
    if (txt_number_l) txt_number_l->text = str_number_l;
}

void Manager::cut_ui() { showSlot(objSlot::StopFlash); }

void Manager::playSound(int n) {
    if (pf::AudioSource* s = sound(n)) s->play();
}

void Manager::stopSound(int n) {
    if (pf::AudioSource* s = sound(n)) s->stop();
}
