// The goalkeeper's behaviour: tracking along the goal line, catches, throws, dives and goal kicks.
#include "keeper/goler.h"

#include <algorithm>
#include <cmath>

#include "audio/seda.h"
#include "ball/ball.h"
#include "match/manager.h"
#include "match/match_events.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"
#include "clock/timer_controller.h"
#include "players/player.h"

namespace {

// cos 45° = sin 45° in single precision: every throw leaves at 45°.
constexpr float kCos45 = 0.70710677f;
// Below this horizontal distance to the aim point the throw goes straight up.
constexpr float kMinThrowReach = 0.00001f;
// A shot closer than this may draw a dive.
constexpr float kDiveRange = 12.0f;
constexpr float kCatchToThrow = 3.0f;
constexpr float kThrowToHandBack = 1.2f;
constexpr float kGoalKickStage = 3.0f;
constexpr float kGoalKickToThrow = 1.0f;

void play(pf::Animator* anim, const std::string& state) {
    if (anim) anim->play(state);
}

void say(seda* sed, int cue) {
    if (sed) sed->Gozaresh(cue);
}

void moveTo(pf::GameObject* obj, const pf::Transform* place) {
    if (obj && place) obj->transform.setPosition(place->position());
}

// Holding the ball or standing still through a goal celebration: no tracking and no catch.
bool standsAside(const goler& k) { return k.haveBall || (k._man && k._man->isGool); }

// In line with the ball, where the frame step ends early.
bool inDeadZone(const goler& k) {
    return k.target && std::fabs(k.transform().position().x - k.target->position().x) <= k.allowedError;
}

// Starts the goal kick when the flag of this keeper's own end is raised, and consumes that flag.
void takeOwnGoalKickFlag(goler& k) {
    Manager* m = k._man;
    if (m->isOutsideR && k.iam_RG) {
        k.startRoutine(k.outSideShoot());
        m->isOutsideR = false;
    }
    if (m->isOutsideL && k.iam_LG) {
        k.startRoutine(k.outSideShoot());
        m->isOutsideL = false;
    }
}

// Sets the ball's velocity towards the aim point with a random spread on each axis.
void launchTarget(goler& k) {
    if (!k.target) return;
    const float e = k.errorRadius;
    const pf::Vec3 aim = k.targetPoint + pf::Vec3(pf::random::range(-e, e), pf::random::range(-e, e),
                                                  pf::random::range(-e, e));
    const pf::Vec3 v = k.CalculateVelocity(aim, k.target->position());
    pf::GameObject* thrown = k.target->gameObject;
    pf::Rigidbody* body = thrown ? thrown->get<pf::Rigidbody>() : nullptr;
    if (!body) {
        pf::log::error("goler.Throw: the thrown object needs a Rigidbody to be launched");
        return;
    }
    body->setVelocity(v);
    match_events::reportKick(*k.gameObject, "Throw", v);
}

// Puts this keeper's name and number on its side of the scoreboard.
void showOnNameBoard(goler& k) {
    if (k.iam_RG) {
        k._man->str_name_r = k.Name;
        k._man->str_number_r = k.Number;
    }
    if (k.iam_LG) {
        k._man->str_name_l = k.Name;
        k._man->str_number_l = k.Number;
    }
}

float allowedErrorFor(int difficulty, float current) {
    switch (difficulty) {
        case 0: return 0.12f;
        case 1: return 0.05f;
        case 2: return 0.0f;
        default: return current;
    }
}

}  // namespace

void goler::awake() {
    anim = gameObject->get<pf::Animator>();
    startRoutine(low_update());
}

void goler::update() {
    if (!target) return;
    if (!standsAside(*this)) {
        if (inDeadZone(*this)) return;  // in line with the ball: the rest of the frame is skipped
        const pf::Vec3 pos = transform().position();
        const float t = std::clamp(pf::deltaTime() * followSpeed, 0.0f, 1.0f);
        float newX = pos.x + (target->position().x - pos.x) * t;
        if (newX < minX) newX = minX;
        else if (newX > maxX) newX = maxX;
        transform().setPosition({newX, pos.y, pos.z});
        play(anim, idleAnim);
        getBall();  // measured against the distance of the last refresh
    }
    distanceBall = pf::distance(transform().position(), target->position());
    if (!_man) return;
    if (haveBall) _man->groupMoveToDefultPoo();
    takeOwnGoalKickFlag(*this);
    JumpForGetBall();
}

