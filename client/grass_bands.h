#pragma once
// The grass's detail tile is read from the mip level whose texels are about a pixel. A software
// renderer reads a texture far faster when every pixel of a draw reads the same level, and on
// flat ground seen without roll that level depends on the screen row almost alone: so the
// ground is drawn in bands of rows, each with the level its middle row needs.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace client {

struct GrassBand {
    int y0 = 0, y1 = 0;  // rows from y0 up to (not including) y1, counted from the bottom
    int level = 0;
};

// The detail level a pixel at `px` (window pixels from the bottom left) needs on the ground
// plane y = `groundY`, for a tile of `texelsPerUnit` texels a world unit with `levels` levels:
// the level nearest log2 of the larger of the texel footprint's two sides (each the sum of its
// changes over one pixel right and one pixel up), the coarsest where the pixel sees no ground.
int grassLevelAt(const glm::mat4& viewProj, glm::vec2 viewport, glm::vec2 px, float groundY, float texelsPerUnit,
                 int levels);

// The screen's rows from bottom to top in bands, each band's level that of its middle row at
// the screen's middle column; neighbouring bands of one level are merged.
std::vector<GrassBand> grassBands(const glm::mat4& viewProj, glm::vec2 viewport, float groundY, float texelsPerUnit,
                                  int levels);

}  // namespace client
