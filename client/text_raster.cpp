/*
 * Draws and measures strings through SDL_ttf. open() starts the library and stores the path from
 * which render() and width() later load their fonts, so it has to come first. Fonts stay open in a
 * cache shared by those calls until the destructor closes them.
 */
#include "client/text_raster.h"

#include <algorithm>
#include <map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "client/text_shaping.h"

namespace client {

struct TextRaster::Impl {
    std::string path;
    std::map<int, TTF_Font*> fonts;  // one open font per pixel size

    TTF_Font* font(int px) {
        // Sizes outside the range share the fonts at its ends, so a request for 3 gives 6.
        px = std::clamp(px, 6, 400);
        auto it = fonts.find(px);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path.c_str(), px);
        // A failed open is not cached, so the next call tries again.
        if (f) fonts[px] = f;
        return f;
    }
};

TextRaster::TextRaster() : impl_(std::make_unique<Impl>()) {}

TextRaster::~TextRaster() {
    // Fonts must be closed while the library is still running.
    for (auto& [px, f] : impl_->fonts) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

bool TextRaster::open(const std::string& fontPath, std::string* error) {
    impl_->path = fontPath;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    if (!impl_->font(28)) {
        if (error) *error = fontPath + ": " + TTF_GetError();
        return false;
    }
    return true;
}

bool TextRaster::render(const std::string& s, int px, std::vector<uint8_t>* alpha, int* w, int* h) {
    TTF_Font* f = impl_->font(px);
    if (!f) return false;
    SDL_Surface* raw = renderShapedText(f, s);
    if (!raw) return false;
    // In this format alpha is the top byte of each 32-bit pixel, which the shift below extracts.
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!surf) return false;
    *w = surf->w;
    *h = surf->h;
    alpha->resize(size_t(*w) * size_t(*h));
    for (int y = 0; y < *h; ++y) {
        // Rows are pitch bytes apart, which can exceed four times the width.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch);
        for (int x = 0; x < *w; ++x) (*alpha)[size_t(y) * *w + x] = uint8_t(row[x] >> 24);
    }
    SDL_FreeSurface(surf);
    return true;
}

int TextRaster::width(const std::string& s, int px) {
    TTF_Font* f = impl_->font(px);
    int w = 0, h = 0;
    if (!f || s.empty() || !measureShapedText(f, s, &w, &h)) return 0;
    return w;
}

}  // namespace client
