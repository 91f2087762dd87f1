// Navigation agents in the browser: the same crowd rules as the desktop backend, on the
// Recast/Detour library that the page loads as WebAssembly of its own. The mesh and the crowd
// live on the JavaScript side (web/nav_library.js); this side keeps the agents' bookkeeping and
// makes a few calls per agent per frame.
//
// Crowd settings and arrival handling follow the desktop backend: low-quality obstacle
// avoidance only for agents that had a neighbour last frame, separation weight 1, collision
// query range 8 radii, topology optimisation over 30 radii, anticipated turns; inside the
// braking distance the top speed follows sqrt(2 a d), within the stopping distance the request
// is dropped and the velocity zeroed, and only a push well clear of the mark walks it back.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/log.h"
#include "platform/nav.h"
#include "platform/nav_mesh.h"
#include "platform/scene.h"
#include "platform/world.h"

extern "C" {
int football_nav_build(const float* verts, int vertCount, const int* tris, int triCount, const float* settings);
void football_nav_clear();
int football_nav_nearest(const float* pos, const float* extents, float* out);
int football_nav_add(const float* pos, const float* params);
void football_nav_remove(int index);
void football_nav_set_params(int index, const float* params);
int football_nav_move(int index, const float* pos, const float* extents, float* out);
void football_nav_halt(int index);
void football_nav_update(float dt);
void football_nav_read(int index, float* out);
}

namespace pf {
namespace {

constexpr int kMaxAgents = 64;
constexpr float kMaxAgentRadius = 0.6f;
constexpr float kArriveDistance = 0.05f;
constexpr float kResumeMargin = 0.3f;
constexpr float kTurnSpeed = 0.1f;
constexpr double kMaxCrowdStep = 0.05;
constexpr float kMaxCells = 4.0e6f;
const float kPlaceExtents[3] = {3.0f, 3.0f, 3.0f};
const float kTargetExtents[3] = {4.0f, 4.0f, 4.0f};

// Crowd update flags (the library's own values).
constexpr int kAnticipateTurns = 1;
constexpr int kObstacleAvoidance = 2;
constexpr int kSeparation = 4;
constexpr int kOptimizeTopo = 16;

// Agent parameters in the order web/nav_library.js reads them.
enum Param { kRadius, kHeight, kAccel, kSpeed, kQueryRange, kPathRange, kSeparationWeight, kFlags, kParamCount };
using Params = std::array<float, kParamCount>;

// What football_nav_read writes.
struct AgentState {
    float pos[3];
    float vel[3];
    float neighbours;
};

float flatDistance(Vec3 a, const float* b) {
    float dx = a.x - b[0], dz = a.z - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

float yawBetween(Vec3 from, Vec3 to) {
    float cross = from.z * to.x - from.x * to.z;
    float dot = from.x * to.x + from.z * to.z;
    return std::atan2(cross, dot);
}

Params agentParams(const NavAgent& a) {
    Params p{};
    p[kRadius] = std::clamp(a.radius, 0.01f, kMaxAgentRadius);
    p[kHeight] = std::max(a.height, 0.1f);
    p[kAccel] = std::max(a.acceleration, 0.0f);
    p[kSpeed] = std::max(a.speed, 0.0f);
    p[kQueryRange] = p[kRadius] * 8.0f;
    p[kPathRange] = p[kRadius] * 30.0f;
    p[kSeparationWeight] = 1.0f;
    p[kFlags] = float(kAnticipateTurns | kObstacleAvoidance | kSeparation | kOptimizeTopo);
    return p;
}

}  // namespace

struct Navigation::Impl {
    struct Slot {
        Params sent{};
        AgentState state{};
        Vec3 lastPos{0.0f};
        bool moving = false;
        bool arrived = false;
        float target[3] = {0, 0, 0};
    };

    World& world;
    bool mesh = false;
    std::vector<NavAgent*> agents;
    Slot slots[kMaxAgents];
    bool warnedFull = false;

    explicit Impl(World& w) : world(w) {}

