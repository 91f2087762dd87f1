/*
 * Keeps world poses lazily and passes activation and component calls between objects and their
 * world. A write to a local pose only marks kept poses out of date; the next read remakes them up
 * the parent chain, and each remake clears the parent's belowStale_ so that the parent's next
 * write walks down again. Activation is settled from parent to child before components hear of it
 * through awake and onEnable. Routines and delayed calls are handed to the world, so they need a
 * component attached to an object that has one.
 */
#include "platform/object.h"


#include "platform/log.h"
#include "platform/render.h"
#include "platform/world.h"

namespace pf {

// ---------------------------------------------------------------- Transform

const Vec3& Transform::remakeWorldPosition() const {
    if (parent) {
        // With the parent at (10, 0, 0) turned 90 degrees about y, a local (0, 0, 2) turns to (2,
        // 0, 0) and lands at (12, 0, 0).
        worldPosition_ = parent->worldPosition() + parent->worldRotation() * localPosition_;
        parent->belowStale_ = false;
    } else {
        worldPosition_ = localPosition_;
    }
    positionStale_ = false;
    ++stamp_;
    return worldPosition_;
}

const Quat& Transform::remakeWorldRotation() const {
    if (parent) {
        worldRotation_ = parent->worldRotation() * lookedUp();
        parent->belowStale_ = false;
    } else {
        worldRotation_ = lookedUp();
    }
    rotationStale_ = false;
    inverseMade_ = false;
    ++stamp_;
    return worldRotation_;
}

const Quat& Transform::inverseRotation() const {
    // The rotation is read first because a remake clears inverseMade_; testing the flag earlier
    // could return the inverse of an older rotation.
    const Quat& rotation = worldRotation();
    if (!inverseMade_) {
        inverse_ = glm::inverse(rotation);
        inverseMade_ = true;
    }
    return inverse_;
}

void Transform::markBelowStale() {
    for (Transform* child : children) {
        child->positionStale_ = true;
        child->rotationStale_ = true;
        child->touchBelow();
    }
    belowStale_ = true;
}

void Transform::markAllStale() {
    positionStale_ = true;
    rotationStale_ = true;
    markBelowStale();
}

void Transform::setPosition(Vec3 world) {
    setLocalPosition(parent ? parent->inverseRotation() * (world - parent->position()) : world);
}

void Transform::setRotation(Quat world) {
    setLocalRotation(parent ? parent->inverseRotation() * world : world);
}

Vec3 Transform::forward() const { return rotation() * Vec3(0.0f, 0.0f, 1.0f); }
Vec3 Transform::right() const { return rotation() * Vec3(1.0f, 0.0f, 0.0f); }
Vec3 Transform::up() const { return rotation() * Vec3(0.0f, 1.0f, 0.0f); }

void Transform::lookAt(Vec3 point, Vec3 worldUp) {
    Vec3 dir = point - position();
    // This is a squared length, so a point nearer than 1e-7 gives no direction and leaves the
    // rotation, or a look still owed, as it was.
    if (glm::length2(dir) < 1e-14f) return;
    // What setRotation does, with the rotation itself left for the first read. The parent's
    // turn is taken now: the local rotation is the one the parent stood at when asked.
    lookUnderParent_ = parent != nullptr;
    if (parent) lookParentInverse_ = parent->inverseRotation();
    lookDirection_ = dir;
    lookUp_ = worldUp;
    lookPending_ = true;
    touchBelow();
    rotationStale_ = true;
}

void Transform::settleLook() const {
    // Nothing is marked stale here: lookAt did that when it recorded the turn, and this runs
    // inside a read.
    const Quat world = lookRotation(lookDirection_, lookUp_);
    localRotation_ = lookUnderParent_ ? lookParentInverse_ * world : world;
    lookPending_ = false;
}

void Transform::setParent(Transform* newParent) {
    if (newParent == parent) return;
    // The world pose is copied while the old parent is still linked; afterwards it could no longer
    // be worked out.
    Vec3 pos = position();
    Quat rot = rotation();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    markAllStale();  // made under another parent
    setPosition(pos);
    setRotation(rot);
    gameObject->refreshHierarchy();
}

void Transform::adoptChild(Transform& child) {
    child.parent = this;
    children.push_back(&child);
    // A parent whose belowStale_ is already set skips the walk on its next write, so a child
    // joining it must be stale too, or it would keep an old world pose.
    child.markAllStale();
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject() {
    transform.gameObject = this;
    lookups_.fill(kNotAsked);
}

void GameObject::refreshHierarchy() {
    // Takes the parent's kept flag instead of climbing the chain, so the parent must be refreshed
    // before its children.
    activeInHierarchy_ = active_ && (!transform.parent || transform.parent->gameObject->activeInHierarchy_);
    for (Transform* child : transform.children) child->gameObject->refreshHierarchy();
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    refreshHierarchy();
    if (world && world->hooks.activeChanged) world->hooks.activeChanged(*this, active);
    if (active && world && world->started()) {
        // Awakening comes first because notifyEnabled passes over components that are not awoken.
        world->awakePending();
        notifyEnabled(*this);
    }
}

void GameObject::notifyEnabled(GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // Indexes and a size read afresh each time, since onEnable may add components or children and
    // so reallocate these vectors.
    for (size_t j = 0; j < o.components.size(); ++j)
        if (o.components[j]->awoken) o.components[j]->onEnable();
    for (size_t i = 0; i < o.transform.children.size(); ++i)
        notifyEnabled(*o.transform.children[i]->gameObject);
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    c->gameObject = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    if (world) world->componentAttached();
    if (world && world->started() && activeInHierarchy() && !raw->awoken) {
        // The component is already listed and marked by the time awake runs, so awake can find it
        // through get.
        raw->awoken = true;
        world->componentAwoken();
        raw->awake();
    }
    return raw;
}

int GameObject::nextComponentTypeId() {
    static int next = 0;
    return next++;
}

const void* const* GameObject::forgetLookups() const {
    lookups_.fill(kNotAsked);
    lookupsFor_ = components.size();
    return nullptr;
}

void GameObject::keepLookup(int type, const void* found) const {
    // A null `found` is kept too: it records that the type was asked for and is absent, which
    // differs from kNotAsked.
    if (size_t(type) < kKeptTypes) lookups_[size_t(type)] = found;
}

// ---------------------------------------------------------------- Component

Component::~Component() {
    // The derived part is already destroyed here, so the pointer can serve to identify the
    // component but no longer reaches its overrides.
    if (gameObject && gameObject->world) gameObject->world->forget(this);
}

RoutineId Component::startRoutine(Routine routine) {
    return gameObject->world->startRoutine(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { gameObject->world->stopRoutine(id); }
void Component::stopAllRoutines() { gameObject->world->stopRoutines(this); }

void Component::invoke(std::string_view name, float delaySeconds) {
    gameObject->world->invoke(this, name, delaySeconds);
}

void Component::cancelInvoke(std::string_view name) { gameObject->world->cancelInvokes(this, name); }

bool Component::call(std::string_view name, const Arg& arg) {
    const MethodTable* table = methods();
    const Method* m = table ? table->find(name) : nullptr;
    if (!m) {
        log::error(std::string(typeName()) + " has no operation \"" + std::string(name) + "\"");
        return false;
    }
    (*m)(*this, arg);
    return true;
}

void setMeshVisible(GameObject* obj, bool visible) {
    if (!obj) return;
    if (auto* mr = obj->get<MeshRenderer>()) mr->enabled = visible;
}

bool meshVisible(const GameObject* obj) {
    if (!obj) return false;
    // Only the renderer's own flag counts: an inactive object whose renderer is enabled still
    // gives true.
    auto* mr = obj->get<MeshRenderer>();
    return mr && mr->enabled;
}

}  // namespace pf