void goler::getBall() {
    if (haveBall || !(distanceBall < minFarGet)) return;
    if (_man && _man->Ball_trans && _man->exitBallPoss)
        _man->Ball_trans->setPosition(_man->exitBallPoss->position());
    play(anim, takeAnim);
    pf::setMeshVisible(FakeBall_hand, true);
    haveBall = true;
    if (_man) {
        _man->stayCamWhenOut = true;
        _man->gollerTakeBall = true;
        _man->ball_haved_side_now = 9;
        // Every carry ends in the catch frame, before any routine of a carrier could still kick.
        for (const auto* group : {&_man->agentsRG, &_man->agentsLG})
            for (pf::NavAgent* a : *group)
                if (player* p = playerOf(a)) p->isPlayer = p->isAiplayer = false;
    }
    FakeBallPossObj = FakeBall_hand;
    say(_sed, 9);
    invoke("Throw", kCatchToThrow);
}

void goler::Throw() {
    play(anim, shootUpAnim);
    pf::GameObject* realBall = _man ? _man->Ball_obj : nullptr;
    if (realBall && FakeBall_gn) {
        realBall->transform.setPosition(FakeBall_gn->transform.position());
        realBall->transform.setRotation(transform().rotation());
    }
    launchTarget(*this);
    pf::setMeshVisible(FakeBall_hand, false);
    pf::setMeshVisible(FakeBall_gn, false);
    pf::setMeshVisible(realBall, true);
    if (_man) {
        _man->stayCamWhenOut = false;
        if (_man->au_kick) _man->au_kick->play();
    }
    invoke("lostBall", kThrowToHandBack);
}

pf::Vec3 goler::CalculateVelocity(pf::Vec3 target, pf::Vec3 origin) const {
    const float dx = target.x - origin.x;
    const float dz = target.z - origin.z;
    const float h = std::sqrt(dx * dx + dz * dz);
    const float s = throwPower * kCos45;
    if (h > kMinThrowReach) return {s * dx / h, s, s * dz / h};
    return {0.0f, s, 0.0f};
}

void goler::lostBall() {
    haveBall = false;
    if (!_man) return;
    _man->gollerTakeBall = false;
    // A goal sequence or a break holds play on its own: the hand-back does not end it.
    if (!_man->isGool && !breakUnderWay(_man->_tc)) {
        _man->activateFollowing = true;
        _man->waiting = false;
    }
    if (_man->_ball) _man->_ball->once_kb = false;
    _man->ball_haved_side_now = 9;
}

void goler::JumpForGetBall() {
    if (!_man || haveBall || !_man->isNewShootOnAire || !(distanceBall < kDiveRange)) return;
    if (pf::random::range(0, 5) == 1) choiseRorLforJump();
}

void goler::choiseRorLforJump() {
    if (!target || !rightPoint || !leftPoint) return;
    const float dR = pf::distance(rightPoint->position(), target->position());
    const float dL = pf::distance(leftPoint->position(), target->position());
    play(anim, dR > dL ? jlAnim : jrAnim);
}

pf::Routine goler::low_update() {
    if (_man) {
        if (haveBall) showOnNameBoard(*this);
        allowedError = allowedErrorFor(_man->Difficulty, allowedError);
        // The frame step skips the goal-kick check while the keeper stands in line with the
        // ball; a ball resting behind the goal line would keep the restart waiting for ever.
        if (!standsAside(*this) && inDeadZone(*this)) takeOwnGoalKickFlag(*this);
    }
    co_await pf::WaitSeconds{1.0};
    startRoutine(low_update());
}

pf::Routine goler::outSideShoot() {
    if (haveBall) co_return;
    play(anim, idleAnim);  // not left in the pose of a dive through the whole wait
    say(_sed, 17);
    if (_man) {
        if (_man->Ball_fobj && _man->Ball_trans)
            _man->Ball_fobj->transform.setPosition(_man->Ball_trans->position());
        if (_man->Ball_trans && _man->exitBallPoss)
            _man->Ball_trans->setPosition(_man->exitBallPoss->position());
    }
    haveBall = true;
    if (_man) {
        _man->stayCamWhenOut = true;
        _man->gollerTakeBall = true;
    }
    FakeBallPossObj = FakeBall_gn;
    co_await pf::WaitSeconds{kGoalKickStage};

    pf::setActive(camGate, true);
    if (_man) moveTo(_man->Ball_fobj, _man->exitBallPoss);
    pf::setMeshVisible(FakeBall_gn, true);
    co_await pf::WaitSeconds{kGoalKickStage};

    pf::setActive(camGate, false);
    say(_sed, 10);
    if (_man) _man->ball_haved_side_now = 9;
    invoke("Throw", kGoalKickToThrow);
}
