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
// Along the ball camera's line of sight (40 degrees down from the +x side): at its field of view
// a 16:9 picture spans about a sixth, a third and half of the pitch's length at the ball.
const ZoomLevel kZoomLevels[] = {
    {&Manager::tik1, {2.07f, 1.74f, 0.0f}},
    {&Manager::tik2, {4.14f, 3.47f, 0.0f}},
    {&Manager::tik3, {6.2f, 5.2f, 0.0f}},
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