    void read(int idx) { football_nav_read(idx, &slots[idx].state.pos[0]); }
    Vec3 npos(int idx) const { const float* p = slots[idx].state.pos; return {p[0], p[1], p[2]}; }

    void addToCrowd(NavAgent& a, Vec3 pos) {
        float p[3] = {pos.x, pos.y, pos.z}, onMesh[3] = {pos.x, pos.y, pos.z};
        if (!football_nav_nearest(p, kPlaceExtents, onMesh)) std::copy_n(p, 3, onMesh);
        Params params = agentParams(a);
        int idx = football_nav_add(onMesh, params.data());
        if (idx < 0 || idx >= kMaxAgents) {
            if (idx >= kMaxAgents) football_nav_remove(idx);
            if (!warnedFull) log::warning("navigation: more agents than the crowd holds; extra agents stand still");
            warnedFull = true;
            return;
        }
        a.crowdIndex = idx;
        Slot& s = slots[idx];
        s = Slot{};
        s.sent = params;
        read(idx);
        s.lastPos = npos(idx);
        a.lastWritten = pos;
        a.targetDirty = true;
    }

    void removeFromCrowd(NavAgent& a) {
        if (a.crowdIndex >= 0 && mesh) football_nav_remove(a.crowdIndex);
        a.crowdIndex = -1;
        a.velocity_ = Vec3(0.0f);
    }

    void halt(int idx) {
        football_nav_halt(idx);
        slots[idx].moving = false;
    }

    void applyTarget(NavAgent& a) {
        a.targetDirty = false;
        Slot& s = slots[a.crowdIndex];
        s.arrived = false;
        if (!a.hasPath_) { halt(a.crowdIndex); return; }
        float p[3] = {a.destination_.x, a.destination_.y, a.destination_.z};
        if (!football_nav_move(a.crowdIndex, p, kTargetExtents, s.target)) { halt(a.crowdIndex); return; }
        s.moving = true;
    }

    void applyParams(NavAgent& a) {
        Slot& s = slots[a.crowdIndex];
        Params p = agentParams(a);
        if (s.state.neighbours == 0.0f) p[kFlags] = float(int(p[kFlags]) & ~kObstacleAvoidance);
        if (s.moving) {
            float stopAt = std::max(a.stoppingDistance, kArriveDistance);
            float d = flatDistance(npos(a.crowdIndex), s.target);
            float brake = std::sqrt(2.0f * p[kAccel] * std::max(0.0f, d - stopAt));
            float crowdSlow = std::min(1.0f, d / (2.0f * p[kRadius]));
            if (crowdSlow > 0.0f) brake /= crowdSlow;
            p[kSpeed] = std::min(p[kSpeed], std::max(brake, 0.05f * p[kSpeed]));
        }
        if (p == s.sent) return;
        s.sent = p;
        football_nav_set_params(a.crowdIndex, p.data());
    }

    void handleArrival(NavAgent& a) {
        Slot& s = slots[a.crowdIndex];
        if (!a.hasPath_ || (!s.moving && !s.arrived)) return;
        float stopAt = std::max(a.stoppingDistance, kArriveDistance);
        float d = flatDistance(npos(a.crowdIndex), s.target);
        if (s.moving && d <= stopAt) {
            halt(a.crowdIndex);
            s.arrived = true;
        } else if (s.arrived && d > stopAt + kResumeMargin) {
            a.targetDirty = true;
        }
    }

    void prepare(NavAgent& a) {
        if (!a.isActiveAndEnabled()) {
            removeFromCrowd(a);
            return;
        }
        Vec3 pos = a.gameObject->transform.position();
        if (a.crowdIndex >= 0 && pos != a.lastWritten) removeFromCrowd(a);
        if (a.crowdIndex < 0) addToCrowd(a, pos);
        if (a.crowdIndex < 0) return;
        handleArrival(a);
        if (a.targetDirty) applyTarget(a);
        applyParams(a);
    }

