// Catches, throws, goal kicks and the hand-back, with their timings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "keeper_fixture.h"

namespace throw_test {

// Checks the keeper's launch velocity on its own, then runs whole catches and goal kicks in 0.02 s
// steps and measures when each stage comes. A caught ball is thrown after 3.0 s and a goal kick
// after 7.0 s; both hand the ball back 1.2 s after the throw. The tests read the throw from
// stayCamWhenOut going false and the hand-back from haveBall going false, so those two flags must
// keep clearing at those moments.
constexpr double kDt = 0.02;
// Each of the two equal parts, level and upward, of a speed of 40 at 45 degrees: about 28.28.
const float kS = 40.0f * 0.70710677f;

// Steps until `done` holds (at most `limit` seconds) and returns the game time then.
double runUntil(KeeperFixture& f, const std::function<bool()>& done, double limit = 20.0) {
    // Reaching the limit is not a failure here: the time is returned all the same, and the
    // caller's comparison has to catch it. A condition that already holds returns at once without
    // a step.
    const double end = f.world.time.time + limit;
    while (!done() && f.world.time.time < end) f.step(kDt);
    return f.world.time.time;
}

void catchNow(KeeperFixture& f) {
    // The catch is judged on the last measured distance, which the fixture starts at 100, so a
    // near one is set by hand. The ball lies 0.3 off the keeper's x because a ball in line with
    // him ends his frame step early.
    f.keeperR->distanceBall = 0.5f;
    f.putBall({0.3f, 0.0f, 19.7f});
    f.step(kDt);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(f.keeperR->haveBall);
}

struct VelocityCase {
    pf::Vec3 aim, origin, expected;
};

class LaunchVelocity : public ::testing::TestWithParam<VelocityCase> {};

TEST_P(LaunchVelocity, Leaves45DegreesUpWithTheThrowSpeed) {
    goler k;
    const VelocityCase c = GetParam();
    const pf::Vec3 v = k.CalculateVelocity(c.aim, c.origin);
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    // With no level direction the result is (0, 28.28, 0), whose length is not 40, so the speed
    // and angle checks do not apply to it.
    if (c.expected.x != 0.0f || c.expected.z != 0.0f) {
        EXPECT_NEAR(glm::length(v), 40.0f, 1e-3f);
        EXPECT_NEAR(std::hypot(v.x, v.z), v.y, 1e-4f);
    }
}

// The level offset is scaled to length 1 first: (3, 4) has length 5 and gives 0.6 and 0.8, and
// (61, -79) less (1, 1) is (60, -80), which gives 0.6 and -0.8. In the last case the offset of
// 0.000005 counts as none.
INSTANTIATE_TEST_SUITE_P(
    Aims, LaunchVelocity,
    ::testing::Values(
        VelocityCase{{3, 0, 4}, {0, 0, 0}, {0.6f * kS, kS, 0.8f * kS}},
        VelocityCase{{3, 10, 4}, {0, 0, 0}, {0.6f * kS, kS, 0.8f * kS}},   // height ignored
        VelocityCase{{61, 2, -79}, {1, 2, 1}, {0.6f * kS, kS, -0.8f * kS}},  // distance ignored
        VelocityCase{{0, 5, 0}, {0, 0, 0}, {0, kS, 0}},                      // straight above
        VelocityCase{{1.000005f, 0, 2}, {1, 3, 2}, {0, kS, 0}}));            // within 0.00001

TEST(KeeperThrow, SetsTheBallsVelocityFromTheFeetTowardsTheAimPoint) {
    KeeperFixture f(true);
    f.keeperR->errorRadius = 0.0f;
    f.keeperR->targetPoint = {0.0f, 0.0f, 0.0f};
    f.keeperR->transform().setRotation(pf::eulerDegrees({0.0f, 180.0f, 0.0f}));
    f.start();
    f.keeperR->Throw();
    auto* body = f.ballObj->get<pf::Rigidbody>();
    const pf::Vec3 v = body->velocity();
    // The throw starts at the feet, at x 0 and z 19.7, and aims at the origin, so its level part
    // points straight down -z.
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.y, kS, 1e-3f);
    EXPECT_NEAR(v.z, -kS, 1e-3f);
    EXPECT_EQ(f.ballObj->transform.position(), f.keeperR->FakeBall_gn->transform.position());
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(glm::dot(f.ballObj->transform.rotation(), f.keeperR->transform().rotation())),
                1.0f, 1e-5f);
    EXPECT_EQ(KeeperFixture::state(f.keeperR), "g_shootU");
    EXPECT_EQ(f.kick->generation, 1u);
    EXPECT_EQ(f.errorLines(), 0);
}

TEST(KeeperThrow, WithoutRigidBodyLogsAnErrorAndStillHandsBack) {
    KeeperFixture f(false);
    f.start();
    catchNow(f);
    const double caught = f.world.time.time;
    runUntil(f, [&] { return !f.man->stayCamWhenOut; });
    // This must stop the test when nothing was logged, since the next line reads the last log
    // entry.
    ASSERT_EQ(f.errorLines(), 1);
    EXPECT_NE(f.log.lines.back().second.find("needs a Rigidbody"), std::string::npos);
    EXPECT_EQ(f.ballObj->transform.position(), f.keeperR->FakeBall_gn->transform.position());
    EXPECT_FALSE(pf::meshVisible(f.keeperR->FakeBall_hand));
    EXPECT_FALSE(pf::meshVisible(f.keeperR->FakeBall_gn));
    EXPECT_TRUE(pf::meshVisible(f.ballObj));
    EXPECT_EQ(f.kick->generation, 1u);
    const double handBack = runUntil(f, [&] { return !f.keeperR->haveBall; });
    EXPECT_NEAR(handBack - caught, 4.2, kDt + 1e-6);
}

