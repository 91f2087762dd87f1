// The phases of a match: the introduction and kick-off, the goal sequence and its skip, the
// shot window, half time, full time and the restart.
#include "audio/seda.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "platform/app.h"
#include "platform/world.h"
#include "players/player.h"
#include "replay/replay.h"

namespace {

void placeAt(pf::Transform* what, const pf::Transform* where) {
    if (what && where) what->setPosition(where->position());
}

void placeAt(pf::GameObject* what, const pf::Transform* where) {
    if (what) placeAt(&what->transform, where);
}

void commentary(seda* s, int cue) {
    if (s) s->Gozaresh(cue);
}

void crowd(seda* s, int state) {
    if (s) s->Stadium(state);
}

constexpr int kWhistleFlash = 0;
constexpr int kMatchControls = 10;

// A half-time or full-time panel is the only thing on the screen: the whistle's flash would show
// through it and the joystick and buttons would be live over it.
void hideBehindPanel(Manager& m) {
    m.hideSlot(kWhistleFlash);
    m.hideSlot(kMatchControls);
}

// Everybody walks back at the same pace after a goal.
void everybodyAtSpeed(Manager& m, float speed) {
    for (pf::NavAgent* a : m.agents)
        if (a) a->speed = speed;
}

}  // namespace

void Manager::soot() { playSound(0); }

// ---------------------------------------------------------------- introduction and kick-off

pf::Routine Manager::intro() {
    stopSound(2);
    hideSlot(12);
    if (_tc) _tc->set_time();
    commentary(_sed, 0);
    crowd(_sed, 0);
    if (_sed) startRoutine(_sed->helper_1());
    if (!isStopIntro) {
        showSlot(6);
        when_show_introBtn();
    }
    co_await pf::WaitSeconds{14};
    if (!isStopIntro) {
        commentary(_sed, 1);
        hideSlot(6);
        showSlot(7);
    }
    co_await pf::WaitSeconds{21};
    if (!isStopIntro) {
        hideSlot(7);
        showSlot(14);
    }
    co_await pf::WaitSeconds{21};
    if (!isStopIntro) {
        hideSlot(14);
        hideSlot(8);
    }
    sedfintro();
    co_await pf::WaitSeconds{5};
    if (!isStopIntro) btn_skip_intro();
}

void Manager::btn_skip_intro() {
    // One kick-off per match: a second one would fill the side lists and slow the computer twice.
    if (isStopIntro) return;
    isStopIntro = true;
    hideSlot(16);
    hideSlot(15);
    showSlot(13);
    sedfintro();
    for (int n : {8, 6, 7, 14}) hideSlot(n);
    waiting = false;
    startRoutine(setLatSettingForStartGame());
    startRoutine(choiseFPlayer());
    startRoutine(AI_player_Manage());
    btn_set_Difficulty(Difficulty);
    if (_tc) _tc->TimeContinue();
    soot();
    cut_ui();
    showSlot(10);
    commentary(_sed, 2);
    crowd(_sed, 1);
}

void Manager::sedfintro() {
    for (pf::NavAgent* a : agentsAI)
        if (player* p = playerOf(a)) p->free_defultPoss();
}

// ---------------------------------------------------------------- goal sequence

