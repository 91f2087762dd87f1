// The crowd leaves out of its update the agents that stand alone, since the update would leave
// them exactly as they are, and steps lone runners well inside the pitch itself. Played side by
// side with a crowd that updates everyone, every agent stands, moves and meets its neighbours
// identically to the bit: walkers passing standing agents, a bunch gathering on one spot, agents
// stopping and starting again, runs to marks on and past the pitch's edges, and runners who meet
// beside a touchline and steer off its wall together.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/nav_crowd.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
const float kExtents[3] = {4.0f, 4.0f, 4.0f};

bool sameBits(const pf::CrowdAgentState& a, const pf::CrowdAgentState& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.velocity, &b.velocity, sizeof a.velocity) == 0 && a.neighbours == b.neighbours;
}

// The footballers' settings: avoidance sampling only for agents that had company.
pf::CrowdAgentParams params(bool company) {
    pf::CrowdAgentParams p;
    p.radius = 0.2f;
    p.height = 1.8f;
    p.acceleration = 8.0f;
    p.speed = 6.0f;
    p.queryRange = p.radius * 8.0f;
    p.pathRange = p.radius * 30.0f;
    p.separationWeight = 1.0f;
    p.flags = pf::kAnticipateTurns | pf::kSeparation | pf::kOptimizeTopo | (company ? pf::kObstacleAvoidance : 0);
    return p;
}

struct Orders {
    uint32_t state = 12345;
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
    float within(float half) { return (float(next() >> 8) / float(1u << 24) * 2.0f - 1.0f) * half; }
};

// Two crowds on a 19 by 30 pitch given the same orders: the first with its shortcuts, the
// second updating everyone.
class NavigationStill : public ::testing::Test {
protected:
    static constexpr int kMaxAgents = 20;
    std::unique_ptr<pf::Crowd> crowds[2] = {pf::makeCrowd(), pf::makeCrowd()};
    int index[2][kMaxAgents] = {};
    int agents = 0;

    void SetUp() override {
        std::string error;
        for (auto& c : crowds) ASSERT_TRUE(c->build({{pf::Vec3(0.0f), 19.0f, 30.0f}}, &error)) << error;
        crowds[1]->setLeaveOutStill(false);
    }
    void add(pf::Vec3 at) {
        for (int c = 0; c < 2; ++c) index[c][agents] = crowds[c]->add(at, params(false));
        ++agents;
    }
    void send(int i, pf::Vec3 to) {
        pf::Vec3 target;
        for (int c = 0; c < 2; ++c) ASSERT_TRUE(crowds[c]->moveTo(index[c][i], to, kExtents, &target));
    }
    void halt(int i) {
        for (int c = 0; c < 2; ++c) crowds[c]->halt(index[c][i]);
    }
    pf::CrowdAgentState state(int i) const { return crowds[0]->state(index[0][i]); }
    // One frame of both, then every agent compared bit for bit.
    void step(int frame) {
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < agents; ++i)
                crowds[c]->setParams(index[c][i], params(crowds[c]->state(index[c][i]).neighbours > 0));
            crowds[c]->update(kStep);
        }
        for (int i = 0; i < agents; ++i) {
            const pf::CrowdAgentState a = crowds[0]->state(index[0][i]), b = crowds[1]->state(index[1][i]);
            ASSERT_TRUE(sameBits(a, b)) << "agent " << i << " at step " << frame << ": " << a.position.x << " "
                                        << a.position.z << " against " << b.position.x << " " << b.position.z;
        }
    }
};

TEST_F(NavigationStill, LeavingOutAgentsThatStandAloneChangesNoBit) {
    for (int i = 0; i < kMaxAgents; ++i)  // ten stand on a grid; the others start along one touchline
        add(i < 10 ? pf::Vec3(-6.0f + 4.0f * float(i % 4), 0.0f, -10.0f + 5.0f * float(i / 4))
                   : pf::Vec3(-8.0f + 1.5f * float(i - 10), 0.0f, -13.0f));
    Orders orders;
    for (int frame = 0; frame < 1800; ++frame) {
        if (frame % 90 == 0) {
            // Walkers 10-13 head for a standing agent's place or anywhere; 14-17 gather on
            // one spot; 18 and 19 stop and start, and run to marks as far as past the edges.
            const pf::Vec3 spot(orders.within(7.0f), 0.0f, orders.within(12.0f));
            for (int i = 10; i < kMaxAgents; ++i) {
                const uint32_t pick = orders.next() >> 16;
                pf::Vec3 to = i < 14 ? pf::Vec3(-6.0f + 4.0f * float(pick % 4), 0.0f, -10.0f + 5.0f * float(pick % 5))
                                     : i < 18 ? spot : pf::Vec3(orders.within(11.0f), 0.0f, orders.within(17.0f));
                if (i >= 18 && pick % 3 == 0) halt(i);
                else send(i, to);
            }
        }
        if (frame % 90 < 60 && frame % 6 == 3) {
            // 18 and 19 chase a mark that moves on a little, asked anew every few steps.
            const pf::Vec3 nudge(orders.within(0.5f), 0.0f, orders.within(0.5f));
            for (int i = 18; i < kMaxAgents; ++i) send(i, state(i).position + pf::Vec3(0.0f, 0.0f, 2.0f) + nudge);
        }
        if (frame % 90 == 60)  // the walkers stop where they are, some alone, some in company
            for (int i = 10; i < 14; ++i) halt(i);
        step(frame);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(crowds[1]->leftOut(), 0);
    EXPECT_EQ(crowds[1]->steppedAlone(), 0);
    // Most of the standing ten stand alone most of the time, and the runners run alone for a
    // good part of theirs.
    EXPECT_GT(crowds[0]->leftOut(), 1800 * 5);
    EXPECT_GT(crowds[0]->steppedAlone(), 1800);
}

// Pairs of runners cross each other's path at several depths inside the touchline, its wall
// coming within their neighbour range as they run down to meet: the walls renewed on their lone
// run are those the crowd itself would have found, and they steer off them alike. Each pair then
// runs off to stand apart at the far end.
TEST_F(NavigationStill, RunnersMeetingBesideTheTouchlineChangeNoBit) {
    constexpr float kLine = -15.0f;
    const float depths[] = {1.1f, 1.3f, 1.45f, 1.6f, 1.75f, 1.9f};
    int frame = 0;
    for (float depth : depths) {
        const int a = agents, b = agents + 1;
        const float high = kLine + depth + 0.8f, low = kLine + depth - 0.8f;
        add({-2.0f, 0.0f, high});
        add({2.0f, 0.0f, high});
        send(a, {2.0f, 0.0f, low});
        send(b, {-2.0f, 0.0f, low});
        for (int k = 0; k < 150; ++k, ++frame) {
            if (k == 90) {
                send(a, {-8.0f + 3.0f * float(a / 2), 0.0f, 12.0f});
                send(b, {-8.0f + 3.0f * float(a / 2), 0.0f, 14.0f});
            }
            step(frame);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(crowds[0]->steppedAlone(), 6 * 100);
}

}  // namespace
