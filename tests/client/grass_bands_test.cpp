// The grass is drawn in bands of screen rows, each reading its detail from one mip level: the
// bands must cover the screen once, bottom to top, and give nearly every pixel the level it
// would pick for itself from its own footprint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "client/grass_bands.h"

namespace {

constexpr float kTexelsPerUnit = 256.0f / 2.5f;
constexpr int kLevels = 9;

struct ViewCase {
    const char* name;
    glm::vec3 eye, target;
    float fovDegrees;
    glm::vec2 viewport;
};

TEST(GrassBands, CoverTheScreenAndGiveNearlyEveryPixelItsOwnLevel) {
    const ViewCase cases[] = {
        {"high side view", {-28.0f, 16.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 30.0f, {1280, 720}},
        {"near view, phone", {-9.0f, 4.0f, 3.0f}, {0.0f, 0.0f, 5.0f}, 40.0f, {2340, 1080}},
        {"low view over the horizon", {-20.0f, 2.0f, 0.0f}, {10.0f, 3.0f, 0.0f}, 50.0f, {800, 480}},
        {"straight down", {0.0f, 30.0f, 0.01f}, {0.0f, 0.0f, 0.0f}, 30.0f, {1280, 720}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::mat4 viewProj = glm::perspective(glm::radians(c.fovDegrees), c.viewport.x / c.viewport.y, 0.05f, 250.0f) *
                                   glm::lookAt(c.eye, c.target, glm::vec3(0, 1, 0));
        const auto bands = client::grassBands(viewProj, c.viewport, 0.0f, kTexelsPerUnit, kLevels);
        ASSERT_FALSE(bands.empty());
        EXPECT_EQ(bands.front().y0, 0);
        EXPECT_EQ(bands.back().y1, int(c.viewport.y));
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_LT(bands[i].y0, bands[i].y1);
            EXPECT_GE(bands[i].level, 0);
            EXPECT_LT(bands[i].level, kLevels);
            if (i > 0) {
                EXPECT_EQ(bands[i].y0, bands[i - 1].y1);
                EXPECT_NE(bands[i].level, bands[i - 1].level);
                // Without roll, rows higher up the screen see the ground farther away.
                EXPECT_GT(bands[i].level, bands[i - 1].level);
            }
        }
        // Pixels over the whole screen: none more than a level off its own, few off at all.
        int sampled = 0, off = 0;
        for (const client::GrassBand& band : bands)
            for (int y = band.y0; y < band.y1; y += 5)
                for (float x : {0.5f, c.viewport.x * 0.25f, c.viewport.x * 0.5f, c.viewport.x * 0.75f, c.viewport.x - 1.5f}) {
                    const int own = client::grassLevelAt(viewProj, c.viewport, {x, y + 0.5f}, 0.0f, kTexelsPerUnit, kLevels);
                    ++sampled;
                    EXPECT_LE(std::abs(own - band.level), 1) << "pixel " << x << ", " << y;
                    off += own != band.level;
                }
        EXPECT_LT(off, sampled / 5) << off << " of " << sampled << " pixels read another level than their own";
    }
}

}  // namespace
