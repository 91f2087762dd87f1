// The desktop's crowd: the Detour library's crowd on a mesh that Recast builds from the
// walkable rectangles (platform/nav_mesh.cpp).
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/nav_crowd.h"

namespace pf {
namespace {

// A point this far inside every edge of a polygon is inside it beyond any rounding doubt.
constexpr float kInsideMargin = 0.01f;
// An agent left out of an update is farther than every agent's neighbour range by this much.
constexpr float kApartMargin = 0.1f;
// The library gathers at most this many agents around each one; with more agents in the crowd,
// leaving one out could let another in, so nobody is left out.
constexpr int kNeighbourGatherCap = 32;
// The mesh's boxes are kept in steps of a cell height; a point this much nearer than the search
// box's half height to the polygon's level is found by the library's box search for certain.
constexpr float kLevelMargin = 0.5f;

struct MeshDel { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
struct QueryDel { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };
struct CrowdDel { void operator()(dtCrowd* p) const { dtFreeCrowd(p); } };

Vec3 fromDt(const float* v) { return {v[0], v[1], v[2]}; }

dtCrowdAgentParams toDetour(const CrowdAgentParams& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.queryRange;
    p.pathOptimizationRange = a.pathRange;
    p.separationWeight = a.separationWeight;
    p.updateFlags = static_cast<unsigned char>(a.flags);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

// A mesh of one flat convex polygon, as a plain open pitch gives: the polygon nearest a point
// inside its outline is that polygon, and the point on it is the point at the polygon's level,
// exactly what the library's search returns (every vertex of a flat polygon has the same height,
// so its height query gives that height to the bit). Points near the edges or off the outline
// still ask the library.
struct FlatPolygon {
    bool known = false;
    dtPolyRef ref = 0;
    float level = 0.0f;
    std::vector<float> outline;  // x, z of each corner, counter-clockwise seen from above
    std::vector<float> margins;  // per edge (the one ending at each corner): kInsideMargin times its length

    // True when (x, z) lies inside every edge by kInsideMargin.
    bool holdsWell(float x, float z) const {
        const size_t n = outline.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float ex = outline[i * 2] - outline[j * 2], ez = outline[i * 2 + 1] - outline[j * 2 + 1];
            const float px = x - outline[j * 2], pz = z - outline[j * 2 + 1];
            // Left of the edge by more than the margin (times the edge's length).
            if (ez * px - ex * pz > -margins[i]) return false;
        }
        return true;
    }
};

// What the mesh offers as one flat polygon; `known` stays false for any other mesh.
FlatPolygon flatPolygonOf(const dtNavMesh& mesh, const dtQueryFilter& filter) {
    FlatPolygon flat;
    if (mesh.getMaxTiles() < 1) return flat;
    const dtMeshTile* tile = mesh.getTile(0);
    if (!tile || !tile->header || tile->header->polyCount != 1 || tile->header->detailMeshCount != 1) return flat;
    const dtPoly& poly = tile->polys[0];
    const dtPolyRef ref = mesh.getPolyRefBase(tile);
    if (poly.getType() != DT_POLYTYPE_GROUND || (poly.flags & filter.getIncludeFlags()) == 0 ||
        (poly.flags & filter.getExcludeFlags()) != 0 || poly.vertCount < 3) return flat;
    const float level = tile->verts[poly.verts[0] * 3 + 1];
    for (int i = 0; i < tile->header->vertCount; ++i)
        if (tile->verts[i * 3 + 1] != level) return flat;
    for (int i = 0; i < tile->header->detailVertCount; ++i)
        if (tile->detailVerts[i * 3 + 1] != level) return flat;
    for (int i = 0; i < poly.vertCount; ++i) {
        const float* v = &tile->verts[poly.verts[i] * 3];
        flat.outline.insert(flat.outline.end(), {v[0], v[2]});
    }
    // The library winds polygons clockwise seen from above (x right, z down the page): turn
    // the outline so that the inside is left of every edge.
    float area = 0.0f;
    const size_t n = flat.outline.size() / 2;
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
    flat.known = true;
    flat.ref = ref;
    flat.level = level;
    return flat;
}

class DetourCrowd final : public Crowd {
public:
    bool build(const std::vector<NavRect>& rects, std::string* error) override {
        crowd_.reset();
        query_.reset();
        mesh_.reset(buildNavMesh(rects, NavMeshSettings{}, error));
        if (!mesh_) return false;
        query_.reset(dtAllocNavMeshQuery());
        if (!query_ || dtStatusFailed(query_->init(mesh_.get(), 512))) {
            if (error) *error = "navigation mesh: cannot create the mesh query";
            mesh_.reset();
            query_.reset();
            return false;
        }
        crowd_.reset(dtAllocCrowd());
        slotsUsed_ = 0;
        crowd_->init(kMaxCrowdAgents, kMaxCrowdAgentRadius, mesh_.get());
        for (int i = 0; i < kMaxCrowdAgents; ++i) slots_[i] = crowd_->getEditableAgent(i);
        dtObstacleAvoidanceParams oa = *crowd_->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 1;
        crowd_->setObstacleAvoidanceParams(0, &oa);
        flat_ = flatPolygonOf(*mesh_, filter_);
        return true;
    }

    bool nearest(Vec3 point, const float* extents, Vec3* onMesh) const override {
        dtPolyRef ref;
        return nearestPoly(point, extents, &ref, onMesh);
    }

    int add(Vec3 position, const CrowdAgentParams& params) override {
        const float p[3] = {position.x, position.y, position.z};
        const dtCrowdAgentParams dp = toDetour(params);
        const int index = crowd_->addAgent(p, &dp);
        slotsUsed_ = std::max(slotsUsed_, index + 1);
        return index;
    }

