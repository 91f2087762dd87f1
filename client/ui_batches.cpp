#include "client/ui_batches.h"

#include <algorithm>

namespace client {

size_t UiBatches::place(const UiBatchKey& key, glm::vec2 lo, glm::vec2 hi) {
    auto overlaps = [&](const Box& b) { return b.lo.x < hi.x && lo.x < b.hi.x && b.lo.y < hi.y && lo.y < b.hi.y; };
    for (size_t i = batches_.size(); i-- > 0;) {
        Batch& b = batches_[i];
        if (b.key == key) {
            b.boxes.push_back({lo, hi});
            return i;
        }
        // Drawn after the draws before it, a quad under this one would no longer be covered.
        if (std::any_of(b.boxes.begin(), b.boxes.end(), overlaps)) break;
    }
    batches_.push_back({key, {{lo, hi}}});
    return batches_.size() - 1;
}

}  // namespace client
