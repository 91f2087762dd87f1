// The desktop's crowd: the Detour library's crowd on a mesh that Recast builds from the
// walkable rectangles (platform/nav_mesh.cpp). On a mesh of one flat polygon (the pitch), agents
// with nobody near are kept out of the library's update: those standing still would not move,
// and those running to a mark well inside the polygon are stepped here by the library's own sums,
// so every agent ends each update exactly where the library alone would have put it.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/nav_crowd.h"
#include "platform/nav_flat.h"

namespace pf {
namespace {

// An agent left out of an update is farther than every agent's neighbour range by this much.
constexpr float kApartMargin = 0.1f;
// The library gathers at most this many agents around each one; with more agents in the crowd,
// leaving one out could let another in, so nobody is left out.
constexpr int kNeighbourGatherCap = 32;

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

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the flat polygon keeps the library's polygon reference");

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
    std::vector<float> corners;
    for (int i = 0; i < poly.vertCount; ++i) {
        const float* v = &tile->verts[poly.verts[i] * 3];
        corners.insert(corners.end(), {v[0], v[2]});
    }
    return flatPolygonFrom(std::move(corners), level, ref);
}

// What one crowd update makes of a lone runner.
struct LoneStep {
    int ncorners = 0;
    float corner[3] = {}, dvel[3] = {}, vel[3] = {}, npos[3] = {};
    float desiredSpeed = 0.0f;
};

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
        for (auto& walls : owed_) walls = OwedWalls{};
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
        if (index < 0) return index;
        slotsUsed_ = std::max(slotsUsed_, index + 1);
        owed_[index].owed = false;
        return index;
    }

    void remove(int index) override {
        crowd_->removeAgent(index);
        owed_[index].owed = false;
    }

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
        const bool leaving = leaveOut_ && flat_.known;
        const int left = leaving ? setAsideAlone(dt) : 0;
        settleOwedWalls();
        // With every agent left out there is nothing for the library to do: on a one-polygon
        // mesh no path is ever queued, so its update would change nothing.
        if (!leaving || left < activeSeen_) crowd_->update(dt, nullptr);
        for (int k = 0; k < left; ++k) agentsAside_[k]->active = true;
        for (int k = 0; k < movers_; ++k) applyLoneStep(*agentsAside_[k], steps_[k], dt);
        leftOut_ += left - movers_;
        steppedAlone_ += movers_;
    }

    void setLeaveOutStill(bool on) override { leaveOut_ = on; }
    long leftOut() const override { return leftOut_; }
    long steppedAlone() const override { return steppedAlone_; }

    CrowdAgentState state(int index) const override {
        const dtCrowdAgent* ag = slots_[index];
        return {fromDt(ag->npos), fromDt(ag->vel), ag->nneis};
    }

