// The parry: a fast shot within the keeper's reach is pushed away wide, with the keeper's group
// as the last to touch it; a shot he does not parry is still caught.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keeper_fixture.h"
#include "match/match_events.h"

namespace {

struct ParryCase {
    const char* name;
    float chance;
    float speed;       // the shot's speed towards the R goal
    bool shotWindow;   // a shot is in flight
    bool parried;      // else the keeper catches it
};

class KeeperParry : public ::testing::TestWithParam<ParryCase> {};

TEST_P(KeeperParry, PushesAFastShotWideOrCatchesIt) {
    const ParryCase c = GetParam();
    KeeperFixture f(true);
    goler* k = f.keeperR;
    k->minFarGet = 0.3f;
    k->parryReach = 0.7f;
    k->parrySpeed = 8.0f;
    k->parryPower = 6.0f;
    k->parryChance = c.chance;
    f.man->isNewShootOnAire = c.shotWindow;
    // The computer's keeper on hard: no dead zone, so he measures the ball every frame.
    f.man->mySide = 0;
    f.man->btn_set_Difficulty(2);
    f.man->ballGroup = 0;  // the left group shot last
    std::vector<std::string> kicks;
    auto old = match_events::setKickListener(
        [&](const pf::GameObject&, const char* kind, pf::Vec3) { kicks.push_back(kind); });
    f.start();
    // Just off the keeper's line, heading at him from in front, 0.2 s away.
    f.putBall({0.1f, 0.1f, 20.0f - 0.2f * c.speed});
    auto* body = f.ballObj->get<pf::Rigidbody>();
    body->setVelocity({0.0f, 0.0f, c.speed});
    for (int i = 0; i < 400 && !k->haveBall && kicks.empty(); ++i) f.step(0.01);
    match_events::setKickListener(old);

    if (c.parried) {
        ASSERT_EQ(kicks, std::vector<std::string>{"Parry"});
        EXPECT_FALSE(k->haveBall);
        EXPECT_FALSE(f.man->gollerTakeBall);
        EXPECT_EQ(f.man->ballGroup, 1);  // a goal-line exit now is a corner for the left group
        const pf::Vec3 v = body->velocity();
        EXPECT_GT(v.x, 5.0f);           // wide, to the side the ball was on
        EXPECT_GT(v.z, 0.0f);           // on towards the goal line, beside the goal
        EXPECT_LT(v.z, v.x);
        // It leaves his reach without a catch, though he follows its line.
        f.run(0.3, 0.01);
        EXPECT_FALSE(k->haveBall);
        EXPECT_GT(k->distanceBall, k->parryReach);
    } else {
        EXPECT_TRUE(kicks.empty());
        EXPECT_TRUE(k->haveBall);
        EXPECT_EQ(KeeperFixture::state(k), "g_take");
        EXPECT_EQ(f.man->ballGroup, 0);
    }
    EXPECT_EQ(f.errorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, KeeperParry,
    ::testing::Values(ParryCase{"FastShotParried", 1.0f, 15.0f, true, true},
                      ParryCase{"NoChanceCaught", 0.0f, 15.0f, true, false},
                      ParryCase{"SlowBallCaught", 1.0f, 5.0f, true, false},
                      ParryCase{"NoShotInFlightCaught", 1.0f, 15.0f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
