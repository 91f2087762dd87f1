#pragma once
// One seeded random generator for all game code, so that the same seed gives the same match.
#include <cstdint>

namespace pf::random {

void seed(uint64_t seed);
// Uniform integer from the half-open range [lo, hiExclusive); returns lo when the range is empty.
int range(int lo, int hiExclusive);
// Uniform float from the closed range [lo, hi].
float range(float lo, float hi);

}  // namespace pf::random
