#pragma once
// Navigation agents on a navigation mesh (Recast/Detour with DetourCrowd). The mesh is built
// from the objects carrying a NavSurface when the scene loads; each enabled NavAgent is a crowd
// agent that drives its object's position and, while moving, turns it to face its direction of
// travel. An object moved by hand (while its agent is off, or on) continues from its new place.
#include <memory>

#include "platform/object.h"

namespace pf {

// A walkable rectangle (its object's position is the centre; size x by z).
struct NavSurface : Component {
    Vec3 size{20.0f, 0.0f, 30.0f};
    static constexpr const char* kTypeName = "NavSurface";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
};

struct NavAgent : Component {
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 720.0f;   // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.2f;
    float height = 1.8f;
    bool updatePosition = true;
    bool updateRotation = true;

    static constexpr const char* kTypeName = "NavAgent";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
    void awake() override;  // joins the world's navigation
    ~NavAgent() override;

    // Ignored while the agent is off (as on a real device, a disabled agent takes no orders).
    void setDestination(Vec3 point);
    void resetPath();
    Vec3 velocity() const { return velocity_; }
    bool hasPath() const { return hasPath_; }
    Vec3 destination() const { return destination_; }
    bool isActiveAndEnabled() const;

    // Engine bookkeeping.
    int crowdIndex = -1;
    Vec3 lastWritten{0.0f};
    Vec3 velocity_{0.0f};
    Vec3 destination_{0.0f};
    bool hasPath_ = false;
    bool targetDirty = false;
};

class Navigation {
public:
    explicit Navigation(World& world);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Builds the mesh from the scene's NavSurface objects. Returns false with a message on failure.
    bool build(std::string* error);
    // Moves the agents by `dt` seconds of scaled game time.
    void update(double dt);
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    bool hasMesh() const;
    // The mesh point nearest `point`, if one lies within `maxDistance` of it.
    bool nearestPoint(Vec3 point, float maxDistance, Vec3* onMesh) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
