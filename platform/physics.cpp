// Rigid-body physics on Bullet. Dynamic bodies are spheres; boxes without a body are static
// colliders; trigger boxes are not part of the Bullet world at all: after each fixed step every
// body's sphere is tested against them here, which keeps entry reports exact and ordered.
#include "platform/physics.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/scene.h"
#include "platform/world.h"

namespace pf {
namespace {

constexpr double kStepEpsilon = 1e-9; // frame sums land a hair short of whole steps
constexpr float kGravity = -9.81f;

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

btTransform poseOf(Vec3 pos, Quat rot) { return btTransform(toBt(rot), toBt(pos)); }

// A trigger volume as it stands this frame: the oriented box of its object's pose with the
// collider's centre and size.
struct TriggerPose {
    const BoxCollider* box = nullptr;
    bool on = false;
    Vec3 centre{0.0f};
    Quat toLocal{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 half{0.0f};
    float reach = 0.0f;  // centre to corner
    // What the pose was worked out from, bit for bit: position, rotation, box centre and size.
    std::array<float, 13> madeFrom{};
    uint64_t stamp = 0;  // the object's pose stamp when madeFrom was read
};

std::array<float, 13> poseInputs(const BoxCollider& box) {
    const Transform& t = box.gameObject->transform;
    const Vec3 pos = t.position(), c = box.center, size = box.size;
    const Quat rot = t.rotation();
    return {pos.x, pos.y, pos.z, rot.w, rot.x, rot.y, rot.z, c.x, c.y, c.z, size.x, size.y, size.z};
}

bool sameBits(const float* a, const float* b, size_t n) { return std::memcmp(a, b, sizeof(float) * n) == 0; }

// The volume stands as `kept` was worked out from, bit for bit. While the object's stamp is
// still the one kept there its pose is unchanged, and only the box's centre and size are
// compared, in place: copying them into a fresh array to compare the whole made the read wait
// on the partly written copy.
bool madeFromSame(const BoxCollider& box, const TriggerPose& kept, uint64_t stamp) {
    if (stamp != kept.stamp) return sameBits(kept.madeFrom.data(), poseInputs(box).data(), kept.madeFrom.size());
    return sameBits(kept.madeFrom.data() + 7, &box.center.x, 3) && sameBits(kept.madeFrom.data() + 10, &box.size.x, 3);
}

TriggerPose poseOfTrigger(const BoxCollider& box) {
    TriggerPose p;
    p.box = &box;
    p.on = box.enabled && box.gameObject->activeInHierarchy();
    if (!p.on) return p;
    p.madeFrom = poseInputs(box);
    const Transform& t = box.gameObject->transform;
    Quat rot = t.rotation();
    p.centre = t.position() + rot * box.center;
    p.toLocal = glm::conjugate(rot);
    p.half = glm::abs(box.size) * 0.5f;
    p.reach = glm::length(p.half);
    return p;
}

// The sphere overlaps the box: the box point nearest the sphere's centre lies within the radius.
bool samePlace(const TriggerPose& a, const TriggerPose& b) {
    return a.box == b.box && a.on == b.on && a.centre == b.centre && a.toLocal == b.toLocal && a.half == b.half;
}

// A gap this small (metres) is too close to the rounding of the distances to skip a test on.
constexpr float kClearanceSlack = 1e-3f;

// How far the point is from the box (0 inside it).
float distanceToBox(const TriggerPose& p, Vec3 point) {
    Vec3 local = p.toLocal * (point - p.centre);
    return glm::length(local - glm::clamp(local, -p.half, p.half));
}

bool sphereTouches(const TriggerPose& p, Vec3 centre, float radius) {
    Vec3 d = centre - p.centre;
    float far = radius + p.reach;
    if (glm::length2(d) > far * far) return false;
    Vec3 local = p.toLocal * d;
    Vec3 nearest = glm::clamp(local, -p.half, p.half);
    return glm::length2(local - nearest) <= radius * radius;
}

// The component's tuning as last given to Bullet: a body added at run time gets its mass and
// the rest set right after it was created, and those must still count.
struct BodyParams {
    float mass, radius, linearDamping, angularDamping, restitution, friction, rollingFriction;
    bool operator==(const BodyParams&) const = default;
};

BodyParams paramsOf(const Rigidbody& rb) {
    return {rb.mass > 0.0f ? rb.mass : 0.001f, rb.radius > 0.0f ? rb.radius : 0.001f,
            rb.linearDamping, rb.angularDamping, rb.restitution, rb.friction, rb.rollingFriction};
}

struct BodyEntry {
    Rigidbody* rb = nullptr;
    BodyParams applied{};
    std::unique_ptr<btSphereShape> shape;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    std::vector<const BoxCollider*> inside;  // trigger volumes the sphere is in
    // Outside every volume, the sphere stood at `clearFrom` more than twice `clearance` away
    // from each one as the volumes stood in `clearLayout`: until it moves `clearance` or a
    // volume moves, no volume can be touched and the test is skipped.
    Vec3 clearFrom{0.0f};
    float clearance = -1.0f;
    float clearRadius = 0.0f;
    uint64_t clearLayout = 0;
};

void applyParams(BodyEntry& b, btDiscreteDynamicsWorld& dynamics) {
    BodyParams p = paramsOf(*b.rb);
    if (p == b.applied) return;
    btRigidBody& body = *b.body;
    if (p.radius != b.applied.radius) {
        b.shape->setUnscaledRadius(p.radius);
        // A hard shot moves more than a radius per step: sweep it so it cannot pass through
        // a net. Slower balls cannot tunnel and skip the sweep.
        body.setCcdMotionThreshold(p.radius);
        body.setCcdSweptSphereRadius(p.radius * 0.9f);
    }
    btVector3 inertia(0, 0, 0);
    b.shape->calculateLocalInertia(p.mass, inertia);
    body.setMassProps(p.mass, inertia);
    body.updateInertiaTensor();
    body.setDamping(p.linearDamping, p.angularDamping);
    body.setRestitution(p.restitution);
    body.setFriction(p.friction);
    body.setRollingFriction(p.rollingFriction);
    if (b.inWorld) dynamics.updateSingleAabb(&body);
    b.applied = p;
}

struct StaticEntry {
    BoxCollider* box = nullptr;
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool ownerHasBody = false;  // the object's body is a sphere; its box is not a collider
    Vec3 pos{0.0f};
    Quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t stamp = 0;  // the object's pose stamp when pos and rot were read
};

}  // namespace

struct Physics::Impl {
    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<StaticEntry>> statics;
    std::vector<BoxCollider*> triggers;
    std::vector<TriggerPose> triggerPoses;  // refreshed once a frame and after any report
    bool posesDirty = true;
    uint64_t layout = 1;  // counts the refreshes that moved, switched, added or removed a volume
    double accumulator = 0.0;

