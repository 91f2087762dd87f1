// The inked part of a string's coverage: every inked pixel inside it, with one clear pixel
// around where the bitmap has room.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/text_ink.h"

namespace {

struct Case {
    const char* what;
    int w, h;
    std::vector<std::pair<int, int>> inked;  // x, y
    client::InkBox box;
};

TEST(TextInk, TheBoxHoldsEveryInkedPixelWithAClearPixelAround) {
    const std::vector<Case> cases = {
        {"nothing inked", 6, 4, {}, {0, 0, 0, 0}},
        {"a letter in the middle of its line", 10, 8, {{4, 3}, {5, 5}, {6, 4}}, {3, 2, 5, 5}},
        {"ink at the corners keeps the box inside the bitmap", 5, 3, {{0, 0}, {4, 2}}, {0, 0, 5, 3}},
        {"one inked pixel by the right edge", 8, 6, {{7, 1}}, {6, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> coverage(size_t(c.w * c.h), 0);
        for (auto [x, y] : c.inked) coverage[size_t(y * c.w + x)] = 200;
        const client::InkBox b = client::inkBox(coverage, c.w, c.h);
        EXPECT_EQ(b.x, c.box.x) << c.what;
        EXPECT_EQ(b.y, c.box.y) << c.what;
        EXPECT_EQ(b.w, c.box.w) << c.what;
        EXPECT_EQ(b.h, c.box.h) << c.what;
    }
}

}  // namespace
