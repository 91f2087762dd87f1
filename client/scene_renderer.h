#pragma once
// Draws the 3D scene from the active camera: first the floodlights' shadow map (goal frames,
// footballers, boards and the ball), then the evening sky, the static scenery (pitch, goals,
// stands) built once into one vertex buffer, and every moving thing instanced: boxes in one
// call, the footballers' rounded parts in one, their heads and hands in one, their shirt numbers
// in one, balls, markers, and the rings and contact shadows on the ground.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "client/figure_motion.h"
#include "client/figure_pose.h"
#include "client/gl_api.h"
#include "client/instance_regions.h"
#include "client/scene_meshes.h"
#include "client/scene_passes.h"
#include "runner/match_view.h"
#include "client/edge_areas.h"
#include "client/scene_target.h"
#include "client/shadow_map.h"
#include "platform/render.h"
#include "platform/world.h"

namespace client {

// View matrix of a camera transform: it looks along its +z with its +x to the right of the
// screen and its +y up.
glm::mat4 viewMatrix(const pf::Transform& camera);

// A box in the world, lowest corner and highest.
struct WorldBox {
    glm::vec3 lo{0.0f}, hi{0.0f};
};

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
    std::vector<Instance> boxes, rounded, spheres, balls, cones;
    // Shirt numbers: placed on the back of the torso; colour = (tens or -1, ones, 0), colour2 = ink.
    std::vector<Instance> numbers;
    std::vector<Decal> decals;
    // Ground round each moving caster where its shadow may fall (posRadius: centre and half
    // width along x; params.y: half length along z over half width).
    std::vector<Decal> shadowAreas;
    std::vector<WorldBox> figureBoxes;   // round each footballer's parts
    std::vector<glm::vec3> lamps;        // floodlight banks, for their glow in the sky
    std::vector<float> staticSignature;  // changes when the static scenery does
    int figures = 0;
};

class SceneGatherer {
public:
    // Collects every visible mesh of the world at game time `t`; the footballers and
    // goalkeepers come from the view's records.
    void gather(const pf::World& world, const std::vector<FigureView>& figures,
                const std::vector<const pf::GameObject*>& floodlights, float t, FrameLists& out);
    void forget() {
        rolls_.clear();
        motions_.clear();
    }

private:
    struct Roll { glm::quat q{1, 0, 0, 0}; glm::vec3 last{0}; bool seen = false; };
    std::unordered_map<const pf::GameObject*, Roll> rolls_;
    std::unordered_map<const pf::GameObject*, FigureMotion> motions_;
    std::vector<BoxPart> parts_;
};

// The crowd's cards (six vertices each) in `cards` put in order round the stadium and cut into
// sections of nearby cards; `sections` gets where each section's cards end and the box round
// them, widened by `reach` across for the cards' turn to the camera.
struct CardSection {
    size_t end = 0;
    WorldBox box;
};
void sectionCards(std::vector<StaticVertex>& cards, float reach, std::vector<CardSection>& sections);

// The static scenery of a world (pitch, goals, thick stands), by how it is drawn: the goal
// frames (what casts shadows), the rest of the opaque scenery, the stands' crowd, the goals'
// nets, and each pitch's grass with its markings and the colour of its lines.
struct StaticScenery {
    struct Ground {
        std::vector<StaticVertex> grass;
        std::vector<MarkingVertex> markings;
        glm::vec3 lines{1.0f};
    };
    std::vector<StaticVertex> casters, opaque, crowd, nets;
    std::vector<Ground> grounds;
    std::vector<WorldBox> standing;  // round each goal and stand: where the scenery has edges
    std::vector<CardSection> crowdSections;  // the crowd's cards by section (see sectionCards)
};
void buildStatic(const pf::World& world, StaticScenery& out);

// Lights the scenery's colours once, as the floodlights and the sky light them (nets from
// whichever side they are seen): the vertices' colours, and each ground's line colour.
void bakeLighting(std::vector<StaticVertex>& verts);
void bakeLighting(StaticScenery& scenery);

// The triangles of `verts` from `begin` to `end` as indices into `unique`, each distinct vertex
// kept once: a quad's two triangles share two corners, so the vertex stage runs 4 times, not 6.
void indexTriangles(const std::vector<StaticVertex>& verts, size_t begin, size_t end,
                    std::vector<StaticVertex>& unique, std::vector<uint32_t>& indices);

