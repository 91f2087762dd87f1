// Goals: which side scores, and a goal mouth entered again while a goal is handled.
#include <gtest/gtest.h>

#include "ball_fixture.h"

namespace {

// Sends the ball into goal mouths through its trigger entry and reads the score and stop flags off
// the manager. A ball in colider_Gate_R counts for the left side and sets newGoolRewardSilde to 0;
// one in colider_Gate_L counts for the right and sets it to 1. isGool then acts as a latch until
// play restarts.
struct GoalCase {
    const char* mouth;
    int right, left, rewardSide;
};

class GoalMouth : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalMouth, CountsForTheSideThatAttacksIt) {
    const GoalCase c = GetParam();
    BallFixture f;
    // 7 is neither side's value, so the third mouth, with its lower-case gate, shows that an
    // unknown name leaves it alone yet still stops play.
    f.man->newGoolRewardSilde = 7;
    f.enter("gollColider", c.mouth);
    EXPECT_EQ(f.man->Count_GoolR, c.right);
    EXPECT_EQ(f.man->Count_GoolL, c.left);
    EXPECT_EQ(f.man->newGoolRewardSilde, c.rewardSide);
    EXPECT_TRUE(f.man->isGool);
    EXPECT_TRUE(f.man->waiting);
    EXPECT_EQ(f.man->ball_haved_side_now, possession::DeadBall);
}

INSTANTIATE_TEST_SUITE_P(Mouths, GoalMouth,
                         ::testing::Values(GoalCase{"colider_Gate_R", 0, 1, 0}, GoalCase{"colider_Gate_L", 1, 0, 1},
                                           GoalCase{"colider_gate_R", 0, 0, 7}));

TEST(BallGoal, SecondEntryWhileTheGoalIsHandledCountsNothing) {
    BallFixture f;
    f.enter("gollColider", "colider_Gate_L");
    // Undoing the stop by hand while isGool stays set shows what the second entry still touches:
    // possession, but not waiting or the score.
    f.man->waiting = false;
    f.man->ball_haved_side_now = possession::UserSide;
    f.enter("gollColider", "colider_Gate_L");
    f.enter("gollColider", "colider_Gate_R");
    EXPECT_EQ(f.man->Count_GoolR, 1);
    EXPECT_EQ(f.man->Count_GoolL, 0);
    EXPECT_EQ(f.man->newGoolRewardSilde, 1);
    EXPECT_FALSE(f.man->waiting);  // no second stop of play
    EXPECT_EQ(f.man->ball_haved_side_now, possession::DeadBall);

    f.man->isGool = false;  // play restarted after the goal sequence
    f.enter("gollColider", "colider_Gate_R");
    EXPECT_EQ(f.man->Count_GoolL, 1);
    EXPECT_EQ(f.man->newGoolRewardSilde, 0);
}

}  // namespace