    explicit Impl(World& w) : world(w) {
        dynamics.setGravity(btVector3(0, kGravity, 0));
        // The ball against a box is the one contact of every step: the closed-form sphere-box
        // test replaces the general convex one, a large share of the step's cost.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        dynamics.setForceUpdateAllAabbs(false);  // statics are refreshed when they move
    }
    ~Impl() {
        for (auto& b : bodies) {
            if (b->inWorld) dynamics.removeRigidBody(b->body.get());
            b->rb->body = nullptr;
        }
        for (auto& s : statics) {
            if (s->inWorld) dynamics.removeCollisionObject(s->object.get());
            s->box->shape = nullptr;
        }
    }

    static BodyEntry* entryOf(const Rigidbody& rb) { return static_cast<BodyEntry*>(rb.body); }

    void markOwnerHasBody(const GameObject* obj, bool has) {
        for (auto& s : statics)
            if (s->box->gameObject == obj) s->ownerHasBody = has;
    }

    void fixedStep(double h);
    void syncStatics();
    void pushBodies();
    void pullBodies();
    void reportTriggers();
};

// ---------------------------------------------------------------- stepping

void Physics::Impl::fixedStep(double h) {
    pushBodies();
    dynamics.stepSimulation(btScalar(h), 0, btScalar(h));
    pullBodies();
    reportTriggers();
}

// Static boxes follow their objects' activation and pose (boards switched off, a goal moved
// by game code).
void Physics::Impl::syncStatics() {
    for (auto& s : statics) {
        GameObject* o = s->box->gameObject;
        bool wanted = s->box->enabled && !s->ownerHasBody && o->activeInHierarchy();
        const uint64_t stamp = wanted ? o->transform.poseStamp() : s->stamp;
        if (wanted && stamp != s->stamp) {
            s->stamp = stamp;
            Vec3 pos = o->transform.position();
            Quat rot = o->transform.rotation();
            if (pos != s->pos || rot != s->rot) {
                s->pos = pos;
                s->rot = rot;
                s->object->setWorldTransform(poseOf(pos + rot * s->box->center, rot));
                if (s->inWorld) dynamics.updateSingleAabb(s->object.get());
            }
        }
        if (wanted == s->inWorld) continue;
        // Statics never test against each other (a board resting on the ground is no pair).
        if (wanted)
            dynamics.addCollisionObject(s->object.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        else dynamics.removeCollisionObject(s->object.get());
        s->inWorld = wanted;
    }
}

// Bodies of inactive objects leave the simulation; an object moved by hand takes its body
// along (the velocity is kept).
void Physics::Impl::pushBodies() {
    for (auto& b : bodies) {
        GameObject* o = b->rb->gameObject;
        bool active = o->activeInHierarchy();
        if (active != b->inWorld) {
            if (active) dynamics.addRigidBody(b->body.get());
            else dynamics.removeRigidBody(b->body.get());
            b->inWorld = active;
            b->inside.clear();  // coming back inside a volume is a new entry
            b->clearance = -1.0f;
        }
        if (!active) continue;
        applyParams(*b, dynamics);
        Vec3 pos = o->transform.position();
        if (pos == b->rb->lastSynced) continue;
        btTransform t = b->body->getWorldTransform();
        t.setOrigin(toBt(pos));
        b->body->setWorldTransform(t);
        b->body->setInterpolationWorldTransform(t);
        b->body->activate(true);
        dynamics.updateSingleAabb(b->body.get());
        b->rb->lastSynced = pos;
    }
}

void Physics::Impl::pullBodies() {
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        const btTransform& t = b->body->getWorldTransform();
        Transform& tr = b->rb->gameObject->transform;
        tr.setPosition(fromBt(t.getOrigin()));
        tr.setRotation(fromBt(t.getRotation()));
        b->rb->lastSynced = tr.position();
    }
}

// Entries are collected first and reported afterwards: a report may move the ball, switch
// objects off or add bodies.
void Physics::Impl::reportTriggers() {
    struct Entry { Rigidbody* rb; const BoxCollider* volume; };
    std::vector<Entry> entries;
    if (posesDirty) {
        // A volume that stands as it stood keeps its pose; any other is worked out again.
        bool moved = triggerPoses.size() != triggers.size();
        triggerPoses.resize(triggers.size());
        for (size_t i = 0; i < triggers.size(); ++i) {
            const BoxCollider& t = *triggers[i];
            TriggerPose& pose = triggerPoses[i];
            const bool on = t.enabled && t.gameObject->activeInHierarchy();
            const uint64_t stamp = t.gameObject->transform.poseStamp();
            if (pose.box == &t && pose.on == on && (!on || madeFromSame(t, pose, stamp))) {
                pose.stamp = stamp;
                continue;
            }
            TriggerPose fresh = poseOfTrigger(t);
            fresh.stamp = stamp;
            moved = moved || !samePlace(fresh, pose);
            pose = fresh;
        }
        if (moved) ++layout;
        posesDirty = false;
    }
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        Vec3 centre = b->rb->gameObject->transform.position();
        const float radius = b->rb->radius;
        if (b->inside.empty() && b->clearLayout == layout && b->clearRadius == radius &&
            glm::distance(centre, b->clearFrom) < b->clearance)
            continue;
        float gap = std::numeric_limits<float>::max();
        for (const TriggerPose& pose : triggerPoses)
            if (pose.on) gap = std::min(gap, distanceToBox(pose, centre) - radius);
        for (const TriggerPose& pose : triggerPoses) {
            const BoxCollider* t = pose.box;
            bool in = pose.on && sphereTouches(pose, centre, b->rb->radius);
            auto it = std::find(b->inside.begin(), b->inside.end(), t);
            bool wasIn = it != b->inside.end();
            if (in && !wasIn) {
                b->inside.push_back(t);
                entries.push_back({b->rb, t});
            } else if (!in && wasIn) {
                b->inside.erase(it);
            }
        }
        // Half the gap: moving less than that keeps the sphere clear of every volume.
        b->clearance = b->inside.empty() ? 0.5f * gap - kClearanceSlack : -1.0f;
        b->clearFrom = centre;
        b->clearRadius = radius;
        b->clearLayout = layout;
    }
    if (!entries.empty()) posesDirty = true;  // a report may move or switch off volumes
    for (const Entry& e : entries) {
        // A report may have removed the body or the volume (scene changes); skip those.
        bool bodyAlive = std::any_of(bodies.begin(), bodies.end(),
                                     [&](auto& b) { return b->rb == e.rb; });
        bool volumeAlive = std::find(triggers.begin(), triggers.end(), e.volume) != triggers.end();
        if (!bodyAlive || !volumeAlive) continue;
        GameObject& obj = *e.rb->gameObject;
        GameObject& volume = *e.volume->gameObject;
        for (size_t i = 0; i < obj.components.size(); ++i)
            if (obj.components[i]->awoken) obj.components[i]->onTriggerEnter(volume);
        if (world.hooks.triggerEntered) world.hooks.triggerEntered(obj, volume);
    }
}

// ---------------------------------------------------------------- Physics

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) {}
Physics::~Physics() = default;

