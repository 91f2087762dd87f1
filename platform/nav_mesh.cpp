// Recast pipeline for flat rectangles: triangles -> heightfield -> compact heightfield ->
// regions -> contours -> polygon mesh -> detail mesh -> Detour mesh data (one tile).
#include "platform/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/math.h"

namespace pf {
namespace {

constexpr float kMaxCells = 4.0e6f;  // keeps memory and build time bounded for huge surfaces
// An agent's height, climb or radius in cells never needs more than the grid's side.
constexpr int kMaxWalkableCells = 4096;
constexpr unsigned short kWalkFlag = 1;

struct HeightfieldDel { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDel { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDel { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyDel { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDel { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    int vertCount() const { return int(verts.size() / 3); }
    int triCount() const { return int(tris.size() / 3); }
};

// Two upward-facing triangles per rectangle (Recast takes counter-clockwise seen from above
// in its own winding: (x0,z0) (x0,z1) (x1,z1) and (x0,z0) (x1,z1) (x1,z0)).
Soup triangulate(const std::vector<NavRect>& rects) {
    Soup s;
    for (const NavRect& r : rects) {
        float hx = std::abs(r.sizeX) * 0.5f, hz = std::abs(r.sizeZ) * 0.5f;
        if (hx <= 0.0f || hz <= 0.0f) continue;
        int base = s.vertCount();
        const float x0 = r.centre.x - hx, x1 = r.centre.x + hx;
        const float z0 = r.centre.z - hz, z1 = r.centre.z + hz;
        const float y = r.centre.y;
        s.verts.insert(s.verts.end(), {x0, y, z0, x0, y, z1, x1, y, z1, x1, y, z0});
        s.tris.insert(s.tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return s;
}

bool fail(std::string* error, const char* what) {
    if (error) *error = std::string("navigation mesh: ") + what;
    return false;
}

rcConfig makeConfig(const Soup& soup, const NavMeshSettings& st) {
    rcConfig cfg{};
    rcCalcBounds(soup.verts.data(), soup.vertCount(), cfg.bmin, cfg.bmax);
    float area = (cfg.bmax[0] - cfg.bmin[0]) * (cfg.bmax[2] - cfg.bmin[2]);
    cfg.cs = std::max(st.cellSize, std::sqrt(area / kMaxCells));
    cfg.ch = st.cellHeight;
    // Half a cell below the lowest surface: its spans then top out exactly at its height
    // once the mesh is shifted back down by the same half cell (see buildDetour).
    cfg.bmin[1] -= cfg.ch * 0.5f;
    cfg.bmax[1] += st.agentHeight + cfg.ch;
    cfg.walkableSlopeAngle = 45.0f;
    cfg.walkableHeight = boundedInt(std::ceil(st.agentHeight / cfg.ch), 0, kMaxWalkableCells);
    cfg.walkableClimb = boundedInt(std::floor(st.agentClimb / cfg.ch), 0, kMaxWalkableCells);
    cfg.walkableRadius = boundedInt(std::ceil(st.agentRadius / cfg.cs), 0, kMaxWalkableCells);
    cfg.maxEdgeLen = 0;  // no edge splitting: an open pitch stays a handful of large polygons
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

struct RecastMeshes {
    std::unique_ptr<rcPolyMesh, PolyDel> poly;
    std::unique_ptr<rcPolyMeshDetail, DetailDel> detail;
};

bool buildRecast(rcContext& ctx, const Soup& soup, const rcConfig& cfg, RecastMeshes& out,
                 std::string* error) {
    std::unique_ptr<rcHeightfield, HeightfieldDel> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail(error, "cannot allocate the heightfield");
    std::vector<unsigned char> areas(size_t(soup.triCount()), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), soup.vertCount(),
                            soup.tris.data(), soup.triCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), soup.vertCount(), soup.tris.data(), areas.data(),
                              soup.triCount(), *hf, cfg.walkableClimb))
        return fail(error, "cannot rasterize the surfaces");
    // No ledge filter: the surfaces are flat and surfaces apart by more than a climb do not
    // connect anyway, so it would only take one more cell off every open edge.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDel> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail(error, "cannot build the compact heightfield");
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail(error, "cannot erode the walkable area");
    // Monotone partitioning needs no distance field; on open rectangles it gives the same
    // few regions as watershed at a fraction of the cost.
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail(error, "cannot build regions");

    std::unique_ptr<rcContourSet, ContourDel> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail(error, "cannot build contours");
    if (cset->nconts == 0) return fail(error, "the surfaces leave no walkable area");
    out.poly.reset(rcAllocPolyMesh());
    if (!out.poly || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *out.poly))
        return fail(error, "cannot build polygons");
    out.detail.reset(rcAllocPolyMeshDetail());
    if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.poly, *chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out.detail))
        return fail(error, "cannot build the detail mesh");
    return true;
}

// The Detour mesh data of the Recast meshes, in `out`.
bool buildDetour(RecastMeshes& m, const rcConfig& cfg, const NavMeshSettings& st, std::vector<unsigned char>* out,
                 std::string* error) {
    rcPolyMesh& pm = *m.poly;
    rcPolyMeshDetail& dm = *m.detail;
    for (int i = 0; i < pm.npolys; ++i) {
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        pm.areas[i] = 0;
    }
    // Spans top out one cell above where they start; undo the half-cell bias of the bounds.
    const float shift = cfg.ch * 0.5f;
    pm.bmin[1] -= shift;
    pm.bmax[1] -= shift;
    for (int i = 0; i < dm.nverts; ++i) dm.verts[i * 3 + 1] -= shift;

    dtNavMeshCreateParams p{};
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = dm.meshes;
    p.detailVerts = dm.verts;
    p.detailVertsCount = dm.nverts;
    p.detailTris = dm.tris;
    p.detailTriCount = dm.ntris;
    p.walkableHeight = st.agentHeight;
    p.walkableRadius = st.agentRadius;
    p.walkableClimb = st.agentClimb;
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        fail(error, "cannot create the Detour mesh data");
        return false;
    }
    out->assign(data, data + size);
    dtFree(data);
    return true;
}

// A mesh on its own copy of `data` (the mesh writes its links into the data it is given).
dtNavMesh* meshFromData(const std::vector<unsigned char>& data, std::string* error) {
    auto* copy = static_cast<unsigned char*>(dtAlloc(int(data.size()), DT_ALLOC_PERM));
    dtNavMesh* mesh = copy ? dtAllocNavMesh() : nullptr;
    if (copy) std::memcpy(copy, data.data(), data.size());
    if (!mesh || dtStatusFailed(mesh->init(copy, int(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        dtFreeNavMesh(mesh);
        fail(error, "cannot initialise the Detour mesh");
        return nullptr;
    }
    return mesh;
}

// The rectangles and settings a mesh was built from, bit for bit.
std::vector<float> meshKey(const std::vector<NavRect>& rects, const NavMeshSettings& st) {
    std::vector<float> key{st.cellSize, st.cellHeight, st.agentRadius, st.agentHeight, st.agentClimb};
    for (const NavRect& r : rects) key.insert(key.end(), {r.centre.x, r.centre.y, r.centre.z, r.sizeX, r.sizeZ});
    return key;
}

// The last mesh built, kept as its data: a process that loads the same scene again (the next
// match of a statistics run's player, a scene loaded anew) skips the build, which always gives
// the same data for the same input.
struct BuiltMesh {
    std::mutex lock;
    std::vector<float> key;
    std::vector<unsigned char> data;
};

BuiltMesh& lastBuilt() {
    static BuiltMesh built;
    return built;
}

}  // namespace

dtNavMesh* buildNavMesh(const std::vector<NavRect>& rects, const NavMeshSettings& settings,
                        std::string* error) {
    std::vector<float> key = meshKey(rects, settings);
    BuiltMesh& built = lastBuilt();
    {
        std::lock_guard<std::mutex> hold(built.lock);
        if (!built.data.empty() && built.key.size() == key.size() &&
            std::memcmp(built.key.data(), key.data(), key.size() * sizeof(float)) == 0)
            return meshFromData(built.data, error);
    }
    Soup soup = triangulate(rects);
    if (soup.tris.empty()) {
        fail(error, "no walkable surface has an area");
        return nullptr;
    }
    rcContext ctx(false);
    rcConfig cfg = makeConfig(soup, settings);
    // Surfaces far out or far too small leave a grid of no cells, which Recast cannot take.
    bool finite = std::isfinite(cfg.cs) && cfg.cs > 0.0f;
    for (int i = 0; i < 3; ++i) finite = finite && std::isfinite(cfg.bmin[i]) && std::isfinite(cfg.bmax[i]);
    if (!finite || cfg.width < 1 || cfg.height < 1 || double(cfg.width) * cfg.height > 2.0 * kMaxCells) {
        fail(error, "the surfaces span no grid of cells (too small, too large or too far out)");
        return nullptr;
    }
    RecastMeshes meshes;
    std::vector<unsigned char> data;
    if (!buildRecast(ctx, soup, cfg, meshes, error) || !buildDetour(meshes, cfg, settings, &data, error)) return nullptr;
    dtNavMesh* mesh = meshFromData(data, error);
    if (mesh) {
        std::lock_guard<std::mutex> hold(built.lock);
        built.key = std::move(key);
        built.data = std::move(data);
    }
    return mesh;
}

}  // namespace pf
