// Right-to-left text: which strings run right to left, and that Persian and Arabic come out
// joined in their contextual forms and in right-to-left order.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "client/text_shaping.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

TEST(TextDirection, FirstLetterWithADirectionDecides) {
    const struct { const char* text; bool rtl; } cases[] = {
        {"What a goal!", false},
        {"گل!", true},                     // Persian
        {"  «سلام» friends", true},        // punctuation and spaces have no direction
        {"12 - 3 هدف", true},              // nor do digits
        {"Goal: گل", false},
        {"שלום", true},                    // Hebrew
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(client::isRightToLeft(c.text), c.rtl) << c.text;
}

// Columns of a rendered string: for each, the rows with ink.
struct Ink {
    int w = 0, h = 0;
    std::vector<int> top, bottom;  // per column; top > bottom when empty
};
Ink inkOf(SDL_Surface* raw) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    Ink ink;
    ink.w = s->w;
    ink.h = s->h;
    ink.top.assign(size_t(s->w), s->h);
    ink.bottom.assign(size_t(s->w), -1);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) > 96) {
                ink.top[size_t(x)] = std::min(ink.top[size_t(x)], y);
                ink.bottom[size_t(x)] = std::max(ink.bottom[size_t(x)], y);
            }
    }
    SDL_FreeSurface(s);
    return ink;
}
// Blank columns between the first and the last inked one.
int gaps(const Ink& ink) {
    int first = -1, last = -1, blank = 0;
    for (int x = 0; x < ink.w; ++x)
        if (ink.bottom[size_t(x)] >= 0) (first < 0 ? first : last) = x, last = x;
    for (int x = first; x >= 0 && x <= last; ++x) blank += ink.bottom[size_t(x)] < 0;
    return blank;
}

struct Fonts : ::testing::Test {
    TTF_Font* font = nullptr;
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        font = TTF_OpenFont(kFont, 64);
        if (!font) GTEST_SKIP() << kFont << " is missing";
    }
    void TearDown() override {
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
};

TEST_F(Fonts, ArabicLettersJoinAndRunRightToLeft) {
    // Beh, seen, teh: letters that join on both sides make one connected word once shaped;
    // unshaped (left to right, isolated forms) they stand apart.
    const char* word = "بست";
    Ink shaped = inkOf(client::renderShapedText(font, word));
    Ink isolated = inkOf(TTF_RenderUTF8_Blended(font, word, SDL_Color{255, 255, 255, 255}));
    EXPECT_EQ(gaps(shaped), 0);
    EXPECT_GT(gaps(isolated), 0);
    // Beh then alef: read right to left, the tall alef is the word's left end.
    Ink ba = inkOf(client::renderShapedText(font, "با"));
    int left = 0, right = ba.w - 1;
    while (left < ba.w && ba.bottom[size_t(left)] < 0) ++left;
    while (right > 0 && ba.bottom[size_t(right)] < 0) --right;
    ASSERT_LT(left, right);
    // The highest ink near each end (y grows downwards): the alef rises far above the beh.
    int topLeft = ba.h, topRight = ba.h;
    for (int d = 0; d < 6; ++d) {
        topLeft = std::min(topLeft, ba.top[size_t(left + d)]);
        topRight = std::min(topRight, ba.top[size_t(right - d)]);
    }
    EXPECT_LT(topLeft + ba.h / 5, topRight) << "alef on the left, beh on the right";
    // Measuring agrees with rendering.
    int w = 0, h = 0;
    ASSERT_TRUE(client::measureShapedText(font, word, &w, &h));
    EXPECT_NEAR(w, shaped.w, 2);
}

}  // namespace
