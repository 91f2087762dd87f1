// Pictures in the browser: the page decodes the PNG files of the data package as it loads, and
// the program takes their pixels from there. Screenshots are not written in the browser.
#include <cstdlib>
#include <cstring>

#include <emscripten.h>

#include "client/png_file.h"

namespace client {

bool readPng(const std::string& path, Image& out) {
    int w = 0, h = 0;
    char* data = emscripten_get_preloaded_image_data(path.c_str(), &w, &h);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + size_t(w) * size_t(h) * 4);
    std::free(data);
    return true;
}

bool writePng(const std::string&, int, int, int, const uint8_t*) { return false; }

}  // namespace client
