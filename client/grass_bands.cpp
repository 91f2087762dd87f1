/*
 * Splits the screen's rows into bands and picks a mip level for each by casting rays from
 * neighbouring pixels to the ground and measuring how many texels lie between the hits. Both
 * public functions share levelAt(), so a band's level matches grassLevelAt() at the same pixel.
 */
#include "client/grass_bands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace client {
namespace {

constexpr int kBandRows = 16;  // rows a band holds before neighbours of one level are merged

// Where the view ray through window pixel `px` meets the ground, in world x and z.
std::optional<glm::vec2> groundAt(const glm::mat4& inverse, glm::vec2 viewport, glm::vec2 px, float groundY) {
    const glm::vec2 ndc = px / viewport * 2.0f - 1.0f;
    const glm::vec4 n = inverse * glm::vec4(ndc, -1.0f, 1.0f), f = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
    // The ray must start above the ground and end below it, which also keeps the divisor below
    // positive.
    if (!(a.y > groundY && b.y < groundY)) return std::nullopt;
    const glm::vec3 hit = glm::mix(a, b, (a.y - groundY) / (a.y - b.y));
    return glm::vec2(hit.x, hit.z);
}

int levelAt(const glm::mat4& inverse, glm::vec2 viewport, glm::vec2 px, float groundY, float texelsPerUnit, int levels) {
    const auto here = groundAt(inverse, viewport, px, groundY);
    const auto right = groundAt(inverse, viewport, px + glm::vec2(1.0f, 0.0f), groundY);
    const auto up = groundAt(inverse, viewport, px + glm::vec2(0.0f, 1.0f), groundY);
    if (!here || !right || !up) return levels - 1;
    const glm::vec2 footprint = (glm::abs(*right - *here) + glm::abs(*up - *here)) * texelsPerUnit;
    // The factor, about the square root of 2, adds half a level, so the floor rounds to the
    // nearest: 3 texels give 4.24, log2 2.08, level 2, while 2.5 give 3.54, log2 1.82, level 1.
    const float side = std::max(footprint.x, footprint.y) * 1.4142f;
    const int level = side < 1.0f ? 0 : int(std::floor(std::log2(side)));
    return std::clamp(level, 0, levels - 1);
}

}  // namespace

int grassLevelAt(const glm::mat4& viewProj, glm::vec2 viewport, glm::vec2 px, float groundY, float texelsPerUnit,
                 int levels) {
    return levelAt(glm::inverse(viewProj), viewport, px, groundY, texelsPerUnit, levels);
}

std::vector<GrassBand> grassBands(const glm::mat4& viewProj, glm::vec2 viewport, float groundY, float texelsPerUnit,
                                  int levels) {
    const glm::mat4 inverse = glm::inverse(viewProj);
    const int rows = std::max(1, int(viewport.y));
    std::vector<GrassBand> bands;
    for (int y0 = 0; y0 < rows; y0 += kBandRows) {
        const int y1 = std::min(rows, y0 + kBandRows);
        const glm::vec2 middle(std::floor(viewport.x * 0.5f) + 0.5f, float(y0 + y1) * 0.5f);
        const int level = levelAt(inverse, viewport, middle, groundY, texelsPerUnit, levels);
        // With 40 rows and levels 3, 3, 2, the result is rows 0 to 32 at level 3 and 32 to 40 at
        // level 2.
        if (!bands.empty() && bands.back().level == level) bands.back().y1 = y1;
        else bands.push_back({y0, y1, level});
    }
    return bands;
}

}  // namespace client