void Physics::step(double dt) {
    if (dt <= 0.0) return;
    // Game code moves objects between frames only: statics and volumes are read once here.
    impl_->syncStatics();
    impl_->posesDirty = true;
    impl_->accumulator += dt;
    int steps = 0;
    while (impl_->accumulator + kStepEpsilon >= fixedStep && steps < kMaxPhysicsSubsteps) {
        impl_->fixedStep(fixedStep);
        impl_->accumulator -= fixedStep;
        ++steps;
    }
    if (steps == kMaxPhysicsSubsteps) impl_->accumulator = std::min(impl_->accumulator, fixedStep);
    if (impl_->accumulator < 0.0) impl_->accumulator = 0.0;
}

void Physics::addBody(Rigidbody& rb) {
    if (rb.body) return;
    auto e = std::make_unique<BodyEntry>();
    e->rb = &rb;
    e->shape = std::make_unique<btSphereShape>(paramsOf(rb).radius);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, e->shape.get());
    Transform& tr = rb.gameObject->transform;
    info.m_startWorldTransform = poseOf(tr.position(), tr.rotation());
    e->body = std::make_unique<btRigidBody>(info);
    e->applied.radius = -1.0f;  // forces the first full apply
    applyParams(*e, impl_->dynamics);
    e->body->setActivationState(DISABLE_DEACTIVATION);
    e->body->setLinearVelocity(toBt(rb.pendingVelocity));
    rb.lastSynced = tr.position();
    rb.body = e.get();
    if (rb.gameObject->activeInHierarchy()) {
        impl_->dynamics.addRigidBody(e->body.get());
        e->inWorld = true;
    }
    impl_->markOwnerHasBody(rb.gameObject, true);
    impl_->bodies.push_back(std::move(e));
}

