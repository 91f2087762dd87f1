#pragma once
// 2D drawing for the UI: rounded rectangles and circles (anti-aliased in the shader), text from
// TextRaster packed into one atlas texture (each string rendered once per pixel size), and
// pictures. Everything queued between begin() and end() goes out in a draw per kind of quad
// (shapes, text, each picture) and per overlap between kinds (ui_batches.h).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "client/canvas.h"
#include "client/gl_api.h"
#include "client/text_ink.h"
#include "client/text_raster.h"
#include "client/touch_controls.h"
#include "client/ui_batches.h"
#include "client/ui_scene.h"

namespace client {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(const std::string& fontPath, std::string* error);
    // Where UIImage pictures are looked for (NAME.png).
    void setPicturesDir(const std::string& dir);

    // All positions and sizes below are canvas points.
    void begin(int width, int height, const Canvas& canvas);
    void rect(glm::vec2 pos, glm::vec2 size, glm::vec4 top, glm::vec4 bottom, float radius, float ring = 0.0f);
    void circle(glm::vec2 centre, float radius, glm::vec4 color, float ring = 0.0f);
    // Text in the box, aligned -1 left, 0 centre, 1 right, centred vertically; shrunk (to 55% at
    // the least) when wider than the box.
    void text(const std::string& s, glm::vec2 pos, glm::vec2 size, float px, glm::vec4 color, int align);
    // A picture from the pictures folder, or a drawn placeholder when there is no such file.
    void picture(const std::string& name, glm::vec2 pos, glm::vec2 size);
    void end();

    // Width of a string in canvas points at `px`.
    float textWidth(const std::string& s, float px);

private:
    struct Vertex {
        glm::vec2 pos, uv;
        glm::vec4 color;
        glm::vec2 local, half;
        float radius, ring;
    };
    struct Glyphs {  // one rendered string in the atlas
        int x = 0, y = 0, w = 0, h = 0;
        InkBox ink;  // the part of it drawn (its coverage less the clear rows and columns around)
    };
    void flush();
    void quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 top, glm::vec4 bottom,
              float radius, UiBatchKey key, float ring);
    const Glyphs* glyphs(const std::string& s, int px);
    GLuint pictureTexture(const std::string& name, bool* found);

    static constexpr int kKinds = 3;  // one program per UiQuadKind
    GLuint programs_[kKinds] = {}, vao_ = 0, vbo_ = 0, atlas_ = 0;
    GLint screenAt_[kKinds] = {};
    int atlasSize_ = 2048, shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::map<std::string, Glyphs> strings_;
    std::map<std::string, GLuint> pictures_;
    TextRaster text_;
    std::string picturesDir_;
    UiBatches batches_;
    std::vector<std::vector<Vertex>> vertices_;  // each batch's
    std::vector<Vertex> all_;
    std::vector<Vertex> sent_;  // what the buffer holds
    Canvas canvas_;
    int width_ = 1, height_ = 1;
};

// The game's UI controls and panels. `pressed` is the control a pointer holds down (drawn darker).
void drawGameUi(UiRenderer& ui, const std::vector<UiItem>& items, const pf::GameObject* pressed);
// The joystick and the four match buttons.
void drawTouchControls(UiRenderer& ui, const TouchControls& controls, const KeyCodes& held);

}  // namespace client
