/*
 * One 0.5 s step of a started, empty world brings its game time to 0.5 s.
 */
#include <gtest/gtest.h>

#include "platform/world.h"

TEST(World, StepsTime) {
    pf::World w;
    ASSERT_TRUE(w.start());
    w.step(0.5);
    EXPECT_DOUBLE_EQ(w.time.time, 0.5);
}
