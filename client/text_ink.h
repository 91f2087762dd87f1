#pragma once
// Where a rendered string's coverage has ink: a string's bitmap is the font's whole line high
// and mostly clear, and each clear pixel drawn is a blended pixel for nothing.
#include <cstdint>
#include <vector>

namespace client {

struct InkBox {
    int x = 0, y = 0, w = 0, h = 0;  // pixels of the bitmap; w and h 0 when nothing is inked
};

// The smallest box holding every inked pixel of the `w` x `h` coverage, grown by one clear pixel
// on each side (a string drawn half a pixel off the grid, as its shadow is, blends each pixel
// with its neighbour) and kept inside the bitmap.
InkBox inkBox(const std::vector<uint8_t>& coverage, int w, int h);

}  // namespace client
