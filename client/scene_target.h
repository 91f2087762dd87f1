#pragma once
// The frame the scene is drawn into before it reaches the screen: a colour texture with its
// depth and stencil, the size of the viewport. It goes to the framebuffer that was bound as a
// plain copy (a software renderer copies it row by row, as memory), and the edge filter, which
// smooths the stair steps of every edge, runs over the parts of the screen where the scene has
// edges (anti-aliasing that costs a software renderer one cheap pass over those parts, where
// multisampling would triple the frame).
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "client/gl_api.h"

namespace client {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // `filtered` false: the frame is copied to the screen with no edge filter.
    bool init(bool filtered, std::string* error);
    // Binds the target, sized `width` x `height`, remembering the framebuffer bound before.
    // False when it cannot be made: the scene is then drawn straight into that framebuffer.
    bool begin(int width, int height);
    // Copies the target into the framebuffer bound before `begin`: through the edge filter over
    // the rectangles `edges` (x0, y0, x1, y1 in pixels from the lower left), as it is over the
    // rectangles `rest` (the others, covering the rest of the frame). With no edges (or no
    // filter) the whole frame is copied as it is.
    void finish(const std::vector<glm::vec4>& edges, const std::vector<glm::vec4>& rest);

private:
    void allocate(int width, int height);
    GLuint copyProgram_ = 0, filterProgram_ = 0, fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> quads_;  // the rectangles copied, then the filtered ones, in device coordinates
    GLint outer_ = 0;
    int width_ = 0, height_ = 0;
    bool complete_ = false, filtered_ = true;
};

}  // namespace client
