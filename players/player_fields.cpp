// The footballer's scene fields and its operations callable by name (delayed calls).
#include "match/manager.h"
#include "audio/seda.h"
#include "players/player.h"
#include "platform/scene.h"

// Scene fields: movement and kick values, animation state names, identity, group and the
// references to the formation place, the fake balls, the name recordings and the shared components.
void player::bind(pf::Binder& b) {
    b.field("walkSpeed", walkSpeed);
    // Computer footballers subtract the level's speedLower from this in runningSpeed, with no
    // lower bound there.
    b.field("runSpeed", runSpeed);
    b.field("idleAnim", idleAnim);
    b.field("walkAnim", walkAnim);
    b.field("runAnim", runAnim);
    // This name, shootAnim and OutAnim are the states playsAKick looks for: while one is playing,
    // animateBySpeed holds back idle, walk and run until its normalized time reaches 1.
    b.field("passAnim", passAnim);
    b.field("shootAnim", shootAnim);
    b.field("OutAnim", OutAnim);
    b.field("KornerAnim", KornerAnim);
    b.field("takeAnim", takeAnim);
    b.field("happy1Anim", happy1Anim);
    b.field("happy2Anim", happy2Anim);
    b.field("happy3Anim", happy3Anim);
    b.field("happy4Anim", happy4Anim);
    b.field("sad1Anim", sad1Anim);
    b.field("sad2Anim", sad2Anim);
    b.field("Name", Name);
    b.field("Number", Number);
    // If both group flags are set, the right group wins in nameBoard and takesSetPieces, which
    // test isRG first. With neither set, the footballer never restarts play or fills the name
    // board.
    b.field("isRG", isRG);
    b.field("isLG", isLG);
    // With two takers in a group, the first to run setPieceTriggers clears isOut or isKorner, so
    // the second starts nothing.
    b.field("kornerMan", kornerMan);
    b.field("rotateSpeed", rotateSpeed);
    // When null, free_defultPoss gives no order and the agent keeps its current destination.
    b.point("format_position", format_position);
    b.object("BallFake", BallFake);
    b.object("BallFakeOut", BallFakeOut);
    b.ref<pf::AudioSource>("auNameNormal", auNameNormal);
    b.ref<pf::AudioSource>("auNameHight", auNameHight);
    // When null, update and lateUpdate return at once, so the footballer neither moves nor
    // carries.
    b.ref<Manager>("_man", _man);
    b.ref<seda>("_sed", _sed);
    b.field("passForce", passForce);
    b.field("shootForce", shootForce);
    // Added to a unit direction: an error of 0.1 square to the aim on one axis turns the shot by
    // about 5.7 degrees.
    b.field("errorAmount", errorAmount);
    b.field("santForce", santForce);
    // At 30, loftedDirection mixes 0.87 of forward with 0.5 of up.
    b.field("airPassAngle", airPassAngle);
    b.point("kornerBallPoss", kornerBallPoss);
}

// Delayed calls such as invoke("delyPassAi", 1.7f) name their target by text, so a renamed entry
// must change together with those strings.
const pf::MethodTable* player::methods() const {
    static const pf::MethodTable table{{
        // Creation, per-frame step, late step
        {"start_play_game", pf::method(&player::start_play_game)},
        {"ordtoResetChase", pf::method(&player::ordtoResetChase)},
        {"returnToIdleAnim", pf::method(&player::returnToIdleAnim)},
        {"defultPoss", pf::method(&player::defultPoss)},
        {"free_defultPoss", pf::method(&player::free_defultPoss)},
        {"Follow", pf::method(&player::Follow)},
        {"players_look", pf::method(&player::players_look)},
        {"nameBoard", pf::method(&player::nameBoard)},
        {"takeBallFromAI", pf::method(&player::takeBallFromAI)},
        {"steer", pf::method(&player::steer)},
        {"animateBySpeed", pf::method(&player::animateBySpeed)},
        {"carrierAction", pf::method(&player::carrierAction)},
        {"playAnim", [](pf::Component& c, const pf::Arg& a) {
             // The cast is unchecked and relies on this table being used only with a player.
             static_cast<player&>(c).playAnim(pf::argText(a));
         }},
        // Passes, shots and crosses
        {"Pass", pf::method(&player::Pass)},
        {"shoot", pf::method(&player::shoot)},
        {"sant", pf::method(&player::sant)},
        {"ai_Pass", pf::method(&player::ai_Pass)},
        {"ai_shoot", pf::method(&player::ai_shoot)},
        {"ai_sant", pf::method(&player::ai_sant)},
        {"delyPassAi", pf::method(&player::delyPassAi)},
        // Throw-ins and corners
        {"setPieceTriggers", pf::method(&player::setPieceTriggers)},
        {"sant_void", pf::method(&player::sant_void)},
        {"korner_void", pf::method(&player::korner_void)},
        // Names, call-outs and celebrations
        {"gz_name", pf::method(&player::gz_name)},
        {"measureGoalDistance", pf::method(&player::measureGoalDistance)},
        {"gz_namehAndShoot", pf::method(&player::gz_namehAndShoot)},
        {"choiseHappySadAnim", pf::method(&player::choiseHappySadAnim)},
        {"celebrate", pf::method(&player::celebrate)},
    }};
    return &table;
}
