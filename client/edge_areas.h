#pragma once
// Where the finished scene has edges worth smoothing: the screen over everything standing on
// the pitch (footballers, the ball, goals, boards, stands). The grass and its markings need no
// smoothing (the markings blend their own edges), so the edge filter runs only here and the rest
// of the frame goes to the screen as a plain copy, each pixel written once. Boxes in the world are projected to the
// screen and marked on a grid of tiles; the marked tiles come back as a few rectangles.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace client {

class EdgeAreas {
public:
    static constexpr int kTile = 16;  // pixels a side of a tile

    // Starts a frame of `width` x `height` pixels seen through `viewProj`.
    void begin(const glm::mat4& viewProj, int width, int height);
    // Marks the screen over the world box [lo, hi]. A box much longer than it is wide is taken
    // in pieces, so a long board seen at a slant marks a strip of the screen, not its whole
    // bounding rectangle.
    void addBox(glm::vec3 lo, glm::vec3 hi);
    // Marks the box of a unit shape (cube or sphere) centred on `model`'s origin.
    void addShape(const glm::mat4& model);
    // The marked tiles as rectangles (x0, y0, x1, y1 in pixels from the lower left): each run
    // of marked tiles along a row of tiles, joined with the runs above and below it that span
    // the same columns.
    const std::vector<glm::vec4>& rects();
    // The rest of the screen, the tiles not marked, as rectangles of the same kind: together
    // with rects() every pixel is in exactly one.
    const std::vector<glm::vec4>& plainRects();
    // The share of the screen's tiles marked.
    float coverage() const;

private:
    void markPiece(glm::vec3 lo, glm::vec3 hi);
    // The tiles whose mark is `value` as rectangles.
    void runs(unsigned char value, std::vector<glm::vec4>& out) const;
    glm::mat4 viewProj_{1.0f};
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    std::vector<unsigned char> marked_;
    std::vector<glm::vec4> rects_, plain_;
};

}  // namespace client
