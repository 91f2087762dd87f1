#pragma once
// The pieces of a shape's quad that can show anything. A rounded rectangle or a circle (filled,
// or only its ring) is drawn by a shader that discards every pixel it leaves clear, but a
// software renderer still shades each of them: a ring's quad is mostly the empty middle, a
// circle's has four empty corners. The quad is cut into bands of rows; in each band only the
// columns the shape can reach are kept, less the middle a ring leaves empty. The pieces never
// overlap and together hold every pixel the shape colours, so blending them gives the picture
// the whole quad gives.
#include <vector>

#include <glm/vec2.hpp>

namespace client {

struct UiPiece {
    glm::vec2 lo, hi;  // window pixels
};

// Rows a band holds at the most: taller bands keep fewer pieces, shorter ones fewer pixels.
constexpr float kCoverBandRows = 12.0f;

// The pieces of the quad [lo, hi] (window pixels) of a shape with corner `radius` (at most half
// the quad's shorter side) and `ring` width (0: filled), top to bottom. The whole quad as one
// piece when cutting it would save too little to pay for the pieces.
std::vector<UiPiece> shapeCover(glm::vec2 lo, glm::vec2 hi, float radius, float ring);

}  // namespace client
