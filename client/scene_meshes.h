#pragma once
// Geometry of the built-in mesh kinds, as plain vertex lists (no GL here): the pitch with its
// markings, goals with nets, stands with a speckled crowd, and the unit shapes drawn instanced
// (cube, ball, cone).
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace client {

// Static scenery: position, normal, colour, and how much the vertex sways with the crowd.
struct StaticVertex {
    glm::vec3 pos;
    glm::vec3 normal;
    glm::vec3 color;
    float sway;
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
// the net reaching back to +depth/2; `size` = (inner width, height, depth).
void buildGoal(std::vector<StaticVertex>& out, const glm::mat4& placement, glm::vec3 size, glm::vec3 frame);

// A stand filling the box of `size` around `centre`, its tiers rising away from the pitch's
// centre along the box's shorter horizontal side, crowded with spectators.
void buildStand(std::vector<StaticVertex>& out, glm::vec3 centre, glm::vec3 size, glm::vec3 structure,
                glm::vec3 accent, uint32_t seed);

// Unit shapes centred on the origin: a cube of side 1, a ball of diameter 1 with dark patches
// (second colour), and a cone with its tip at the origin and its base (radius 1) at y = 1.
std::vector<ShapeVertex> unitCube();
std::vector<ShapeVertex> unitBall();
std::vector<ShapeVertex> unitCone();

}  // namespace client
