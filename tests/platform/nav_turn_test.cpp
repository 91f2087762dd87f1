#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/nav_turn.h"

namespace {

// The turn with the arc tangent taken every time.
bool exactTurn(pf::Vec3 from, pf::Vec3 to, float maxTurn, float* turn) {
    return pf::turnBetween(from, to, maxTurn, 0.0f, turn);
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The quick answers are the arc tangent's to the bit: for directions all round the circle, most
// finely around no turn, around the frame's largest turn either way and around straight behind,
// for the turns of a 60 and a 30 Hz frame and a slow turner's, and for directions that are not
// numbers or infinite.
TEST(NavTurn, QuickAnswersAreTheArcTangents) {
    std::vector<float> angles;
    for (int i = 0; i < 20000; ++i) angles.push_back(-3.2f + 6.4f * float(i) / 20000.0f);
    const float maxTurns[] = {720.0f * pf::kDegToRad / 60.0f, 720.0f * pf::kDegToRad / 30.0f, 90.0f * pf::kDegToRad / 60.0f};
    for (float maxTurn : maxTurns)
        for (float around : {0.0f, pf::kMinTurn, -pf::kMinTurn, maxTurn, -maxTurn, 3.14159265f, -3.14159265f})
            for (int i = -2000; i <= 2000; ++i) angles.push_back(around * (1.0f + float(i) * 2e-6f) + float(i) * 1e-9f);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<pf::Vec3> odd{{nan, 0.0f, 1.0f}, {inf, 0.0f, 1.0f}, {1.0f, 0.0f, inf}, {-inf, 0.0f, -inf}, {inf, 0.0f, inf},
                              {0.0f, 0.0f, -inf}, {-0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}};
    int quick = 0, cases = 0;
    for (float maxTurn : maxTurns) {
        const float tanMax = pf::quickTurnTangent(maxTurn);
        ASSERT_GT(tanMax, 0.0f);
        for (pf::Vec3 from : {pf::Vec3(0.0f, 0.0f, 1.0f), pf::Vec3(0.6f, 0.0f, -0.8f)}) {
            std::vector<pf::Vec3> tos = odd;
            const float base = std::atan2(from.x, from.z);
            for (float a : angles) tos.push_back(2.5f * pf::Vec3(std::sin(base + a), 0.0f, std::cos(base + a)));
            for (pf::Vec3 to : tos) {
                float exact = -7.0f, fast = -7.0f;
                const bool turnsExact = exactTurn(from, to, maxTurn, &exact);
                const bool turnsFast = pf::turnBetween(from, to, maxTurn, tanMax, &fast);
                ++cases;
                ASSERT_EQ(turnsFast, turnsExact) << "to " << to.x << ", " << to.z << " max " << maxTurn;
                if (turnsExact) {
                    ASSERT_TRUE(sameBits(fast, exact)) << fast << " against " << exact << " to " << to.x << ", " << to.z;
                }
                // Counted where the quick answer is certain: no turn, or the largest either way.
                quick += !turnsExact || std::abs(exact) == maxTurn;
            }
        }
    }
    // The cases were not all left to the arc tangent (where the quick path never answers, the
    // test would prove nothing about it).
    EXPECT_GT(quick, cases / 2);
}

TEST(NavTurn, NoQuickAnswerForNoTurnOrNearlyAQuarterTurnAFrame) {
    EXPECT_EQ(pf::quickTurnTangent(0.0f), 0.0f);
    EXPECT_EQ(pf::quickTurnTangent(1.6f), 0.0f);
    EXPECT_NEAR(pf::quickTurnTangent(0.2f), std::tan(0.2f), 1e-7f);
}

}  // namespace
