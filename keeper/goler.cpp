// The goalkeeper's behaviour: tracking along the goal line, catches, throws, dives and goal kicks.
#include "keeper/goler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/seda.h"
#include "ball/ball.h"
#include "match/difficulty.h"
#include "match/manager.h"
#include "match/match_events.h"
#include "match/placement.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"
#include "clock/timer_controller.h"
#include "players/kick_common.h"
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
// A parried ball keeps this much of the parry speed towards the goal line and rises at this
// speed: it leaves mostly sideways, so it crosses the line beside the goal.
constexpr float kParryOnward = 0.35f;
constexpr float kParryLift = 1.5f;
// Below this offset from the keeper's line the ball is pushed towards the nearer post.
constexpr float kParryCentre = 0.05f;

void play(pf::Animator* anim, const std::string& state) {
    if (anim) anim->play(state);
}

// Holding the ball or standing still through a goal celebration: no tracking and no catch.
bool standsAside(const goler& k) { return k.haveBall || (k._man && k._man->isGool); }

// In line with the ball, where the frame step ends early.
bool inDeadZone(const goler& k) {
    return k.target && std::fabs(k.transform().position().x - k.target->position().x) <= k.allowedError;
}

// Half time or full time has stopped play: the ball is dead until the next kick-off.
bool playStopped(const goler& k) { return k._man && breakUnderWay(k._man->_tc); }

