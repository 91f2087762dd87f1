#pragma once
// Text for the UI's atlas: a UTF-8 string at a pixel size drawn as 8-bit coverage, white on
// nothing. The desktop draws it with SDL2_ttf from a font file; the browser with its own fonts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace client {

class TextRaster {
public:
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // Opens the font; false with `error` naming the file when it cannot be used.
    bool open(const std::string& fontPath, std::string* error);
    // Coverage of `s` at `px` pixels, `*w` x `*h` bytes row by row; false when it cannot be drawn.
    bool render(const std::string& s, int px, std::vector<uint8_t>* alpha, int* w, int* h);
    // Width of `s` at `px` in pixels; 0 when it cannot be measured.
    int width(const std::string& s, int px);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace client
