#pragma once
// The UI's canvas: the scene lays its controls out on a 1280 x 720 design, and the window shows
// a canvas of at least that size in points, scaled uniformly so that the design's shorter fit
// fills the window and the canvas reaches every edge of any window shape. Each rectangle of the
// design keeps its distance to the edges it is anchored to; a rectangle spanning the whole
// design width (or height) stretches to the canvas's width (or height).
#include <string>

#include <glm/vec2.hpp>

#include "platform/ui.h"

namespace client {

inline constexpr float kCanvasW = 1280.0f;
inline constexpr float kCanvasH = 720.0f;

struct Canvas {
    float scale = 1.0f;                  // window pixels per canvas point
    glm::vec2 window{kCanvasW, kCanvasH};  // window pixels
    glm::vec2 size{kCanvasW, kCanvasH};    // the whole window in canvas points
    glm::vec2 origin{0.0f, 0.0f};          // window pixel of the canvas's top left corner

    glm::vec2 toCanvas(glm::vec2 windowPx) const { return (windowPx - origin) / scale; }
    glm::vec2 toWindow(glm::vec2 canvasPt) const { return canvasPt * scale + origin; }
    // Whether a window pixel lies on the canvas.
    bool contains(glm::vec2 windowPx) const;
    // The extra canvas points beyond the design on each axis (zero at 16:9).
    glm::vec2 slack() const { return size - glm::vec2(kCanvasW, kCanvasH); }
};

// The canvas of a window of `width` x `height` pixels.
Canvas fitCanvas(int width, int height);
// The canvas of the part of such a window left inside margins of `left`, `top`, `right` and
// `bottom` pixels (a phone's notch and rounded corners).
Canvas fitCanvasInside(int width, int height, float left, float top, float right, float bottom);

using Anchor = pf::UIAnchor;

struct PlacedRect {
    glm::vec2 pos, size;
};
// Where a design rectangle lands on `canvas`.
PlacedRect placeRect(glm::vec2 designPos, glm::vec2 designSize, Anchor anchor, const Canvas& canvas);
// Where a design point anchored to `anchor` lands.
glm::vec2 placePoint(glm::vec2 designPoint, Anchor anchor, const Canvas& canvas);

// Touch targets: 48 dp, about 9 mm, at the density of a phone whose screen of `window` pixels
// measures kPhoneDiagonalInches corner to corner.
inline constexpr float kPhoneDiagonalInches = 6.5f;
inline constexpr float kMinTouchDp = 48.0f;
float dpToWindowPixels(float dp, glm::vec2 window);

}  // namespace client
