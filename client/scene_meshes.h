#pragma once
// Geometry of the built-in mesh kinds, as plain vertex lists (no GL here): the pitch with its
// markings, goals with nets, stands with a speckled crowd, and the unit shapes drawn instanced
// (cube, ball, cone).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace client {

// What the static shader does with a surface besides lighting it.
// A spectator's card turns about its upright centre line to face the camera, so the crowd
// reads as people from the side of a stand as well as from the pitch.
enum class Surface : int { Plain = 0, Grass = 1, Net = 2, Crowd = 3 };

// Static scenery: position, normal, colour, how much the vertex sways with the crowd, its
// surface kind and, on a spectator's card, how far the vertex lies from the card's centre line
// along cross(normal, up).
struct StaticVertex {
    glm::vec3 pos;
    glm::vec3 normal;
    glm::vec3 color;
    float sway = 0.0f;
    float surface = 0.0f;
    float along = 0.0f;
};

// Instanced shapes: position, normal, and which of the instance's two colours to use.
struct ShapeVertex {
    glm::vec3 pos;
    glm::vec3 normal;
    float second;  // 0: first colour, 1: second colour
};

// Pitch of `size` (x across, z along) centred at `centre`: striped grass in `grass`, lines in
// `lines`, an apron of grass to `apron` beyond the lines and a dark surround further out.
void buildPitch(std::vector<StaticVertex>& out, glm::vec3 centre, glm::vec2 size, glm::vec3 grass,
                glm::vec3 lines, glm::vec2 apron);

// A goal: `placement` puts its frame in the world, the mouth on local z = -depth/2 facing -z,
// the net reaching back to +depth/2; `size` = (inner width, height, depth). The posts, bar and
// back frame go to `frame` (they cast shadows), the net's panels to `net` (the shader cuts
// them into cords).
void buildGoal(std::vector<StaticVertex>& frame, std::vector<StaticVertex>& net, const glm::mat4& placement,
               glm::vec3 size, glm::vec3 frameColor);

// A stand filling the box of `size` around `centre`, its tiers rising away from the pitch's
// centre along the box's shorter horizontal side, crowded with spectators.
void buildStand(std::vector<StaticVertex>& out, glm::vec3 centre, glm::vec3 size, glm::vec3 structure,
                glm::vec3 accent, uint32_t seed);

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

// A quad of side 1 in the z = 0 plane facing -z, for the shirt numbers.
std::vector<ShapeVertex> unitQuad();

}  // namespace client
