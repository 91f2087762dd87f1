#include "client/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

namespace client {

using namespace gl;

namespace {

// Slides every point along `d` down to the plane y = ground.
glm::mat4 ontoGround(glm::vec3 d, float ground) {
    glm::mat4 m(1.0f);
    const float kx = d.x / d.y, kz = d.z / d.y;
    m[1] = glm::vec4(-kx, 0.0f, -kz, 0.0f);
    m[3] = glm::vec4(kx * ground, ground, kz * ground, 1.0f);
    return m;
}

// The clip-space w of the ground point that the screen point `ndc` looks at, or a negative
// value when that line of sight never comes down to the ground.
float groundDistanceAt(const glm::mat4& viewProj, const glm::mat4& inverse, glm::vec2 ndc, float ground) {
    const glm::vec4 n = inverse * glm::vec4(ndc, -1.0f, 1.0f), f = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
    if (!(a.y > ground && b.y < ground)) return -1.0f;
    const glm::vec3 hit = glm::mix(a, b, (a.y - ground) / (a.y - b.y));
    return (viewProj * glm::vec4(hit, 1.0f)).w;
}

}  // namespace

glm::mat4 groundShadowProjection(glm::vec3 lightDir, const glm::mat4& viewProj, glm::vec3 lo, glm::vec3 hi) {
    const glm::vec3 d = glm::normalize(lightDir);
    const float ground = lo.y;
    // The map's ground: the screen (a little beyond it), or the box when the view sees sky.
    glm::mat4 onMap = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / kShadowScreenMargin, 1.0f / kShadowScreenMargin, 1.0f)) *
                      viewProj;
    const glm::mat4 inverse = glm::inverse(viewProj);
    float nearest = 1e30f;
    for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const float w = groundDistanceAt(viewProj, inverse, corner * kShadowScreenMargin, ground);
        // The upper corners may look over the horizon; the lower ones must see ground.
        if (w <= 0.0f && corner.y < 0.0f) nearest = -1.0f;
        if (w > 0.0f && nearest > 0.0f) nearest = std::min(nearest, w);
    }
    if (nearest <= 0.0f || nearest > 1e29f) {
        onMap = glm::mat4(0.0f);
        onMap[0][0] = 2.0f / (hi.x - lo.x);
        onMap[2][1] = 2.0f / (hi.z - lo.z);
        onMap[3] = glm::vec4(-1.0f - 2.0f * lo.x / (hi.x - lo.x), -1.0f - 2.0f * lo.z / (hi.z - lo.z), 0.0f, 1.0f);
        nearest = 1.0f;
    }
    glm::mat4 m = onMap * ontoGround(d, ground);
    // Depth: the height above the ground, from +w at the ground to -w at the ceiling, where w is
    // the least the map's ground has: every caster over that ground lies within clip space. Along
    // one line of light w is the same for every point, so the order of depths is the order of
    // heights: the higher, the nearer the light.
    const float perHeight = 2.0f * nearest / kShadowCeiling;
    m[0][2] = 0.0f;
    m[1][2] = -perHeight;
    m[2][2] = 0.0f;
    m[3][2] = nearest + perHeight * ground;
    return m;
}

int shadowTexels(int usual) {
    const char* text = std::getenv("FOOTBALL_SHADOW_TEXELS");
    if (!text || !*text) return usual;
    char* end = nullptr;
    const long side = std::strtol(text, &end, 10);
    return (*end == '\0' && side >= 0 && side <= 8192) ? int(side) : usual;
}

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::init(int size) {
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return ok;
}

void ShadowMap::begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // No depth offset: the ground, the only surface that looks shadows up, is never drawn into
    // the map, so nothing can shadow itself, and feet keep their shadows where they touch.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::end() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace client
