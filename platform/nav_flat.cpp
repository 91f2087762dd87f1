#include "platform/nav_flat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pf {
namespace {

// The share of the flat polygon's size its quick inner box is drawn in by on each side.
constexpr float kBoxInset = 0.001f;
// The mesh's boxes are kept in steps of a cell height; a point this much nearer than the search
// box's half height to the polygon's level is found by the library's box search for certain.
constexpr float kLevelMargin = 0.5f;

}  // namespace

bool FlatPolygon::answers(Vec3 point, const float* extents) const {
    return known && std::abs(point.y - level) <= extents[1] - kLevelMargin && holdsWell(point.x, point.z);
}

FlatPolygon flatPolygonFrom(std::vector<float> corners, float level, unsigned int ref) {
    FlatPolygon flat;
    flat.outline = std::move(corners);
    const size_t n = flat.outline.size() / 2;
    if (n < 3) return flat;
    // The library winds polygons clockwise seen from above (x right, z down the page): turn
    // the outline so that the inside is left of every edge.
    float area = 0.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        area += flat.outline[j * 2] * flat.outline[i * 2 + 1] - flat.outline[i * 2] * flat.outline[j * 2 + 1];
    if (area < 0.0f)
        for (size_t i = 0; i < n / 2; ++i) {
            std::swap(flat.outline[i * 2], flat.outline[(n - 1 - i) * 2]);
            std::swap(flat.outline[i * 2 + 1], flat.outline[(n - 1 - i) * 2 + 1]);
        }
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float ex = flat.outline[i * 2] - flat.outline[j * 2], ez = flat.outline[i * 2 + 1] - flat.outline[j * 2 + 1];
        flat.margins.push_back(kInsideMargin * std::sqrt(ex * ex + ez * ez));
    }
    // The outline's bounding box drawn in by a little more than the margin; kept if its
    // corners hold well (a rectangular pitch's always do).
    float lo[2] = {flat.outline[0], flat.outline[1]}, hi[2] = {lo[0], lo[1]};
    for (size_t i = 0; i < n; ++i)
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::min(lo[a], flat.outline[i * 2 + a]);
            hi[a] = std::max(hi[a], flat.outline[i * 2 + a]);
        }
    for (int a = 0; a < 2; ++a) {
        const float inset = kBoxInset * (hi[a] - lo[a]) + 2.0f * kInsideMargin;
        lo[a] += inset;
        hi[a] -= inset;
    }
    if (lo[0] < hi[0] && lo[1] < hi[1] && flat.holdsWellOfEdges(lo[0], lo[1]) && flat.holdsWellOfEdges(lo[0], hi[1]) &&
        flat.holdsWellOfEdges(hi[0], lo[1]) && flat.holdsWellOfEdges(hi[0], hi[1]))
        for (int a = 0; a < 2; ++a) {
            flat.boxMin[a] = lo[a];
            flat.boxMax[a] = hi[a];
        }
    flat.known = true;
    flat.ref = ref;
    flat.level = level;
    return flat;
}

}  // namespace pf
