#include "client/text_shaping.h"

#include <cstdint>

#include <SDL_ttf.h>

namespace client {
namespace {

// Decodes one UTF-8 code point at `i` and moves past it (a bad byte reads as itself).
uint32_t next(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
    ++i;
    for (; extra > 0 && i < s.size(); --extra, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
    return cp;
}

// Ranges of right-to-left letters: Hebrew, Arabic (with Persian and its supplements) and the
// Arabic presentation forms.
bool rtlLetter(uint32_t cp) {
    return (cp >= 0x0590 && cp <= 0x05FF) || (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
           (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}
bool ltrLetter(uint32_t cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0x00C0 && cp <= 0x024F) ||
           (cp >= 0x0370 && cp <= 0x052F);
}

bool isArabic(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = next(s, i);
        if ((cp >= 0x0600 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFEFF)) return true;
    }
    return false;
}

// Sets the font's direction and script for `s` while alive, and puts the left-to-right,
// unknown-script defaults back afterwards.
struct Direction {
    TTF_Font* font;
    bool rtl;
    Direction(TTF_Font* f, const std::string& s) : font(f), rtl(isRightToLeft(s)) {
        if (!rtl) return;
        TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font, isArabic(s) ? "Arab" : "Hebr");
    }
    ~Direction() {
        if (!rtl) return;
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, "Zzzz");
    }
};

}  // namespace

bool isRightToLeft(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = next(s, i);
        if (rtlLetter(cp)) return true;
        if (ltrLetter(cp)) return false;
    }
    return false;
}

SDL_Surface* renderShapedText(TTF_Font* font, const std::string& s) {
    Direction d(font, s);
    return TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
}

bool measureShapedText(TTF_Font* font, const std::string& s, int* w, int* h) {
    Direction d(font, s);
    return TTF_SizeUTF8(font, s.c_str(), w, h) == 0;
}

}  // namespace client
