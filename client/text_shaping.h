#pragma once
// Text direction and shaping: a string whose first letter is Arabic, Persian or Hebrew is laid
// out right to left, its Arabic letters joined in their contextual forms (SDL2_ttf shapes it
// through HarfBuzz once it is told the direction and script).
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace client {

// Whether the first letter with a direction of its own is right-to-left.
bool isRightToLeft(std::string_view utf8);

// Renders white text on transparent pixels (null on failure), shaped in its own direction.
SDL_Surface* renderShapedText(TTF_Font* font, const std::string& utf8);
// Width and height of the shaped text in pixels; false on failure.
bool measureShapedText(TTF_Font* font, const std::string& utf8, int* w, int* h);

}  // namespace client
