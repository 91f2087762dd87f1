#pragma once
// The floodlights' shadow map: a depth texture of what stands between the light and the ground.
// Only the ground takes shadows, so the map is laid over the ground as the camera sees it.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "client/gl_api.h"

namespace client {

// Heights above the ground that the map holds: a ball lofted high
// still casts; things below the ground (a parked ball) fall beyond the far end and never do.
constexpr float kShadowCeiling = 30.0f;
// How far past the screen's edges (in its -1..1 coordinates) the map reaches, so a shadow at the
// edge is filtered from texels on both sides of it.
constexpr float kShadowScreenMargin = 1.08f;

// The shadow map's projection. Each point goes along `lightDir` (towards the light) down to the
// ground plane y = lo.y and from there to where `viewProj` puts that ground point on the screen:
// the map's texels fall evenly over the screen, as fine next to the camera as at the far end,
// at every zoom. Its depth is the point's height above the ground along the light, scaled so it
// stays within clip space wherever the map sees ground. A view whose screen corners do not all
// look down onto the ground (the sky, the stands) takes the ground box [lo, hi] evenly instead.
glm::mat4 groundShadowProjection(glm::vec3 lightDir, const glm::mat4& viewProj, glm::vec3 lo, glm::vec3 hi);

// The shadow map's side in texels: `usual`, or the value of FOOTBALL_SHADOW_TEXELS when that is
// a whole number from 0 (no shadows at all) to 8192.
int shadowTexels(int usual);

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes a depth texture of `size` x `size` texels with hardware comparison and filtering.
    bool init(int size);
    // Binds the map for drawing casters into it (depth only).
    void begin();
    // Restores the default framebuffer and state.
    void end();
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

private:
    GLuint fbo_ = 0, texture_ = 0;
    int size_ = 0;
};

}  // namespace client