private:
    // Takes out of the next update (by marking them inactive for its length) the agents that
    // have nobody within either one's neighbour range (so no agent finds them, they find nobody
    // and nothing pushes them) and that stand or run well inside the one flat polygon without
    // avoidance sampling. Those the update still runs see the same neighbours in the same order.
    // An agent standing still would be left exactly as it is; one running to a mark in the
    // polygon is stepped here by the same sums the crowd would make (loneStep), worked out
    // before anything moves and applied after the update. Returns how many it took out; the
    // first movers_ of agentsAside_ are the runners, with their steps in steps_.
    int setAsideAlone(float dt) {
        const int count = slotsUsed_;
        int active = 0, still = 0;
        float maxRange = 0.0f;
        for (int i = 0; i < count; ++i) {
            dtCrowdAgent* ag = slots_[i];
            if (!ag->active) continue;
            xs_[active] = ag->npos[0];
            zs_[active] = ag->npos[2];
            maxRange = std::max(maxRange, ag->params.collisionQueryRange);
            if (standsStill(*ag) || runsInside(*ag)) aside_[still++] = active;
            agents_[active++] = ag;
        }
        activeSeen_ = active;
        movers_ = 0;
        if (active > kNeighbourGatherCap) return 0;
        const float apart = (maxRange + kApartMargin) * (maxRange + kApartMargin);
        int left = 0, standers = 0;
        for (int k = 0; k < still; ++k) {
            const int i = aside_[k];
            // Counted over everyone, itself included: alone, it is the only one that near.
            int near = 0;
            for (int j = 0; j < active; ++j) {
                const float dx = xs_[i] - xs_[j], dz = zs_[i] - zs_[j];
                near += !(dx * dx + dz * dz > apart);  // a place that is not a number counts as near
            }
            if (near != 1) continue;
            dtCrowdAgent* ag = agents_[i];
            if (ag->targetState != DT_CROWDAGENT_TARGET_NONE) {
                LoneStep step = loneStep(*ag, dt);
                if (!holdsFinite(step.npos)) continue;  // near an edge: the crowd decides
                steps_[movers_] = step;
                moverAt_[movers_++] = i;
            } else {
                standerAt_[standers++] = i;
            }
            ++left;
        }
        // Runners first, then standers.
        for (int k = 0; k < movers_; ++k) agentsAside_[k] = agents_[moverAt_[k]];
        for (int k = 0; k < standers; ++k) agentsAside_[movers_ + k] = agents_[standerAt_[k]];
        for (int k = 0; k < left; ++k) agentsAside_[k]->active = false;
        return left;
    }

    // Heading for a target in the polygon with a path of that polygon alone, without avoidance
    // sampling or the visibility pass, well inside the polygon and its target too: the crowd's
    // corner search then gives the target itself (or nothing once within a hundredth), and the
    // move along the surface ends where the agent steps, at the polygon's height. A new request
    // for such a target is answered by a path of the one polygon at once.
    bool runsInside(const dtCrowdAgent& ag) const {
        const float* p = ag.npos;
        const float* c = ag.corridor.getPos();
        const float* t = targetOf(ag);
        constexpr int kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;
        const bool heading = ag.targetState == DT_CROWDAGENT_TARGET_VALID ||
                             (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING && !ag.targetReplan);
        return ag.state == DT_CROWDAGENT_STATE_WALKING && heading &&
               (ag.params.updateFlags & kSteering) == DT_CROWD_ANTICIPATE_TURNS && ag.targetRef == flat_.ref &&
               ag.corridor.getPathCount() == 1 && ag.corridor.getFirstPoly() == flat_.ref && p[1] == flat_.level &&
               p[0] == c[0] && p[1] == c[1] && p[2] == c[2] && holdsFinite(p) && holdsFinite(t);
    }

    // Where the agent's corridor leads once its move request is taken up.
    static const float* targetOf(const dtCrowdAgent& ag) {
        return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ? ag.targetPos : ag.corridor.getTarget();
    }

    // A place that is a number in every axis, well inside the polygon.
    bool holdsFinite(const float* p) const {
        return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) && flat_.holdsWell(p[0], p[2]);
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

    // One crowd update of a lone runner (runsInside, nobody near), in the crowd's own order and
    // sums: the corners of a one-polygon path, the smoothed steering with its slowing over the
    // last two radii, no separation or avoidance with nobody near, the limited change of
    // velocity and the step. Nothing of the agent changes here.
    LoneStep loneStep(const dtCrowdAgent& ag, float dt) const {
        LoneStep st;
        // Corners: the straight path is the agent's place and the target (one point when they
        // all but meet); points within a hundredth of the agent are pruned.
        const float* pos = ag.corridor.getPos();
        const float* target = targetOf(ag);
        constexpr float kMinTargetDist = 0.01f;  // the corridor's own pruning distance
        const float minTargetSqr = kMinTargetDist * kMinTargetDist;
        const bool apart = !dtVequal(pos, target);
        st.ncorners = apart && dtVdist2DSqr(target, pos) > minTargetSqr ? 1 : 0;
        dtVcopy(st.corner, apart ? target : pos);
        // Steering towards the corner, slowing within two radii of the end.
        float dvel[3] = {0.0f, 0.0f, 0.0f};
        const float slowDownRadius = ag.params.radius * 2;
        float toGoal = slowDownRadius;
        if (st.ncorners) {
            float dir0[3], dir1[3];
            dtVsub(dir0, st.corner, ag.npos);
            dtVsub(dir1, st.corner, ag.npos);
            dir0[1] = 0;
            dir1[1] = 0;
            const float len0 = dtVlen(dir0);
            const float len1 = dtVlen(dir1);
            if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
            dvel[0] = dir0[0] - dir1[0] * len0 * 0.5f;
            dvel[1] = 0;
            dvel[2] = dir0[2] - dir1[2] * len0 * 0.5f;
            dtVnormalize(dvel);
            toGoal = dtMin(dtVdist2D(ag.npos, st.corner), slowDownRadius);
        }
        const float speedScale = toGoal / slowDownRadius;
        st.desiredSpeed = ag.params.maxSpeed;
        dtVscale(dvel, dvel, st.desiredSpeed * speedScale);
        dtVcopy(st.dvel, dvel);
        // The velocity changes by at most the acceleration allows, then the agent steps.
        const float maxDelta = ag.params.maxAcceleration * dt;
        float dv[3];
        dtVsub(dv, st.dvel, ag.vel);
        const float ds = dtVlen(dv);
        if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
        dtVadd(st.vel, ag.vel, dv);
        dtVcopy(st.npos, ag.npos);
        if (dtVlen(st.vel) > 0.0001f) dtVmad(st.npos, st.npos, st.vel, dt);
        else dtVset(st.vel, 0, 0, 0);
        // The four rounds of collisions add nothing but turn a negative zero positive.
        for (int round = 0; round < 4; ++round)
            for (float& v : st.npos) v += 0.0f;
        st.npos[1] = flat_.level;  // the step stays inside the polygon, on its level
        return st;
    }

    // Writes a lone runner's step as the crowd would have left it. Its walls are renewed as the
    // crowd renews them, once it has gone a quarter of its neighbour range from where they were
    // found, but only on paper: the walls matter to avoidance sampling alone, which a lone runner
    // does not do, so where they were to be found is kept and they are found there when the
    // crowd next updates the agent (settleOwedWalls).
    void applyLoneStep(dtCrowdAgent& ag, const LoneStep& st, float dt) {
        const dtPolyRef ref = ag.corridor.getFirstPoly();
        OwedWalls& walls = owed_[&ag - slots_[0]];
        bool renew = false;
        ag.targetReplanTime += dt;
        // Where the corridor leads: its own target, or the request's once it is taken up (the
        // corridor is set anew below, so taking the request up need not set it first).
        const float* leadsTo = ag.corridor.getTarget();
        if (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            // The request is taken up: the corridor leads to the target, its walls are found anew.
            leadsTo = ag.targetPos;
            ag.boundary.reset();
            walls.owed = false;
            renew = true;
            ag.partial = false;
            ag.targetState = DT_CROWDAGENT_TARGET_VALID;
            ag.targetReplanTime = 0.0f;
        }
        const dtQueryFilter* filter = crowd_->getFilter(ag.params.queryFilterType);
        const float updateThr = ag.params.collisionQueryRange * 0.25f;
        // Walls found on paper are valid: they were found from the flat polygon, which stays.
        const float* center = walls.owed ? walls.at : ag.boundary.getCenter();
        if (renew || dtVdist2DSqr(ag.npos, center) > dtSqr(updateThr) ||
            (!walls.owed && !ag.boundary.isValid(query_.get(), filter))) {
            walls.owed = true;
            dtVcopy(walls.at, ag.npos);
            walls.range = ag.params.collisionQueryRange;
            walls.ref = ref;
            walls.filterType = ag.params.queryFilterType;
        }
        ag.nneis = 0;
        ag.ncorners = st.ncorners;
        dtVcopy(ag.cornerVerts, st.corner);
        ag.cornerFlags[0] = DT_STRAIGHTPATH_END;
        ag.cornerPolys[0] = 0;
        ag.desiredSpeed = st.desiredSpeed;
        dtVcopy(ag.dvel, st.dvel);
        dtVcopy(ag.nvel, st.dvel);
        dtVcopy(ag.vel, st.vel);
        dtVset(ag.disp, 0, 0, 0);
        dtVcopy(ag.npos, st.npos);
        // The corridor keeps its target and its one polygon and moves to the new place.
        float target[3];
        dtVcopy(target, leadsTo);
        ag.corridor.reset(ref, st.npos);
        ag.corridor.setCorridor(target, &ref, 1);
    }

    // Finds the walls owed to every agent the crowd is about to update, where they were due.
    void settleOwedWalls() {
        for (int i = 0; i < slotsUsed_; ++i) {
            OwedWalls& walls = owed_[i];
            dtCrowdAgent* ag = slots_[i];
            if (!walls.owed || !ag->active) continue;
            ag->boundary.update(walls.ref, walls.at, walls.range, query_.get(), crowd_->getFilter(walls.filterType));
            walls.owed = false;
        }
    }

    // The polygon nearest `point` and the point on it; `out` is left alone when there is none.
    bool nearestPoly(Vec3 point, const float* extents, dtPolyRef* ref, Vec3* out) const {
        if (!query_) return false;
        if (flat_.answers(point, extents)) {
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
    long steppedAlone_ = 0;
    // Per slot, the walls a lone runner's steps renewed on paper only.
    struct OwedWalls {
        bool owed = false;
        float at[3] = {};
        float range = 0.0f;
        dtPolyRef ref = 0;
        unsigned char filterType = 0;
    };
    OwedWalls owed_[kMaxCrowdAgents] = {};
    // Scratch of setAsideAlone: the active agents, their places (x and z), the candidates, the
    // runners' and standers' places among the active, those left out and the runners' steps.
    dtCrowdAgent* agents_[kMaxCrowdAgents] = {};
    float xs_[kMaxCrowdAgents] = {}, zs_[kMaxCrowdAgents] = {};
    int aside_[kMaxCrowdAgents] = {};
    int moverAt_[kMaxCrowdAgents] = {}, standerAt_[kMaxCrowdAgents] = {};
    dtCrowdAgent* agentsAside_[kMaxCrowdAgents] = {};
    LoneStep steps_[kMaxCrowdAgents] = {};
    int movers_ = 0;
    int activeSeen_ = 0;  // the active agents the last setAsideAlone found
};

}  // namespace

std::unique_ptr<Crowd> makeCrowd() { return std::make_unique<DetourCrowd>(); }

}  // namespace pf
