// Menu and match controls: side, difficulty and length choices, start, pause, panels, leaving,
// and the stored crowd volume.
#include "ui/match_menu.h"

#include "audio/seda.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "match/placement.h"
#include "platform/app.h"
#include "platform/method.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "ui/slideshow.h"

namespace {
// Saving and restoring share this key, so renaming it would orphan volumes already stored.
const char* const kVolumeKey = "stavol";
// Indexed by the length choice, so the order must match the mark places in btn_UI_select_time.
constexpr int kMatchLengths[] = {360, 600, 960};  // seconds: 6, 10 and 16 minutes
}  // namespace

void MatchMenu::bind(pf::Binder& b) {
    b.ref<pf::UISlider>("slider_audio_stadium", slider_audio_stadium);
    b.point("tik_team", tik_team);
    b.point("tik_team_0", tik_team_0);
    b.point("tik_team_1", tik_team_1);
    b.point("tik_diff", tik_diff);
    b.point("tik_diff_0", tik_diff_0);
    b.point("tik_diff_1", tik_diff_1);
    b.point("tik_diff_2", tik_diff_2);
    b.point("tik_time", tik_time);
    b.point("tik_time_6", tik_time_6);
    b.point("tik_time_10", tik_time_10);
    b.point("tik_time_16", tik_time_16);
}

const pf::MethodTable* MatchMenu::methods() const {
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid.
    static const pf::MethodTable table{{
        {"btn_select_team", pf::method(&MatchMenu::btn_select_team)},
        {"btn_start_game", pf::method(&MatchMenu::btn_start_game)},
        {"btn_pause", pf::method(&MatchMenu::btn_pause)},
        {"btn_SetPanel_On", pf::method(&MatchMenu::btn_SetPanel_On)},
        {"btn_SetPanel_Off", pf::method(&MatchMenu::btn_SetPanel_Off)},
        {"btn_UI_select_team", pf::method(&MatchMenu::btn_UI_select_team)},
        {"btn_UI_select_diff", pf::method(&MatchMenu::btn_UI_select_diff)},
        {"btn_UI_select_time", pf::method(&MatchMenu::btn_UI_select_time)},
        {"BTNExitApp", pf::method(&MatchMenu::BTNExitApp)},
        {"BTNbackToMain", pf::method(&MatchMenu::BTNbackToMain)},
        {"remember_stadium_volume", pf::method(&MatchMenu::remember_stadium_volume)},
    }};
    return &table;
}

// Looked up afresh at each use and null when no Manager shares the object, which is why callers
// test the result.
Manager* MatchMenu::man() const { return gameObject->get<Manager>(); }

void MatchMenu::click() const {
    if (Manager* m = man()) m->playSound(audSlot::Click);
}

void MatchMenu::awake() { remember_stadium_volume(volumeMode::Restore); }

void MatchMenu::update() {
    const Manager* m = man();
    // The volume flows one way, from slider to crowd, on every frame. A volume set on the crowd
    // alone would be overwritten at the next update.
    if (m && m->_sed && m->_sed->snd_st && slider_audio_stadium) m->_sed->snd_st->volume = slider_audio_stadium->value;
}

void MatchMenu::btn_select_team(int side) {
    if (Manager* m = man()) m->mySide = side;
}

void MatchMenu::btn_start_game() {
    Manager* m = man();
    if (!m) return;
    m->playSound(audSlot::Click);
    // The slideshow's music and its stepping routine end with the menu.
    if (Slideshow* s = gameObject->get<Slideshow>(); s && s->isPlayIm) s->btn_Stop_make();
    // The introduction must start after the slideshow has stopped: stopping brings the menu music
    // back, and the introduction then silences it. The other order would leave that music playing
    // into the match.
    m->startRoutine(m->intro());
}

void MatchMenu::btn_pause(int var) {
    Manager* m = man();
    if (!m) return;
    m->playSound(audSlot::Click);
    // Only 1 pauses; any other value resumes.
    if (var == 1) {
        m->showSlot(objSlot::PausePanel);
        m->hideSlot(objSlot::MatchControls);
        // A scale of 0 halts game time, so waits measured in it stand still until the resume
        // branch puts the scale back to 1.
        pf::setTimeScale(0.0f);
    } else {
        pf::setTimeScale(1.0f);
        m->hideSlot(objSlot::PausePanel);
        m->showSlot(objSlot::MatchControls);
    }
}

void MatchMenu::btn_SetPanel_On(pf::GameObject* panel) {
    pf::setActive(panel, true);
    click();
}

void MatchMenu::btn_SetPanel_Off(pf::GameObject* panel) {
    pf::setActive(panel, false);
    click();
}

void MatchMenu::btn_UI_select_team(int var) {
    // An unknown side leaves the mark and the manager as they were, though the click still sounds.
    if (var == 0 || var == 1) {
        placeAt(tik_team, var == 0 ? tik_team_0 : tik_team_1);
        // btn_select_team makes no sound itself, so a press gives a single click.
        btn_select_team(var);
    }
    click();
}

void MatchMenu::btn_UI_select_diff(int var) {
    if (var >= 0 && var <= 2) {
        // Ordered by level, so `var` picks the place directly; the range check above keeps the
        // index inside the array.
        pf::Transform* places[] = {tik_diff_0, tik_diff_1, tik_diff_2};
        placeAt(tik_diff, places[var]);
        if (Manager* m = man()) m->btn_set_Difficulty(var);
    }
    click();
}

void MatchMenu::btn_UI_select_time(int var) {
    if (var >= 0 && var <= 2) {
        pf::Transform* places[] = {tik_time_6, tik_time_10, tik_time_16};
        placeAt(tik_time, places[var]);
        // Choice 1, for example, moves the mark to tik_time_10 and sets 600 seconds. Without a
        // clock the mark still moves but no length is set.
        if (Manager* m = man(); m && m->_tc) m->_tc->totalTime = kMatchLengths[var];
    }
    click();
}

void MatchMenu::BTNExitApp() { pf::app::quit(); }

// Scene 0 is the match scene from its start, which opens on the menu.
void MatchMenu::BTNbackToMain() { pf::app::loadScene(0); }

// Stores the crowd volume, or restores it (at scene start) onto the crowd source and the slider.
void MatchMenu::remember_stadium_volume(int var) {
    const Manager* m = man();
    // Null if the manager, its seda or the crowd source is missing; saving then writes nothing.
    pf::AudioSource* crowd = m && m->_sed ? m->_sed->snd_st : nullptr;
    if (var == volumeMode::Save) {
        if (crowd) pf::prefs().setFloat(kVolumeKey, crowd->volume);
    } else if (var == volumeMode::Restore) {
        // With nothing stored yet, the scene's own volume and slider position stay.
        if (!pf::prefs().hasKey(kVolumeKey)) return;
        if (crowd) crowd->volume = pf::prefs().getFloat(kVolumeKey);
        // The slider has to follow the crowd here, because update copies the slider back onto the
        // crowd each frame and would undo the restore.
        if (crowd && slider_audio_stadium) slider_audio_stadium->setValue(crowd->volume);
    }
}
