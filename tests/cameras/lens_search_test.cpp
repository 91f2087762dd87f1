// The lens search asks a picture's cost with a figure at which it may stop summing: the lens it
// chooses, and whether it calls it clear, are those of a search given every cost in full.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cameras/shot_picture.h"

namespace lens_search_test {

// A landscape of faults: each lens a quarter degree apart has its own list of faults.
struct Faults {
    float current, longest;
    std::vector<std::vector<float>> perStep;
    const std::vector<float>& at(float fov) const { return perStep[size_t((fov - longest) * 4.0f + 0.5f)]; }
};

Faults landscape(uint32_t seed) {
    uint32_t x = seed * 2654435761u + 1u;
    auto next = [&] { return x = x * 1664525u + 1013904223u, x >> 8; };
    Faults f{20.0f, 10.0f, {}};
    for (int i = 0; i <= 4 * 30; ++i) {
        std::vector<float> faults;
        // Mostly spoilt lenses of several costs, now and then a clear one.
        if (next() % 23 != 0)
            for (uint32_t k = 1 + next() % 4; k > 0; --k) faults.push_back(next() % 3 == 0 ? 1000.0f : next() % 2 ? 100.0f : 20.0f);
        f.perStep.push_back(faults);
    }
    return f;
}

TEST(LensSearch, StoppingAtEnoughChoosesAsTheFullCostsDo) {
    int cleared = 0, spoilt = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        const Faults f = landscape(seed);
        auto full = [&](float fov, float) {
            float c = 0.0f;
            for (float fault : f.at(fov)) c += fault;
            return c;
        };
        auto stopping = [&](float fov, float enough) {
            float c = 0.0f;
            for (float fault : f.at(fov))
                if ((c += fault) >= enough) return c;
            return c;
        };
        bool clearFull = false, clearStopping = false;
        const float a = shot::nearestClearLens(f.current, 40.0f, f.longest, full, &clearFull);
        const float b = shot::nearestClearLens(f.current, 40.0f, f.longest, stopping, &clearStopping);
        ASSERT_EQ(a, b) << "seed " << seed;
        ASSERT_EQ(clearFull, clearStopping) << "seed " << seed;
        (clearFull ? cleared : spoilt)++;
    }
    // Both outcomes are met: the least spoilt lens and the nearest clear one.
    EXPECT_GT(cleared, 20);
    EXPECT_GT(spoilt, 20);
}

}  // namespace
