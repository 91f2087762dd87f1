// Text in the browser: drawn with the page's own fonts on a 2D canvas, whose alpha channel is
// the coverage.
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <emscripten.h>

#include "client/text_raster.h"

namespace {

// Makes the 2D context text is drawn on use the font of `px` pixels. Setting a context's font
// parses it as CSS each time, so it is set only when the size changes; the calls below measure
// and draw in the font set last.
EM_JS(void, football_text_font, (int px), {
    var c = Module.footballText || (Module.footballText = document.createElement('canvas').getContext('2d', {willReadFrequently: true}));
    if (Module.footballTextPx === px) return;
    c.font = 'bold ' + px + 'px "DejaVu Sans", Verdana, Roboto, Arial, sans-serif';
    Module.footballTextPx = px;
});

EM_JS(int, football_text_width, (const char* text), {
    return Math.ceil(Module.footballText.measureText(UTF8ToString(text)).width);
});

// Draws the text and returns malloc'ed coverage bytes, `*w` x `*h`, or 0.
EM_JS(int, football_text_render, (const char* text, int px, int* wOut, int* hOut), {
    var s = UTF8ToString(text);
    var m = Module.footballText;
    var w = Math.max(1, Math.ceil(m.measureText(s).width) + 2);
    var h = Math.max(1, Math.ceil(px * 1.2));
    var canvas = m.canvas;
    if (canvas.width < w || canvas.height < h) {
        var font = m.font;  // a canvas that grows starts again from the default state
        canvas.width = Math.max(canvas.width, w);
        canvas.height = Math.max(canvas.height, h);
        m.font = font;
    }
    m.clearRect(0, 0, w, h);
    m.fillStyle = '#fff';
    m.textBaseline = 'middle';
    m.fillText(s, 1, h / 2);
    var pixels = m.getImageData(0, 0, w, h).data;
    var out = _malloc(w * h);
    if (!out) return 0;
    for (var i = 0; i < w * h; ++i) HEAPU8[out + i] = pixels[i * 4 + 3];
    HEAP32[wOut >> 2] = w;
    HEAP32[hOut >> 2] = h;
    return out;
});

}  // namespace

namespace client {

// Widths asked for again and again (the same labels every frame) are measured once.
constexpr size_t kMaxKeptWidths = 4096;
struct TextRaster::Impl {
    std::unordered_map<std::string, int> widths;  // keyed by the size, a space and the text
};

TextRaster::TextRaster() : impl_(std::make_unique<Impl>()) {}
TextRaster::~TextRaster() = default;

bool TextRaster::open(const std::string&, std::string*) { return true; }

bool TextRaster::render(const std::string& s, int px, std::vector<uint8_t>* alpha, int* w, int* h) {
    football_text_font(px);
    auto* data = reinterpret_cast<uint8_t*>(football_text_render(s.c_str(), px, w, h));
    if (!data) return false;
    alpha->assign(data, data + size_t(*w) * size_t(*h));
    std::free(data);
    return true;
}

int TextRaster::width(const std::string& s, int px) {
    if (s.empty()) return 0;
    std::string key = std::to_string(px) + ' ' + s;
    if (auto it = impl_->widths.find(key); it != impl_->widths.end()) return it->second;
    if (impl_->widths.size() >= kMaxKeptWidths) impl_->widths.clear();
    football_text_font(px);
    const int w = football_text_width(s.c_str());
    impl_->widths.emplace(std::move(key), w);
    return w;
}

}  // namespace client
