// Float-to-int conversion of values from scene files and the physics.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/math.h"

// Runs a table of doubles through pf::boundedInt, expecting fractions cut toward zero (-2.9 gives
// -2) and values outside the range held at the nearer bound.
TEST(BoundedInt, TruncatesWithinItsBoundsAndHoldsEverythingElseAtThem) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN has no nearer bound and must give lo, here 3. The last two rows lie one past int's
    // limits, where a plain cast would be undefined.
    struct Case { double v; int lo, hi, want; } cases[] = {
        {2.9, 0, 10, 2},          {-2.9, -10, 10, -2},      {10.5, 0, 10, 10},
        {-0.5, 0, 10, 0},         {1e300, 0, 10, 10},       {-1e300, 0, 10, 0},
        {inf, 0, 10, 10},         {-inf, 0, 10, 0},         {std::nan(""), 3, 10, 3},
        {2147483648.0, INT_MIN, INT_MAX, INT_MAX},          {-2147483649.0, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(pf::boundedInt(c.v, c.lo, c.hi), c.want) << c.v;
}
