// The stands' crowd is laid out as cards of a few seats each, the shader drawing a spectator on
// every seat of a card: the cards of a row must hold every seat of it once, no seat twice and
// none past the stand's ends, whatever the stand's length, side or height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "client/scene_meshes.h"

namespace {

struct StandCase {
    const char* name;
    glm::vec3 centre, size;
};

TEST(CrowdCards, EveryRowHoldsEachSeatOnceWithinTheStand) {
    const StandCase cases[] = {
        {"side stand", {0.0f, 1.5f, -14.0f}, {30.0f, 3.0f, 4.0f}},
        {"end stand", {20.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 21.0f}},
        {"low stand, one step up", {0.0f, 0.6f, 14.0f}, {12.0f, 1.2f, 2.0f}},
        {"short stand: a card and a single seat", {0.0f, 1.5f, 14.0f}, {1.4f, 3.0f, 3.0f}},
        {"two seats: single seats only", {0.0f, 1.5f, 14.0f}, {1.02f, 3.0f, 3.0f}},
    };
    for (const StandCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<client::StaticVertex> structure, crowd;
        client::buildStand(structure, crowd, c.centre, c.size, glm::vec3(0.4f), glm::vec3(0.7f, 0.2f, 0.2f), 7);
        ASSERT_FALSE(crowd.empty());
        ASSERT_EQ(crowd.size() % 6, 0u);
        const bool alongX = c.size.x >= c.size.z;
        const float half = (alongX ? c.size.x : c.size.z) * 0.5f, mid = alongX ? c.centre.x : c.centre.z;
        // Seat middles by row (the height of the cards' feet), from each card's corners.
        std::map<int, std::vector<float>> rows;
        for (size_t i = 0; i < crowd.size(); i += 6) {
            float lo = 1e9f, hi = -1e9f, foot = 1e9f;
            for (size_t k = i; k < i + 6; ++k) {
                const client::StaticVertex& v = crowd[k];
                EXPECT_EQ(int(v.surface), int(client::Surface::Crowd));
                const float u = (alongX ? v.pos.x : v.pos.z) - mid;
                lo = std::min(lo, u);
                hi = std::max(hi, u);
                foot = std::min(foot, v.pos.y);
            }
            EXPECT_GE(lo, -half - 1e-4f);
            EXPECT_LE(hi, half + 1e-4f);
            const int seats = int(std::lround((hi - lo) / client::kCrowdSpacing));
            EXPECT_TRUE(seats == 1 || seats == client::kCrowdCardSeats) << seats << " seats on a card";
            // A card's every vertex lies as far from its centre line as its half width.
            for (size_t k = i; k < i + 6; ++k) EXPECT_NEAR(std::abs(crowd[k].along), 0.5f * (hi - lo), 1e-4f);
            for (int s = 0; s < seats; ++s)
                rows[int(std::lround(foot * 1000.0f))].push_back(lo + (float(s) + 0.5f) * client::kCrowdSpacing);
        }
        ASSERT_GE(rows.size(), 2u);
        // Every row: seats a spacing apart from the first, 0.2 in from the stand's end, to the
        // last that keeps 0.15 clear of the other end.
        for (auto& [foot, seats] : rows) {
            std::sort(seats.begin(), seats.end());
            std::vector<float> expected;
            for (float u = -half + 0.2f; u < half - 0.15f; u += client::kCrowdSpacing) expected.push_back(u);
            ASSERT_EQ(seats.size(), expected.size()) << "row at " << foot;
            for (size_t s = 0; s < seats.size(); ++s) EXPECT_NEAR(seats[s], expected[s], 2e-3f) << "seat " << s;
        }
    }
}

}  // namespace