TEST(KeeperCatch, HandsBackFourPointTwoSecondsLater) {
    KeeperFixture f(true);
    f.start();
    // Both flags are raised beforehand so that the hand-back can be seen to clear them.
    f.ballPart->once_kb = true;
    f.man->waiting = true;
    catchNow(f);
    const double caught = f.world.time.time;
    // The catch itself sets DeadBall, so another value is put in to prove that it is set again
    // before the hand-back ends.
    f.man->ball_haved_side_now = possession::UserSide;

    f.run(1.0, kDt);
    EXPECT_EQ(f.man->str_name_r, "keeperR");
    EXPECT_EQ(f.man->str_number_r, "1");
    EXPECT_TRUE(f.man->str_name_l.empty());

    const double thrown = runUntil(f, [&] { return !f.man->stayCamWhenOut; });
    // A change made inside a step is seen only once that step is over, so the times may be off by
    // one step.
    EXPECT_NEAR(thrown - caught, 3.0, kDt + 1e-6);
    EXPECT_TRUE(f.keeperR->haveBall);
    const double handBack = runUntil(f, [&] { return !f.keeperR->haveBall; });
    EXPECT_NEAR(handBack - caught, 4.2, kDt + 1e-6);
    EXPECT_FALSE(f.man->gollerTakeBall);
    EXPECT_TRUE(f.man->activateFollowing);
    EXPECT_FALSE(f.man->waiting);
    EXPECT_FALSE(f.ballPart->once_kb);
    EXPECT_EQ(f.man->ball_haved_side_now, possession::DeadBall);
}

// For the 1.2 s between throw and hand-back the ball lies within reach, and haveBall, still true,
// is what keeps him from catching it again.
TEST(KeeperCatch, NoSecondCatchBetweenThrowAndHandBack) {
    KeeperFixture f(false);  // the thrown ball stays at the keeper's feet
    f.start();
    catchNow(f);
    runUntil(f, [&] { return !f.man->stayCamWhenOut; });
    const pf::Vec3 feet = f.keeperR->FakeBall_gn->transform.position();
    while (f.keeperR->haveBall) {
        EXPECT_EQ(KeeperFixture::state(f.keeperR), "g_shootU");
        EXPECT_EQ(f.ballObj->transform.position(), feet);
        f.step(kDt);
    }
    // Once handed back, the ball within reach is caught at once.
    f.step(kDt);
    EXPECT_TRUE(f.keeperR->haveBall);
    EXPECT_EQ(KeeperFixture::state(f.keeperR), "g_take");
}

TEST(KeeperGoalKick, StagesAndHandsBackEightPointTwoSecondsAfterTheFlag) {
    KeeperFixture f(true);
    f.start();
    // Off the keeper's x, so that he sees the flag in the very next step.
    f.putBall({3.0f, 0.0f, 22.0f});
    f.man->isOutsideR = true;
    f.step(kDt);
    ASSERT_TRUE(f.keeperR->haveBall);
    const double flagged = f.world.time.time;
    // The dummy takes the ball's place behind the line while the real ball is parked; 3 s later
    // the dummy is parked too and the fake ball at his feet is shown.
    EXPECT_NEAR(f.dummy->transform.position().x, 3.0f, 1e-4f);
    EXPECT_EQ(f.ballObj->transform.position(), f.parking->transform.position());
    EXPECT_TRUE(f.man->gollerTakeBall);
    EXPECT_EQ(f.keeperR->FakeBallPossObj, f.keeperR->FakeBall_gn);

    const double camOn = runUntil(f, [&] { return f.keeperR->camGate->activeSelf(); });
    EXPECT_NEAR(camOn - flagged, 3.0, kDt + 1e-6);
    EXPECT_EQ(f.dummy->transform.position(), f.parking->transform.position());
    EXPECT_TRUE(pf::meshVisible(f.keeperR->FakeBall_gn));
    // Changed while the goal camera is on, so the DeadBall found below must come from the stage
    // that turns it off.
    f.man->ball_haved_side_now = possession::UserSide;

    const double camOff = runUntil(f, [&] { return !f.keeperR->camGate->activeSelf(); });
    EXPECT_NEAR(camOff - flagged, 6.0, kDt + 1e-6);
    EXPECT_EQ(f.man->ball_haved_side_now, possession::DeadBall);

    const double thrown = runUntil(f, [&] { return !f.man->stayCamWhenOut; });
    EXPECT_NEAR(thrown - flagged, 7.0, kDt + 1e-6);
    EXPECT_FALSE(pf::meshVisible(f.keeperR->FakeBall_gn));
    const double handBack = runUntil(f, [&] { return !f.keeperR->haveBall; });
    EXPECT_NEAR(handBack - flagged, 8.2, kDt + 1e-6);
    EXPECT_FALSE(f.man->gollerTakeBall);
}

TEST(KeeperGoalKick, FlagWhileHoldingIsConsumedAndIgnored) {
    KeeperFixture f(true);
    f.start();
    catchNow(f);
    const double caught = f.world.time.time;
    f.man->isOutsideR = true;
    f.step(kDt);
    EXPECT_FALSE(f.man->isOutsideR);
    const double thrown = runUntil(f, [&] { return !f.man->stayCamWhenOut; });
    EXPECT_NEAR(thrown - caught, 3.0, kDt + 1e-6);
    // This runs to about 8 s after the catch, past the 7 s at which a goal kick started by the
    // flag would have thrown a second time.
    f.run(5.0, kDt);
    EXPECT_FALSE(f.keeperR->camGate->activeSelf());
    EXPECT_EQ(f.kick->generation, 1u);  // one throw only
}

}  // namespace
