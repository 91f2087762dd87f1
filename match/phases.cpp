// The phases of a match: the introduction and kick-off, the goal sequence and its skip, the
// shot window, half time, full time and the restart.
#include "audio/seda.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "match/placement.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "players/player.h"
#include "replay/replay.h"

namespace {

constexpr float kFirstSkipDelay = 19.0f;
const char* const kIntroSeenKey = "btnintro";

// A half-time or full-time panel is the only thing on the screen: the whistle's flash would show
// through it and the joystick and buttons would be live over it.
void hideBehindPanel(Manager& m) {
    m.hideSlot(objSlot::StopFlash);
    m.hideSlot(objSlot::MatchControls);
}

// Everybody walks back at the same pace after a goal.
void everybodyAtSpeed(Manager& m, float speed) {
    for (pf::NavAgent* a : m.agents)
        if (a) a->speed = speed;
}

}  // namespace

void Manager::soot() { playSound(audSlot::Whistle); }

// ---------------------------------------------------------------- introduction and kick-off

pf::Routine Manager::intro() {
    stopSound(audSlot::MenuMusic);
    hideSlot(objSlot::MainMenu);
    if (_tc) _tc->set_time();
    commentary(_sed, commentaryCue::IntroOpening);
    crowd(_sed, crowdState::PreMatch);
    if (_sed) startRoutine(_sed->helper_1());
    if (!isStopIntro) {
        showSlot(objSlot::IntroStage1);
        when_show_introBtn();
    }
    co_await pf::WaitSeconds{14};
    if (!isStopIntro) {
        commentary(_sed, commentaryCue::IntroFollowUp);
        hideSlot(objSlot::IntroStage1);
        showSlot(objSlot::IntroStage2);
    }
    co_await pf::WaitSeconds{21};
    if (!isStopIntro) {
        hideSlot(objSlot::IntroStage2);
        showSlot(objSlot::IntroStage3);
    }
    co_await pf::WaitSeconds{21};
    if (!isStopIntro) {
        hideSlot(objSlot::IntroStage3);
        hideSlot(objSlot::SkipIntroButton);
    }
    sedfintro();
    co_await pf::WaitSeconds{5};
    if (!isStopIntro) btn_skip_intro();
}

// A first-time player gets the skip control only after 19 s; everyone else at once.
void Manager::when_show_introBtn() {
    if (pf::prefs().hasKey(kIntroSeenKey)) {
        showSlot(objSlot::SkipIntroButton);
        return;
    }
    pf::prefs().setInt(kIntroSeenKey, 1);
    invoke("first_show_introBtn", kFirstSkipDelay);
}

void Manager::first_show_introBtn() { showSlot(objSlot::SkipIntroButton); }


void Manager::btn_skip_intro() {
    // One kick-off per match: a second one would fill the side lists and slow the computer twice.
    if (isStopIntro) return;
    isStopIntro = true;
    hideSlot(objSlot::MenuBandBottom);
    hideSlot(objSlot::MenuBandTop);
    showSlot(objSlot::ScoreBoard);
    sedfintro();
    for (int n : {objSlot::SkipIntroButton, objSlot::IntroStage1, objSlot::IntroStage2, objSlot::IntroStage3})
        hideSlot(n);
    waiting = false;
    startRoutine(setLatSettingForStartGame());
    startRoutine(choiseFPlayer());
    startRoutine(AI_player_Manage());
    if (_tc) _tc->TimeContinue();
    soot();
    cut_ui();
    showSlot(objSlot::MatchControls);
    commentary(_sed, commentaryCue::KickOff);
    crowd(_sed, crowdState::Match);
}

void Manager::sedfintro() {
    for (pf::NavAgent* a : agentsAI)
        if (player* p = playerOf(a)) p->free_defultPoss();
}

// ---------------------------------------------------------------- goal sequence

