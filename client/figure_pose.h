#pragma once
// Articulated footballers: a pose for every animation state (a distinct procedural motion per
// state, driven by the animator's normalized time), blends between poses, and the rounded parts
// that draw it.
// Model space: x to the figure's right, y up, z forward; feet rest on y = 0.
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace client {

// Angles in degrees. A limb hangs straight down at zero.
struct Limb {
    float swing = 0.0f;   // forwards (+) or backwards (-) from the shoulder or hip
    float spread = 0.0f;  // outwards to the figure's own side
    float bend = 0.0f;    // elbow forwards, knee backwards
};

struct Pose {
    glm::vec3 shift{0.0f};  // whole-body shift in model units (x right, z forward)
    float lift = 0.0f;      // height above the ground after grounding (jumps, dives)
    float bodyPitch = 0.0f; // whole body around the hips: forwards (+)
    float bodyRoll = 0.0f;  // whole body around the hips: top towards the figure's right (+)
    float lean = 0.0f;      // upper body forwards (+)
    float twist = 0.0f;     // upper body turned to the right (+)
    float side = 0.0f;      // upper body tilted towards the right (+)
    float nod = 0.0f;       // head down (+)
    Limb armL, armR, legL, legR;
};

struct Kit {
    glm::vec3 shirt{0.8f, 0.1f, 0.1f};
    glm::vec3 shorts{1.0f, 1.0f, 1.0f};
    glm::vec3 socks{0.8f, 0.1f, 0.1f};
    glm::vec3 skin{0.85f, 0.64f, 0.5f};
    glm::vec3 hair{0.12f, 0.08f, 0.05f};
    glm::vec3 boots{0.08f, 0.08f, 0.08f};
    glm::vec3 hands{0.85f, 0.64f, 0.5f};  // gloves for goalkeepers
};

// How a part is drawn: a rounded box or a sphere filling the unit cube.
enum class PartShape { Rounded, Sphere };

struct BoxPart {
    glm::mat4 model;   // unit cube centred on the origin to world space
    glm::vec3 color;
    PartShape shape = PartShape::Rounded;
};

// Where appendFigure() put the parts that other things hang on.
struct FigureParts {
    size_t torso = 0;                 // its back carries the shirt number
    size_t handL = 0, handR = 0;      // the throw-in holds the ball between them
};

// The throw-in ("out"): the ball is held over the head until kThrowHold of the clip and leaves
// the hands by kThrowRelease.
constexpr float kThrowHold = 0.12f;
constexpr float kThrowRelease = 0.32f;

// The pose of a state at the animator's normalized time (passes completed plus the fraction of
// this one). `seed` varies idle motions between figures. Unknown states stand idle.
Pose poseFor(std::string_view state, float normalizedTime, float seed = 0.0f);

// The pose a fraction `w` of the way from `a` to `b` (every angle and offset mixed).
Pose blendPoses(const Pose& a, const Pose& b, float w);

// Appends the figure's boxes in world space: `placement` puts the model (feet at the origin,
// facing +z) into the world, `height` is the standing height in world units.
FigureParts appendFigure(const Pose& pose, const Kit& kit, const glm::mat4& placement, float height,
                         std::vector<BoxPart>& out);

// Every state a footballer or goalkeeper animator may play, for tests and tools.
const std::vector<std::string_view>& knownStates();

}  // namespace client
