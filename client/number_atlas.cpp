#include "client/number_atlas.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

namespace client {

using namespace gl;

GLuint makeDigitAtlas(const std::string& fontPath, std::string* error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
        return 0;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), kDigitCellH - 4);
    if (!font) {
        if (error) *error = fontPath + ": " + TTF_GetError();
        return 0;
    }
    const int w = kDigitCellW * 10, h = kDigitCellH;
    std::vector<uint8_t> coverage(size_t(w) * size_t(h), 0);
    for (int d = 0; d < 10; ++d) {
        SDL_Surface* raw = TTF_RenderGlyph_Blended(font, Uint16('0' + d), SDL_Color{255, 255, 255, 255});
        if (!raw) continue;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(raw);
        if (!s) continue;
        // Centre the glyph in its cell, squeezing it to the cell when it is wider.
        const int gw = std::min(s->w, kDigitCellW), gh = std::min(s->h, kDigitCellH);
        const int ox = d * kDigitCellW + (kDigitCellW - gw) / 2, oy = (kDigitCellH - gh) / 2;
        const auto* px = static_cast<const uint8_t*>(s->pixels);
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                int sx = x * s->w / gw, sy = y * s->h / gh;
                coverage[size_t(oy + y) * size_t(w) + size_t(ox + x)] = px[size_t(sy) * size_t(s->pitch) + size_t(sx) * 4 + 3];
            }
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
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

int shirtNumber(const std::string& name, bool keeper) {
    if (keeper) return 1;
    size_t i = name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    if (i == name.size() || name.size() - i > 2) return 0;
    return std::stoi(name.substr(i)) + 1;
}

}  // namespace client
