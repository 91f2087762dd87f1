// The footballer's frame: creation, the per-frame step in its fixed order, steering, animation
// by speed, return to formation, facing the ball, winning the ball back, the computer carrier's
// attack action and the late step that keeps the real ball at the carrier's feet.
#include <string>

#include "audio/seda.h"
#include "match/carry.h"
#include "match/difficulty.h"
#include "match/manager.h"
#include "match/placement.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "players/kick_common.h"
#include "players/player.h"

namespace {

// Distance under which the user's chaser wins the ball.
constexpr float kTakeDistance = 0.3f;

pf::Vec3 positionOf(const pf::GameObject* obj) { return obj->transform.position(); }

}  // namespace

// ---------------------------------------------------------------- creation

void player::awake() {
    anim = gameObject->get<pf::Animator>();
    agent = gameObject->get<pf::NavAgent>();
    if (agent) {
        agent->updatePosition = true;
        agent->updateRotation = true;
    }
    invoke("start_play_game", 0.5f);
    startRoutine(aiShoot());
    startRoutine(aiSant());
    startRoutine(check_say_goz_loop());
}

void player::start_play_game() {
    invoke("ordtoResetChase", 2.0f);
    if (_man) _man->soot();
}

// ---------------------------------------------------------------- per-frame step

float player::runningSpeed() const {
    return isAi && _man ? runSpeed - _man->difficulty->speedLower : runSpeed;
}

void player::update() {
    if (!_man) return;
    Manager& m = *_man;

    // Buttons of the user's carrier, each against the flags the previous one left.
    if (isPlayer && !m.isReplay && !m.waiting) {
        const pf::Input& in = pf::input();
        if (in.keyDown(keys::Pass)) Pass();
        if (isPlayer && in.keyUp(keys::Shoot)) shoot();
        if (isPlayer && in.keyUp(keys::Cross)) sant();
    }

    // A replay freezes everybody.
    if (m.isReplay) {
        if (agent) agent->enabled = false;
        return;
    }

    // The joystick steers the user's carrier or chaser while play runs.
    if ((isPlayer || isFPlayer) && !m.waiting) steer();

    // The user's chaser wins the ball as soon as it is close enough.
    if (m.Ball_obj) {
        distanceFP = pf::distance(transform().position(), positionOf(m.Ball_obj));
        const bool ballDead = m.waiting || m.isGool;
        if (distanceFP < kTakeDistance && isFPlayer && !isTakingBallDelay && !ballDead) {
            isTakingBallDelay = true;
            takeBallFromAI();
        }
    }

    // Goal reactions: pick the animations, then celebrate or mourn instead of playing.
    if (m.canChoiseNewHSanim) choiseHappySadAnim();
    if (m.isHappy) {
        celebrate();
        return;
    }

    // The fake ball at the feet shows who carries. A corner taker keeps the one the corner
    // routine showed until the kick.
    const bool carrying = isPlayer || isAiplayer;
    if (!isKornering) pf::setMeshVisible(BallFake, carrying);

    // Face the ball, go where the role sends this footballer, show the name board (which only
    // a carrier or a chaser fills: the others skip the call).
    players_look();
    Follow();
    if (isPlayer || isFPlayer || isAiplayer || isAiFollower) nameBoard();

    // Orders from the manager to drop the ball or the chaser role.
    if (m.ordToBrackPlayer && isPlayer) {
        isPlayer = false;
        m.ordToBrackPlayer = false;
    }
    if (m.ordToBreakFplayer) isFPlayer = false;

    // The role that follows from the flags.
    if (isPlayer) {
        isFPlayer = false;
        isCpu = false;
    } else if (isFPlayer) {
        isCpu = false;
    } else {
        isCpu = true;
    }

    // Animation by speed.
    animateBySpeed();

    // Carrier bookkeeping: a goalkeeper's catch ends the carry (of either side: a computer
    // carrier left carrying would shoot the held ball out of the keeper's hands); the group is
    // noted.
    if (carrying) {
        if (m.gollerTakeBall) {
            isPlayer = false;
            isAiplayer = false;
            pf::setMeshVisible(BallFake, false);
        }
        if (isRG) m.ballGroup = 1;
        else if (isLG) m.ballGroup = 0;
    }

    // Throw-ins and corners (acts only for the group's set-piece taker, and only once the ball
    // went out: in open play the call is skipped).
    if (m.isOut || m.isKorner) setPieceTriggers();

    // Back to the formation place when the manager orders everybody there.
    if (m.OrdSpashellPlayerGoToFormatPoss) {
        defultPoss();
        pf::log::info("OrdSpashellPlayerGoToFormatPoss");
    }

    // The computer's carrier drops the ball when the user's chaser has won it.
    if (m.ordToFreeAIplayer && isAiplayer) {
        m.ordToFreeAIplayer = false;
        isAiplayer = false;
        pf::log::info("freeAIPlayer");
    }

    // The computer's carrier carries out the attack action.
    if (isAiplayer) carrierAction();

    // The computer's chaser gives up once the left group carries.
    if (m.ballGroup == 0 && isAiFollower && !m.waiting) isAiFollower = false;

    // The agent stands still through a replay.
    if (agent) agent->enabled = !m.isReplay;
}