// The part of the screen (a convex polygon in normalised device coordinates, empty when none)
// whose view rays rise above `belowHorizon` (a slope, negative below the horizon): only there
// can the sky show, the ground and the stands cover the rest.
std::vector<glm::vec2> skyPolygon(const glm::mat4& viewProj, glm::vec3 eye, float belowHorizon);

// The box round the pitch (with its apron and the height of the goals and of jumps) that the
// shadow map covers; a default box when the world has no pitch.
void pitchBounds(const pf::World& world, glm::vec3* lo, glm::vec3* hi);

// Whether any of the world box `b` may be in the view of `viewProj`: false only when all its
// corners lie beyond one of the view's planes.
bool boxInView(const glm::mat4& viewProj, const WorldBox& b);


// Removes the instances lying wholly outside the view of `viewProj` (each a unit shape, cube
// or sphere, centred on its model's origin).
void dropOutOfView(const glm::mat4& viewProj, std::vector<Instance>& instances);

// The floodlights' direction (towards them).
glm::vec3 lightDirection();

// Moves the instances of `near` lying farther than the far-part distance from `eye` into `far`.
void splitFar(glm::vec3 eye, std::vector<Instance>& near, std::vector<Instance>& far);

// The faint ring at the feet of the user footballer the game is sending towards the ball: pale,
// thin and see-through, unlike the carrier's and the chaser's bright rings in their own colours.
Decal softMarker(glm::vec3 feet);

// The ground where the shadow of something spanning `points` falls, widened by `margin`.
Decal shadowArea(const std::vector<glm::vec3>& points, float margin);

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `numberFont` is the bold font the shirt numbers are made from.
    bool init(const std::string& numberFont, std::string* error);
    // Draws into the current framebuffer of `width` x `height` pixels. `cheer` (0..1) lifts the
    // crowd; `sent`, when given, is where the footballer about to take the user's control stands;
    // `restartBall`, when given, is a spot on the ground where a ball is drawn (a restart's
    // set-up, while the match ball is parked out of sight). `figures` are the footballers and
    // goalkeepers to draw, `floodlights` the lamps, `camera` the world's camera drawn from
    // (null: the frame is only cleared).
    void draw(const pf::World& world, const pf::Camera* camera, const std::vector<FigureView>& figures,
              const std::vector<const pf::GameObject*>& floodlights, int width, int height, float cheer,
              const std::optional<pf::Vec3>& sent = {}, const std::optional<pf::Vec3>& restartBall = {});
    // A different world is coming: drop what was remembered of the old one.
    void forgetWorld();
    // The window pixel (y down) of a world point in the last frame; false when it is behind
    // the camera or no frame was drawn.
    bool project(pf::Vec3 point, glm::vec2* windowPx) const;
    // The last frame's view and projection, world to clip space.
    const glm::mat4& viewProj() const { return viewProj_; }
    // A pass the next frames leave out (the render benchmark's weighing; none in play).
    std::optional<ScenePass> leftOut;

