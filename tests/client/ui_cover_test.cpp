// A shape's quad cut into the pieces that can show anything: every pixel the shape's shader
// colours lies in exactly one piece, and no piece reaches outside the quad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>

#include "client/ui_cover.h"

namespace ui_cover_test {

// The shape shader's coverage of a pixel centre (its distance to a rounded rectangle, and the
// ring's inner edge), as the UI's fragment shader works it out.
float shaderAlpha(glm::vec2 p, glm::vec2 lo, glm::vec2 hi, float radius, float ring) {
    const glm::vec2 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const float r = std::min(radius, std::min(half.x, half.y));
    const glm::vec2 q = glm::abs(p - mid) - (half - glm::vec2(r));
    const float d = std::hypot(std::max(q.x, 0.0f), std::max(q.y, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
    float a = std::clamp(0.5f - d, 0.0f, 1.0f);
    if (ring > 0.0f) a *= std::clamp(0.5f + d + ring, 0.0f, 1.0f);
    return a;
}

bool holds(const client::UiPiece& piece, glm::vec2 p) {
    return p.x >= piece.lo.x && p.x < piece.hi.x && p.y >= piece.lo.y && p.y < piece.hi.y;
}

struct Shape {
    const char* what;
    glm::vec2 lo, hi;
    float radius, ring;
    float mostShare;  // of the quad's pixels the pieces may hold
};

TEST(ShapeCover, EveryColouredPixelIsInExactlyOnePieceAndNoneOutsideTheQuad) {
    const std::vector<Shape> shapes = {
        {"joystick ring", {70, 460}, {270, 660}, 100, 3, 0.2f},
        {"button disc", {1102, 550}, {1238, 686}, 68, 0, 0.9f},
        {"button ring off the pixel grid", {1007.3f, 472.6f}, {1103.9f, 568.2f}, 48.3f, 4.5f, 0.45f},
        {"rounded button's rim", {1160, 12}, {1268, 102}, 18, 2, 0.3f},
        {"wide panel", {12, 10}, {232, 106}, 6, 0, 1.0f},
        {"square band", {0, 112}, {1280, 152}, 0, 0, 1.0f},
        {"ring thicker than its hole", {10, 10}, {30, 30}, 10, 9, 1.0f},
        {"thin line", {5.5f, 7.25f}, {300.5f, 9.25f}, 0, 0, 1.0f},
        {"small dot", {40.2f, 40.7f}, {54.2f, 54.7f}, 7, 0, 1.0f},
    };
    for (const Shape& s : shapes) {
        const std::vector<client::UiPiece> pieces = client::shapeCover(s.lo, s.hi, s.radius, s.ring);
        float held = 0.0f;
        for (const client::UiPiece& p : pieces) {
            EXPECT_GE(p.lo.x, s.lo.x) << s.what;
            EXPECT_GE(p.lo.y, s.lo.y) << s.what;
            EXPECT_LE(p.hi.x, s.hi.x) << s.what;
            EXPECT_LE(p.hi.y, s.hi.y) << s.what;
            held += (p.hi.x - p.lo.x) * (p.hi.y - p.lo.y);
        }
        int misses = 0, twice = 0;
        for (float y = std::floor(s.lo.y) - 2.0f; y < s.hi.y + 2.0f; y += 1.0f)
            for (float x = std::floor(s.lo.x) - 2.0f; x < s.hi.x + 2.0f; x += 1.0f) {
                const glm::vec2 centre{x + 0.5f, y + 0.5f};
                const auto in = std::count_if(pieces.begin(), pieces.end(), [&](const auto& p) { return holds(p, centre); });
                const bool inQuad = centre.x >= s.lo.x && centre.x < s.hi.x && centre.y >= s.lo.y && centre.y < s.hi.y;
                if (inQuad && in == 0 && shaderAlpha(centre, s.lo, s.hi, s.radius, s.ring) > 0.0f) ++misses;
                if (in > 1) ++twice;
            }
        EXPECT_EQ(misses, 0) << s.what << ": coloured pixels left out";
        EXPECT_EQ(twice, 0) << s.what << ": pixels blended twice";
        EXPECT_LE(held, s.mostShare * (s.hi.x - s.lo.x) * (s.hi.y - s.lo.y)) << s.what << ": too little cut away";
    }
}

}  // namespace ui_cover_test
