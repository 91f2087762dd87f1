/*
 * Hands the fields of visible models and cameras to a Binder by name, so scene entries can fill
 * them.
 */
#include "platform/render.h"

#include "platform/scene.h"

namespace pf {

void MeshRenderer::bind(Binder& b) {
    b.field("mesh", mesh);
    b.field("color", color);
    b.field("color2", color2);
    b.field("size", size);
    b.field("enabled", enabled);
}

void Camera::bind(Binder& b) {
    b.field("fieldOfView", fieldOfView);
    b.field("depth", depth);
}

}  // namespace pf
