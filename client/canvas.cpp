#include "client/canvas.h"

#include <algorithm>

namespace client {

bool Canvas::contains(glm::vec2 windowPx) const {
    glm::vec2 c = toCanvas(windowPx);
    return c.x >= 0.0f && c.y >= 0.0f && c.x <= kCanvasW && c.y <= kCanvasH;
}

Canvas fitCanvas(int width, int height) {
    Canvas c;
    c.window = {float(std::max(width, 1)), float(std::max(height, 1))};
    c.scale = std::min(c.window.x / kCanvasW, c.window.y / kCanvasH);
    c.offset = (c.window - glm::vec2(kCanvasW, kCanvasH) * c.scale) * 0.5f;
    return c;
}

}  // namespace client
