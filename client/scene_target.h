#pragma once
// The frame the scene is drawn into before it reaches the screen: a colour texture with its
// depth and stencil, the size of the viewport, then copied to the framebuffer that was bound
// through the edge filter, which smooths the stair steps of every edge (anti-aliasing that
// costs a software renderer one cheap pass, where multisampling would triple the frame).
#include <string>

#include "client/gl_api.h"

namespace client {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    bool init(std::string* error);
    // Binds the target, sized `width` x `height`, remembering the framebuffer bound before.
    // False when it cannot be made: the scene is then drawn straight into that framebuffer.
    bool begin(int width, int height);
    // Draws the target through the edge filter into the framebuffer bound before `begin`.
    void finish();

private:
    GLuint program_ = 0, fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    GLint outer_ = 0;
    int width_ = 0, height_ = 0;
    bool complete_ = false;
};

}  // namespace client
