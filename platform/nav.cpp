// Navigation agents on a Detour crowd. Each enabled NavAgent on an active object is one crowd
// agent; the crowd moves them over the mesh and this file writes their positions and yaw back.
//
// Crowd settings (chosen for a pitch of ~22 footballers on one open mesh):
// - Obstacle avoidance at "low" quality (5 directions, 2 rings, 1 refinement pass), and only
//   for agents that had a neighbour in range last frame. Alone, the sampling only returns the
//   desired velocity at the cost of the rest of the crowd update; in company, one pass keeps
//   two chasers converging on the ball from running through each other; a second pass
//   doubles the samples for a finer choice that matters little on open grass.
// - Separation on with weight 1: footballers in a bunch drift apart a little instead of
//   stacking, without visibly pushing a player who stands at his formation place.
// - Collision query range 8 radii (1.6 at radius 0.2): neighbours are seen about half a
//   second ahead at running speed, and few enough are found to keep the update cheap.
// - Path topology optimisation on (range 30 radii), visibility optimisation off: the pitch is
//   one or a few large convex polygons, where string pulling alone already runs straight and
//   the per-frame raycast of the visibility pass bought nothing.
// - Anticipated turns on, so a change of destination bends the run instead of snapping.
// Arrival is handled here, not by the crowd: inside the braking distance the agent's top
// speed follows sqrt(2 a d) so it stops on its mark without overshoot, and within the
// stopping distance its request is dropped and its velocity zeroed (the crowd alone would
// let it slide on). It moves again only if pushed well clear of the mark.
#include "platform/nav.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/nav_mesh.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace pf {
namespace {

constexpr int kMaxAgents = 64;
constexpr float kMaxAgentRadius = 0.6f;
constexpr float kArriveDistance = 0.05f;   // an agent this close to its mark has arrived
constexpr float kResumeMargin = 0.3f;      // pushed this far past its stopping distance, it walks back
constexpr float kTurnSpeed = 0.1f;         // slower than this it keeps its facing
constexpr double kMaxCrowdStep = 0.05;     // long frames are split so agents do not overshoot
const float kPlaceExtents[3] = {3.0f, 3.0f, 3.0f};   // search box for points off the mesh
const float kTargetExtents[3] = {4.0f, 4.0f, 4.0f};

struct MeshDel { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
struct QueryDel { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };
struct CrowdDel { void operator()(dtCrowd* p) const { dtFreeCrowd(p); } };

Vec3 fromDt(const float* v) { return {v[0], v[1], v[2]}; }
float flatDistance(Vec3 a, const float* b) {
    float dx = a.x - b[0], dz = a.z - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// Signed yaw from horizontal direction `from` to `to` (neither need be unit), in radians.
float yawBetween(Vec3 from, Vec3 to) {
    float cross = from.z * to.x - from.x * to.z;
    float dot = from.x * to.x + from.z * to.z;
    return std::atan2(cross, dot);
}

}  // namespace

struct Navigation::Impl {
    // What this side knows of each crowd slot.
    struct Slot {
        float speed = -1.0f, accel = -1.0f, radius = -1.0f, height = -1.0f;
        unsigned char flags = 0;
        Vec3 lastPos{0.0f};
        bool moving = false;   // has a move request in the crowd
        bool arrived = false;  // stopped at its mark, request dropped
        float target[3] = {0, 0, 0};
    };

    World& world;
    std::unique_ptr<dtNavMesh, MeshDel> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDel> query;
    std::unique_ptr<dtCrowd, CrowdDel> crowd;
    dtQueryFilter filter;
    std::vector<NavAgent*> agents;  // every awake agent, in the order they woke
    Slot slots[kMaxAgents];
    bool warnedFull = false;

    explicit Impl(World& w) : world(w) {}

    bool nearest(const float* pos, const float* extents, dtPolyRef* ref, float* out) const {
        if (!query) return false;
        *ref = 0;
        return dtStatusSucceed(query->findNearestPoly(pos, extents, &filter, ref, out)) && *ref;
    }

