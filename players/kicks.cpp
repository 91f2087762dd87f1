// Passes, shots and crosses of the user's and the computer's carrier, and the two routines that
// decide when the computer shoots or crosses. A kick names no receiver: it frees the ball, fires
// it with one impulse and, a moment later, lets the manager's chase of the free ball resume.
#include <cmath>

#include "audio/seda.h"
#include "match/difficulty.h"
#include "match/manager.h"
#include "match/placement.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "players/crossing.h"
#include "players/kick_common.h"
#include "players/player.h"

namespace {

// Towards the goal point with an independent error on each axis, drawn x, then y, then z.
pf::Vec3 shotDirection(pf::Vec3 from, pf::Vec3 goal, float error) {
    const pf::Vec3 base = pf::normalizedOrZero(goal - from);
    const float ex = pf::random::range(-error, error);
    const float ey = pf::random::range(-error, error);
    const float ez = pf::random::range(-error, error);
    return pf::normalizedOrZero(base + pf::Vec3(ex, ey, ez));
}

// The computer's pass goes to the team-mate its pass action chose, wherever that one stands when
// the ball is kicked: the carrier, who may have turned back to goal since, faces it first.
void faceChosenMate(player& p) {
    pf::NavAgent* mate = p.passMate;
    p.passMate = nullptr;
    if (!mate || !mate->gameObject) return;
    const pf::Vec3 me = p.transform().position();
    const pf::Vec3 at = mate->gameObject->transform.position();
    if (glm::length(pf::Vec3(at.x - me.x, 0.0f, at.z - me.z)) > 0.001f) p.transform().lookAt(pf::Vec3(at.x, me.y, at.z));
}

void parkArrow(const Manager& m) { placeAt(m.arrowPlayer, m.exitBallPoss); }

// A shot at `goal` with the shooter's error; the goalkeepers may dive for 2 s. False when there
// is no goal to aim at or no ball to kick.
bool shootAt(player& p, const pf::Transform* goal, const char* kind, float extraError = 0.0f) {
    if (!goal) return false;
    const pf::Vec3 aim = goal->position();
    const float error = p.errorAmount + extraError;
    if (!kickBall(p, {p.BallFake, true, &p.shootAnim, p.shootForce, kind},
                  [&](pf::Vec3 ball) { return shotDirection(ball, aim, error); }))
        return false;
    p._man->startRoutine(p._man->NewShootOnAire());
    afterKick(p, 1.0f, 1.2f);
    return true;
}

}  // namespace

pf::Vec3 player::loftedDirection() const {
    const float a = airPassAngle * 0.017453292f;
    return pf::normalizedOrZero(transform().forward() * std::cos(a) + pf::kWorldUp * std::sin(a));
}

// ---------------------------------------------------------------- the user's kicks

void player::Pass() {
    isPlayer = false;
    if (!kickBall(*this, {BallFake, false, &passAnim, passForce, "Pass"}, [&](pf::Vec3) { return transform().forward(); }))
        return;
    afterKick(*this, 0.3f, 0.7f);
    parkArrow(*_man);
    cue(*this, commentaryCue::Pass);
    kickSound(*_man);
}

void player::shoot() {
    measureGoalDistance();
    gz_namehAndShoot();
    isPlayer = false;
    if (!_man || !shootAt(*this, _man->GateToShootPlayer, "shoot")) return;
    parkArrow(*_man);
    kickSound(*_man);
}

void player::sant() {
    isPlayer = false;
    // A cross in open play goes to a team-mate in the box when there is one.
    pf::Vec3 mate;
    float force = passForce;
    if (!isOuting && _man && _man->GateToShootPlayer && crossTarget(*_man, *this, _man->GateToShootPlayer->position(), true, &mate)) {
        faceOnGround(*this, mate);
        force = crossForce(*this, mate);
    }
    if (!kickBall(*this, {BallFake, true, isOuting ? nullptr : &passAnim, force, "sant"},
                  [&](pf::Vec3) { return loftedDirection(); }))
        return;
    afterKick(*this, 0.3f, 0.7f);
    parkArrow(*_man);
    cue(*this, commentaryCue::Cross);
    kickSound(*_man);
}

// ---------------------------------------------------------------- the computer's kicks

void player::ai_Pass() {
    isAiplayer = false;
    faceChosenMate(*this);
    if (!kickBall(*this, {BallFake, false, &passAnim, passForce, "ai_Pass"}, [&](pf::Vec3) { return transform().forward(); }))
        return;
    kickSound(*_man);
    afterKick(*this, 0.3f, 0.7f);
}

void player::ai_shoot() {
    measureGoalDistance();
    gz_namehAndShoot();
    isAiplayer = false;
    if (!_man) return;
    // The computer's shots are as far off target as its level says.
    if (!shootAt(*this, _man->GateToShootAI, "ai_shoot", _man->difficulty->shotError)) return;
    kickSound(*_man);
}

void player::ai_sant() {
    isAiplayer = false;
    // Towards the goal it attacks: a team-mate in the box, else the middle of the box.
    pf::Vec3 at;
    if (!isOuting && _man && _man->GateToShootAI && crossTarget(*_man, *this, _man->GateToShootAI->position(), false, &at))
        faceOnGround(*this, at);
    if (!kickBall(*this, {BallFake, true, isOuting ? nullptr : &passAnim, passForce, "ai_sant"},
                  [&](pf::Vec3) { return loftedDirection(); }))
        return;
    cue(*this, commentaryCue::Cross);
    kickSound(*_man);
    afterKick(*this, 0.3f, 0.7f);
}

// Of the passes one pass action schedules, only the first that finds the footballer carrying kicks.
void player::delyPassAi() {
    if (isAiplayer && _man && !_man->waiting) ai_Pass();
}

// ---------------------------------------------------------------- the computer's decisions

namespace {
float distanceToAiGoal(const player& p) {
    return pf::distance(p.transform().position(), p._man->GateToShootAI->position());
}
bool aiGoalKnown(const player& p) { return p._man && p._man->GateToShootAI; }
}  // namespace

// About once a second: a computer's carrier within 4 to 6 of the goal it attacks shoots.
pf::Routine player::aiShoot() {
    if (isAiplayer && aiGoalKnown(*this) && !_man->waiting) {
        const int reach = pf::random::range(4, 7);
        if (distanceToAiGoal(*this) < float(reach)) {
            isAiShoot = true;
            ai_shoot();
            co_await pf::WaitSeconds{1};
            isAiShoot = false;
            co_await pf::WaitSeconds{1};
            restartRoutine(&player::aiShoot);
            co_return;
        }
    }
    co_await pf::WaitSeconds{1};
    restartRoutine(&player::aiShoot);
    co_return;
}

// About once a second, one chance in four: a computer's carrier far from goal crosses after a
// one-second wind-up, if it still carries then.
pf::Routine player::aiSant() {
    const int chance = pf::random::range(0, 4);
    if (isAiplayer && chance == 3 && !isAiShoot && aiGoalKnown(*this) && !_man->waiting) {
        const int reach = pf::random::range(15, 17);
        if (distanceToAiGoal(*this) > float(reach)) {
            isAiSant = true;
            co_await pf::WaitSeconds{1};
            if (isAiplayer && !_man->waiting) ai_sant();
            co_await pf::WaitSeconds{0.5};
            isAiSant = false;
            co_await pf::WaitSeconds{1};
            restartRoutine(&player::aiSant);
            co_return;
        }
    }
    co_await pf::WaitSeconds{1};
    restartRoutine(&player::aiSant);
    co_return;
}
