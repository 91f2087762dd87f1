#pragma once
// Draws the 3D scene from the active camera: static scenery (pitch, goals, stands) built once
// into one vertex buffer, then every moving thing instanced (figures' boxes and other boxes in
// one call, balls in one, markers in one, blob shadows and marker rings in one).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "client/figure_pose.h"
#include "client/gl_api.h"
#include "client/scene_meshes.h"
#include "platform/render.h"
#include "platform/world.h"

namespace client {

// The active camera with the highest depth (the last one listed among equals), or null.
const pf::Camera* activeCamera(const pf::World& world);

// View matrix of a camera transform: it looks along its +z with its +x to the right of the
// screen and its +y up.
glm::mat4 viewMatrix(const pf::Transform& camera);

// What one frame draws, gathered from the world without touching GL.
struct Instance {
    glm::mat4 model;
    glm::vec3 color;
    glm::vec3 color2;
};
struct Decal {
    glm::vec4 posRadius;  // centre on the ground and radius
    glm::vec4 color;      // rgb and opacity
    glm::vec4 params;     // x: 1 for a ring, 0 for a soft blob; y: stretch along z
};
struct FrameLists {
    std::vector<Instance> boxes, balls, cones;
    std::vector<Decal> decals;
    std::vector<float> staticSignature;  // changes when the static scenery does
    int figures = 0;
};

class SceneGatherer {
public:
    // Collects every visible mesh of the world at game time `t`.
    void gather(const pf::World& world, float t, FrameLists& out);
    void forget() { rolls_.clear(); }

private:
    struct Roll { glm::quat q{1, 0, 0, 0}; glm::vec3 last{0}; bool seen = false; };
    std::unordered_map<const pf::GameObject*, Roll> rolls_;
    std::vector<BoxPart> parts_;
};

// Builds the static scenery of the world (pitch, goals, thick stands).
void buildStatic(const pf::World& world, std::vector<StaticVertex>& out);

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(std::string* error);
    // Draws into the current framebuffer of `width` x `height` pixels. `cheer` (0..1) lifts the crowd.
    void draw(const pf::World& world, int width, int height, float cheer);
    // A different world is coming: drop what was remembered of the old one.
    void forgetWorld();
    // The camera of the last frame, for steering relative to the view.
    bool cameraBasis(pf::Vec3* right, pf::Vec3* forward) const;
    // The window pixel (y down) of a world point in the last frame; false when it is behind
    // the camera or no frame was drawn.
    bool project(pf::Vec3 point, glm::vec2* windowPx) const;

private:
    struct ShapeBuffer {
        GLuint vao = 0, vbo = 0, instances = 0;
        int vertexCount = 0;
    };
    void makeShape(ShapeBuffer& s, const std::vector<ShapeVertex>& verts);
    void drawShape(ShapeBuffer& s, const std::vector<Instance>& list);
    void rebuildStatic(const pf::World& world);

    GLuint staticProgram_ = 0, shapeProgram_ = 0, decalProgram_ = 0, skyProgram_ = 0;
    GLuint staticVao_ = 0, staticVbo_ = 0, decalVao_ = 0, decalVbo_ = 0, decalInstances_ = 0, skyVao_ = 0;
    int staticCount_ = 0;
    ShapeBuffer cube_, ball_, cone_;
    SceneGatherer gatherer_;
    FrameLists lists_;
    std::vector<float> builtSignature_;
    bool haveCamera_ = false;
    pf::Vec3 camRight_{0, 0, 1}, camForward_{-1, 0, 0};
    glm::mat4 viewProj_{1.0f};
    glm::vec2 viewport_{1.0f};
};

}  // namespace client