// ---------------------------------------------------------------- steering and animation

void player::steer() {
    if (!agent) return;
    pf::Input& in = pf::input();
    const float v = in.axisRaw("Vertical");
    const float h = in.axisRaw("Horizontal");
    inputDirection = pf::normalizedOrZero(pf::Vec3(v, 0.0f, h));

    // Any deflection gives the full speed: the direction is a unit vector or zero.
    if (glm::length(inputDirection) > 0.1f) {
        const bool run = in.key(keys::Run);
        // Sprinting with the ball at the feet is slower than without it.
        agent->speed = run ? runningSpeed() * (isPlayer && _man ? _man->difficulty->carrySprint : 1.0f) : walkSpeed;
        agent->setDestination(transform().position() + 2.0f * inputDirection);
        if (!isTakingBallDelay) playState(run ? frameStates().run : frameStates().walk);
    } else {
        agent->resetPath();
        if (!isTakingBallDelay) playState(frameStates().idle);
    }
}

void player::animateBySpeed() {
    if (!agent) return;
    nowSpeed = agent->speed != 0.0f ? glm::length(agent->velocity()) / agent->speed : 0.0f;
    if (!isCpu || isFPlayer || isPlayer) return;

    // A kick, throw or corner animation plays to its end before the speed takes over again.
    if (anim && anim->normalizedTime() < 1.0f && playsAKick()) return;

    const FrameStates& states = frameStates();
    const double r = nowSpeed;
    if (r < 0.1) {
        if (!isAiplayer) playState(states.idle);
    } else if (r > 0.11 && r < 0.8) {
        playState(states.walk);
    } else if (r > 0.81) {
        playState(states.run);
    }
}

void player::findFrameStates(const pf::AnimatorController* controller) {
    frameStates_ = {controller,
                    anim->stateIndex(idleAnim),  anim->stateIndex(walkAnim),
                    anim->stateIndex(runAnim),   anim->stateIndex(passAnim),
                    anim->stateIndex(shootAnim), anim->stateIndex(OutAnim)};
}

bool player::playsAKick() {
    if (!anim) return false;
    const int now = anim->currentState();
    // With no state the playing name reads empty, which only an empty name matches.
    if (now == pf::Animator::kNoState) return passAnim.empty() || shootAnim.empty() || OutAnim.empty();
    const FrameStates& states = frameStates();
    return now == states.pass || now == states.shoot || now == states.out;
}

void player::playAnim(const std::string& state) {
    if (anim) anim->play(state);
}

void player::returnToIdleAnim() { playAnim(idleAnim); }

// ---------------------------------------------------------------- formation and facing

