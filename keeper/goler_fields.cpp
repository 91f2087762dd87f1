// The goalkeeper's scene fields and its operations callable by name (delayed calls).
#include "audio/seda.h"
#include "keeper/goler.h"
#include "match/manager.h"
#include "platform/scene.h"

// Scene fields: the ball, the goal-line range, tracking and throw values, animation state names,
// the fake balls, the dive reference points, the goal camera, identity, end and shared
// components, and the parry.
void goler::bind(pf::Binder& b) {
    b.point("target", target);
    b.field("minX", minX);
    b.field("maxX", maxX);
    b.field("followSpeed", followSpeed);
    b.field("allowedError", allowedError);
    b.field("idleAnim", idleAnim);
    b.field("jlAnim", jlAnim);
    b.field("jrAnim", jrAnim);
    b.field("takeAnim", takeAnim);
    b.field("shootUpAnim", shootUpAnim);
    b.field("shootDnAnim", shootDnAnim);
    b.field("distanceBall", distanceBall);
    b.field("minFarGet", minFarGet);
    b.object("FakeBall_hand", FakeBall_hand);
    b.object("FakeBall_gn", FakeBall_gn);
    b.point("rightPoint", rightPoint);
    b.point("leftPoint", leftPoint);
    b.object("camGate", camGate);
    b.field("Name", Name);
    b.field("Number", Number);
    b.field("iam_RG", iam_RG);
    b.field("iam_LG", iam_LG);
    b.ref<Manager>("_man", _man);
    b.ref<seda>("_sed", _sed);
    b.field("targetPoint", targetPoint);
    b.field("errorRadius", errorRadius);
    b.field("throwPower", throwPower);
    b.field("gravity", gravity);
    b.field("parryReach", parryReach);
    b.field("parrySpeed", parrySpeed);
    b.field("parryChance", parryChance);
    b.field("parryPower", parryPower);
}

const pf::MethodTable* goler::methods() const {
    static const pf::MethodTable table{{
        {"getBall", pf::method(&goler::getBall)},
        {"Throw", pf::method(&goler::Throw)},
        {"lostBall", pf::method(&goler::lostBall)},
        {"JumpForGetBall", pf::method(&goler::JumpForGetBall)},
        {"choiseRorLforJump", pf::method(&goler::choiseRorLforJump)},
    }};
    return &table;
}
