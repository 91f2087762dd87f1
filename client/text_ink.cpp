/*
 * Finds the bounds of the non-zero bytes in one pass over a coverage bitmap, then pads them.
 */
#include "client/text_ink.h"

#include <algorithm>
#include <cstddef>

namespace client {

InkBox inkBox(const std::vector<uint8_t>& coverage, int w, int h) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (coverage[size_t(y) * size_t(w) + size_t(x)]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // Ink in columns 3 to 5 of a 10-wide bitmap gives x 2 and width 5.
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(w - 1, x1 + 1), y1 = std::min(h - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace client
