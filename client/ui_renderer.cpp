/*
 * Queues the UI as triangles and draws them blended, in the order the batches give. Shapes, text
 * and pictures all end in quad(), which converts canvas points to window pixels and appends
 * vertices to the batch that batches_.place() chooses; flush() then joins the batches into one
 * buffer and issues a draw for each. begin() must come first, because the canvas it stores is used
 * by every conversion, and end() sends what is queued. Strings are rendered on first use into a
 * shared atlas, and filling it up forces a flush in mid-frame. drawGameUi and drawTouchControls
 * are plain clients of these calls.
 */
#include "client/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "client/gpu.h"
#include "client/png_file.h"
#include "client/ui_cover.h"

namespace client {
namespace {

using namespace gl;

// Positions arrive in window pixels with y down, so y is flipped here: on an 800x600 screen (0, 0)
// becomes (-1, 1) and (800, 600) becomes (1, -1). aLocal is the offset from the quad's centre;
// interpolated, it lets the shape shader measure each pixel's distance to the outline.
const char* kUiVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec2 aShape;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vShape;
void main() {
    vUV = aUV;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Each kind of quad has its own fragment shader, so a shape's pixels (most of the UI's) read
// no texture: a software renderer runs every branch of a shader for every pixel.
const char* kUiShapeFS = R"(
precision mediump float;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vShape;  // corner radius, ring width (0: filled)
out vec4 fragColor;
void main() {
    vec2 q = abs(vLocal) - (vHalf - vec2(vShape.x));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.x;
    float a = clamp(0.5 - d, 0.0, 1.0);
    if (vShape.y > 0.0) a *= clamp(0.5 + d + vShape.y, 0.0, 1.0);
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The atlas has one channel, so the colour comes from the vertex alone and red only scales its
// alpha. The 0.002 cut is about half of one 8-bit step (1/255), so a discarded pixel would hardly
// have changed the target.
const char* kUiTextFS = R"(
precision mediump float;
precision mediump sampler2D;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;  // the text atlas: coverage in red
out vec4 fragColor;
void main() {
    float a = vColor.a * texture(uTexture, vUV).r;
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

const char* kUiPictureFS = R"(
precision mediump float;
precision mediump sampler2D;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUV);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// FNV-1a: the multiplication is meant to wrap at 32 bits. The result depends on the name alone, so
// a placeholder keeps its tint from frame to frame.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

glm::vec4 rgba(pf::Vec3 c, float a) { return {c.r, c.g, c.b, a}; }
// Factors above 1 are cut off at full brightness, so 0.8 times 1.35 gives 1, not 1.08. Alpha is
// left as it was.
glm::vec4 scaled(glm::vec4 c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

}  // namespace

UiRenderer::~UiRenderer() {
    // The first program doubles as the sign that init() got as far as making GL objects; without
    // it no GL call is made. After an init() that stopped later, the names still zero are ignored
    // by the glDelete calls. The GL context must still be current here.
    if (!programs_[0]) return;
    for (auto& [name, tex] : pictures_)
        if (tex) glDeleteTextures(1, &tex);
    glDeleteTextures(1, &atlas_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    for (GLuint p : programs_)
        if (p) glDeleteProgram(p);
}

void UiRenderer::setPicturesDir(const std::string& dir) {
    if (dir == picturesDir_) return;
    picturesDir_ = dir;
    // Names that had no file are forgotten too, so they are looked up again in the new folder.
    // Queued picture quads refer to these textures by name, so change the folder outside begin()
    // and end().
    for (auto& [name, tex] : pictures_)
        if (tex) glDeleteTextures(1, &tex);
    pictures_.clear();
}

bool UiRenderer::init(const std::string& fontPath, std::string* error) {
    if (!text_.open(fontPath, error)) return false;
    // flush() picks a program with int(key.kind), so this order has to follow the values of
    // UiQuadKind.
    const char* fragment[kKinds] = {kUiShapeFS, kUiTextFS, kUiPictureFS};
    for (int k = 0; k < kKinds; ++k) {
        programs_[k] = buildProgram(kUiVS, fragment[k], error);
        if (!programs_[k]) return false;
        glUseProgram(programs_[k]);
        // glUniform1i acts on the program in use, hence the glUseProgram before it. The shape
        // shader has no uTexture: its location is -1, which GL ignores.
        glUniform1i(glGetUniformLocation(programs_[k], "uTexture"), 0);
        screenAt_[k] = glGetUniformLocation(programs_[k], "uScreen");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attributes are set, because glVertexAttribPointer
    // records the bound buffer in the vertex array. That is why flush() can draw with only vao_
    // bound.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei s = sizeof(Vertex);
    auto attr = [&](int loc, int n, size_t off) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(off));
    };
    attr(0, 2, offsetof(Vertex, pos));
    attr(1, 2, offsetof(Vertex, uv));
    attr(2, 4, offsetof(Vertex, color));
    attr(3, 2, offsetof(Vertex, local));
    attr(4, 2, offsetof(Vertex, half));
    // Reads two floats starting at radius, so ring has to stay directly after it in Vertex.
    attr(5, 2, offsetof(Vertex, radius));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Starts the atlas clear, so the margins left around strings add nothing when linear filtering
    // reaches into them.
    std::vector<uint8_t> zero(size_t(atlasSize_) * size_t(atlasSize_), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Returns the atlas place of a string at a window pixel size, rendering and uploading it on the
// first request. Strings are packed left to right on shelves as tall as their tallest string. The
// result is null when the string cannot be rendered or would not fit an empty atlas. The pointer
// holds until a later call restarts the atlas, so use it before asking for another string.
const UiRenderer::Glyphs* UiRenderer::glyphs(const std::string& s, int px) {
    std::string key = std::to_string(px) + '\x1f' + s;
    auto it = strings_.find(key);
    if (it != strings_.end()) return &it->second;
    std::vector<uint8_t> alpha;
    int w = 0, h = 0;
    if (!text_.render(s, std::clamp(px, 6, 400), &alpha, &w, &h)) return nullptr;
    if (w + 2 > atlasSize_ || h + 2 > atlasSize_) return nullptr;
    // Each string takes two texels more than its size, a margin of one on each side. With shelfX_
    // at 1900, a string 200 wide would end at 2102, past 2048, so it opens a new shelf.
    if (shelfX_ + w + 2 > atlasSize_) {  // next shelf
        shelfY_ += shelfH_ + 2;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 2 > atlasSize_) {  // full: start the atlas again
        // Quads already queued point at texels about to be overwritten, so they must be drawn
        // while the old strings are still there. The caller has not queued its own quad yet, so
        // nothing is split.
        flush();
        strings_.clear();
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows are w bytes with no padding. Under GL's default alignment of 4, a string 5 wide would
    // be read as 8 bytes a row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_ + 1, shelfY_ + 1, w, h, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    Glyphs g{shelfX_ + 1, shelfY_ + 1, w, h, inkBox(alpha, w, h)};
    shelfX_ += w + 2;
    shelfH_ = std::max(shelfH_, h);
    return &(strings_[key] = g);
}

GLuint UiRenderer::pictureTexture(const std::string& name, bool* found) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        Image img;
        GLuint tex = 0;
        // A name with a slash is refused, so a picture is looked for directly in the pictures
        // folder and not along a path.
        if (!name.empty() && name.find('/') == std::string::npos && readPng(picturesDir_ + "/" + name + ".png", img)) {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        // A failed lookup is stored as 0, so a missing file is tried once and not in every frame.
        it = pictures_.emplace(name, tex).first;
    }
    *found = it->second != 0;
    return it->second;
}

void UiRenderer::begin(int width, int height, const Canvas& canvas) {
    // At least 1, because the vertex shader divides by the screen size.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    canvas_ = canvas;
    batches_.clear();
    for (auto& v : vertices_) v.clear();
}

void UiRenderer::quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 top, glm::vec4 bottom,
                      float radius, UiBatchKey key, float ring) {
    glm::vec2 a = canvas_.toWindow(p0), b = canvas_.toWindow(p1);
    glm::vec2 half = (b - a) * 0.5f, mid = (a + b) * 0.5f;
    // Limited to half the shorter side, as shapeCover requires. A radius of 18 at scale 2 asks for
    // 36 pixels, but a quad 100 by 20 pixels gets 10, which makes its ends half circles.
    float r = std::min(radius * canvas_.scale, std::min(half.x, half.y));
    float rw = ring * canvas_.scale;
    const size_t batch = batches_.place(key, glm::min(a, b), glm::max(a, b));
    if (vertices_.size() <= batch) vertices_.resize(batch + 1);
    std::vector<Vertex>& out = vertices_[batch];
    auto v = [&](float x, float y, float u, float w, glm::vec4 c) {
        glm::vec2 p{x, y};
        // The local offset and half size are those of the whole quad even when only a piece of it
        // is drawn, so the shader finds the same outline in every piece.
        out.push_back({p, {u, w}, c, p - mid, half, r, rw});
    };
    auto piece = [&](glm::vec2 q0, glm::vec2 q1, glm::vec2 t0, glm::vec2 t1, glm::vec4 c0, glm::vec4 c1) {
        v(q0.x, q0.y, t0.x, t0.y, c0);
        v(q1.x, q0.y, t1.x, t0.y, c0);
        v(q1.x, q1.y, t1.x, t1.y, c1);
        v(q0.x, q0.y, t0.x, t0.y, c0);
        v(q1.x, q1.y, t1.x, t1.y, c1);
        v(q0.x, q1.y, t0.x, t1.y, c1);
    };
    // Text and pictures need their texture coordinates across the whole quad, so they are not cut.
    // A shape without area, such as the filled part of a slider at its minimum, also skips the
    // cutting and goes out as one empty piece.
    if (key.kind != UiQuadKind::Shape || !(a.x < b.x && a.y < b.y)) {
        piece(a, b, uv0, uv1, top, bottom);
        return;
    }
    // A shape reads no texture: only its pieces that can show anything are drawn, each with the
    // colour the whole quad has at its rows.
    auto colourAt = [&](float y) {
        if (y <= a.y || top == bottom) return top;
        if (y >= b.y) return bottom;
        return top + (bottom - top) * ((y - a.y) / (b.y - a.y));
    };
    for (const UiPiece& p : shapeCover(a, b, r, rw)) piece(p.lo, p.hi, uv0, uv0, colourAt(p.lo.y), colourAt(p.hi.y));
}

void UiRenderer::rect(glm::vec2 pos, glm::vec2 size, glm::vec4 top, glm::vec4 bottom, float radius, float ring) {
    quad(pos, pos + size, {0, 0}, {0, 0}, top, bottom, radius, {UiQuadKind::Shape, 0}, ring);
}

void UiRenderer::circle(glm::vec2 centre, float radius, glm::vec4 color, float ring) {
    // A square whose corner radius is half its side is a circle, so the rounded rectangle's shader
    // serves for both.
    rect(centre - glm::vec2(radius), glm::vec2(radius * 2.0f), color, color, radius, ring);
}

float UiRenderer::textWidth(const std::string& s, float px) {
    // Measured at the window pixel size the glyphs are rendered at, then turned back into points:
    // 20 points at scale 1.5 are measured at 30 pixels, and a width of 90 pixels is returned as
    // 60.
    int wpx = int(std::lround(px * canvas_.scale));
    if (s.empty()) return 0.0f;
    return float(text_.width(s, std::clamp(wpx, 6, 400))) / canvas_.scale;
}

void UiRenderer::text(const std::string& s, glm::vec2 pos, glm::vec2 size, float px, glm::vec4 color, int align) {
    if (s.empty() || px <= 0.0f) return;
    const float pad = std::min(12.0f, size.x * 0.05f);
    float width = textWidth(s, px);
    // In a box 200 wide the pad is 10, which leaves 180. A string 240 wide is scaled by 0.75; one
    // 400 wide would need 0.45 but stops at 0.55 and overruns the box.
    if (width > size.x - 2 * pad && width > 0.0f) px *= std::max(0.55f, (size.x - 2 * pad) / width);
    int wpx = std::max(6, int(std::lround(px * canvas_.scale)));
    const Glyphs* g = glyphs(s, wpx);
    if (!g) return;
    float w = float(g->w) / canvas_.scale, h = float(g->h) / canvas_.scale;
    float x = align < 0 ? pos.x + pad : align > 0 ? pos.x + size.x - pad - w : pos.x + (size.x - w) * 0.5f;
    float y = pos.y + (size.y - h) * 0.5f;
    // Snap to whole window pixels so the text stays crisp.
    glm::vec2 wp = glm::round(canvas_.toWindow({x, y}));
    // Only the inked part of the string's box is drawn: the rest of it is clear.
    const InkBox& ink = g->ink;
    // A string with no ink, such as one of spaces, leaves nothing to draw.
    if (ink.w <= 0 || ink.h <= 0) return;
    // quad() takes canvas points, so the snapped pixel corners are converted back here and return
    // to the same pixels there. The box is as many pixels wide as the ink has texels, so the
    // glyphs are drawn one to one.
    glm::vec2 p0 = canvas_.toCanvas(wp + glm::vec2(ink.x, ink.y)), p1 = canvas_.toCanvas(wp + glm::vec2(ink.x + ink.w, ink.y + ink.h));
    float inv = 1.0f / float(atlasSize_);
    const glm::vec2 uv0{(g->x + ink.x) * inv, (g->y + ink.y) * inv}, uv1{(g->x + ink.x + ink.w) * inv, (g->y + ink.y + ink.h) * inv};
    glm::vec4 shadow{0, 0, 0, color.a * 0.45f};
    // The shadow is offset by 1.5 points, but by no less than 1.5 window pixels: at scale 2 that
    // makes 3 pixels, and at scale 0.5 the offset grows to 3 points.
    glm::vec2 off = glm::vec2(1.5f) / canvas_.scale * std::max(1.0f, canvas_.scale);
    const UiBatchKey key{UiQuadKind::Text, atlas_};
    // The shadow is queued first so that the text lies over it.
    quad(p0 + off, p1 + off, uv0, uv1, shadow, shadow, 0, key, 0);
    quad(p0, p1, uv0, uv1, color, color, 0, key, 0);
}

void UiRenderer::picture(const std::string& name, glm::vec2 pos, glm::vec2 size) {
    bool found = false;
    GLuint tex = pictureTexture(name, &found);
    if (!found) {
        // Placeholder: a floodlit pitch in a tint of the picture's own, with its name.
        uint32_t h = hashName(name);
        // Three bytes of the hash give the channels, each kept between 0.25 and 0.75 so no tint is
        // near black or white; a byte of 128 gives about 0.5.
        glm::vec4 tint{0.25f + 0.5f * ((h >> 0) & 255) / 255.0f, 0.25f + 0.5f * ((h >> 8) & 255) / 255.0f,
                       0.25f + 0.5f * ((h >> 16) & 255) / 255.0f, 1.0f};
        rect(pos, size, scaled(tint, 0.6f), {0.08f, 0.3f, 0.12f, 1.0f}, 6.0f);
        glm::vec2 c = pos + size * glm::vec2(0.5f, 0.62f);
        rect({pos.x + size.x * 0.1f, c.y}, {size.x * 0.8f, 2.0f}, {1, 1, 1, 0.6f}, {1, 1, 1, 0.6f}, 0.0f);
        // The circle spans 46% to 78% of the height (0.62 less and plus 0.16), clear of the name,
        // which keeps to the top 40%.
        circle(c, size.y * 0.16f, {1, 1, 1, 0.6f}, 2.0f);
        text(name, pos, {size.x, size.y * 0.4f}, std::min(30.0f, size.y * 0.18f), {1, 1, 1, 0.9f}, 0);
        return;
    }
    quad(pos, pos + size, {0, 0}, {1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 6.0f, {UiQuadKind::Picture, tex}, 0);
}

void UiRenderer::flush() {
    size_t total = 0;
    for (size_t i = 0; i < batches_.size(); ++i) total += vertices_[i].size();
    if (total == 0) return;
    // Every draw's vertices in one buffer, in the draws' order.
    all_.clear();
    for (size_t i = 0; i < batches_.size(); ++i) all_.insert(all_.end(), vertices_[i].begin(), vertices_[i].end());
    glViewport(0, 0, width_, height_);
    // Quads cover one another by draw order alone. Depth testing and culling stay off after this
    // function, while blending is switched off again, so code drawing afterwards has to enable
    // what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // Most frames the screen shows what it showed the frame before (the clock moves once a
    // second): the buffer then already holds these vertices, and sending them again would cost
    // the page a copy of them all.
    const size_t bytes = all_.size() * sizeof(Vertex);
    // The comparison is with the last upload, which may belong to an earlier flush of the same
    // frame. Comparing bytes works because Vertex holds nothing but floats and so has no padding.
    if (all_.size() != sent_.size() || std::memcmp(all_.data(), sent_.data(), bytes) != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), all_.data(), GL_STREAM_DRAW);
        // Swapping records what the buffer now holds without a copy; all_ takes the old contents
        // and is cleared at the next flush.
        sent_.swap(all_);
    }
    GLint first = 0;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const auto count = GLsizei(vertices_[i].size());
        const UiBatchKey& key = batches_.key(i);
        const int k = int(key.kind);
        glUseProgram(programs_[k]);
        glUniform2f(screenAt_[k], float(width_), float(height_));
        if (key.kind != UiQuadKind::Shape) glBindTexture(GL_TEXTURE_2D, key.texture);
        glDrawArrays(GL_TRIANGLES, first, count);
        drawStats().drawCalls += 1;
        // Keeps step with the order in which the batches were joined above, so each draw starts at
        // its own vertices.
        first += count;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    batches_.clear();
    // Clearing keeps each vector's memory for the next frame.
    for (auto& v : vertices_) v.clear();
}

void UiRenderer::end() { flush(); }

// Draws the items in the order given, so later ones cover earlier ones. Within an item the
// background comes first, then the image, then the text. The first enabled component of each type
// counts, and a button's look wins over a slider's, which wins over a plain panel's.
void drawGameUi(UiRenderer& ui, const std::vector<UiItem>& items, const pf::GameObject* pressed) {
    for (const UiItem& it : items) {
        const pf::UIRect& r = *it.rect;
        const pf::UIButton* button = nullptr;
        const pf::UIText* label = nullptr;
        const pf::UISlider* slider = nullptr;
        const pf::UIImage* image = nullptr;
        for (auto& c : it.object->components) {
            if (!c->enabled) continue;
            if (auto* b = dynamic_cast<const pf::UIButton*>(c.get()); b && !button) button = b;
            if (auto* t = dynamic_cast<const pf::UIText*>(c.get()); t && !label) label = t;
            if (auto* s = dynamic_cast<const pf::UISlider*>(c.get()); s && !slider) slider = s;
            if (auto* i = dynamic_cast<const pf::UIImage*>(c.get()); i && !image) image = i;
        }
        glm::vec4 bg = rgba(r.color, r.alpha);
        if (button) {
            // A button whose rect is fully transparent still has to be seen, so it gets a colour
            // of its own.
            if (r.alpha <= 0.0f) bg = {0.12f, 0.3f, 0.55f, 0.9f};
            float k = it.object == pressed ? 0.65f : 1.0f;
            float radius = std::min(18.0f, it.size.y * 0.25f);
            ui.rect(it.pos + glm::vec2(0, 4), it.size, {0, 0, 0, 0.35f}, {0, 0, 0, 0.35f}, radius);
            ui.rect(it.pos, it.size, scaled(bg, 1.35f * k), scaled(bg, 0.8f * k), radius);
            ui.rect(it.pos, it.size, {1, 1, 1, 0.28f}, {1, 1, 1, 0.12f}, radius, 2.0f);
        } else if (slider) {
            // dragSlider computes the knob and track the same way, and the two must stay equal for
            // the knob to follow the pointer. A 300 by 40 control has a knob of 18 and a track
            // from 18 to 282, so the middle value sits at 150.
            float knob = std::min(it.size.y * 0.45f, it.size.x * 0.25f);
            float range = slider->maxValue - slider->minValue;
            // An empty or reversed range puts the knob at the left end and avoids a division by
            // zero.
            float f = range > 0.0f ? std::clamp((slider->value - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
            float trackH = it.size.y * 0.22f, y = it.pos.y + (it.size.y - trackH) * 0.5f;
            float x0 = it.pos.x + knob, x1 = it.pos.x + it.size.x - knob;
            ui.rect({x0, y}, {x1 - x0, trackH}, scaled(bg, 1.2f), scaled(bg, 1.2f), trackH * 0.5f);
            ui.rect({x0, y}, {(x1 - x0) * f, trackH}, {1.0f, 0.85f, 0.1f, 1}, {0.95f, 0.7f, 0.05f, 1}, trackH * 0.5f);
            ui.circle({x0 + (x1 - x0) * f, it.pos.y + it.size.y * 0.5f}, knob * 0.85f,
                      it.object == pressed ? glm::vec4(1.0f, 0.95f, 0.7f, 1) : glm::vec4(1, 1, 1, 1));
        } else if (r.alpha > 0.0f) {
            // Panels get rounded corners; bands and backdrops spanning the canvas stay square.
            bool spans = it.size.x >= kCanvasW - 1.0f || it.size.y >= kCanvasH - 1.0f;  // a full span stays square
            float radius = !spans && it.size.x > 40.0f && it.size.y > 40.0f ? 14.0f : 0.0f;
            ui.rect(it.pos, it.size, bg, scaled(bg, 0.85f), radius);
        }
        if (image) ui.picture(image->picture, it.pos, it.size);
        // A UIText on the object replaces the button's own label, even when its text is empty.
        if (label) {
            ui.text(label->text, it.pos, it.size, label->size, rgba(label->color, 1.0f), label->align);
        } else if (button && !button->label.empty()) {
            ui.text(button->label, it.pos, it.size, std::min(34.0f, it.size.y * 0.4f), {1, 1, 1, 1}, 0);
        }
    }
}

void drawTouchControls(UiRenderer& ui, const TouchControls& controls, const KeyCodes& held) {
    glm::vec2 c = controls.stickCentre();
    float r = controls.stickRadius();
    bool active = controls.stickActive();
    ui.circle(c, r, {0, 0, 0, active ? 0.28f : 0.18f});
    ui.circle(c, r, {1, 1, 1, active ? 0.6f : 0.35f}, 3.0f);
    ui.circle(controls.stickKnob(), r * 0.45f, {1, 1, 1, active ? 0.75f : 0.45f});
    static const std::map<int, glm::vec4> colours = {{110, {0.85f, 0.2f, 0.15f, 1}},
                                                     {32, {0.15f, 0.65f, 0.25f, 1}},
                                                     {109, {0.15f, 0.4f, 0.85f, 1}},
                                                     {108, {0.9f, 0.7f, 0.1f, 1}}};
    for (const PadButton& b : controls.buttons()) {
        bool down = held.contains(b.code);
        glm::vec4 col = colours.count(b.code) ? colours.at(b.code) : glm::vec4(0.5f, 0.5f, 0.5f, 1);
        // Replaces the alpha from the table, so only the colour's first three channels matter
        // there.
        col.a = down ? 0.9f : 0.55f;
        ui.circle(b.centre + glm::vec2(0, 3), b.radius, {0, 0, 0, 0.3f});
        // A held button's face shrinks by 6% while its rim keeps the full radius, leaving a thin
        // gap between them.
        ui.circle(b.centre, b.radius * (down ? 0.94f : 1.0f), col);
        ui.circle(b.centre, b.radius, {1, 1, 1, down ? 0.9f : 0.55f}, 3.0f);
        ui.text(b.label, b.centre - glm::vec2(b.radius), glm::vec2(b.radius * 2), std::min(26.0f, b.radius * 0.42f),
                {1, 1, 1, 1}, 0);
    }
}

}  // namespace client
