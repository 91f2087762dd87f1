#include "client/number_atlas.h"

#include <algorithm>
#include <vector>

#include "client/text_raster.h"

namespace client {

using namespace gl;

GLuint makeDigitAtlas(const std::string& fontPath, std::string* error) {
    // Through the UI's text backend, so the desktop (SDL2_ttf) and the browser (its own fonts)
    // draw the same digits.
    TextRaster raster;
    if (!raster.open(fontPath, error)) return 0;
    const int w = kDigitCellW * 10, h = kDigitCellH;
    std::vector<uint8_t> coverage(size_t(w) * size_t(h), 0);
    for (int d = 0; d < 10; ++d) {
        std::vector<uint8_t> glyph;
        int sw = 0, sh = 0;
        if (!raster.render(std::string(1, char('0' + d)), kDigitCellH - 4, &glyph, &sw, &sh) || sw <= 0 || sh <= 0)
            continue;
        // Centre the glyph in its cell, squeezing it to the cell when it is wider.
        const int gw = std::min(sw, kDigitCellW), gh = std::min(sh, kDigitCellH);
        const int ox = d * kDigitCellW + (kDigitCellW - gw) / 2, oy = (kDigitCellH - gh) / 2;
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                int sx = x * sw / gw, sy = y * sh / gh;
                coverage[size_t(oy + y) * size_t(w) + size_t(ox + x)] = glyph[size_t(sy) * size_t(sw) + size_t(sx)];
            }
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

}  // namespace client
