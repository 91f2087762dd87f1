#pragma once
// Scene objects, their transforms and the component base type.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/method.h"
#include "platform/routine.h"

namespace pf {

struct GameObject;
struct Component;
struct World;
class Binder;
template <class T> constexpr unsigned noStepOf();

// Position and rotation of an object, relative to its parent (or the world when it has none).
// The local pose is written through its setters, so a change reaches the world poses kept
// below it.
struct Transform {
    GameObject* gameObject = nullptr;
    Transform* parent = nullptr;  // changed through setParent or adoptChild only
    std::vector<Transform*> children;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return lookedUp(); }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touchBelow();
        positionStale_ = true;
    }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        lookPending_ = false;
        touchBelow();
        rotationStale_ = true;
    }

    Vec3 position() const { return parent ? worldPosition() : localPosition_; }
    void setPosition(Vec3 world);
    Quat rotation() const { return parent ? worldRotation() : lookedUp(); }
    void setRotation(Quat world);
    Vec3 forward() const;  // world +z of this object
    Vec3 right() const;    // world +x
    Vec3 up() const;       // world +y
    // Turn so that forward points at `point`, keeping `worldUp` up. The object keeps the
    // direction and works the rotation out when it is next read: a footballer turned to the
    // ball every frame is often turned again before anything reads where he faces.
    void lookAt(Vec3 point, Vec3 worldUp = kWorldUp);
    // Re-parent, keeping the world pose.
    void setParent(Transform* newParent);
    // Changes whenever the world pose is worked out again after a write here or above: an
    // unchanged number means an unchanged world pose, without comparing it.
    uint64_t poseStamp() const {
        worldPosition();
        worldRotation();
        return stamp_;
    }
    // Takes `child` (which has no parent yet) below this one, keeping its local pose: how a
    // scene file places its objects.
    void adoptChild(Transform& child);

private:
    // The world position and rotation, kept: each is worked out again only after this
    // object's local pose or one above it was written, so a read does not walk the parent
    // chain every time. A position does not depend on the object's own rotation, so turning
    // leaves the kept position standing.
    const Vec3& worldPosition() const {
        if (!positionStale_) [[likely]] return worldPosition_;
        return remakeWorldPosition();
    }
    const Quat& worldRotation() const {
        if (!rotationStale_) [[likely]] return worldRotation_;
        return remakeWorldRotation();
    }
    const Vec3& remakeWorldPosition() const;
    const Quat& remakeWorldRotation() const;
    // The inverse of the world rotation, which turns a world pose into a local one below this
    // object: kept with the world rotation, so the children's setters divide only after a turn.
    const Quat& inverseRotation() const;
    // Marks the kept world poses below this object out of date. The walk stops where nothing
    // was worked out again below since the last walk: everything there is out of date already.
    void touchBelow() {
        if (!belowStale_) markBelowStale();
    }
    void markBelowStale();
    void markAllStale();  // this object's whole pose and everything below it
    // The local rotation, worked out first when a turn to look somewhere is still owed.
    const Quat& lookedUp() const {
        if (lookPending_) [[unlikely]] settleLook();
        return localRotation_;
    }
    void settleLook() const;
    Vec3 localPosition_{0.0f};
    mutable Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Quat inverse_{1.0f, 0.0f, 0.0f, 0.0f};
    // The direction and up of a turn asked for but not worked out yet (while lookPending_).
    Vec3 lookDirection_{0.0f, 0.0f, 1.0f};
    Vec3 lookUp_{kWorldUp};
    Quat lookParentInverse_{1.0f, 0.0f, 0.0f, 0.0f};
    bool lookUnderParent_ = false;
    mutable uint64_t stamp_ = 0;  // counts the remakes of the world position and rotation
    mutable bool positionStale_ = true;
    mutable bool rotationStale_ = true;
    mutable bool inverseMade_ = false;
    mutable bool lookPending_ = false;
    // Everything below is out of date (cleared whenever a child works out a part of its pose).
    mutable bool belowStale_ = false;
};

struct GameObject {
    World* world = nullptr;
    std::string name;
    std::string tag;  // given when the object is made and kept: the world indexes objects by it
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;

    GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    bool activeSelf() const { return active_; }
    // Active itself and all its parents active (kept up to date on every change).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Recomputes activeInHierarchy for this object and everything below it.
    void refreshHierarchy();
    void setActive(bool active);

