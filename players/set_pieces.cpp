// Throw-ins and corners: which group restarts after the ball left the pitch, and the taker's
// routines. The group that did not carry last restarts; its set-piece taker does the work.
#include "audio/seda.h"
#include "ball/ball.h"
#include "match/manager.h"
#include "match/placement.h"
#include "platform/physics.h"
#include "players/corner_places.h"
#include "players/kick_common.h"
#include "players/player.h"

namespace {

void parkBall(const Manager& m) { placeAt(m.Ball_trans, m.exitBallPoss); }

// Whether `p` restarts play for its group: the group's kornerMan, or, in a group the scene gave
// none, its first footballer, so that a pending restart never holds the match for ever.
bool takesSetPieces(const player& p) {
    if (p.kornerMan) return true;
    const Manager& m = *p._man;
    const std::vector<pf::NavAgent*>* group = p.isRG ? &m.agentsRG : p.isLG ? &m.agentsLG : nullptr;
    if (!group) return false;
    const player* first = nullptr;
    for (pf::NavAgent* a : *group) {
        const player* q = a && a->gameObject ? a->gameObject->get<player>() : nullptr;
        if (!q) continue;
        if (q->kornerMan) return false;
        if (!first) first = q;
    }
    return first == &p;
}

// Turns to face `point` at the footballer's own height.
void faceLevel(player& p, const pf::Transform* point) {
    if (!point) return;
    const pf::Vec3 at = point->position();
    p.transform().lookAt(pf::Vec3(at.x, p.transform().position().y, at.z));
}

// Puts the footballer on `spot` by hand and leaves it standing there.
void placeOn(player& p, const pf::Transform* spot) {
    if (p.agent) p.agent->resetPath();
    placeAt(&p.transform(), spot);
}

// Hands the restart to a goalkeeper. Footballers stay where they stood only for a corner: at a
// goal kick the watchdog walks them back to their formation places, so nobody waits in a net.
void goalKick(Manager& m, bool& keeperFlag) {
    keeperFlag = true;
    m.isKornerFix = false;
}

}  // namespace

// ---------------------------------------------------------------- triggers

void player::setPieceTriggers() {
    if (!_man) return;
    Manager& m = *_man;
    if (!m.isOut && !m.isKorner) return;
    if (!takesSetPieces(*this)) return;

    // Touch line: the group that did not carry last throws in.
    if (m.isOut && ((isRG && m.ballGroup == 0) || (isLG && m.ballGroup == 1))) {
        m.isOut = false;
        startRoutine(Out());
    }
    // Goal line: a corner when the ball went out at the end of the group that carried last,
    // else a goal kick by the restarting group's goalkeeper.
    if (m.isKorner) {
        if (isLG && m.ballGroup == 1) {
            m.isKorner = false;
            if (m.kornerSideDoo == 1) startRoutine(Korner());
            else goalKick(m, m.isOutsideL);
        } else if (isRG && m.ballGroup == 0) {
            m.isKorner = false;
            if (m.kornerSideDoo == 0) startRoutine(Korner());
            else goalKick(m, m.isOutsideR);
        }
    }
}

// ---------------------------------------------------------------- throw-in

pf::Routine player::Out() {
    if (isOuting || !_man) co_return;
    cue(*this, commentaryCue::ThrowInAward);
    isOuting = true;
    _man->stayCamWhenOut = true;
    parkBall(*_man);
    co_await pf::WaitSeconds{2};

    // To the throw-in spot, facing the pitch centre.
    _man->soot();
    if (agent) agent->enabled = false;
    if (_man->_ball) placeOn(*this, _man->_ball->outPoint);
    transform().lookAt(pf::Vec3(0.0f, transform().position().y, 0.0f));
    if (agent) {
        agent->enabled = true;
        agent->resetPath();
    }
    co_await pf::WaitSeconds{0.1};

    pf::setMeshVisible(BallFakeOut, true);
    placeAt(_man->Ball_trans, BallFakeOut);
    playAnim(OutAnim);
    sant_void();
    co_await pf::WaitSeconds{0.5};

    _man->waiting = false;
    isOuting = false;
    if (_man->_ball) _man->_ball->once_ob = false;
    _man->stayCamWhenOut = false;
    cue(*this, commentaryCue::ThrowInTaken);
}

// The throw: a lofted ball from the hands.
void player::sant_void() {
    isPlayer = false;
    if (!_man || !_man->Ball_obj) return;
    pf::setMeshVisible(BallFakeOut, false);
    if (!kickBall(*this, {BallFakeOut, true, isOuting ? nullptr : &passAnim, passForce, "sant_void"},
                  [&](pf::Vec3) { return loftedDirection(); }))
        return;
    cue(*this, commentaryCue::Cross);
    kickSound(*_man);
    afterKick(*this, 0.3f, 0.7f);
}

// ---------------------------------------------------------------- corner

pf::Routine player::Korner() {
    if (isKornering || !_man) co_return;
    cue(*this, commentaryCue::CornerAward);
    isKornering = true;
    // Both sides crowd the box while the taker walks to the corner spot.
    if (ball* b = _man->_ball; b && b->kornerPoint) sendToCornerPlaces(*this, b->kornerPoint->position());
    co_await pf::WaitSeconds{2};

    // To the corner spot with the ball at the feet, facing into the pitch.
    pf::setMeshVisible(BallFake, true);
    parkBall(*_man);
    if (ball* b = _man->_ball) {
        pf::setActive(b->KornerCamera, true);
        placeOn(*this, b->kornerPoint);
        faceLevel(*this, b->KornerRotePoint);
    }
    if (agent) agent->enabled = false;
    co_await pf::WaitSeconds{4};

    _man->soot();
    co_await pf::WaitSeconds{0.1};

    korner_void();
    isKornering = false;
    if (_man->_ball) _man->_ball->once_kb = false;
    kickSound(*_man);
}

// The corner kick: a lofted ball from the feet.
void player::korner_void() {
    pf::setMeshVisible(BallFake, false);
    isPlayer = false;
    if (!_man) return;
    _man->isKornerFix = false;
    if (!_man->Ball_obj) return;

    if (agent) agent->enabled = false;
    if (_man->_ball) faceLevel(*this, _man->_ball->KornerRotePoint);
    if (agent) agent->enabled = true;

    if (!kickBall(*this, {BallFake, true, isOuting ? nullptr : &passAnim, passForce, "korner_void"},
                  [&](pf::Vec3) { return loftedDirection(); }))
        return;

    _man->waiting = false;
    if (agent) agent->enabled = true;
    afterKick(*this, 0.1f, 1.0f);
    if (_man->_ball) _man->_ball->offAllKNcamerasDely();
    cue(*this, commentaryCue::CornerKicked);
    kickSound(*_man);
}