private:
    struct ShapeBuffer {
        GLuint vao = 0, vbo = 0, ebo = 0;
        int vertexCount = 0, indexCount = 0;  // indexCount 0: drawn as plain triangles
        InstanceRegion region;  // its part of the shared instance buffer
    };
    void makeShape(ShapeBuffer& s, const std::vector<ShapeVertex>& verts, const std::vector<uint16_t>& indices = {});
    // Every shape's instances of a frame live in one buffer, each shape in a region of its own,
    // so a frame sends all its lists in one upload instead of one for each shape.
    using ShapeList = std::pair<ShapeBuffer*, const std::vector<Instance>*>;
    void upload(std::initializer_list<ShapeList> lists);
    void growRegions(std::initializer_list<ShapeList> lists);
    void pointInstances(const ShapeBuffer& s) const;
    static void drawInstances(ShapeBuffer& s, size_t count);
    void rebuildStatic(const pf::World& world);
    // What every pass of a frame reads from the one uniform buffer, laid out as the shaders'
    // block is (a vec3 takes the room of a vec4).
    struct FrameValues {
        glm::mat4 viewProj, lightViewProj;
        glm::vec4 eye;
    };
    static_assert(sizeof(FrameValues) == 144, "the block's layout: two matrices and a padded vec3");
    void setFrameValues(const glm::mat4& viewProj, glm::vec3 eye);
    GLuint frameValues_ = 0;  // the uniform buffer of FrameValues
    // A program's uniforms that change from frame to frame, looked up once (-1 where the program
    // has none of that name): asking GL for a location by name every frame costs a string search,
    // and in the browser a call into the page. The ones that never change are set at that time.
    struct Uniforms {
        GLuint program = 0;
        GLint time = -1, cheer = -1, shine = -1, viewport = -1, lineColor = -1, invViewProj = -1, lamps = -1,
              lampCount = -1;
    };
    // The table of `program` (made the first time, with the program bound to set its constants).
    Uniforms uniformsOf(GLuint program);
    std::vector<Uniforms> uniforms_;
    void drawShadowMap();
    void drawSky(const glm::mat4& viewProj, glm::vec3 eye);

    void drawGroundShadows();

    GLuint staticProgram_ = 0, crowdProgram_ = 0, shapeProgram_ = 0, numberProgram_ = 0, decalProgram_ = 0, skyProgram_ = 0;
    GLuint groundShadowProgram_ = 0, groundProgram_ = 0;
    std::vector<Decal> goalAreas_, shadowAreas_;
    GLuint depthProgram_ = 0, depthInstancedProgram_ = 0;
    GLuint staticVao_ = 0, staticVbo_ = 0, staticEbo_ = 0, decalVao_ = 0, decalVbo_ = 0, decalInstances_ = 0;
    GLuint skyVao_ = 0, skyVbo_ = 0, netProgram_ = 0;
    GLuint digits_ = 0;
    std::vector<GLuint> noise_;  // the grass detail, a texture for each of its levels
    // Indices of the scenery: the goal frames (the casters), then the rest of the opaque
    // scenery, then the crowd, then the nets, then each pitch's grass.
    int staticCount_ = 0, casterCount_ = 0, opaqueCount_ = 0, crowdEnd_ = 0, netEnd_ = 0;
    // The crowd's sections: where each one's indices end, and the box round its cards.
    struct CrowdDraw {
        int end = 0;
        WorldBox box;
    };
    std::vector<CrowdDraw> crowdSections_;
    struct GroundDraw {
        int first = 0, count = 0;                // the grass's indices
        int firstMarking = 0, markingCount = 0;  // its markings' vertices
        glm::vec3 lines{1.0f};
    };
    std::vector<GroundDraw> grounds_;
    GLuint markingProgram_ = 0, markingVao_ = 0, markingVbo_ = 0;
    void drawGround(const glm::mat4& viewProj);
    SceneTarget target_;
    EdgeAreas edges_;
    bool filtered_ = true;
    std::vector<WorldBox> standing_;  // the static scenery's boxes
    const std::vector<glm::vec4> noEdges_;
    ShapeBuffer cube_, ball_, cone_, rounded_, sphere_, quad_;
    ShapeBuffer cornerCube_;  // the footballers' parts as the shadow map sees them
    // Coarser meshes for footballers' parts far from the camera, and those parts this frame.
    ShapeBuffer roundedFar_, sphereFar_;
    std::vector<Instance> farRounded_, farSpheres_;
    GLuint instanceBuffer_ = 0;
    std::vector<Instance> instanceData_;  // the shared instance buffer's contents
    // The shapes in the order of their regions in it. The frame's upload sends the buffer up to
    // the end of the last region's list, with the room left in the regions before it: the
    // footballers' parts, whose count in view changes the most, come last.
    std::array<ShapeBuffer*, 9> regionOrder_{&ball_, &cornerCube_, &cube_, &sphere_, &roundedFar_, &sphereFar_, &cone_, &quad_, &rounded_};
    ShadowMap shadow_;
    glm::mat4 lightViewProj_{1.0f};
    glm::vec3 pitchLo_{0.0f}, pitchHi_{0.0f};  // what the shadow map may cover
    std::vector<Instance> casters_;  // the footballers' parts, drawn as boxes into the shadow map
    SceneGatherer gatherer_;
    FrameLists lists_;
    std::vector<float> builtSignature_;
    bool haveCamera_ = false;
    glm::mat4 viewProj_{1.0f};
    glm::vec2 viewport_{1.0f};
};

}  // namespace client
