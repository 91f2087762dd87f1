#pragma once
// The match screen's camera zoom: three buttons, each moving the selection mark to its place
// and giving the ball camera that zoom's offset. It sits on the manager's object, whose click
// sound and ball camera it uses.
#include "platform/object.h"

struct CameraZoom : pf::Component {
    static constexpr const char* kTypeName = "CameraZoom";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    pf::Transform* tik = nullptr;   // scene: the camera-zoom selection mark
    pf::Transform* tik1 = nullptr;  // scene: place of the mark for zoom 1
    pf::Transform* tik2 = nullptr;  // scene: place of the mark for zoom 2
    pf::Transform* tik3 = nullptr;  // scene: place of the mark for zoom 3

    // Zoom 1 (near) to 3 (far); any other number only clicks.
    void btn_set_camZoom(int level);
};