void player::defultPoss() {
    if (_man && !_man->waiting) free_defultPoss();
}

void player::free_defultPoss() {
    if (agent && format_position) agent->setDestination(format_position->position());
}

void player::Follow() {
    if (!_man) return;
    if (isCpu && !isFPlayer && !isAiFollower && !_man->activateFollowing) defultPoss();
}

void player::players_look() {
    if (!_man || !_man->Ball_trans) return;
    if (isPlayer || isAiplayer || isOuting || isKornering || _man->waiting) return;
    const pf::Vec3 b = _man->Ball_trans->position();
    transform().lookAt(pf::Vec3(b.x, transform().position().y, b.z));
}

// A kicked ball is chased again a moment later, unless somebody has won it meanwhile.
void player::ordtoResetChase() {
    if (_man && !userCarries(*_man) && !computerCarries(*_man)) _man->activateFollowing = true;
}

// ---------------------------------------------------------------- name board

void player::nameBoard() {
    if (!_man) return;
    if (!(isPlayer || isFPlayer || isAiplayer || isAiFollower)) return;
    if (isRG) {
        _man->str_name_r = Name;
        _man->str_number_r = Number;
    } else if (isLG) {
        _man->str_name_l = Name;
        _man->str_number_l = Number;
    }
}

// ---------------------------------------------------------------- winning the ball back

void player::takeBallFromAI() {
    if (!_man || !_man->Ball_obj) return;
    distanceFP = pf::distance(transform().position(), positionOf(_man->Ball_obj));
    if (!(distanceFP < kTakeDistance)) return;
    isTakingBallDelay = false;
    if (carryProtected(*_man, true)) return;  // the computer's carrier has only just won it
    playAnim(takeAnim);
    // The drop order goes to the computer's carrier only: with none (the ball was free) it would
    // linger and strip the next computer footballer of a ball it wins.
    beginCarry(*_man, *this);
    cue(*this, commentaryCue::BallWon);
}

// ---------------------------------------------------------------- the computer's carrier

void player::carrierAction() {
    if (!_man || !agent) return;
    Manager& m = *_man;
    switch (m.aiAction) {
    case aiStage::Dribble:
        if (m.Drible_pos_point) agent->setDestination(m.Drible_pos_point->position());
        break;
    case aiStage::RunAtGoal:
        agent->speed = runningSpeed();
        if (m.GateToShootAI) agent->setDestination(m.GateToShootAI->position());
        break;
    case aiStage::Pass: {  // to a team-mate picked afresh every frame
        if (!m.agentsAI.empty()) {
            pf::NavAgent* mate = m.agentsAI[size_t(pf::random::range(0, int(m.agentsAI.size())))];
            if (mate) agent->setDestination(mate->transform().position());
            if (mate && mate != agent) passMate = mate;
        }
        cue(*this, commentaryCue::ComputerPass);
        invoke("delyPassAi", 1.7f);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- late step

void player::lateUpdate() {
    if (!_man || _man->isReplay) return;
    Manager& m = *_man;
    pf::Transform* parking = m.exitBallPoss;

    // The real ball rides hidden at the carrier's fake ball.
    auto carryBall = [&] {
        placeAt(m.Ball_trans, BallFake);
        pf::setMeshVisible(m.Ball_obj, false);
        if (!m.isHappy) m.objLastMan = gameObject;
    };

    // A keeper that caught the ball in this frame holds it: the carrier, who learns of the catch
    // in its next step, must not pull the ball back to its feet.
    const bool keeperHolds = m.gollerTakeBall;
    if (isPlayer && !isKornering && !keeperHolds) {
        carryBall();
        placeAt(m.arrowPlayer, &transform());
        placeAt(m.arrowFPlayer, parking);
    }
    if (isAiplayer && !isKornering && !keeperHolds) {
        carryBall();
        placeAt(m.arrowPlayer, parking);
    }
    if (isFPlayer) placeAt(m.arrowFPlayer, &transform());
}
