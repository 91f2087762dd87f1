#pragma once
// Rigid-body physics (Bullet behind a narrow interface). The ball is a dynamic sphere; boxes
// without a body are static colliders; trigger boxes report each entry of a body once, to the
// components of the body's object. Physics runs in fixed steps of scaled time, so nothing moves
// while the time scale is 0. Setting the object's position moves the body there.
#include <memory>

#include "platform/object.h"

namespace pf {

struct Rigidbody : Component {
    float mass = 0.43f;
    float radius = 0.11f;       // the body is a sphere
    float linearDamping = 0.15f;
    float angularDamping = 0.4f;
    float restitution = 0.55f;
    float friction = 0.6f;
    float rollingFriction = 0.02f;

    static constexpr const char* kTypeName = "Rigidbody";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
    void awake() override;
    ~Rigidbody() override;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Instantaneous change of momentum: the velocity changes by impulse / mass.
    void addImpulse(Vec3 impulse);

    // Engine bookkeeping.
    void* body = nullptr;
    Vec3 lastSynced{0.0f};
    Vec3 pendingVelocity{0.0f};
};

struct BoxCollider : Component {
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    bool isTrigger = false;
    float restitution = 0.5f;
    float friction = 0.6f;

    static constexpr const char* kTypeName = "BoxCollider";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
    void awake() override;
    ~BoxCollider() override;

    void* shape = nullptr;  // engine bookkeeping (static colliders)
};

// The physics advances in fixed steps of 1 / kPhysicsRate seconds, at most kMaxPhysicsSubsteps
// of them in one frame (a longer frame, a stall of the window, drops the rest of its time). A
// fixed frame rate of at least kMinFrameRate therefore never loses physics time.
inline constexpr int kPhysicsRate = 120;
inline constexpr int kMaxPhysicsSubsteps = 8;
inline constexpr int kMinFrameRate = (kPhysicsRate + kMaxPhysicsSubsteps - 1) / kMaxPhysicsSubsteps;

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    double fixedStep = 1.0 / kPhysicsRate;
    // Advances by `dt` seconds of scaled game time in fixed steps; reports trigger entries.
    void step(double dt);

    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addCollider(BoxCollider& box);
    void removeCollider(BoxCollider& box);
    Vec3 velocity(const Rigidbody& rb) const;
    void setVelocity(Rigidbody& rb, Vec3 v);
    void addImpulse(Rigidbody& rb, Vec3 impulse);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
