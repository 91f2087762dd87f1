#pragma once
// Building a Detour navigation mesh from walkable rectangles (engine internal).
#include <string>
#include <vector>

#include "platform/math.h"

class dtNavMesh;

namespace pf {

// A flat walkable rectangle: centre (its y is the walking height) and size along x and z.
struct NavRect {
    Vec3 centre{0.0f};
    float sizeX = 0.0f;
    float sizeZ = 0.0f;
};

struct NavMeshSettings {
    float cellSize = 0.1f;     // grown automatically for very large areas
    float cellHeight = 0.1f;
    float agentRadius = 0.15f; // the walkable area keeps this far from open edges
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;
};

// Returns the mesh (free it with dtFreeNavMesh), or null with `error` set. A list of no
// rectangles with any area is a failure too; callers that accept "no mesh" test that first.
dtNavMesh* buildNavMesh(const std::vector<NavRect>& rects, const NavMeshSettings& settings,
                        std::string* error);

}  // namespace pf
