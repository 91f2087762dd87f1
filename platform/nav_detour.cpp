// The desktop's crowd: the Detour library's crowd on a mesh that Recast builds from the
// walkable rectangles (platform/nav_mesh.cpp).
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav_crowd.h"

namespace pf {
namespace {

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
        crowd_->init(kMaxCrowdAgents, kMaxCrowdAgentRadius, mesh_.get());
        dtObstacleAvoidanceParams oa = *crowd_->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 1;
        crowd_->setObstacleAvoidanceParams(0, &oa);
        return true;
    }

    bool nearest(Vec3 point, const float* extents, Vec3* onMesh) const override {
        dtPolyRef ref;
        return nearestPoly(point, extents, &ref, onMesh);
    }

    int add(Vec3 position, const CrowdAgentParams& params) override {
        const float p[3] = {position.x, position.y, position.z};
        const dtCrowdAgentParams dp = toDetour(params);
        return crowd_->addAgent(p, &dp);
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
        dtCrowdAgent* ag = crowd_->getEditableAgent(index);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
    }

    void update(float dt) override { crowd_->update(dt, nullptr); }

    CrowdAgentState state(int index) const override {
        const dtCrowdAgent* ag = crowd_->getAgent(index);
        return {fromDt(ag->npos), fromDt(ag->vel), ag->nneis};
    }

private:
    // The polygon nearest `point` and the point on it; `out` is left alone when there is none.
    bool nearestPoly(Vec3 point, const float* extents, dtPolyRef* ref, Vec3* out) const {
        if (!query_) return false;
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
};

}  // namespace

std::unique_ptr<Crowd> makeCrowd() { return std::make_unique<DetourCrowd>(); }

}  // namespace pf
