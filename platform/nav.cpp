// Navigation agents on a crowd (platform/nav_crowd.h): each enabled NavAgent on an active object
// is one crowd agent; the crowd moves them over the mesh and this file writes their positions
// and yaw back. The rules here hold for every backend.
//
// Crowd settings (chosen for a pitch of ~22 footballers on one open mesh):
// - Obstacle avoidance at "low" quality (5 directions, 2 rings, 1 refinement pass, set by the
//   backend), and only for agents heading somewhere that had a neighbour in range last frame.
//   Alone, the sampling only returns the desired velocity at the cost of the rest of the crowd
//   update; in company, one pass keeps two chasers converging on the ball from running through
//   each other; a second pass doubles the samples for a finer choice that matters little on
//   open grass. A footballer standing at his mark (in a wall, at a corner's crowded box) keeps
//   still for a runner going by rather than sampling a step aside: separation alone keeps
//   the two apart.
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

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/nav_crowd.h"
#include "platform/nav_turn.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace pf {
namespace {

constexpr float kArriveDistance = 0.05f;   // an agent this close to its mark has arrived
constexpr float kResumeMargin = 0.3f;      // pushed this far past its stopping distance, it walks back
constexpr float kTurnSpeed = 0.1f;         // slower than this it keeps its facing
constexpr double kMaxCrowdStep = 0.05;     // long frames are split so agents do not overshoot
const float kPlaceExtents[3] = {3.0f, 3.0f, 3.0f};   // search box for points off the mesh
const float kTargetExtents[3] = {4.0f, 4.0f, 4.0f};

float flatDistance(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

CrowdAgentParams agentParams(const NavAgent& a) {
    CrowdAgentParams p;
    p.radius = std::clamp(a.radius, 0.01f, kMaxCrowdAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.acceleration = std::max(a.acceleration, 0.0f);
    p.speed = std::max(a.speed, 0.0f);
    p.queryRange = p.radius * 8.0f;
    p.pathRange = p.radius * 30.0f;
    p.separationWeight = 1.0f;
    p.flags = kAnticipateTurns | kObstacleAvoidance | kSeparation | kOptimizeTopo;
    return p;
}

}  // namespace

struct Navigation::Impl {
    // What this side knows of each crowd slot.
    struct Slot {
        CrowdAgentParams sent;
        Vec3 lastPos{0.0f};
        bool moving = false;   // has a move request in the crowd
        bool arrived = false;  // stopped at its mark, request dropped
        Vec3 target{0.0f};
    };

    World& world;
    std::unique_ptr<Crowd> crowd = makeCrowd();
    bool mesh = false;
    std::vector<NavAgent*> agents;  // every awake agent, in the order they woke
    Slot slots[kMaxCrowdAgents];
    bool warnedFull = false;
    float turnTanOf = -1.0f, turnTan = 0.0f;  // the last turn a frame allowed and its tangent

    explicit Impl(World& w) : world(w) {}

    void addToCrowd(NavAgent& a, Vec3 pos);
    void removeFromCrowd(NavAgent& a);
    void halt(int idx);
    void applyTarget(NavAgent& a);
    void applyParams(NavAgent& a, const CrowdAgentState& now);
    void handleArrival(NavAgent& a, const CrowdAgentState& now);
    void prepare(NavAgent& a);
    void writeBack(NavAgent& a, float dt);
};

// Adds the agent where its object stands (or at the nearest mesh point, for a spot just off
// the mesh such as a throw-in line) and renews its move request.
void Navigation::Impl::addToCrowd(NavAgent& a, Vec3 pos) {
    Vec3 onMesh = pos;
    if (!crowd->nearest(pos, kPlaceExtents, &onMesh)) onMesh = pos;
    CrowdAgentParams params = agentParams(a);
    int idx = crowd->add(onMesh, params);
    if (idx < 0) {
        if (!warnedFull) log::warning("navigation: more agents than the crowd holds; extra agents stand still");
        warnedFull = true;
        return;
    }
    a.crowdIndex = idx;
    Slot& s = slots[idx];
    s = Slot{};
    s.sent = params;
    s.lastPos = crowd->state(idx).position;
    a.lastWritten = pos;
    a.targetDirty = true;
}

void Navigation::Impl::removeFromCrowd(NavAgent& a) {
    if (a.crowdIndex >= 0 && mesh) crowd->remove(a.crowdIndex);
    a.crowdIndex = -1;
    a.velocity_ = Vec3(0.0f);
}

void Navigation::Impl::halt(int idx) {
    crowd->halt(idx);
    slots[idx].moving = false;
}

void Navigation::Impl::applyTarget(NavAgent& a) {
    a.targetDirty = false;
    Slot& s = slots[a.crowdIndex];
    s.arrived = false;
    if (!a.hasPath_ || !crowd->moveTo(a.crowdIndex, a.destination_, kTargetExtents, &s.target)) {
        halt(a.crowdIndex);
        return;
    }
    s.moving = true;
}

// Speed, acceleration and size follow the component; near the mark the top speed follows the
// braking curve. The crowd slows an agent over the last two radii by itself, so the curve is
// divided by that factor there (and capped at the set speed).
void Navigation::Impl::applyParams(NavAgent& a, const CrowdAgentState& now) {
    Slot& s = slots[a.crowdIndex];
    CrowdAgentParams p = agentParams(a);
    // Velocity sampling costs as much as the rest of the crowd together, yet with nobody in
    // range it only steers off walls that the path already keeps clear of; skip it for
    // agents that were alone last frame, and for those standing at their marks.
    if (now.neighbours == 0 || !s.moving) p.flags &= ~kObstacleAvoidance;
    if (s.moving) {
        float stopAt = std::max(a.stoppingDistance, kArriveDistance);
        float d = flatDistance(now.position, s.target);
        float brake = std::sqrt(2.0f * p.acceleration * std::max(0.0f, d - stopAt));
        float crowdSlow = std::min(1.0f, d / (2.0f * p.radius));
        if (crowdSlow > 0.0f) brake /= crowdSlow;
        p.speed = std::min(p.speed, std::max(brake, 0.05f * p.speed));
    }
    if (p == s.sent) return;
    s.sent = p;
    crowd->setParams(a.crowdIndex, p);
}

// Within the stopping distance the agent stops; pushed clear of it again, it walks back.
void Navigation::Impl::handleArrival(NavAgent& a, const CrowdAgentState& now) {
    Slot& s = slots[a.crowdIndex];
    if (!a.hasPath_ || (!s.moving && !s.arrived)) return;
    float stopAt = std::max(a.stoppingDistance, kArriveDistance);
    float d = flatDistance(now.position, s.target);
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
    // Nothing below moves the agent: its place and company stay those of the last update.
    const CrowdAgentState now = crowd->state(a.crowdIndex);
    handleArrival(a, now);
    if (a.targetDirty) applyTarget(a);
    applyParams(a, now);
}

void Navigation::Impl::writeBack(NavAgent& a, float dt) {
    const CrowdAgentState now = crowd->state(a.crowdIndex);
    Slot& s = slots[a.crowdIndex];
    Transform& tr = a.gameObject->transform;
    a.velocity_ = now.velocity;
    Vec3 pos = now.position;
    // The facing is worked out first: a world rotation does not depend on the local position,
    // and writing both before the position is read back makes the world pose once, not twice.
    Vec3 v = a.velocity_;
    if (a.updateRotation && dt > 0.0f && v.x * v.x + v.z * v.z >= kTurnSpeed * kTurnSpeed) {
        const Quat facing = tr.rotation();
        const float maxTurn = a.angularSpeed * kDegToRad * dt;
        if (maxTurn != turnTanOf) {
            turnTanOf = maxTurn;
            turnTan = quickTurnTangent(maxTurn);
        }
        float turn = 0.0f;
        if (turnBetween(facing * Vec3(0.0f, 0.0f, 1.0f), v, maxTurn, turnTan, &turn))  // else already facing the way it goes
            tr.setRotation(glm::angleAxis(turn, kWorldUp) * facing);
    }
    // Standing agents are not written, so one placed just off the mesh stays where it was put.
    // Not written, the object stands where prepare() found it, which is what it last wrote.
    if (a.updatePosition && pos != s.lastPos) {
        tr.setPosition(pos);
        a.lastWritten = tr.position();
    }
    s.lastPos = pos;
}

// ---------------------------------------------------------------- Navigation

Navigation::Navigation(World& world) : impl_(std::make_unique<Impl>(world)) {}

Navigation::~Navigation() {
    for (NavAgent* a : impl_->agents) a->crowdIndex = -1;
}

bool Navigation::build(std::string* error) {
    Impl& m = *impl_;
    for (NavAgent* a : m.agents) m.removeFromCrowd(*a);
    m.crowd = makeCrowd();
    m.mesh = false;
    std::vector<NavRect> rects;
    for (auto& o : m.world.objects) {
        if (!o->activeInHierarchy()) continue;
        if (auto* s = o->get<NavSurface>())
            rects.push_back({o->transform.position(), s->size.x, s->size.z});
    }
    if (rects.empty()) return true;  // no walkable ground: agents stand still
    if (!m.crowd->build(rects, error)) return false;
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
    if (dt <= 0.0) return;  // paused: nothing moves
    int steps = int(std::ceil(dt / kMaxCrowdStep));
    for (int i = 0; i < steps; ++i) m.crowd->update(float(dt / steps));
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
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    Vec3 found;
    if (!impl_->crowd->nearest(point, ext, &found)) return false;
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
