// Scene fields of the camera components, and the following groups' operations callable by name.
#include "cameras/cameras.h"
#include "match/manager.h"
#include "platform/scene.h"

// The ball camera: smoothing, the starting offset and the manager (its target is looked up by tag).
void ballCam::bind(pf::Binder& b) {
    b.field("smoothSpeed", smoothSpeed);
    b.field("offset", offset);
    b.ref<Manager>("_man", _man);
}

// A following group: what it tracks along the pitch and its range.
void FollowOnZ::bind(pf::Binder& b) {
    b.point("target", target);
    b.field("followDistance", followDistance);
    b.field("minZ", minZ);
    b.field("maxZ", maxZ);
    b.field("followSpeed", followSpeed);
    b.field("defultPoss", defultPoss);
}

// The celebration camera orbits the last carrier, which the manager names every frame.
void happyCam::bind(pf::Binder& b) {
    b.field("distance", distance);
    b.field("dis_hight", dis_hight);
    b.field("speed", speed);
    b.ref<Manager>("_man", _man);
    b.field("aimHeight", aimHeight);
    b.field("lens", lens);
}

void replayCam::bind(pf::Binder& b) {
    b.point("target", target);
    b.field("distance", distance);
    b.field("dis_hight", dis_hight);
    b.field("speed", speed);
    b.ref<Manager>("_man", _man);
    b.field("lens", lens);
}

const pf::MethodTable* FollowOnZ::methods() const {
    static const pf::MethodTable table{{
        {"defult", pf::method(&FollowOnZ::defult)},
        {"ispass", pf::method(&FollowOnZ::ispass)},
    }};
    return &table;
}
