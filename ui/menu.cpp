// Menu and match controls: side, difficulty and length choices, start, pause, panels, leaving,
// and the stored crowd volume.
#include "audio/seda.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "match/placement.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace {
const char* const kVolumeKey = "stavol";
constexpr int kMatchLengths[] = {360, 600, 960};  // seconds: 6, 10 and 16 minutes
}  // namespace

void Manager::btn_select_team(int side) { mySide = side; }

void Manager::btn_start_game() {
    playSound(audSlot::Click);
    // The slideshow's music and its stepping routine end with the menu.
    if (isPlayIm) btn_Stop_make();
    startRoutine(intro());
}

void Manager::btn_pause(int var) {
    playSound(audSlot::Click);
    if (var == 1) {
        showSlot(objSlot::PausePanel);
        hideSlot(objSlot::MatchControls);
        pf::setTimeScale(0.0f);
    } else {
        pf::setTimeScale(1.0f);
        hideSlot(objSlot::PausePanel);
        showSlot(objSlot::MatchControls);
    }
}

void Manager::btn_SetPanel_On(pf::GameObject* panel) {
    pf::setActive(panel, true);
    playSound(audSlot::Click);
}

void Manager::btn_SetPanel_Off(pf::GameObject* panel) {
    pf::setActive(panel, false);
    playSound(audSlot::Click);
}

void Manager::btn_UI_select_team(int var) {
    if (var == 0 || var == 1) {
        placeAt(tik_team, var == 0 ? tik_team_0 : tik_team_1);
        mySide = var;
    }
    playSound(audSlot::Click);
}

void Manager::btn_UI_select_diff(int var) {
    if (var >= 0 && var <= 2) {
        pf::Transform* places[] = {tik_diff_0, tik_diff_1, tik_diff_2};
        placeAt(tik_diff, places[var]);
        btn_set_Difficulty(var);
    }
    playSound(audSlot::Click);
}

void Manager::btn_UI_select_time(int var) {
    if (var >= 0 && var <= 2) {
        pf::Transform* places[] = {tik_time_6, tik_time_10, tik_time_16};
        placeAt(tik_time, places[var]);
        if (_tc) _tc->totalTime = kMatchLengths[var];
    }
    playSound(audSlot::Click);
}

void Manager::BTNExitApp() { pf::app::quit(); }

// Scene 0 is the match scene from its start, which opens on the menu.
void Manager::BTNbackToMain() { pf::app::loadScene(0); }

// 1 stores the crowd volume; 2 restores it (at scene start) onto the crowd source and the slider.
void Manager::remember_stadium_volume(int var) {
    pf::AudioSource* crowd = _sed ? _sed->snd_st : nullptr;
    if (var == 1) {
        if (crowd) pf::prefs().setFloat(kVolumeKey, crowd->volume);
    } else if (var == 2) {
        if (!pf::prefs().hasKey(kVolumeKey)) return;
        if (crowd) crowd->volume = pf::prefs().getFloat(kVolumeKey);
        if (crowd && slider_audio_stadium) slider_audio_stadium->setValue(crowd->volume);
    }
}
