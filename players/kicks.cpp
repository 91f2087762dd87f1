// Passes, shots and crosses of the user's and the computer's carrier, and the two routines that
// decide when the computer shoots or crosses. A kick names no receiver: it frees the ball, fires
// it with one impulse and, a moment later, lets the manager's chase of the free ball resume.
#include <cmath>

#include "audio/seda.h"
#include "match/manager.h"
#include "platform/physics.h"
#include "platform/random.h"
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

void parkArrow(const Manager& m) {
    if (m.arrowPlayer && m.exitBallPoss) m.arrowPlayer->transform.setPosition(m.exitBallPoss->position());
}

}  // namespace

pf::Vec3 player::loftedDirection() const {
    const float a = airPassAngle * 0.017453292f;
    return pf::normalizedOrZero(transform().forward() * std::cos(a) + pf::kWorldUp * std::sin(a));
}

// ---------------------------------------------------------------- the user's kicks

void player::Pass() {
    isPlayer = false;
    pf::Rigidbody* body = readyBall(*this, BallFake, false);
    if (!body) return;
    playAnim(passAnim);
    fire(*this, *body, transform().forward(), passForce, "Pass");
    invoke("ordtoResetChase", 0.3f);
    invoke("returnToIdleAnim", 0.7f);
    parkArrow(*_man);
    cue(*this, 3);
    kickSound(*_man);
}

void player::shoot() {
    measureGoalDistance();
    gz_namehAndShoot();
    isPlayer = false;
    if (!_man || !_man->GateToShootPlayer) return;
    pf::Rigidbody* body = readyBall(*this, BallFake, true);
    if (!body) return;
    playAnim(shootAnim);
    const pf::Vec3 from = _man->Ball_obj->transform.position();
    fire(*this, *body, shotDirection(from, _man->GateToShootPlayer->position(), errorAmount), shootForce, "shoot");
    _man->startRoutine(_man->NewShootOnAire());
    invoke("ordtoResetChase", 1.0f);
    invoke("returnToIdleAnim", 1.2f);
    parkArrow(*_man);
    kickSound(*_man);
}

void player::sant() {
    isPlayer = false;
    pf::Rigidbody* body = readyBall(*this, BallFake, true);
    if (!body) return;
    if (!isOuting) playAnim(passAnim);
    fire(*this, *body, loftedDirection(), passForce, "sant");
    invoke("ordtoResetChase", 0.3f);
    invoke("returnToIdleAnim", 0.7f);
    parkArrow(*_man);
    cue(*this, 8);
    kickSound(*_man);
}

// ---------------------------------------------------------------- the computer's kicks

void player::ai_Pass() {
    isAiplayer = false;
    pf::Rigidbody* body = readyBall(*this, BallFake, false);
    if (!body) return;
    playAnim(passAnim);
    fire(*this, *body, transform().forward(), passForce, "ai_Pass");
    kickSound(*_man);
    invoke("ordtoResetChase", 0.3f);
    invoke("returnToIdleAnim", 0.7f);
}

void player::ai_shoot() {
    measureGoalDistance();
    gz_namehAndShoot();
    isAiplayer = false;
    if (!_man || !_man->GateToShootAI) return;
    pf::Rigidbody* body = readyBall(*this, BallFake, true);
    if (!body) return;
    playAnim(shootAnim);
    const pf::Vec3 from = _man->Ball_obj->transform.position();
    fire(*this, *body, shotDirection(from, _man->GateToShootAI->position(), errorAmount), shootForce, "ai_shoot");
    _man->startRoutine(_man->NewShootOnAire());
    invoke("ordtoResetChase", 1.0f);
    invoke("returnToIdleAnim", 1.2f);
    kickSound(*_man);
}

void player::ai_sant() {
    isAiplayer = false;
    pf::Rigidbody* body = readyBall(*this, BallFake, true);
    if (!body) return;
    if (!isOuting) playAnim(passAnim);
    fire(*this, *body, loftedDirection(), passForce, "ai_sant");
    cue(*this, 8);
    kickSound(*_man);
    invoke("ordtoResetChase", 0.3f);
    invoke("returnToIdleAnim", 0.7f);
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
            startRoutine(aiShoot());
            co_return;
        }
    }
    co_await pf::WaitSeconds{1};
    startRoutine(aiShoot());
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
            startRoutine(aiSant());
            co_return;
        }
    }
    co_await pf::WaitSeconds{1};
    startRoutine(aiSant());
    co_return;
}
