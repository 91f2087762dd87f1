#include "client/scene_target.h"

#include <cstring>

#include "client/gpu.h"
#include "client/scene_shaders.h"

namespace client {

using namespace gl;

namespace {

// Desktop GL's name for the window's own byte order (GL_BGRA); the GLES headers the browser
// build compiles against have no such format, so it is named here.
constexpr GLenum kWindowByteOrder = 0x80E1;

// The colour texture is stored in the window's own byte order where the GL has it (desktop GL
// does, GLES does not), so the copy to the screen is a copy of memory on a software renderer.
void colourStorage(int width, int height) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && !std::strstr(version, "OpenGL ES")) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, kWindowByteOrder, GL_UNSIGNED_BYTE, nullptr);
        if (glGetError() == GL_NO_ERROR) return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void appendQuad(std::vector<float>& out, float x0, float y0, float x1, float y1) {
    for (float v : {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1}) out.push_back(v);
}

}  // namespace

SceneTarget::~SceneTarget() {
    for (GLuint p : {copyProgram_, filterProgram_})
        if (p) glDeleteProgram(p);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint textures[2] = {color_, depth_};
    if (color_) glDeleteTextures(2, textures);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool SceneTarget::init(bool filtered, std::string* error) {
    filtered_ = filtered;
    copyProgram_ = buildProgram(shaders::kScreenQuadVS, shaders::kSceneCopyFS, error);
    filterProgram_ = buildProgram(shaders::kScreenQuadVS, shaders::kEdgeFilterFS, error);
    if (!copyProgram_ || !filterProgram_) return false;
    for (GLuint p : {copyProgram_, filterProgram_}) {
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uScene"), 0);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);
    glGenTextures(1, &depth_);
    return true;
}

void SceneTarget::allocate(int width, int height) {
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, color_);
    colourStorage(width, height);
    // Read texel by texel: no filtering, no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // Asked only when the attachments change: in a browser the question waits for the GPU to
    // catch up, which would stall every frame.
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool SceneTarget::begin(int width, int height) {
    if (!copyProgram_) return false;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (width != width_ || height != height_) allocate(width, height);
    if (!complete_) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer_));
        width_ = height_ = 0;  // allocate afresh next frame
        return false;
    }
    return true;
}

void SceneTarget::finish(const std::vector<glm::vec4>& edges, const std::vector<glm::vec4>& rest) {
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer_));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    quads_.clear();
    const bool filtering = filtered_ && !edges.empty();
    const float sx = 2.0f / float(width_), sy = 2.0f / float(height_);
    auto addAll = [&](const std::vector<glm::vec4>& rects) {
        for (const glm::vec4& r : rects) appendQuad(quads_, r.x * sx - 1.0f, r.y * sy - 1.0f, r.z * sx - 1.0f, r.w * sy - 1.0f);
    };
    if (filtering) addAll(rest);
    else appendQuad(quads_, -1.0f, -1.0f, 1.0f, 1.0f);
    const auto copyVertices = GLsizei(quads_.size() / 2);
    if (filtering) addAll(edges);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_.size() * sizeof(float)), quads_.data(), GL_STREAM_DRAW);
    // The plain copy where no edge is, then the filter over the edges: each pixel of the window
    // written once.
    if (copyVertices > 0) {
        glUseProgram(copyProgram_);
        glDrawArrays(GL_TRIANGLES, 0, copyVertices);
        drawStats().drawCalls += 1;
    }
    const auto edgeVertices = GLsizei(quads_.size() / 2) - copyVertices;
    if (edgeVertices > 0) {
        glUseProgram(filterProgram_);
        glDrawArrays(GL_TRIANGLES, copyVertices, edgeVertices);
        drawStats().drawCalls += 1;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
}

}  // namespace client
