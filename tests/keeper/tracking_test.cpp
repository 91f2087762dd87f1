// Tracking along the goal line: the dead zone, the bounds, the stale-distance catch test and the
// goal-kick flags.
#include <gtest/gtest.h>

#include <cmath>

#include "match/difficulty.h"
#include "keeper_fixture.h"

namespace {

// The dead zone the user's own keeper keeps at every level.
const float kUsersZone = kUsersKeeper.deadZone;

struct DeadZoneCase {
    int difficulty;
    float expected;  // the dead zone the keeper ends up with (a number outside the table keeps level 1)
};

class DeadZone : public ::testing::TestWithParam<DeadZoneCase> {};

TEST_P(DeadZone, FollowsDifficultyAndHoldsTheKeeperInsideIt) {
    const DeadZoneCase c = GetParam();
    KeeperFixture f;
    f.man->btn_set_Difficulty(c.difficulty);
    f.keeperR->allowedError = 0.3f;
    f.start();
    EXPECT_FLOAT_EQ(f.keeperR->allowedError, c.expected);

    // On the edge of the dead zone: no move, no distance refresh.
    f.putBall({c.expected, 0.0f, 10.0f});
    f.step();
    EXPECT_EQ(f.x(f.keeperR), 0.0f);
    EXPECT_EQ(f.keeperR->distanceBall, 100.0f);

    // Just outside it: the keeper moves and measures.
    f.putBall({c.expected + 0.02f, 0.0f, 10.0f});
    f.step();
    EXPECT_GT(f.x(f.keeperR), 0.0f);
    EXPECT_NEAR(f.keeperR->distanceBall, 10.0f, 0.01f);
    EXPECT_EQ(KeeperFixture::state(f.keeperR), "g_Idle");
}

INSTANTIATE_TEST_SUITE_P(Levels, DeadZone,
                         ::testing::Values(DeadZoneCase{0, kDifficultyLevels[0].keeperError},
                                           DeadZoneCase{1, kDifficultyLevels[1].keeperError},
                                           DeadZoneCase{2, kDifficultyLevels[2].keeperError},
                                           DeadZoneCase{7, kDifficultyLevels[kDefaultDifficulty].keeperError}));

// Whichever group the user plays, the keeper of the user's own goal keeps his own dead zone at
// every level; the computer's keeper takes the level's.
TEST(KeeperTracking, OnlyTheComputersKeeperFollowsTheDifficulty) {
    struct Case { int mySide; int difficulty; float users; float computers; };
    const float easy = kDifficultyLevels[0].keeperError, normal = kDifficultyLevels[1].keeperError,
                hard = kDifficultyLevels[2].keeperError;
    for (float level : {easy, normal, hard}) ASSERT_NE(level, kUsersZone);
    for (Case c : {Case{0, 0, kUsersZone, easy}, Case{0, 2, kUsersZone, hard}, Case{1, 0, kUsersZone, easy},
                   Case{1, 1, kUsersZone, normal}, Case{1, 2, kUsersZone, hard}}) {
        SCOPED_TRACE(testing::Message() << "side " << c.mySide << " level " << c.difficulty);
        KeeperFixture f;
        f.man->mySide = c.mySide;
        f.man->btn_set_Difficulty(c.difficulty);
        f.keeperR->allowedError = f.keeperL->allowedError = 0.3f;
        f.start();
        goler* users = c.mySide == 1 ? f.keeperR : f.keeperL;
        goler* computers = c.mySide == 1 ? f.keeperL : f.keeperR;
        EXPECT_FLOAT_EQ(users->allowedError, c.users);
        EXPECT_FLOAT_EQ(computers->allowedError, c.computers);
        // A level chosen later reaches only the computer's keeper, at its next second.
        f.man->btn_set_Difficulty(0);
        f.run(1.02);
        EXPECT_FLOAT_EQ(users->allowedError, kUsersZone);
        EXPECT_FLOAT_EQ(computers->allowedError, easy);
    }
}

TEST(KeeperTracking, StopsAtTheBoundsAndKeepsRunningItsFullStep) {
    KeeperFixture f;
    f.start();
    f.putBall({3.0f, 0.0f, 10.0f});
    f.run(1.0);
    EXPECT_EQ(f.x(f.keeperR), f.keeperR->maxX);

    // Still far from the ball's x: the distance is refreshed and a goal-kick flag is taken.
    // (Wide of the goal: the keeper stays on his line.)
    f.putBall({4.5f, 0.0f, 14.0f});
    f.man->isOutsideR = true;
    f.step();
    EXPECT_NEAR(f.keeperR->distanceBall, std::hypot(4.5f - 0.84f, 6.0f), 0.01f);
    EXPECT_TRUE(f.keeperR->haveBall);
    EXPECT_FALSE(f.man->isOutsideR);

    f.putBall({-3.0f, 0.0f, -10.0f});
    f.run(1.0);
    EXPECT_EQ(f.x(f.keeperL), f.keeperL->minX);
}

struct CatchCase {
    float lastDistance;
    bool caught;
};

class CatchRadius : public ::testing::TestWithParam<CatchCase> {};

TEST_P(CatchRadius, NeedsADistanceStrictlyBelowIt) {
    KeeperFixture f;
    f.keeperR->distanceBall = GetParam().lastDistance;
    f.start();
    f.putBall({0.5f, 0.0f, 10.0f});
    f.step();
    EXPECT_EQ(f.keeperR->haveBall, GetParam().caught);
    EXPECT_EQ(f.man->gollerTakeBall, GetParam().caught);
}

INSTANTIATE_TEST_SUITE_P(Edge, CatchRadius,
                         ::testing::Values(CatchCase{1.0f, false},
                                           CatchCase{std::nextafter(1.0f, 0.0f), true},
                                           CatchCase{0.0f, true}));

TEST(KeeperTracking, CatchesAgainstTheDistanceOfTheLastRefresh) {
    KeeperFixture f;
    f.start();
    f.putBall({0.3f, 0.0f, 19.7f});  // close, but the last measurement says 100
    f.step();
    ASSERT_FALSE(f.keeperR->haveBall);
    ASSERT_LT(f.keeperR->distanceBall, 1.0f);

    f.putBall({5.0f, 0.0f, 0.0f});  // now far away: the stale distance still catches it
    f.step();
    EXPECT_TRUE(f.keeperR->haveBall);
    EXPECT_EQ(f.ballObj->transform.position(), f.parking->transform.position());
    EXPECT_EQ(KeeperFixture::state(f.keeperR), "g_take");
    EXPECT_TRUE(pf::meshVisible(f.keeperR->FakeBall_hand));
    EXPECT_EQ(f.keeperR->FakeBallPossObj, f.keeperR->FakeBall_hand);
    EXPECT_TRUE(f.man->stayCamWhenOut);
    EXPECT_EQ(f.man->ball_haved_side_now, possession::DeadBall);
    EXPECT_FALSE(f.keeperL->haveBall);
}

struct FlagCase {
    bool right, left;
};

class GoalKickFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(GoalKickFlags, EachKeeperTakesOnlyItsOwn) {
    const FlagCase c = GetParam();
    KeeperFixture f;
    f.start();
    f.putBall({3.0f, 0.0f, 0.0f});
    f.man->isOutsideR = c.right;
    f.man->isOutsideL = c.left;
    f.step();
    EXPECT_EQ(f.keeperR->haveBall, c.right);
    EXPECT_EQ(f.keeperL->haveBall, c.left);
    EXPECT_FALSE(f.man->isOutsideR);
    EXPECT_FALSE(f.man->isOutsideL);
}

INSTANTIATE_TEST_SUITE_P(Ends, GoalKickFlags,
                         ::testing::Values(FlagCase{true, false}, FlagCase{false, true},
                                           FlagCase{true, true}));

TEST(KeeperTracking, GoalKickFlagWaitsOutTheDeadZoneFrameButNotForEver) {
    KeeperFixture f;
    f.start();
    f.putBall({0.0f, 0.0f, 22.0f});  // resting behind the goal line, in line with the keeper
    f.man->isOutsideR = true;
    f.step();
    EXPECT_TRUE(f.man->isOutsideR);
    EXPECT_FALSE(f.keeperR->haveBall);

    f.run(1.0);
    EXPECT_FALSE(f.man->isOutsideR);
    EXPECT_TRUE(f.keeperR->haveBall);
    EXPECT_FALSE(f.keeperL->haveBall);
}

struct DiveCase {
    float ballX;
    const char* state;
};

class DiveSide : public ::testing::TestWithParam<DiveCase> {};

TEST_P(DiveSide, GoesToTheSideNearerTheBall) {
    KeeperFixture f;
    f.start();
    f.putBall({GetParam().ballX, 0.5f, 15.0f});
    f.keeperR->choiseRorLforJump();
    EXPECT_EQ(KeeperFixture::state(f.keeperR), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Sides, DiveSide,
                         ::testing::Values(DiveCase{-2.0f, "g_jumpL"}, DiveCase{2.0f, "g_jumpR"},
                                           DiveCase{0.0f, "g_jumpR"}));

}  // namespace

// With the ball through on goal the computer's keeper comes off his line towards it, as far as
// his level lets him and never onto the ball; with the ball wide he stays on the line. The user's
// own keeper comes out only as far as he does at every level.
TEST(KeeperTracking, ComesOffHisLineToNarrowTheAngleOnlyWhenTheBallIsThroughOnGoal) {
    struct Case { const char* what; int mySide; float x; float ahead; float out; };
    const float most = kDifficultyLevels[2].keeperOut;
    ASSERT_GT(most, 0.0f);
    ASSERT_NE(kUsersKeeper.out, most);
    // With the user on side 0 the right keeper is the computer's; on side 1 it is the user's.
    for (Case c : {Case{"through, far out", 0, 0.5f, 6.0f, most}, Case{"through, close in", 0, 0.2f, 1.5f, 0.5f},
                   Case{"wide", 0, 6.0f, 5.0f, 0.0f}, Case{"far away", 0, 0.0f, 12.0f, 0.0f},
                   Case{"the user's keeper, through", 1, 0.5f, 6.0f, kUsersKeeper.out}}) {
        SCOPED_TRACE(c.what);
        KeeperFixture f;
        f.man->mySide = c.mySide;
        f.man->difficulty = &kDifficultyLevels[2];
        f.start();
        const float line = f.keeperR->lineZ;
        const float inward = line > 0.0f ? -1.0f : 1.0f;
        f.putBall({c.x, 0.0f, line + inward * c.ahead});
        f.run(1.0);
        EXPECT_NEAR((f.keeperR->transform().position().z - line) * inward, c.out, 0.02f);
    }
}
