// The Manager's scene fields and its operations callable by name (UI buttons, delayed calls).
#include "audio/seda.h"
#include "ball/ball.h"
#include "cameras/cameras.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "platform/scene.h"
#include "replay/replay.h"

// Scene fields: the registry the scene fills in (groups, balls, goals, markers, panels, sounds,
// UI controls, the other components) and the tuning values it may override.
void Manager::bind(pf::Binder& b) {
    b.refs<pf::NavAgent>("agentsRG", agentsRG, 1);
    b.refs<pf::NavAgent>("agentsLG", agentsLG, 1);
    // Both nearest-footballer searches measure from this point, and neither side starts a chase
    // while it is null.
    b.point("target", target);
    b.field("stoppingDistance", stoppingDistance);
    // For the replay, afterGool shows Ball_Rep and hides the other two meshes, then reverses that;
    // use_ball_Fobj can put Ball_fobj where the ball was and park the ball.
    b.object("Ball_obj", Ball_obj);
    b.object("Ball_Rep", Ball_Rep);
    b.object("Ball_fobj", Ball_fobj);
    b.point("Ball_trans", Ball_trans);
    b.point("GateRG", GateRG);
    b.point("GateLG", GateLG);
    b.object("arrowPlayer", arrowPlayer);
    b.object("arrowFPlayer", arrowFPlayer);
    // Play state as well as a scene field: while it is true neither side picks a new chaser, and
    // btn_skip_intro clears it.
    b.field("waiting", waiting);
    b.point("outPoint", outPoint);
    // Parking spot for a ball out of use; placeAt moves nothing when this is null, so the ball
    // would stay where it was.
    b.point("exitBallPoss", exitBallPoss);
    b.point("centerPoss", centerPoss);
    // groupMoveToDefultPoo looks for a FollowOnZ on both groups and skips one that is null or
    // lacks it.
    b.object("fozr", fozr);
    b.object("fozl", fozl);
    b.ref<pf::AudioSource>("au_kick", au_kick);
    b.point("Drible_up_point", Drible_up_point);
    b.point("Drible_dn_point", Drible_dn_point);
    // Code finds these by position, so scene order must match objSlot: the last slot,
    // KickoffFlash, is 20, hence a Count of 21, and free slots 17 to 19 still take up places.
    b.objects("obj", obj, objSlot::Count);
    b.refs<pf::AudioSource>("aud", aud, audSlot::Count);
    b.ref<ball>("_ball", _ball);
    b.ref<Replay>("_rep", _rep);
    b.ref<TimerController>("_tc", _tc);
    b.ref<ballCam>("_mainCamera", _mainCamera);
    b.ref<seda>("_sed", _sed);
    b.ref<pf::UIText>("txt_gol", txt_gol);
    b.ref<pf::UIText>("txt_h1ui", txt_h1ui);
    b.ref<pf::UIText>("txt_h2ui", txt_h2ui);
    b.ref<pf::UIText>("txt_name_r", txt_name_r);
    b.ref<pf::UIText>("txt_name_l", txt_name_l);
    b.ref<pf::UIText>("txt_number_r", txt_number_r);
    b.ref<pf::UIText>("txt_number_l", txt_number_l);
    b.ref<pf::UIText>("teamLabelRight", teamLabelRight);
    b.ref<pf::UIText>("teamLabelLeft", teamLabelLeft);
}

// Delayed calls such as invoke("helperDelaySk", 4.0f) pass a method's name as text, so a renamed
// method needs its string here and at those calls changed together; the compiler does not check
// them.
const pf::MethodTable* Manager::methods() const {
    // Built once, on the first call, and shared by every Manager, since the entries name member
    // functions and not an instance.
    static const pf::MethodTable table{{
        // Set-up and display
        {"ui_set_gol", pf::method(&Manager::ui_set_gol)},
        {"ui_set_name", pf::method(&Manager::ui_set_name)},
        {"cut_ui", pf::method(&Manager::cut_ui)},
        {"playSound", pf::method(&Manager::playSound)},
        {"stopSound", pf::method(&Manager::stopSound)},
        {"showSlot", pf::method(&Manager::showSlot)},
        {"hideSlot", pf::method(&Manager::hideSlot)},
        // Possession, controlled player and computer side
        {"delyFplayer", pf::method(&Manager::delyFplayer)},
        {"choiseAIPlayerToFollow", pf::method(&Manager::choiseAIPlayerToFollow)},
        {"ordToTakeBallWith_AI_player", pf::method(&Manager::ordToTakeBallWith_AI_player)},
        {"endAiFollowerP", pf::method(&Manager::endAiFollowerP)},
        {"use_ball_Fobj", pf::method(&Manager::use_ball_Fobj)},
        {"groupMoveToDefultPoo", pf::method(&Manager::groupMoveToDefultPoo)},
        {"btn_set_Difficulty", pf::method(&Manager::btn_set_Difficulty)},
        // Match phases
        {"soot", pf::method(&Manager::soot)},
        {"btn_skip_intro", pf::method(&Manager::btn_skip_intro)},
        {"sedfintro", pf::method(&Manager::sedfintro)},
        {"btn_skip_gool_replay", pf::method(&Manager::btn_skip_gool_replay)},
        {"helperDelaySk", pf::method(&Manager::helperDelaySk)},
        {"stopForTimeOff", pf::method(&Manager::stopForTimeOff)},
        {"isHalfTime", pf::method(&Manager::isHalfTime)},
        {"isEndTime", pf::method(&Manager::isEndTime)},
        {"Restart_scene", pf::method(&Manager::Restart_scene)},
        {"when_show_introBtn", pf::method(&Manager::when_show_introBtn)},
        {"first_show_introBtn", pf::method(&Manager::first_show_introBtn)},
    }};
    return &table;
}
