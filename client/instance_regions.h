#pragma once
// Regions of one shared instance buffer, one for each shape, laid end to end in a fixed order.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace client {

struct InstanceRegion {
    size_t first = 0;     // where it starts, in instances
    size_t capacity = 0;  // how many it can hold
    size_t count = 0;     // how many it holds now
};

// Lays the regions out again end to end, in `order`, at their (perhaps grown) capacities,
// carrying each one's instances along in `data`, which then spans exactly the regions.
template <class T>
void layOutRegions(const std::vector<InstanceRegion*>& order, std::vector<T>& data) {
    std::vector<T> moved;
    size_t first = 0;
    for (InstanceRegion* r : order) {
        moved.resize(first + r->capacity);
        std::copy_n(data.begin() + std::ptrdiff_t(r->first), std::min(r->count, r->capacity),
                    moved.begin() + std::ptrdiff_t(first));
        r->first = first;
        first += r->capacity;
    }
    data = std::move(moved);
}

}  // namespace client
