// Where the edge filter runs: the screen over boxes in the world, on a grid of tiles.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "client/edge_areas.h"

namespace {

constexpr int kW = 320, kH = 160;

// A camera at (0, 2, 10) looking at the origin.
glm::mat4 view() {
    return glm::perspective(glm::radians(50.0f), float(kW) / float(kH), 0.05f, 200.0f) *
           glm::lookAt(glm::vec3(0, 2, 10), glm::vec3(0), glm::vec3(0, 1, 0));
}

// Whether the pixel (x, y), from the lower left, lies in one of the rectangles.
bool covered(const std::vector<glm::vec4>& rects, float x, float y) {
    for (const glm::vec4& r : rects)
        if (x >= r.x && x < r.z && y >= r.y && y < r.w) return true;
    return false;
}

glm::vec2 pixel(glm::vec3 p) {
    const glm::vec4 c = view() * glm::vec4(p, 1.0f);
    return (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(kW, kH);
}

TEST(EdgeAreas, ABoxInViewMarksItsPixelsAndLittleMore) {
    client::EdgeAreas areas;
    areas.begin(view(), kW, kH);
    areas.addBox({-0.5f, 0.0f, -0.5f}, {0.5f, 1.8f, 0.5f});
    const auto& rects = areas.rects();
    for (glm::vec3 corner : {glm::vec3(-0.5f, 0, 0.5f), glm::vec3(0.5f, 1.8f, 0.5f), glm::vec3(0, 0.9f, 0)}) {
        const glm::vec2 p = pixel(corner);
        EXPECT_TRUE(covered(rects, p.x, p.y)) << p.x << " " << p.y;
    }
    EXPECT_FALSE(covered(rects, 5, 5));
    EXPECT_FALSE(covered(rects, kW - 5, kH - 5));
    EXPECT_LT(areas.coverage(), 0.25f);
    EXPECT_GT(areas.coverage(), 0.0f);
}

TEST(EdgeAreas, NothingBehindTheCameraOrBesideTheView) {
    client::EdgeAreas areas;
    areas.begin(view(), kW, kH);
    areas.addBox({-1, 0, 12}, {1, 2, 14});    // behind the camera
    areas.addBox({40, 0, -1}, {42, 2, 1});    // far off to the side
    areas.addBox({-1, 0, 9}, {1, 0.5f, 11});  // under the camera, reaching behind it, out of view below
    EXPECT_TRUE(areas.rects().empty());
    EXPECT_EQ(areas.coverage(), 0.0f);
}

TEST(EdgeAreas, ALongBoardAtASlantMarksAStripNotItsBoundingRectangle) {
    client::EdgeAreas areas;
    areas.begin(view(), kW, kH);
    // A low board running away from the camera on the right.
    areas.addBox({3.0f, 0.0f, -30.0f}, {3.2f, 0.8f, 8.0f});
    const glm::vec2 nearEnd = pixel({3.1f, 0.4f, 2.0f}), farEnd = pixel({3.1f, 0.4f, -29.0f});
    EXPECT_TRUE(covered(areas.rects(), nearEnd.x, nearEnd.y));
    EXPECT_TRUE(covered(areas.rects(), farEnd.x, farEnd.y));
    // The corner of the two ends' bounding rectangle away from the board stays clear.
    EXPECT_FALSE(covered(areas.rects(), farEnd.x, nearEnd.y));
}

// The filtered rectangles and the plainly copied ones share the screen out between them: every
// pixel in exactly one, with a screen whose sides are not whole tiles and several boxes whose
// runs of tiles meet, part and join again from row to row.
TEST(EdgeAreas, TheFilteredAndThePlainRectanglesCoverEachPixelOnce) {
    constexpr int w = kW + 7, h = kH + 5;
    client::EdgeAreas areas;
    areas.begin(view(), w, h);
    areas.addBox({-0.5f, 0.0f, -0.5f}, {0.5f, 1.8f, 0.5f});
    areas.addBox({-3.0f, 0.0f, -2.0f}, {-2.2f, 0.6f, -1.4f});
    areas.addBox({1.0f, 0.0f, -1.0f}, {1.6f, 2.6f, -0.4f});
    areas.addBox({3.0f, 0.0f, -30.0f}, {3.2f, 0.8f, 8.0f});
    const std::vector<glm::vec4> edges = areas.rects(), plain = areas.plainRects();
    ASSERT_FALSE(edges.empty());
    ASSERT_FALSE(plain.empty());
    int twice = 0, never = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int in = 0;
            for (const auto* list : {&edges, &plain})
                for (const glm::vec4& r : *list) in += (x + 0.5f >= r.x && x + 0.5f < r.z && y + 0.5f >= r.y && y + 0.5f < r.w);
            twice += in > 1;
            never += in == 0;
        }
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(never, 0);
    // Runs spanning the same columns row after row are one rectangle: the plain part of a screen
    // with a few boxes on it is far fewer rectangles than it has rows of tiles times runs.
    EXPECT_LT(plain.size(), size_t(2 * (h + client::EdgeAreas::kTile - 1) / client::EdgeAreas::kTile));
}

TEST(EdgeAreas, ABarWiderThanTheViewJustInFrontMarksTheScreenAcross) {
    client::EdgeAreas areas;
    areas.begin(view(), kW, kH);
    // Half a metre in front of the camera at its height, reaching past both sides of the view:
    // no corner is in view, yet the bar crosses the whole screen.
    areas.addBox({-0.95f, 1.9f, 9.4f}, {0.95f, 2.1f, 9.5f});
    for (float x : {5.0f, kW * 0.5f, kW - 5.0f}) EXPECT_TRUE(covered(areas.rects(), x, kH * 0.5f)) << x;
    EXPECT_FALSE(covered(areas.rects(), kW * 0.5f, 5.0f));
}

}  // namespace
