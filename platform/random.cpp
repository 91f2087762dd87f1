#include "platform/random.h"

#include <random>

namespace pf::random {
namespace {
// A fixed, portable generator: std::mt19937_64 gives the same sequence on every platform; the
// reductions below are written out so that no library distribution changes the draws.
std::mt19937_64& engine() {
    static std::mt19937_64 e(1);
    return e;
}
}  // namespace

void seed(uint64_t s) { engine().seed(s); }

int range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    uint64_t span = uint64_t(int64_t(hiExclusive) - int64_t(lo));
    // Rejection sampling keeps the draw uniform.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t x;
    do { x = engine()(); } while (x >= limit);
    return int(int64_t(lo) + int64_t(x % span));
}

float range(float lo, float hi) {
    if (hi <= lo) return lo;
    // 24 random bits over [0, 2^24] inclusive, so both ends can come up.
    uint64_t x = engine()() % ((1u << 24) + 1);
    double u = double(x) / double(1u << 24);
    return float(lo + (double(hi) - lo) * u);
}

}  // namespace pf::random