// Starts the goal kick when the flag of this keeper's own end is raised, and consumes that flag.
// A flag raised once play has stopped for a break is consumed without a goal kick.
void takeOwnGoalKickFlag(goler& k) {
    Manager* m = k._man;
    for (auto [flag, own] : {std::pair{&m->isOutsideR, k.iam_RG}, std::pair{&m->isOutsideL, k.iam_LG}}) {
        if (!*flag || !own) continue;
        if (!playStopped(k)) {
            const bool holding = k.haveBall;  // then the routine ends at once: nothing to keep
            const pf::RoutineId id = k.startRoutine(k.outSideShoot());
            if (!holding) k.goalKick = id;
        }
        *flag = false;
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

// The user's own keeper defends the goal of the user's group; a harder level must not make it
// better, so it plays the same at every level. Only the computer's keeper follows the difficulty.
KeeperPlay playFor(const goler& k, const Manager& m) {
    const bool usersGoal = m.mySide == 1 ? k.iam_RG : k.iam_LG;
    if (usersGoal || !m.difficulty) return kUsersKeeper;
    return {m.difficulty->keeperError, m.difficulty->keeperOut};
}

// A ball this near the goal line and this near the middle is through on goal.
constexpr float kThroughRange = 8.0f, kThroughWidth = 4.0f;
// Coming out, the keeper stays this far short of the ball.
constexpr float kOutShortOfBall = 1.0f;

// With the ball through on goal the keeper comes off his line towards it, up to his level's
// distance, to narrow the angle; otherwise he goes back to the line.
void narrowTheAngle(goler& k) {
    if (!k._man || !k.target) return;
    const float most = playFor(k, *k._man).out;
    const pf::Vec3 pos = k.transform().position();
    const pf::Vec3 ball = k.target->position();
    const float inward = k.lineZ > 0.0f ? -1.0f : 1.0f;
    const float ahead = (ball.z - k.lineZ) * inward;
    const bool through = ahead > 0.0f && ahead < kThroughRange && std::fabs(ball.x) < kThroughWidth;
    const float out = through ? std::clamp(ahead - kOutShortOfBall, 0.0f, most) : 0.0f;
    const float t = std::clamp(pf::deltaTime() * k.followSpeed, 0.0f, 1.0f);
    const float z = pos.z + (k.lineZ + inward * out - pos.z) * t;
    k.transform().setPosition({pos.x, pos.y, z});
}

}  // namespace

void goler::awake() {
    anim = gameObject->get<pf::Animator>();
    lineZ = transform().position().z;
    startRoutine(low_update());
}

void goler::update() {
    if (!target) return;
    if (!standsAside(*this)) {
        narrowTheAngle(*this);
        if (inDeadZone(*this)) return;  // in line with the ball: the rest of the frame is skipped
        const pf::Vec3 pos = transform().position();
        const float t = std::clamp(pf::deltaTime() * followSpeed, 0.0f, 1.0f);
        float newX = pos.x + (target->position().x - pos.x) * t;
        if (newX < minX) newX = minX;
        else if (newX > maxX) newX = maxX;
        transform().setPosition({newX, pos.y, pos.z});
        play(anim, idleAnim);
        // Both measured against the distance of the last refresh.
        if (!parryShot()) getBall();
    }
    distanceBall = pf::distance(transform().position(), target->position());
    if (!_man) return;
    if (haveBall && playStopped(*this)) giveUpBall();
    if (haveBall) _man->groupMoveToDefultPoo();
    takeOwnGoalKickFlag(*this);
    JumpForGetBall();
}

void goler::getBall() {
    // After the half-time or full-time whistle the ball is dead: nobody takes it, the keeper
    // included (the distance measured before the whistle would still let him).
    if (haveBall || !(distanceBall < minFarGet) || playStopped(*this)) return;
    if (_man) placeAt(_man->Ball_trans, _man->exitBallPoss);
    play(anim, takeAnim);
    pf::setMeshVisible(FakeBall_hand, true);
    haveBall = true;
    if (_man) {
        _man->stayCamWhenOut = true;
        _man->gollerTakeBall = true;
        _man->ball_haved_side_now = possession::DeadBall;
        // Every carry ends in the catch frame, before any routine of a carrier could still kick.
        for (const auto* group : {&_man->agentsRG, &_man->agentsLG})
            for (pf::NavAgent* a : *group)
                if (player* p = playerOf(a)) p->isPlayer = p->isAiplayer = false;
    }
    FakeBallPossObj = FakeBall_hand;
    commentary(_sed, commentaryCue::KeeperGathers);
    invoke("Throw", kCatchToThrow);
}

// A shot in flight that reaches the keeper fast has one parry chance each time it comes within
// reach. A parried ball is pushed away wide of the goal and this keeper's group touched it last,
// so a goal-line exit after it is a corner. A ball he does not parry may still be caught; one he
// parried is not caught until it has left his reach (he follows its line, so he would otherwise
// catch it in the next frames). Returns whether the ball is parried.
bool goler::parryShot() {
    if (!(distanceBall < parryReach)) {
        parryJudged = parried = false;
        return false;
    }
    if (parryJudged) return parried;
    // Play stopped (a whistle, a break) leaves the ball to run on as it does.
    if (!_man || !_man->isNewShootOnAire || !target || _man->waiting || breakUnderWay(_man->_tc)) return false;
    pf::Rigidbody* body = target->gameObject ? target->gameObject->get<pf::Rigidbody>() : nullptr;
    if (!body) return false;
    const pf::Vec3 v = body->velocity();
    const float ownLine = transform().position().z >= 0.0f ? 1.0f : -1.0f;
    if (v.z * ownLine <= 0.0f || glm::length(v) < parrySpeed) return false;
    parryJudged = true;
    if (!(pf::random::range(0.0f, 1.0f) < parryChance)) return false;
    parried = true;

    float dx = target->position().x - transform().position().x;
    if (std::fabs(dx) < kParryCentre) dx = target->position().x;
    const float side = dx >= 0.0f ? 1.0f : -1.0f;
    const pf::Vec3 away{side * parryPower, kParryLift, ownLine * parryPower * kParryOnward};
    body->setVelocity(away);
    if (_man) _man->ballGroup = iam_RG ? 1 : 0;
    choiseRorLforJump();
    match_events::reportKick(*gameObject, "Parry", away);
    return true;
}

void goler::Throw() {
    if (playStopped(*this)) {  // the whistle came first: the ball stays dead
        giveUpBall();
        return;
    }
    play(anim, shootUpAnim);
    pf::GameObject* realBall = _man ? _man->Ball_obj : nullptr;
    if (realBall && FakeBall_gn) {
        placeAt(realBall, FakeBall_gn);
        realBall->transform.setRotation(transform().rotation());
    }
    launchTarget(*this);
    pf::setMeshVisible(FakeBall_hand, false);
    pf::setMeshVisible(FakeBall_gn, false);
    pf::setMeshVisible(realBall, true);
    if (_man) {
        _man->stayCamWhenOut = false;
        kickSound(*_man);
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
    _man->ball_haved_side_now = possession::DeadBall;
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
        allowedError = playFor(*this, *_man).deadZone;
        // The frame step skips the goal-kick check while the keeper stands in line with the
        // ball; a ball resting behind the goal line would keep the restart waiting for ever.
        if (!standsAside(*this) && inDeadZone(*this)) takeOwnGoalKickFlag(*this);
    }
    co_await pf::WaitSeconds{1.0};
    restartRoutine(&goler::low_update);
}

pf::Routine goler::outSideShoot() {
    if (haveBall) co_return;
    play(anim, idleAnim);  // not left in the pose of a dive through the whole wait
    commentary(_sed, commentaryCue::GoalLineExit);
    if (_man) {
        placeAt(_man->Ball_fobj, _man->Ball_trans);
        placeAt(_man->Ball_trans, _man->exitBallPoss);
    }
    haveBall = true;
    if (_man) {
        _man->stayCamWhenOut = true;
        _man->gollerTakeBall = true;
    }
    FakeBallPossObj = FakeBall_gn;
    co_await pf::WaitSeconds{kGoalKickStage};

    pf::setActive(camGate, true);
    if (_man) placeAt(_man->Ball_fobj, _man->exitBallPoss);
    pf::setMeshVisible(FakeBall_gn, true);
    co_await pf::WaitSeconds{kGoalKickStage};

    pf::setActive(camGate, false);
    commentary(_sed, commentaryCue::KeeperRestart);
    if (_man) _man->ball_haved_side_now = possession::DeadBall;
    goalKick = 0;
    invoke("Throw", kGoalKickToThrow);
}

// Half time or full time came while the keeper holds the ball: he lets it go dead with the rest
// of play. The goal kick under way stops, the throw and hand-back still pending are dropped,
// and the match is no longer held for him; the ball stays where the break parked it.
void goler::giveUpBall() {
    if (goalKick) stopRoutine(goalKick);
    goalKick = 0;
    cancelInvoke("Throw");
    cancelInvoke("lostBall");
    haveBall = false;
    pf::setActive(camGate, false);
    pf::setMeshVisible(FakeBall_hand, false);
    pf::setMeshVisible(FakeBall_gn, false);
    if (!_man) return;
    _man->gollerTakeBall = false;
    _man->stayCamWhenOut = false;
    placeAt(_man->Ball_fobj, _man->exitBallPoss);
    _man->ball_haved_side_now = possession::DeadBall;
}
