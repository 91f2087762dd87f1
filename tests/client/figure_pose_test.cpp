// Footballer and goalkeeper poses: every animation state moves the figure its own way, the
// figure stands on the pitch, and dives go to the side their name says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "client/figure_pose.h"

namespace {

std::vector<client::BoxPart> figure(std::string_view state, float nt, glm::mat4 at = glm::mat4(1.0f)) {
    std::vector<client::BoxPart> parts;
    client::appendFigure(client::poseFor(state, nt), client::Kit{}, at, 1.0f, parts);
    return parts;
}

glm::vec3 centre(const client::BoxPart& p) { return glm::vec3(p.model[3]); }

float lowest(const std::vector<client::BoxPart>& parts) {
    float low = 1e9f;
    for (auto& p : parts)
        for (int c = 0; c < 8; ++c) {
            glm::vec4 k((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1.0f);
            low = std::min(low, (p.model * k).y);
        }
    return low;
}

// How far apart two poses of the same figure are: the largest move of any box.
float difference(const std::vector<client::BoxPart>& a, const std::vector<client::BoxPart>& b) {
    float d = 0.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) d = std::max(d, glm::length(centre(a[i]) - centre(b[i])));
    return d;
}

const std::vector<std::string_view> kStates = {"Idle",   "Walk",   "Run",    "Pass",   "Shoot",  "out",
                                               "take",   "korner", "Happy1", "Happy2", "Happy3", "Happy4",
                                               "Sad1",   "Sad2",   "g_Idle", "g_jumpL", "g_jumpR", "g_take",
                                               "g_shootU", "g_shootD"};

TEST(FigurePose, EveryStateHasItsOwnMotion) {
    for (auto s : kStates)
        EXPECT_NE(std::find(client::knownStates().begin(), client::knownStates().end(), s), client::knownStates().end()) << s;
    // Sampled over one pass, no two states move the figure alike.
    for (size_t i = 0; i < kStates.size(); ++i)
        for (size_t j = i + 1; j < kStates.size(); ++j) {
            float most = 0.0f;
            for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
                most = std::max(most, difference(figure(kStates[i], t), figure(kStates[j], t)));
            EXPECT_GT(most, 0.02f) << kStates[i] << " and " << kStates[j] << " look the same";
        }
}

TEST(FigurePose, LoopingStatesMoveAndUnknownStatesStandIdle) {
    for (auto s : {"Walk", "Run", "Idle", "Happy1", "Happy2", "Happy3", "Happy4", "Sad1", "Sad2", "g_Idle"}) {
        float most = 0.0f;
        for (float t : {0.1f, 0.2f, 0.3f, 0.4f}) most = std::max(most, difference(figure(s, 0.0f), figure(s, t)));
        EXPECT_GT(most, 0.01f) << s;
    }
    EXPECT_EQ(difference(figure("NoSuchState", 0.4f), figure("Idle", 0.4f)), 0.0f);
}

TEST(FigurePose, FiguresStandOnThePitchUnlessJumping) {
    for (auto s : {"Idle", "Walk", "Pass", "out", "Happy3", "Sad2", "g_Idle", "g_take"})
        for (float t : {0.0f, 0.45f, 0.8f}) EXPECT_NEAR(lowest(figure(s, t)), 0.0f, 1e-4) << s << " at " << t;
    EXPECT_GT(lowest(figure("Happy1", 0.125f)), 0.05f);  // in the air at the top of a jump
    EXPECT_GT(lowest(figure("g_jumpR", 0.3f)), 0.05f);
}

TEST(FigurePose, KneelingAndDivingBringTheHeadDown) {
    auto headHeight = [](std::string_view s, float t) { return centre(figure(s, t).back()).y; };
    float standing = headHeight("Idle", 0.0f);
    EXPECT_NEAR(standing, 1.0f, 0.06f);  // the figure is as tall as asked
    EXPECT_LT(headHeight("Sad2", 0.5f), standing * 0.75f);
    EXPECT_LT(headHeight("Happy3", 0.5f), standing * 0.8f);
    EXPECT_LT(headHeight("g_jumpL", 1.0f), standing * 0.4f);
}

TEST(FigurePose, DivesGoToTheKeepersOwnLeftAndRight) {
    // A keeper facing -z (towards the pitch from the +z goal): his right is world -x.
    glm::mat4 facing = glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0));
    auto headX = [&](std::string_view s) { return centre(figure(s, 1.0f, facing).back()).x; };
    EXPECT_LT(headX("g_jumpR"), -0.4f);
    EXPECT_GT(headX("g_jumpL"), 0.4f);
}

}  // namespace