    // The first component that is a T (or derives from one), or null. Each answer is kept per
    // type, so only the first lookup of a type on an object walks its components.
    template <class T> T* get() const {
        const int id = componentTypeId<T>();
        if (const void* const* kept = keptLookup(id)) [[likely]]
            return static_cast<T*>(const_cast<void*>(*kept));
        return findAndKeep<T>(id);
    }
    // Adds a component; when the world is already running its creation call runs at once.
    template <class T> T* add() {
        auto owned = std::make_unique<T>();
        owned->noStep = noStepOf<T>();
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> c);

private:
    friend struct World;  // indexes objects by the component types they hold
    // The walk over the components for a type not asked for yet, out of line so the kept
    // answer above is a short call.
    template <class T> [[gnu::noinline]] T* findAndKeep(int id) const {
        T* found = nullptr;
        for (auto& c : components)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        keepLookup(id, found);  // the T itself, so a type reached through several bases stays right
        return found;
    }
    // A small number per component type asked for, given out on first use.
    static int nextComponentTypeId();
    template <class T> static int componentTypeId() {
        static const int id = nextComponentTypeId();
        return id;
    }
    // Lookups answered so far, indexed by type number (kNotAsked where a type was not asked
    // yet); forgotten whenever the component list changes size. The table has a fixed size, so
    // a lookup checks the type against a constant; a type numbered beyond it is found by the
    // walk every time.
    static inline const char kNotAskedMark = 0;
    static constexpr const void* kNotAsked = &kNotAskedMark;
    static constexpr size_t kKeptTypes = 32;
    const void* const* keptLookup(int type) const {
        if (lookupsFor_ != components.size()) return forgetLookups();
        if (size_t(type) >= kKeptTypes || lookups_[size_t(type)] == kNotAsked) return nullptr;
        return &lookups_[size_t(type)];
    }
    const void* const* forgetLookups() const;  // always null: nothing is kept any more
    void keepLookup(int type, const void* found) const;
    mutable std::array<const void*, kKeptTypes> lookups_;
    mutable size_t lookupsFor_ = 0;  // the component count the kept lookups were made with

    static void notifyEnabled(GameObject& o);
    bool active_ = true;
    bool activeInHierarchy_ = true;
};

// Base of every component, engine or game. Game components are plain classes with public
// fields; they override only the calls they need.
struct Component {
    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool awoken = false;  // the creation call has run

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Type name used by scene files and error messages.
    virtual const char* typeName() const = 0;
    // Scene fields of this component, for loading and validation.
    virtual void bind(Binder&) {}
    // Operations callable by name (delayed calls, UI buttons); null when there are none.
    virtual const MethodTable* methods() const { return nullptr; }

    // False for components that are only data (meshes, colliders, UI), so the frame skips them.
    virtual bool runsPerFrame() const { return true; }
    virtual void awake() {}       // once, when the object first runs
    virtual void onEnable() {}    // each time the object becomes active again after awake
    // Every frame, while active and enabled.
    virtual void update() {}
    virtual void lateUpdate() {}  // every frame after routines and delayed calls
    // The passes this component's type has no step of its own in (kNoUpdate, kNoLateUpdate),
    // told by its type when it is made (`noStepOf`): the frame leaves it out of those passes.
    // Zero, every pass, for a component made any other way.
    static constexpr unsigned kNoUpdate = 1u;
    static constexpr unsigned kNoLateUpdate = 2u;
    unsigned noStep = 0;
    virtual void onTriggerEnter(GameObject& /*volume*/) {}

    Transform& transform() const { return gameObject->transform; }

    // Resumable routines owned by this component: stopped when it is destroyed.
    RoutineId startRoutine(Routine routine);
    // The last step of a routine that repeats: starts its next run, a fresh routine of the same
    // member (called through the member pointer, so the hand-over is not read as recursion).
    template <class T> RoutineId restartRoutine(Routine (T::*routine)()) {
        return startRoutine((static_cast<T*>(this)->*routine)());
    }
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Calls the operation `name` of this component after `delaySeconds` of game time.
    void invoke(std::string_view name, float delaySeconds);
    // Drops this component's calls of `name` that are not yet due.
    void cancelInvoke(std::string_view name);
    // Calls the operation `name` now; logs an error and does nothing for an unknown name.
    bool call(std::string_view name, const Arg& arg = {});
};

// The passes in which type T has no step of its own: where its update or lateUpdate is still
// the base's empty one. Told by the type alone, so a type whose step calls the base's as well
// keeps its place in the pass.
template <class T> constexpr unsigned noStepOf() {
    unsigned passes = 0;
    if constexpr (std::is_same_v<decltype(&T::update), void (Component::*)()>) passes |= Component::kNoUpdate;
    if constexpr (std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) passes |= Component::kNoLateUpdate;
    return passes;
}

// Shows or hides the mesh of an object (no effect on an object without one).
void setMeshVisible(GameObject* obj, bool visible);
bool meshVisible(const GameObject* obj);
// Activates or deactivates, ignoring a missing object.
inline void setActive(GameObject* obj, bool active) { if (obj) obj->setActive(active); }

}  // namespace pf
