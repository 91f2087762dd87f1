#include "cameras/camera_zoom.h"

#include "cameras/cameras.h"
#include "match/manager.h"
#include "match/placement.h"
#include "platform/method.h"
#include "platform/scene.h"

namespace {
struct ZoomLevel {
    pf::Transform* CameraZoom::*mark;
    pf::Vec3 offset;
};
// Along the ball camera's line of sight (40 degrees down from the +x side): at its field of view
// a 16:9 picture spans about a sixth, a third and half of the pitch's length at the ball.
const ZoomLevel kZoomLevels[] = {
    {&CameraZoom::tik1, {2.07f, 1.74f, 0.0f}},
    {&CameraZoom::tik2, {4.14f, 3.47f, 0.0f}},
    {&CameraZoom::tik3, {6.2f, 5.2f, 0.0f}},
};
}  // namespace

void CameraZoom::bind(pf::Binder& b) {
    b.point("tik", tik);
    b.point("tik1", tik1);
    b.point("tik2", tik2);
    b.point("tik3", tik3);
}

const pf::MethodTable* CameraZoom::methods() const {
    static const pf::MethodTable table{{
        {"btn_set_camZoom", pf::method(&CameraZoom::btn_set_camZoom)},
    }};
    return &table;
}

void CameraZoom::btn_set_camZoom(int level) {
    Manager* m = gameObject->get<Manager>();
    if (level >= 1 && level <= 3) {
        const ZoomLevel& z = kZoomLevels[level - 1];
        placeAt(tik, this->*z.mark);
        if (m && m->_mainCamera) m->_mainCamera->offset = z.offset;
    }
    if (m) m->playSound(audSlot::Click);
}
