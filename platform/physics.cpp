// Placeholder until the Bullet backend lands.
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace pf {
struct Physics::Impl {};
Physics::Physics(World&) : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;
void Physics::step(double) {}
void Physics::addBody(Rigidbody&) {}
void Physics::removeBody(Rigidbody&) {}
void Physics::addCollider(BoxCollider&) {}
void Physics::removeCollider(BoxCollider&) {}
Vec3 Physics::velocity(const Rigidbody& rb) const { return rb.pendingVelocity; }
void Physics::setVelocity(Rigidbody& rb, Vec3 v) { rb.pendingVelocity = v; }
void Rigidbody::bind(Binder&) {}
void Rigidbody::awake() {}
Rigidbody::~Rigidbody() = default;
Vec3 Rigidbody::velocity() const { return pendingVelocity; }
void Rigidbody::setVelocity(Vec3 v) { pendingVelocity = v; }
void Rigidbody::addImpulse(Vec3 i) { pendingVelocity += i / mass; }
void BoxCollider::bind(Binder&) {}
void BoxCollider::awake() {}
BoxCollider::~BoxCollider() = default;
}  // namespace pf