void Physics::removeBody(Rigidbody& rb) {
    auto& bodies = impl_->bodies;
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& b) { return b->rb == &rb; });
    if (it == bodies.end()) return;
    if ((*it)->inWorld) impl_->dynamics.removeRigidBody((*it)->body.get());
    rb.pendingVelocity = fromBt((*it)->body->getLinearVelocity());
    rb.body = nullptr;
    bodies.erase(it);
    impl_->markOwnerHasBody(rb.gameObject, false);
}

void Physics::addCollider(BoxCollider& box) {
    if (box.isTrigger) {
        if (std::find(impl_->triggers.begin(), impl_->triggers.end(), &box) == impl_->triggers.end())
            impl_->triggers.push_back(&box);
        impl_->posesDirty = true;
        return;
    }
    if (box.shape) return;
    auto e = std::make_unique<StaticEntry>();
    e->box = &box;
    e->shape = std::make_unique<btBoxShape>(toBt(glm::abs(box.size) * 0.5f));
    e->object = std::make_unique<btCollisionObject>();
    e->object->setCollisionShape(e->shape.get());
    e->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    e->object->setActivationState(ISLAND_SLEEPING);  // not re-bounded every step
    e->object->setRestitution(box.restitution);
    e->object->setFriction(box.friction);
    Transform& tr = box.gameObject->transform;
    e->pos = tr.position();
    e->rot = tr.rotation();
    e->object->setWorldTransform(poseOf(e->pos + e->rot * box.center, e->rot));
    e->ownerHasBody = box.gameObject->get<Rigidbody>() != nullptr;
    box.shape = e.get();
    impl_->statics.push_back(std::move(e));
    impl_->syncStatics();
}

