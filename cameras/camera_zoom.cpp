// The match screen's three zoom buttons: each moves the selection mark and sets the ball
// camera's offset.
#include "cameras/cameras.h"
#include "match/manager.h"
#include "match/placement.h"

namespace {
struct ZoomLevel {
    pf::Transform* Manager::*mark;
    pf::Vec3 offset;
};
const ZoomLevel kZoomLevels[] = {
    {&Manager::tik1, {1.0f, 0.8f, 0.0f}},
    {&Manager::tik2, {3.15f, 1.8f, 0.0f}},
    {&Manager::tik3, {4.0f, 3.0f, 0.0f}},
};
}  // namespace

void Manager::btn_set_camZoom(int level) {
    if (level >= 1 && level <= 3) {
        const ZoomLevel& z = kZoomLevels[level - 1];
        pf::Transform* place = this->*z.mark;
        placeAt(tik, place);
        if (_mainCamera) _mainCamera->offset = z.offset;
    }
    playSound(audSlot::Click);
}
