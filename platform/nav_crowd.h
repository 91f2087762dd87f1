#pragma once
// The crowd a navigation backend provides: one mesh built from walkable rectangles and the
// crowd of agents on it. The agents' bookkeeping (platform/nav.cpp) is the same for every
// backend and talks to the crowd through this narrow interface only; the desktop's runs on the
// Detour library (platform/nav_detour.cpp), the browser's on its WebAssembly build
// (platform/web/nav_web.cpp). Every backend defines makeCrowd().
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/nav_mesh.h"

namespace pf {

constexpr int kMaxCrowdAgents = 64;
constexpr float kMaxCrowdAgentRadius = 0.6f;

// Crowd update flags (the library's own values).
enum CrowdFlag : int { kAnticipateTurns = 1, kObstacleAvoidance = 2, kSeparation = 4, kOptimizeTopo = 16 };

struct CrowdAgentParams {
    float radius = 0.0f, height = 0.0f, acceleration = 0.0f, speed = 0.0f;
    float queryRange = 0.0f, pathRange = 0.0f, separationWeight = 0.0f;
    int flags = 0;
    bool operator==(const CrowdAgentParams&) const = default;
};

// Where an agent stands after the last update, how it moves and whether it had company.
struct CrowdAgentState {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    int neighbours = 0;
};

class Crowd {
public:
    virtual ~Crowd() = default;
    // Builds the mesh from the rectangles (at least one) and an empty crowd on it, replacing
    // any earlier one. False with `error` set when it cannot.
    virtual bool build(const std::vector<NavRect>& rects, std::string* error) = 0;
    // The mesh point nearest `point` within the half extents (x, y, z), if any.
    virtual bool nearest(Vec3 point, const float* extents, Vec3* onMesh) const = 0;
    // A new agent at `position` (on the mesh); its index, or -1 when the crowd is full.
    virtual int add(Vec3 position, const CrowdAgentParams& params) = 0;
    virtual void remove(int index) = 0;
    virtual void setParams(int index, const CrowdAgentParams& params) = 0;
    // Sends the agent to the mesh point nearest `destination` (written to `target`); false,
    // asking nothing, when there is none within the extents.
    virtual bool moveTo(int index, Vec3 destination, const float* extents, Vec3* target) = 0;
    // Drops the move request and stands the agent still at once.
    virtual void halt(int index) = 0;
    virtual void update(float dt) = 0;
    virtual CrowdAgentState state(int index) const = 0;
    // Whether an update may leave out the agents that have nobody near, standing still or running
    // well inside a flat one-polygon mesh (on unless turned off; a backend without the shortcut
    // ignores it), and how many agent updates of standers it left out so far.
    virtual void setLeaveOutStill(bool) {}
    virtual long leftOut() const { return 0; }
    // How many agent updates of lone runners it made itself, outside the crowd's update.
    virtual long steppedAlone() const { return 0; }
};

std::unique_ptr<Crowd> makeCrowd();

}  // namespace pf