    void writeBack(NavAgent& a, float dt) {
        Slot& s = slots[a.crowdIndex];
        read(a.crowdIndex);
        Transform& tr = a.gameObject->transform;
        a.velocity_ = {s.state.vel[0], s.state.vel[1], s.state.vel[2]};
        Vec3 pos = npos(a.crowdIndex);
        if (a.updatePosition && pos != s.lastPos) tr.setPosition(pos);
        s.lastPos = pos;
        a.lastWritten = tr.position();

        Vec3 v = a.velocity_;
        if (!a.updateRotation || dt <= 0.0f || v.x * v.x + v.z * v.z < kTurnSpeed * kTurnSpeed) return;
        float turn = yawBetween(tr.forward(), v);
        if (std::abs(turn) < 1e-4f) return;
        float maxTurn = a.angularSpeed * kDegToRad * dt;
        turn = std::clamp(turn, -maxTurn, maxTurn);
        tr.setRotation(glm::angleAxis(turn, kWorldUp) * tr.rotation());
    }
};

Navigation::Navigation(World& world) : impl_(std::make_unique<Impl>(world)) {}

Navigation::~Navigation() {
    for (NavAgent* a : impl_->agents) a->crowdIndex = -1;
    if (impl_->mesh) football_nav_clear();
}

bool Navigation::build(std::string* error) {
    Impl& m = *impl_;
    for (NavAgent* a : m.agents) m.removeFromCrowd(*a);
    if (m.mesh) football_nav_clear();
    m.mesh = false;
    // Two upward-facing triangles per walkable rectangle.
    std::vector<float> verts;
    std::vector<int> tris;
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (auto& o : m.world.objects) {
        if (!o->activeInHierarchy()) continue;
        auto* s = o->get<NavSurface>();
        if (!s) continue;
        Vec3 c = o->transform.position();
        float hx = std::abs(s->size.x) * 0.5f, hz = std::abs(s->size.z) * 0.5f;
        if (hx <= 0.0f || hz <= 0.0f) continue;
        int base = int(verts.size() / 3);
        const float x0 = c.x - hx, x1 = c.x + hx, z0 = c.z - hz, z1 = c.z + hz;
        verts.insert(verts.end(), {x0, c.y, z0, x0, c.y, z1, x1, c.y, z1, x1, c.y, z0});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        minX = std::min(minX, x0); maxX = std::max(maxX, x1);
        minZ = std::min(minZ, z0); maxZ = std::max(maxZ, z1);
    }
    if (tris.empty()) return true;  // no walkable ground: agents stand still
    NavMeshSettings st;
    float area = (maxX - minX) * (maxZ - minZ);
    float settings[7] = {std::max(st.cellSize, std::sqrt(area / kMaxCells)), st.cellHeight, st.agentRadius,
                         st.agentHeight, st.agentClimb, float(kMaxAgents), kMaxAgentRadius};
    if (!football_nav_build(verts.data(), int(verts.size() / 3), tris.data(), int(tris.size() / 3), settings)) {
        if (error) *error = "navigation mesh: cannot be built from the walkable surfaces";
        return false;
    }
    m.mesh = true;
    for (auto& s : m.slots) s = Impl::Slot{};
    return true;
}

void Navigation::update(double dt) {
    Impl& m = *impl_;
    if (!m.mesh) {
        for (NavAgent* a : m.agents) a->velocity_ = Vec3(0.0f);
        return;
    }
    for (NavAgent* a : m.agents) m.prepare(*a);
    if (dt <= 0.0) return;
    int steps = int(std::ceil(dt / kMaxCrowdStep));
    for (int i = 0; i < steps; ++i) football_nav_update(float(dt / steps));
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

bool Navigation::hasMesh() const { return impl_->mesh; }

bool Navigation::nearestPoint(Vec3 point, float maxDistance, Vec3* onMesh) const {
    if (!impl_->mesh) return false;
    float p[3] = {point.x, point.y, point.z};
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    float out[3];
    if (!football_nav_nearest(p, ext, out)) return false;
    Vec3 found{out[0], out[1], out[2]};
    if (glm::distance(point, found) > maxDistance) return false;
    if (onMesh) *onMesh = found;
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
    if (hasPath_ && point == destination_) return;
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