pf::Routine Manager::afterGool() {
    crowd(_sed, crowdState::GoalRoar);
    if (_sed) _sed->can_gool = true;
    isSkipGool = false;
    stayCamWhenOut = true;
    canChoiseNewHSanim = true;
    hideSlot(objSlot::ScoreBoard);
    co_await pf::WaitSeconds{0.1};

    canChoiseNewHSanim = false;
    co_await pf::WaitSeconds{1.5};

    // A skip this early has already put the ball on the centre spot: no celebration then.
    if (!isSkipGool) {
        isHappy = true;
        showSlot(objSlot::Celebration);
        use_ball_Fobj(dummyBall::InPlace);
    }
    co_await pf::WaitSeconds{kCelebrationSeconds};

    showSlot(objSlot::ReplayLabel);
    if (!isSkipGool) {
        commentary(_sed, commentaryCue::GoalReplay);
        isHappy = false;
        hideSlot(objSlot::Celebration);
        waiting = true;
        isReplay = true;
        showSlot(objSlot::ReplayView);
        if (_rep) _rep->PlayRecording();
        pf::setMeshVisible(Ball_Rep, true);
        // The replay ball is the only ball: the real one is parked and the dummy lies in the net.
        pf::setMeshVisible(Ball_obj, false);
        pf::setMeshVisible(Ball_fobj, false);
        showSlot(objSlot::ReplayBanner);
    }
    crowd(_sed, crowdState::Match);
    co_await pf::WaitSeconds{4};

    hideSlot(objSlot::ReplayLabel);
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
        hideSlot(objSlot::ReplayBanner);
        hideSlot(objSlot::ReplayView);
        groupMoveToDefultPoo();
        OrdSpashellPlayerGoToFormatPoss = true;
        everybodyAtSpeed(*this, 2.0f);
        showSlot(objSlot::KickoffFlash);  // a skip has shown it already
    }
    co_await pf::WaitSeconds{6};

    if (isSkipGool) co_return;
    OrdSpashellPlayerGoToFormatPoss = false;
    stayCamWhenOut = false;
    use_ball_Fobj(dummyBall::Parked);
    isGool = false;
    // Half time or full time called meanwhile: the ball stays parked and the break holds play.
    if (!breakUnderWay(_tc)) {
        placeAt(Ball_trans, centerPoss);
        waiting = false;
        soot();
    }
    if (_sed) _sed->can_gool = false;
    showSlot(objSlot::ScoreBoard);
}

void Manager::btn_skip_gool_replay() {
    isSkipGool = true;
    waiting = false;
    isHappy = false;
    isReplay = false;
    pf::setMeshVisible(Ball_Rep, false);
    pf::setMeshVisible(Ball_obj, true);
    pf::setMeshVisible(Ball_fobj, true);
    hideSlot(objSlot::ReplayBanner);
    hideSlot(objSlot::ReplayView);
    groupMoveToDefultPoo();
    everybodyAtSpeed(*this, 2.0f);
    hideSlot(objSlot::ReplayLabel);
    OrdSpashellPlayerGoToFormatPoss = false;
    stayCamWhenOut = false;
    use_ball_Fobj(dummyBall::Parked);
    placeAt(Ball_trans, centerPoss);
    isGool = false;
    soot();
    if (_rep) _rep->StopPlayback();
    // A skip from the pause panel keeps the game paused.
    if (gameObject->world->time.timeScale != 0.0f) pf::setTimeScale(1.0f);
    crowd(_sed, crowdState::Match);
    if (_sed) _sed->can_gool = false;
    showSlot(objSlot::ScoreBoard);
    showSlot(objSlot::KickoffFlash);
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
        showSlot(objSlot::HalfTimePanel);
        if (_sed) startRoutine(_sed->helper_2());
    } else if (var == 0) {
        placeAt(Ball_trans, centerPoss);
        waiting = false;
        hideSlot(objSlot::HalfTimePanel);
        showSlot(objSlot::MatchControls);
        if (_sed) {
            _sed->can_half = false;
            _sed->Stadium(crowdState::Match);
            if (_sed->snd) _sed->snd->stop();
            _sed->Gozaresh(commentaryCue::SecondHalf);
        }
    }
}

void Manager::isEndTime(int var) {
    if (var == 1) {
        stopForTimeOff();
        hideBehindPanel(*this);
        showSlot(objSlot::FullTimePanel);
        if (_sed) {
            _sed->can_half = true;
            startRoutine(_sed->helper_3());
        }
    } else if (var == 0) {
        hideSlot(objSlot::FullTimePanel);
        Restart_scene();
    }
}

void Manager::Restart_scene() {
    pf::setTimeScale(1.0f);
    pf::app::loadScene(0);
}