    void remove(int index) override { crowd_->removeAgent(index); }

    void setParams(int index, const CrowdAgentParams& params) override {
        const dtCrowdAgentParams dp = toDetour(params);
        crowd_->updateAgentParameters(index, &dp);
    }

    bool moveTo(int index, Vec3 destination, const float* extents, Vec3* target) override {
        dtPolyRef ref;
        if (!nearestPoly(destination, extents, &ref, target)) return false;
        const float t[3] = {target->x, target->y, target->z};
        crowd_->requestMoveTarget(index, ref, t);
        return true;
    }

    void halt(int index) override {
        crowd_->resetMoveTarget(index);
        dtCrowdAgent* ag = slots_[index];
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
    }

    void update(float dt) override {
        const int left = leaveOut_ && flat_.known ? setAsideStill() : 0;
        crowd_->update(dt, nullptr);
        for (int k = 0; k < left; ++k) agentsAside_[k]->active = true;
        leftOut_ += left;
    }

    void setLeaveOutStill(bool on) override { leaveOut_ = on; }
    long leftOut() const override { return leftOut_; }

    CrowdAgentState state(int index) const override {
        const dtCrowdAgent* ag = slots_[index];
        return {fromDt(ag->npos), fromDt(ag->vel), ag->nneis};
    }

private:
    // Takes out of the next update (by marking them inactive for its length) the agents it would
    // leave exactly as they are: standing with no move request and no velocity, without
    // avoidance sampling, well inside the one flat polygon (so the move along the surface ends
    // where it starts, at the polygon's height) and with nobody within either one's neighbour
    // range (so no agent finds it, it finds nobody and nothing pushes it). Those the update
    // still runs see the same neighbours in the same order. Returns how many it took out.
    int setAsideStill() {
        const int count = slotsUsed_;
        int active = 0, still = 0;
        float maxRange = 0.0f;
        for (int i = 0; i < count; ++i) {
            dtCrowdAgent* ag = slots_[i];
            if (!ag->active) continue;
            xs_[active] = ag->npos[0];
            zs_[active] = ag->npos[2];
            maxRange = std::max(maxRange, ag->params.collisionQueryRange);
            if (standsStill(*ag)) aside_[still++] = active;
            agents_[active++] = ag;
        }
        if (active > kNeighbourGatherCap) return 0;
        const float apart = (maxRange + kApartMargin) * (maxRange + kApartMargin);
        int left = 0;
        for (int k = 0; k < still; ++k) {
            const int i = aside_[k];
            // Counted over everyone, itself included: alone, it is the only one that near.
            int near = 0;
            for (int j = 0; j < active; ++j) {
                const float dx = xs_[i] - xs_[j], dz = zs_[i] - zs_[j];
                near += !(dx * dx + dz * dz > apart);  // a place that is not a number counts as near
            }
            if (near == 1) aside_[left++] = i;
        }
        for (int k = 0; k < left; ++k) {
            agentsAside_[k] = agents_[aside_[k]];
            agentsAside_[k]->active = false;
        }
        return left;
    }

    bool standsStill(const dtCrowdAgent& ag) const {
        const float* p = ag.npos;
        const float* c = ag.corridor.getPos();
        return ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE &&
               ag.nneis == 0 && (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) == 0 &&
               dtVlenSqr(ag.vel) == 0.0f && dtVlenSqr(ag.dvel) == 0.0f && dtVlenSqr(ag.nvel) == 0.0f &&
               ag.corridor.getFirstPoly() == flat_.ref && p[1] == flat_.level && p[0] == c[0] && p[1] == c[1] &&
               p[2] == c[2] && flat_.holdsWell(p[0], p[2]);
    }

    // The polygon nearest `point` and the point on it; `out` is left alone when there is none.
    bool nearestPoly(Vec3 point, const float* extents, dtPolyRef* ref, Vec3* out) const {
        if (!query_) return false;
        if (flat_.known && std::abs(point.y - flat_.level) <= extents[1] - kLevelMargin &&
            flat_.holdsWell(point.x, point.z)) {
            *ref = flat_.ref;
            *out = {point.x, flat_.level, point.z};
            return true;
        }
        const float p[3] = {point.x, point.y, point.z};
        float found[3];
        *ref = 0;
        if (!dtStatusSucceed(query_->findNearestPoly(p, extents, &filter_, ref, found)) || !*ref) return false;
        *out = fromDt(found);
        return true;
    }

    std::unique_ptr<dtNavMesh, MeshDel> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDel> query_;
    std::unique_ptr<dtCrowd, CrowdDel> crowd_;
    dtQueryFilter filter_;
    FlatPolygon flat_;
    bool leaveOut_ = true;
    int slotsUsed_ = 0;  // one past the highest slot an agent was ever added to
    dtCrowdAgent* slots_[kMaxCrowdAgents] = {};  // the crowd's agents, each at a place of its own for the crowd's life
    long leftOut_ = 0;
    // Scratch of setAsideStill: the active agents, their places (x and z) and those left out.
    dtCrowdAgent* agents_[kMaxCrowdAgents] = {};
    float xs_[kMaxCrowdAgents] = {}, zs_[kMaxCrowdAgents] = {};
    int aside_[kMaxCrowdAgents] = {};
    dtCrowdAgent* agentsAside_[kMaxCrowdAgents] = {};
};

}  // namespace

std::unique_ptr<Crowd> makeCrowd() { return std::make_unique<DetourCrowd>(); }

}  // namespace pf
