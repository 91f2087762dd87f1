// The ball's scene fields and its operations callable by name (delayed calls).
#include "ball/ball.h"
#include "match/manager.h"
#include "platform/scene.h"

// Scene fields: the restart spots, facing points and corner cameras, and the manager.
void ball::bind(pf::Binder& b) {
    b.points("allOutPoints", allOutPoints, 13);
    b.points("allKornerPoints", allKornerPoints, 6);
    b.objects("allKornercamera", allKornercamera, 4);
    b.ref<Manager>("_man", _man);
}

const pf::MethodTable* ball::methods() const {
    static const pf::MethodTable table{{
        {"takepoint_OB", pf::method(&ball::takepoint_OB)},
        {"takepoint_KB", pf::method(&ball::takepoint_KB)},
        {"offAllKNcamerasDely", pf::method(&ball::offAllKNcamerasDely)},
        {"offAllKNcameras", pf::method(&ball::offAllKNcameras)},
    }};
    return &table;
}
