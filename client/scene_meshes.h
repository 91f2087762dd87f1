#pragma once
// Geometry of the built-in mesh kinds, as plain vertex lists (no GL here): the pitch's ground
// and the sizes of its markings, goals with nets, stands with a speckled crowd, and the unit shapes drawn instanced
// (cube, ball, cone).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace client {

// What the static shader does with a surface besides lighting it.
// A card of spectators turns about its upright centre line to face the camera, so the crowd
// reads as people from the side of a stand as well as from the pitch.
enum class Surface : int { Plain = 0, Grass = 1, Net = 2, Crowd = 3 };

// Static scenery: position, normal, colour, how much the vertex sways with the crowd, its
// surface kind and, on a card of spectators, how far the vertex lies from the card's centre
// line along cross(normal, up) and how high over the card's foot. A card's `sway` is its seed:
// the crowd's shader draws each of its spectators, their colours and sway, from it.
struct StaticVertex {
    glm::vec3 pos;
    glm::vec3 normal;
    glm::vec3 color;
    float sway = 0.0f;
    float surface = 0.0f;
    float along = 0.0f;
    float rise = 0.0f;
};

// The spectators' seats along a row, how many share one card, and the card's height (a
// spectator standing, and his sway at the loudest).
constexpr float kCrowdSpacing = 0.34f;
constexpr int kCrowdCardSeats = 3;
constexpr float kCrowdCardHeight = 0.66f;

// Instanced shapes: position, normal, and which of the instance's two colours to use.
struct ShapeVertex {
    glm::vec3 pos;
    glm::vec3 normal;
    float second;  // 0: first colour, 1: second colour
};

// The mown stripes and painted markings of a pitch. Sizes in world units; the markings keep the
// proportions of a 68 x 105 pitch.
struct PitchMarkings {
    glm::vec3 centre{0.0f};
    glm::vec2 half{0.0f};   // half the pitch (x across, z along), to the touch and goal lines' middles
    float lineHalfWidth = 0.0f;
    float circleRadius = 0.0f;  // the centre circle, and the arcs at the penalty boxes
    glm::vec2 box{0.0f};    // the penalty box: half its width, its depth from the goal line
    glm::vec2 area{0.0f};   // the goal area, the same way
    float spot = 0.0f;      // the penalty spot's distance from the goal line
    float cornerRadius = 0.35f;
    float centreSpot = 0.12f, penaltySpot = 0.1f;  // the spots' radii
    float stripe = 0.0f;    // length of a mown stripe along z
    glm::vec2 apron{0.0f};  // grass beyond the lines
};
// The markings of a pitch of `size` (x across, z along) centred at `centre`, its grass reaching
// `apron` beyond the lines.
PitchMarkings pitchMarkings(glm::vec3 centre, glm::vec2 size, glm::vec2 apron);

// The pitch's ground: grass in `grassColor` to the apron's edge, mown in stripes across it that
// blend into each other over a short band (surface Grass, for the ground's shader), into
// `grass`, and a dark surround round it into `surround`.
void buildPitch(std::vector<StaticVertex>& grass, std::vector<StaticVertex>& surround, const PitchMarkings& m,
                glm::vec3 grassColor);

// A corner of a painted marking's quad. The markings' shader widens a line it sees thinner than
// a pixel to a pixel, fading it as much (so far lines stay whole instead of breaking into dots),
// and blends every edge over a pixel; it needs each corner's place on the marking to do so.
struct MarkingVertex {
    glm::vec3 centre{0.0f};  // the point of the marking's middle line the corner belongs to
    glm::vec3 across{0.0f};  // from there to the marking's edge: half its width, towards the corner
    glm::vec3 along{0.0f};   // from there along the line to the corner (a square end's, a spot's other axis)
    glm::vec2 local{0.0f};   // the corner in the quad: x across, y along, each -1, 0 or 1
    float round = 0.0f;      // 1 for a spot (round), 0 for a line
};

// The lines, arcs and spots of `m`, as triangles of marking corners.
void buildMarkings(const PitchMarkings& m, std::vector<MarkingVertex>& out);

// A goal: `placement` puts its frame in the world, the mouth on local z = -depth/2 facing -z,
// the net reaching back to +depth/2; `size` = (inner width, height, depth). The posts, bar and
// back frame go to `frame` (they cast shadows), the net's panels to `net` (the shader cuts
// them into cords).
void buildGoal(std::vector<StaticVertex>& frame, std::vector<StaticVertex>& net, const glm::mat4& placement,
               glm::vec3 size, glm::vec3 frameColor);

// A stand filling the box of `size` around `centre`, its tiers rising away from the pitch's
// centre along the box's shorter horizontal side, into `out`; its spectators into `crowd`, a
// card (surface Crowd, white: lit, it is the light on the card) for every few seats of a row.
void buildStand(std::vector<StaticVertex>& out, std::vector<StaticVertex>& crowd, glm::vec3 centre, glm::vec3 size,
                glm::vec3 structure, glm::vec3 accent, uint32_t seed);

// Unit shapes centred on the origin: a cube of side 1, a ball of diameter 1 with dark patches
// (second colour), and a cone with its tip at the origin and its base (radius 1) at y = 1.
std::vector<ShapeVertex> unitCube();
std::vector<ShapeVertex> unitBall();
std::vector<ShapeVertex> unitCone();

// Indexed shapes for the footballers: a rounded box filling the unit cube (flat-ish faces,
// round edges) and a smooth sphere of diameter 1.
struct IndexedShape {
    std::vector<ShapeVertex> vertices;
    std::vector<uint16_t> indices;
};
// `cells` a side on each cube face: 3 up close, fewer for parts seen from afar.
IndexedShape unitRounded(int cells = 3);
IndexedShape unitSphere(int cells = 3);

// The triangles of `verts` as indices into their distinct vertices.
IndexedShape indexShape(const std::vector<ShapeVertex>& verts);

// The unit cube by its eight corners alone (no normals): for the shadow map, which needs only
// where it is, each corner shaded once rather than once per face.
IndexedShape cornerCube();

// A quad of side 1 in the z = 0 plane facing -z, for the shirt numbers.
std::vector<ShapeVertex> unitQuad();

}  // namespace client