    void initCrowd();
    void addToCrowd(NavAgent& a, Vec3 pos);
    void removeFromCrowd(NavAgent& a);
    void halt(int idx);
    void applyTarget(NavAgent& a);
    void applyParams(NavAgent& a);
    void handleArrival(NavAgent& a);
    void prepare(NavAgent& a);
    void writeBack(NavAgent& a, float dt);
};

// ---------------------------------------------------------------- crowd set-up

void Navigation::Impl::initCrowd() {
    crowd.reset(dtAllocCrowd());
    crowd->init(kMaxAgents, kMaxAgentRadius, mesh.get());
    dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &oa);
    for (Slot& s : slots) s = Slot{};
}

namespace {
dtCrowdAgentParams agentParams(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.01f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 8.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 1.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavAgent*>(&a);
    return p;
}
}  // namespace

// Adds the agent where its object stands (or at the nearest mesh point, for a spot just off
// the mesh such as a throw-in line) and renews its move request.
void Navigation::Impl::addToCrowd(NavAgent& a, Vec3 pos) {
    float p[3] = {pos.x, pos.y, pos.z};
    float onMesh[3];
    dtPolyRef ref;
    if (!nearest(p, kPlaceExtents, &ref, onMesh)) dtVcopy(onMesh, p);
    dtCrowdAgentParams params = agentParams(a);
    int idx = crowd->addAgent(onMesh, &params);
    if (idx < 0) {
        if (!warnedFull) log::warning("navigation: more agents than the crowd holds; extra agents stand still");
        warnedFull = true;
        return;
    }
    a.crowdIndex = idx;
    Slot& s = slots[idx];
    s = Slot{};
    s.speed = params.maxSpeed;
    s.accel = params.maxAcceleration;
    s.radius = params.radius;
    s.height = params.height;
    s.flags = params.updateFlags;
    s.lastPos = fromDt(crowd->getAgent(idx)->npos);
    a.lastWritten = pos;
    a.targetDirty = true;
}

void Navigation::Impl::removeFromCrowd(NavAgent& a) {
    if (a.crowdIndex >= 0 && crowd) crowd->removeAgent(a.crowdIndex);
    a.crowdIndex = -1;
    a.velocity_ = Vec3(0.0f);
}

// Drops the move request and stands the agent still at once.
void Navigation::Impl::halt(int idx) {
    crowd->resetMoveTarget(idx);
    dtCrowdAgent* ag = crowd->getEditableAgent(idx);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    slots[idx].moving = false;
}

void Navigation::Impl::applyTarget(NavAgent& a) {
    a.targetDirty = false;
    Slot& s = slots[a.crowdIndex];
    s.arrived = false;
    if (!a.hasPath_) { halt(a.crowdIndex); return; }
    Vec3 d = a.destination_;
    float p[3] = {d.x, d.y, d.z};
    dtPolyRef ref;
    if (!nearest(p, kTargetExtents, &ref, s.target)) { halt(a.crowdIndex); return; }
    crowd->requestMoveTarget(a.crowdIndex, ref, s.target);
    s.moving = true;
}

// Speed, acceleration and size follow the component; near the mark the top speed follows the
// braking curve. The crowd slows an agent over the last two radii by itself, so the curve is
// divided by that factor there (and capped at the set speed).
void Navigation::Impl::applyParams(NavAgent& a) {
    Slot& s = slots[a.crowdIndex];
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex);
    dtCrowdAgentParams p = agentParams(a);
    // Velocity sampling costs as much as the rest of the crowd together, yet with nobody in
    // range it only steers off walls that the path already keeps clear of; skip it for
    // agents that were alone last frame.
    if (ag->nneis == 0)
        p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    if (s.moving) {
        float stopAt = std::max(a.stoppingDistance, kArriveDistance);
        float d = flatDistance(fromDt(ag->npos), s.target);
        float brake = std::sqrt(2.0f * p.maxAcceleration * std::max(0.0f, d - stopAt));
        float crowdSlow = std::min(1.0f, d / (2.0f * p.radius));
        if (crowdSlow > 0.0f) brake /= crowdSlow;
        p.maxSpeed = std::min(p.maxSpeed, std::max(brake, 0.05f * p.maxSpeed));
    }
    if (p.maxSpeed == s.speed && p.maxAcceleration == s.accel && p.radius == s.radius &&
        p.height == s.height && p.updateFlags == s.flags)
        return;
    s.flags = p.updateFlags;
    s.speed = p.maxSpeed;
    s.accel = p.maxAcceleration;
    s.radius = p.radius;
    s.height = p.height;
    crowd->updateAgentParameters(a.crowdIndex, &p);
}

// Within the stopping distance the agent stops; pushed clear of it again, it walks back.
void Navigation::Impl::handleArrival(NavAgent& a) {
    Slot& s = slots[a.crowdIndex];
    if (!a.hasPath_ || (!s.moving && !s.arrived)) return;
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex);
    float stopAt = std::max(a.stoppingDistance, kArriveDistance);
    float d = flatDistance(fromDt(ag->npos), s.target);
    if (s.moving && d <= stopAt) {
        halt(a.crowdIndex);
        s.arrived = true;
    } else if (s.arrived && d > stopAt + kResumeMargin) {
        a.targetDirty = true;
    }
}

// Brings the crowd in line with the component before the crowd moves.
void Navigation::Impl::prepare(NavAgent& a) {
    if (!a.isActiveAndEnabled()) {
        removeFromCrowd(a);
        return;
    }
    Vec3 pos = a.gameObject->transform.position();
    if (a.crowdIndex >= 0 && pos != a.lastWritten) removeFromCrowd(a);  // moved by hand
    if (a.crowdIndex < 0) addToCrowd(a, pos);
    if (a.crowdIndex < 0) return;
    handleArrival(a);
    if (a.targetDirty) applyTarget(a);
    applyParams(a);
}

