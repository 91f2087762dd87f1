#pragma once
// A navigation mesh of one flat convex polygon, as a plain open pitch gives: the polygon nearest
// a point inside its outline is that polygon, and the point on it is the point at the polygon's
// level, exactly what the navigation library's search returns (every vertex of a flat polygon
// has the same height, so its height query gives that height to the bit). Points near the edges
// or off the outline still ask the library. Each navigation backend reads the polygon from its
// library's mesh and answers such searches here without asking the library.
#include <vector>

#include "platform/math.h"

namespace pf {

struct FlatPolygon {
    bool known = false;
    unsigned int ref = 0;  // the library's reference to the polygon
    float level = 0.0f;
    std::vector<float> outline;  // x, z of each corner, counter-clockwise seen from above
    std::vector<float> margins;  // per edge (the one ending at each corner): kInsideMargin times its length

    // A box inside the outline whose corners all hold well: every point in it holds well too,
    // the outline being convex. Empty (min above max) when no such box was found.
    float boxMin[2] = {1.0f, 1.0f}, boxMax[2] = {0.0f, 0.0f};

    // True when (x, z) lies inside every edge by kInsideMargin.
    bool holdsWell(float x, float z) const {
        if (x >= boxMin[0] && x <= boxMax[0] && z >= boxMin[1] && z <= boxMax[1]) return true;
        return holdsWellOfEdges(x, z);
    }

    bool holdsWellOfEdges(float x, float z) const {
        const size_t n = outline.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float ex = outline[i * 2] - outline[j * 2], ez = outline[i * 2 + 1] - outline[j * 2 + 1];
            const float px = x - outline[j * 2], pz = z - outline[j * 2 + 1];
            // Left of the edge by more than the margin (times the edge's length).
            if (ez * px - ex * pz > -margins[i]) return false;
        }
        return true;
    }

    // Whether the library's search round `point` within the half extents (x, y, z) surely
    // finds this polygon and, on it, the point at its level under or over `point`.
    bool answers(Vec3 point, const float* extents) const;
};

// A point this far inside every edge of a polygon is inside it beyond any rounding doubt.
constexpr float kInsideMargin = 0.01f;

// The polygon of these corners (x, z of each, wound either way), at `level`, known to the
// library as `ref`.
FlatPolygon flatPolygonFrom(std::vector<float> corners, float level, unsigned int ref);

}  // namespace pf
