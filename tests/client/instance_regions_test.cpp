#include "client/instance_regions.h"

#include <gtest/gtest.h>

namespace {

using client::InstanceRegion;

// Three shapes' regions; the middle one grows, the others keep their room and what they hold.
TEST(InstanceRegions, GrowingOneKeepsEveryRegionsInstancesAndLaysThemEndToEnd) {
    InstanceRegion a{0, 2, 2}, b{2, 3, 1}, c{5, 2, 2};
    std::vector<int> data{10, 11, 20, -1, -1, 30, 31};
    b.capacity = 6;
    client::layOutRegions({&a, &b, &c}, data);
    EXPECT_EQ(a.first, 0u);
    EXPECT_EQ(b.first, 2u);
    EXPECT_EQ(c.first, 8u);
    ASSERT_EQ(data.size(), 10u);
    EXPECT_EQ(data[0], 10);
    EXPECT_EQ(data[1], 11);
    EXPECT_EQ(data[2], 20);
    EXPECT_EQ(data[8], 30);
    EXPECT_EQ(data[9], 31);
}

// The first layout, from nothing: regions of no room take none and nothing is carried.
TEST(InstanceRegions, FromNothingEachRegionStartsWhereTheLastEnds) {
    InstanceRegion a, b, c;
    a.capacity = 4;
    c.capacity = 1;
    std::vector<int> data;
    client::layOutRegions({&a, &b, &c}, data);
    EXPECT_EQ(a.first, 0u);
    EXPECT_EQ(b.first, 4u);
    EXPECT_EQ(c.first, 4u);
    EXPECT_EQ(data.size(), 5u);
}

}  // namespace
