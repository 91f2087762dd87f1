#pragma once
// The floodlights' shadow map: a depth texture drawn from the light's direction, its frustum
// fitted to the pitch so every zoom samples the same texels.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "client/gl_api.h"

namespace client {

// Orthographic view-projection looking along -lightDir that holds the box [lo, hi] exactly:
// every corner of the box lands inside clip space, the box touching its sides.
glm::mat4 fitLightFrustum(glm::vec3 lightDir, glm::vec3 lo, glm::vec3 hi);

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes a depth texture of `size` x `size` texels with hardware comparison and filtering.
    bool init(int size);
    // Binds the map for drawing casters into it (depth only, slope-scaled offset on).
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
