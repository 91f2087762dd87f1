// One carrier per side and a win that sticks: every way of winning the ball goes through
// beginCarry, a ball just won cannot be tackled away at once, and a free-ball chase ends as soon
// as somebody carries.
#include <gtest/gtest.h>

#include "match/carry.h"
#include "match/difficulty.h"
#include "fixture.h"

TEST(Carry, ABallJustWonIsNotTackledAwayUntilTheGraceIsOver) {
    MatchFixture f;
    f.start();
    f.sides(1);
    f.m->btn_set_Difficulty(2);
    player* carrier = f.right[0];
    player* chaser = f.left[1];
    MatchFixture::place(carrier, {0.0f, 0.0f, 0.0f});
    MatchFixture::place(chaser, {0.0f, 0.0f, 0.2f});  // well within the tackle reach
    chaser->isAiFollower = true;
    f.m->currentActiveAgentAI = chaser->agent;
    beginCarry(*f.m, *carrier);
    EXPECT_EQ(f.m->ball_haved_side_now, possession::UserSide);
    const float grace = kDifficultyLevels[2].carryGrace;
    ASSERT_GT(grace, 0.1f);
    f.run(grace - 0.1);
    EXPECT_FALSE(chaser->isAiplayer);
    EXPECT_EQ(f.m->ball_haved_side_now, possession::UserSide);
    f.run(0.2);
    EXPECT_TRUE(chaser->isAiplayer);
    EXPECT_TRUE(f.m->ordToBrackPlayer);  // the user's carrier is told to drop it
    EXPECT_FALSE(f.m->ordToFreeAIplayer);
}

TEST(Carry, AWinnerIsTheOnlyCarrierOfItsSideAndEndsTheOtherSidesPendingOrder) {
    struct Case { const char* what; bool computer; };
    for (Case c : {Case{"computer", true}, Case{"user", false}}) {
        SCOPED_TRACE(c.what);
        MatchFixture f;
        f.start();
        f.sides(1);
        std::vector<player*>& side = c.computer ? f.left : f.right;
        bool player::*flag = c.computer ? &player::isAiplayer : &player::isPlayer;
        side[0]->*flag = true;
        // The drop order of the winner's own side was meant for an earlier carry.
        (c.computer ? f.m->ordToFreeAIplayer : f.m->ordToBrackPlayer) = true;
        f.m->activateFollowing = true;
        beginCarry(*f.m, *side[2]);
        EXPECT_FALSE(side[0]->*flag);
        EXPECT_TRUE(side[2]->*flag);
        EXPECT_FALSE(c.computer ? f.m->ordToFreeAIplayer : f.m->ordToBrackPlayer);
        EXPECT_FALSE(f.m->activateFollowing);
        EXPECT_EQ(f.m->ball_haved_side_now, c.computer ? possession::ComputerSide : possession::UserSide);
    }
}

// A kick's delayed chase reset finds the ball won meanwhile: nobody else is handed it. A keeper's
// hand-back that called the ball dead after the win leaves the possession with the carrier.
TEST(Carry, TheFreeBallChaseEndsOnceSomebodyCarries) {
    MatchFixture f;
    f.start();
    f.sides(1);
    player* winner = f.left[0];
    player* nearest = f.left[1];
    MatchFixture::place(nearest, {0.0f, 0.0f, 0.1f});
    beginCarry(*f.m, *winner);
    f.m->activateFollowing = true;  // as a kick's delayed reset would leave it
    f.m->ball_haved_side_now = possession::DeadBall;
    f.frame();
    EXPECT_EQ(f.m->ball_haved_side_now, possession::ComputerSide);
    EXPECT_TRUE(winner->isAiplayer);
    EXPECT_FALSE(nearest->isAiplayer);
    EXPECT_FALSE(f.m->activateFollowing);
}
