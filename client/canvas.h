#pragma once
// The 1280 x 720 virtual canvas that the game's UI is laid out on, scaled uniformly into the
// window and centred (letterboxed), and the mapping of window pixels to canvas points and back.
#include <glm/vec2.hpp>

namespace client {

inline constexpr float kCanvasW = 1280.0f;
inline constexpr float kCanvasH = 720.0f;

struct Canvas {
    float scale = 1.0f;         // window pixels per canvas point
    glm::vec2 offset{0.0f};     // window pixel of the canvas' top-left corner
    glm::vec2 window{kCanvasW, kCanvasH};

    glm::vec2 toCanvas(glm::vec2 windowPx) const { return (windowPx - offset) / scale; }
    glm::vec2 toWindow(glm::vec2 canvasPt) const { return canvasPt * scale + offset; }
    // Whether a window pixel lies on the canvas (not on the bars beside or above it).
    bool contains(glm::vec2 windowPx) const;
};

// The largest uniform fit of the canvas into a window of `width` x `height` pixels.
Canvas fitCanvas(int width, int height);

}  // namespace client