pf::Routine Manager::afterGool() {
    crowd(_sed, 2);
    if (_sed) _sed->can_gool = true;
    isSkipGool = false;
    stayCamWhenOut = true;
    canChoiseNewHSanim = true;
    hideSlot(13);
    co_await pf::WaitSeconds{0.1};

    canChoiseNewHSanim = false;
    co_await pf::WaitSeconds{1.5};

    // A skip this early has already put the ball on the centre spot: no celebration then.
    if (!isSkipGool) {
        isHappy = true;
        showSlot(1);
        use_ball_Fobj(1);
    }
    co_await pf::WaitSeconds{5};

    showSlot(11);
    if (!isSkipGool) {
        commentary(_sed, 13);
        isHappy = false;
        hideSlot(1);
        waiting = true;
        isReplay = true;
        showSlot(2);
        if (_rep) _rep->PlayRecording();
        pf::setMeshVisible(Ball_Rep, true);
        // The replay ball is the only ball: the real one is parked and the dummy lies in the net.
        pf::setMeshVisible(Ball_obj, false);
        pf::setMeshVisible(Ball_fobj, false);
        showSlot(3);
    }
    crowd(_sed, 1);
    co_await pf::WaitSeconds{4};

    hideSlot(11);
    co_await pf::WaitSeconds{3};

    if (!isSkipGool) {
        waiting = false;
        isReplay = false;
    }
    co_await pf::WaitSeconds{0.1};

    if (!isSkipGool) {
        pf::setMeshVisible(Ball_Rep, false);
        pf::setMeshVisible(Ball_obj, true);
        pf::setMeshVisible(Ball_fobj, true);
        hideSlot(3);
        hideSlot(2);
        groupMoveToDefultPoo();
        OrdSpashellPlayerGoToFormatPoss = true;
        everybodyAtSpeed(*this, 2.0f);
    }
    showSlot(20);
    co_await pf::WaitSeconds{6};

    if (isSkipGool) co_return;
    OrdSpashellPlayerGoToFormatPoss = false;
    stayCamWhenOut = false;
    use_ball_Fobj(0);
    isGool = false;
    // Half time or full time called meanwhile: the ball stays parked and the break holds play.
    if (!breakUnderWay(_tc)) {
        placeAt(Ball_trans, centerPoss);
        waiting = false;
        soot();
    }
    if (_sed) _sed->can_gool = false;
    showSlot(13);
}

void Manager::btn_skip_gool_replay() {
    isSkipGool = true;
    waiting = false;
    isHappy = false;
    isReplay = false;
    pf::setMeshVisible(Ball_Rep, false);
    pf::setMeshVisible(Ball_obj, true);
    pf::setMeshVisible(Ball_fobj, true);
    hideSlot(3);
    hideSlot(2);
    groupMoveToDefultPoo();
    everybodyAtSpeed(*this, 2.0f);
    hideSlot(11);
    OrdSpashellPlayerGoToFormatPoss = false;
    stayCamWhenOut = false;
    use_ball_Fobj(0);
    placeAt(Ball_trans, centerPoss);
    isGool = false;
    soot();
    if (_rep) _rep->StopPlayback();
    // A skip from the pause panel keeps the game paused.
    if (gameObject->world->time.timeScale != 0.0f) pf::setTimeScale(1.0f);
    crowd(_sed, 1);
    if (_sed) _sed->can_gool = false;
    showSlot(13);
    showSlot(20);
    invoke("helperDelaySk", 4.0f);
}

// Not into a later goal sequence or a break that began meanwhile.
void Manager::helperDelaySk() {
    if (!isGool && !breakUnderWay(_tc)) waiting = false;
}

// ---------------------------------------------------------------- shot window

pf::Routine Manager::NewShootOnAire() {
    if (isNewShootOnAire) co_return;
    isNewShootOnAire = true;
    co_await pf::WaitSeconds{2};
    isNewShootOnAire = false;
}

// ---------------------------------------------------------------- half time, full time, restart

void Manager::stopForTimeOff() {
    waiting = true;
    placeAt(Ball_trans, exitBallPoss);
    for (pf::NavAgent* a : agents) {
        if (player* p = playerOf(a)) {
            p->isPlayer = false;
            p->isFPlayer = false;
            p->isAiplayer = false;
            p->isAiFollower = false;
        }
    }
    placeAt(Ball_obj, exitBallPoss);
    groupMoveToDefultPoo();
    soot();
    cut_ui();
}

void Manager::isHalfTime(int var) {
    if (var == 1) {
        stopForTimeOff();
        hideBehindPanel(*this);
        showSlot(4);
        if (_sed) startRoutine(_sed->helper_2());
    } else if (var == 0) {
        placeAt(Ball_trans, centerPoss);
        waiting = false;
        hideSlot(4);
        showSlot(kMatchControls);
        if (_sed) {
            _sed->can_half = false;
            _sed->Stadium(1);
            if (_sed->snd) _sed->snd->stop();
            _sed->Gozaresh(14);
        }
    }
}

void Manager::isEndTime(int var) {
    if (var == 1) {
        stopForTimeOff();
        hideBehindPanel(*this);
        showSlot(5);
        if (_sed) {
            _sed->can_half = true;
            startRoutine(_sed->helper_3());
        }
    } else if (var == 0) {
        hideSlot(5);
        Restart_scene();
    }
}

void Manager::Restart_scene() {
    pf::setTimeScale(1.0f);
    pf::app::loadScene(0);
}