void Navigation::Impl::writeBack(NavAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex);
    Slot& s = slots[a.crowdIndex];
    Transform& tr = a.gameObject->transform;
    a.velocity_ = fromDt(ag->vel);
    Vec3 pos = fromDt(ag->npos);
    // Standing agents are not written, so one placed just off the mesh stays where it was put.
    if (a.updatePosition && pos != s.lastPos) tr.setPosition(pos);
    s.lastPos = pos;
    a.lastWritten = tr.position();

    Vec3 v = a.velocity_;
    if (!a.updateRotation || dt <= 0.0f || v.x * v.x + v.z * v.z < kTurnSpeed * kTurnSpeed) return;
    float turn = yawBetween(tr.forward(), v);
    if (std::abs(turn) < 1e-4f) return;  // already facing the way it goes
    float maxTurn = a.angularSpeed * kDegToRad * dt;
    turn = std::clamp(turn, -maxTurn, maxTurn);
    tr.setRotation(glm::angleAxis(turn, kWorldUp) * tr.rotation());
}

// ---------------------------------------------------------------- Navigation

Navigation::Navigation(World& world) : impl_(std::make_unique<Impl>(world)) {}

Navigation::~Navigation() {
    for (NavAgent* a : impl_->agents) a->crowdIndex = -1;
}

bool Navigation::build(std::string* error) {
    Impl& m = *impl_;
    for (NavAgent* a : m.agents) m.removeFromCrowd(*a);
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();
    std::vector<NavRect> rects;
    for (auto& o : m.world.objects) {
        if (!o->activeInHierarchy()) continue;
        if (auto* s = o->get<NavSurface>())
            rects.push_back({o->transform.position(), s->size.x, s->size.z});
    }
    if (rects.empty()) return true;  // no walkable ground: agents stand still
    m.mesh.reset(buildNavMesh(rects, NavMeshSettings{}, error));
    if (!m.mesh) return false;
    m.query.reset(dtAllocNavMeshQuery());
    if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), 512))) {
        if (error) *error = "navigation mesh: cannot create the mesh query";
        m.mesh.reset();
        m.query.reset();
        return false;
    }
    m.initCrowd();
    return true;
}

void Navigation::update(double dt) {
    Impl& m = *impl_;
    if (!m.crowd) {
        for (NavAgent* a : m.agents) a->velocity_ = Vec3(0.0f);
        return;
    }
    for (NavAgent* a : m.agents) m.prepare(*a);
    if (dt <= 0.0) return;  // paused: nothing moves
    int steps = int(std::ceil(dt / kMaxCrowdStep));
    for (int i = 0; i < steps; ++i) m.crowd->update(float(dt / steps), nullptr);
    for (NavAgent* a : m.agents)
        if (a->crowdIndex >= 0) m.writeBack(*a, float(dt));
}

void Navigation::addAgent(NavAgent& agent) {
    auto& list = impl_->agents;
    if (std::find(list.begin(), list.end(), &agent) == list.end()) list.push_back(&agent);
}

void Navigation::removeAgent(NavAgent& agent) {
    impl_->removeFromCrowd(agent);
    std::erase(impl_->agents, &agent);
}

bool Navigation::hasMesh() const { return impl_->mesh != nullptr; }

bool Navigation::nearestPoint(Vec3 point, float maxDistance, Vec3* onMesh) const {
    float p[3] = {point.x, point.y, point.z};
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    float out[3];
    dtPolyRef ref;
    if (!impl_->nearest(p, ext, &ref, out)) return false;
    if (glm::distance(point, fromDt(out)) > maxDistance) return false;
    if (onMesh) *onMesh = fromDt(out);
    return true;
}

// ---------------------------------------------------------------- components

namespace {
Navigation* navOf(const Component& c) {
    return c.gameObject && c.gameObject->world ? c.gameObject->world->nav.get() : nullptr;
}
}  // namespace

void NavSurface::bind(Binder& b) { b.field("size", size); }

void NavAgent::bind(Binder& b) {
    b.field("speed", speed);
    b.field("acceleration", acceleration);
    b.field("angularSpeed", angularSpeed);
    b.field("stoppingDistance", stoppingDistance);
    b.field("radius", radius);
    b.field("height", height);
    b.field("updatePosition", updatePosition);
    b.field("updateRotation", updateRotation);
}

void NavAgent::awake() {
    if (Navigation* n = navOf(*this)) n->addAgent(*this);
}

NavAgent::~NavAgent() {
    if (Navigation* n = navOf(*this)) n->removeAgent(*this);
}

void NavAgent::setDestination(Vec3 point) {
    if (!isActiveAndEnabled()) return;
    if (hasPath_ && point == destination_) return;  // asked again every frame: nothing new
    destination_ = point;
    hasPath_ = true;
    targetDirty = true;
}

void NavAgent::resetPath() {
    if (!isActiveAndEnabled() || !hasPath_) return;
    hasPath_ = false;
    targetDirty = true;
}

bool NavAgent::isActiveAndEnabled() const {
    return enabled && gameObject && gameObject->activeInHierarchy();
}

}  // namespace pf
