// Where the footballers stand at set pieces, over many seeded matches: at a corner kick both
// sides crowd the box at that end; through a goal kick nobody waits inside a goal.
#include <gtest/gtest.h>

#include <cmath>

#include "ball/ball.h"
#include "match/manager.h"
#include "players/player.h"
#include "trace_reader.h"

namespace {

constexpr float kBoxHalfWidth = 5.6f, kBoxDepth = 4.7f;  // the penalty area's markings
constexpr float kGoalHalfWidth = 1.0f;
constexpr double kGoalKickHeld = 5.5;  // a keeper holds a catch for 3 s, a goal kick for 7 s

TEST(SetPieceShape, BothSidesCrowdTheBoxAtACornerAndNobodyWaitsInAGoalAtAGoalKick) {
    int corners = 0, goalKickFrames = 0, inGoal = 0;
    std::vector<int> attackersInBox, defendersInBox;
    for (int seed = 1; seed <= 30 && (corners < 4 || goalKickFrames <= 60 * 10); ++seed) {
        support::LoadedMatch match(support::fullAutopilotMatch(seed));
        ASSERT_TRUE(match.loaded) << match.error;
        MatchRunner& r = match.runner;
        const Manager& m = *r.manager();
        std::vector<const player*> players;
        for (auto& g : r.world()->objects)
            if (const player* p = g->get<player>()) players.push_back(p);
        std::map<const player*, bool> kornering;
        double heldFor = 0;
        while (!r.finished()) {
            r.frame(1.0 / 60);
            heldFor = m.gollerTakeBall ? heldFor + 1.0 / 60 : 0.0;
            const float goalLine = m._ball && m._ball->kornerPoint ? std::abs(m._ball->kornerPoint->position().z) + 0.3f : 15.0f;
            for (const player* taker : players) {
                const bool was = kornering[taker];
                kornering[taker] = taker->isKornering;
                if (!was || taker->isKornering || !m._ball || !m._ball->kornerPoint) continue;
                // The introduction's last formation call comes 56 s after it began even when it was
                // skipped, and sends the computer's side back to its places in the middle of a corner
                // that is being set up then; such corners are left out.
                const double t = r.world()->time.time;
                if (t >= 56.0 && t < 56.0 + 6.2) continue;
                // The corner was just kicked: who stands in the box at that end?
                const pf::Vec3 spot = m._ball->kornerPoint->position();
                int attack = 0, defend = 0;
                for (const player* p : players) {
                    const pf::Vec3 at = p->transform().position();
                    const bool inBox = std::abs(at.x) <= kBoxHalfWidth && std::abs(spot.z - at.z) <= kBoxDepth + 0.3f &&
                                       std::abs(at.z) <= goalLine;
                    if (p == taker || !inBox) continue;
                    (p->isRG == taker->isRG ? attack : defend) += 1;
                }
                ++corners;
                attackersInBox.push_back(attack);
                defendersInBox.push_back(defend);
            }
            if (heldFor < kGoalKickHeld) continue;
            ++goalKickFrames;
            for (const player* p : players) {
                const pf::Vec3 at = p->transform().position();
                inGoal += std::abs(at.z) > goalLine && std::abs(at.x) < kGoalHalfWidth + 0.2f ? 1 : 0;
            }
        }
    }
    ASSERT_GE(corners, 2) << "too few corners in the seeded matches";
    for (size_t i = 0; i < attackersInBox.size(); ++i) {
        EXPECT_GE(attackersInBox[i], 5) << "corner " << i << ": the taker's side stays out of the box";
        EXPECT_GE(defendersInBox[i], 6) << "corner " << i << ": the other side stays out of the box";
    }
    ASSERT_GT(goalKickFrames, 60 * 10) << "too few goal kicks in the seeded matches";
    EXPECT_EQ(inGoal, 0) << "footballer frames inside a goal through goal kicks";
}

}  // namespace
