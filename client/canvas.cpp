#include "client/canvas.h"

#include <algorithm>
#include <cmath>

namespace client {

bool Canvas::contains(glm::vec2 windowPx) const {
    const glm::vec2 p = windowPx - origin;
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= window.x && p.y <= window.y;
}

Canvas fitCanvas(int width, int height) {
    Canvas c;
    c.window = {float(std::max(width, 1)), float(std::max(height, 1))};
    c.scale = std::min(c.window.x / kCanvasW, c.window.y / kCanvasH);
    c.size = c.window / c.scale;
    return c;
}

Canvas fitCanvasInside(int width, int height, float left, float top, float right, float bottom) {
    left = std::max(left, 0.0f);
    top = std::max(top, 0.0f);
    Canvas c = fitCanvas(int(std::lround(float(width) - left - std::max(right, 0.0f))),
                         int(std::lround(float(height) - top - std::max(bottom, 0.0f))));
    c.origin = {left, top};
    return c;
}

namespace {
// One axis: a span over the whole design stretches, anything else shifts by the share of the
// slack its anchor takes (none from the near edge, half at the centre, all from the far edge).
void placeAxis(float pos, float size, int anchor, float design, float slack, float* outPos, float* outSize) {
    if (pos <= 0.5f && pos + size >= design - 0.5f) {
        *outPos = pos;
        *outSize = size + slack;
        return;
    }
    *outPos = pos + slack * 0.5f * float(anchor + 1);
    *outSize = size;
}
}  // namespace

PlacedRect placeRect(glm::vec2 designPos, glm::vec2 designSize, Anchor anchor, const Canvas& canvas) {
    PlacedRect r;
    const glm::vec2 slack = canvas.slack();
    placeAxis(designPos.x, designSize.x, anchor.x, kCanvasW, slack.x, &r.pos.x, &r.size.x);
    placeAxis(designPos.y, designSize.y, anchor.y, kCanvasH, slack.y, &r.pos.y, &r.size.y);
    return r;
}

glm::vec2 placePoint(glm::vec2 p, Anchor anchor, const Canvas& canvas) {
    return p + canvas.slack() * 0.5f * glm::vec2(float(anchor.x + 1), float(anchor.y + 1));
}

float dpToWindowPixels(float dp, glm::vec2 window) {
    const float diagonalPx = std::sqrt(window.x * window.x + window.y * window.y);
    const float pxPerDp = diagonalPx / (kPhoneDiagonalInches * 160.0f);  // 160 dp to the inch
    return dp * pxPerDp;
}

}  // namespace client