void Physics::removeCollider(BoxCollider& box) {
    std::erase(impl_->triggers, &box);
    impl_->posesDirty = true;
    for (auto& b : impl_->bodies) std::erase(b->inside, &box);
    auto& statics = impl_->statics;
    auto it = std::find_if(statics.begin(), statics.end(), [&](auto& s) { return s->box == &box; });
    if (it == statics.end()) return;
    if ((*it)->inWorld) impl_->dynamics.removeCollisionObject((*it)->object.get());
    box.shape = nullptr;
    statics.erase(it);
}

Vec3 Physics::velocity(const Rigidbody& rb) const {
    BodyEntry* e = Impl::entryOf(rb);
    return e ? fromBt(e->body->getLinearVelocity()) : rb.pendingVelocity;
}

void Physics::setVelocity(Rigidbody& rb, Vec3 v) {
    BodyEntry* e = Impl::entryOf(rb);
    if (!e) { rb.pendingVelocity = v; return; }
    e->body->setLinearVelocity(toBt(v));
    e->body->activate(true);
}

void Physics::addImpulse(Rigidbody& rb, Vec3 impulse) {
    BodyEntry* e = Impl::entryOf(rb);
    if (!e) {
        rb.pendingVelocity += impulse / (rb.mass > 0.0f ? rb.mass : 0.001f);
        return;
    }
    applyParams(*e, impl_->dynamics);  // the mass may have just been set
    e->body->applyCentralImpulse(toBt(impulse));
    e->body->activate(true);
}

// ---------------------------------------------------------------- components

namespace {
Physics* physicsOf(const Component& c) {
    return c.gameObject && c.gameObject->world ? c.gameObject->world->physics.get() : nullptr;
}
}  // namespace

void Rigidbody::bind(Binder& b) {
    b.field("mass", mass);
    b.field("radius", radius);
    b.field("linearDamping", linearDamping);
    b.field("angularDamping", angularDamping);
    b.field("restitution", restitution);
    b.field("friction", friction);
    b.field("rollingFriction", rollingFriction);
}

void Rigidbody::awake() {
    if (Physics* p = physicsOf(*this)) p->addBody(*this);
}

Rigidbody::~Rigidbody() {
    if (Physics* p = physicsOf(*this)) p->removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    Physics* p = physicsOf(*this);
    return p ? p->velocity(*this) : pendingVelocity;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (Physics* p = physicsOf(*this)) p->setVelocity(*this, v);
    else pendingVelocity = v;
}

void Rigidbody::addImpulse(Vec3 impulse) {
    if (Physics* p = physicsOf(*this)) p->addImpulse(*this, impulse);
    else pendingVelocity += impulse / (mass > 0.0f ? mass : 0.001f);
}

void BoxCollider::bind(Binder& b) {
    b.field("center", center);
    b.field("size", size);
    b.field("isTrigger", isTrigger);
    b.field("restitution", restitution);
    b.field("friction", friction);
}

void BoxCollider::awake() {
    if (Physics* p = physicsOf(*this)) p->addCollider(*this);
}

BoxCollider::~BoxCollider() {
    if (Physics* p = physicsOf(*this)) p->removeCollider(*this);
}

}  // namespace pf
