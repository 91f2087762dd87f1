// A dead ball stays dead in the manager's own flow: overlapping goal sequences, a break that
// begins inside one, a skip while paused, the late chaser appointment and the tackle order.
#include <gtest/gtest.h>

#include "ball/ball.h"
#include "clock/timer_controller.h"
#include "match/fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The fixture with the ball part on the ball, so that a goal is counted as in a match.
struct GoalFixture {
    MatchFixture f;
    ball* part = nullptr;
    GoalFixture() {
        part = f.ballObj->add<ball>();
        part->_man = f.m;
        f.m->_ball = part;
        f.start();
        f.sides(1);
    }
};

// The goal volume's name is the right goal's.
pf::GameObject* rightMouth(pf::World& w) { return w.create("colider_Gate_R", "gollColider"); }

}  // namespace

TEST(DeadBall, TheLateChaserAppointmentLeavesABallTheUserWonMeanwhile) {
    for (bool wonMeanwhile : {false, true}) {
        SCOPED_TRACE(wonMeanwhile ? "user wins the ball within the tenth" : "computer keeps it");
        MatchFixture f;
        f.start();
        f.sides(1);
        f.m->desiredSpeed = 0.0f;
        f.m->ball_haved_side_now = 0;
        MatchFixture::place(f.right[1], {0.0f, 0.0f, 2.0f});
        f.m->startRoutine(f.m->choiseFPlayer());
        ASSERT_TRUE(f.m->ordToBreakFplayer);
        if (wonMeanwhile) {
            f.right[1]->isPlayer = true;
            f.m->ball_haved_side_now = 1;
        }
        f.run(7 * kFrame);
        EXPECT_FALSE(f.m->ordToBreakFplayer);
        EXPECT_EQ(f.right[1]->isPlayer, wonMeanwhile);
        EXPECT_EQ(f.right[1]->isFPlayer, !wonMeanwhile);
    }
}

TEST(DeadBall, ATackleOnAFreeBallLeavesNoOrderForTheNextUserCarrier) {
    for (bool userCarrier : {true, false}) {
        SCOPED_TRACE(userCarrier ? "tackle on the user's carrier" : "tackle on a free ball");
        MatchFixture f;
        f.start();
        f.sides(1);
        player* chaser = f.left[1];
        chaser->isAiFollower = true;
        f.right[0]->isPlayer = userCarrier;
        f.m->currentActiveAgentAI = chaser->agent;
        f.m->ball_haved_side_now = 1;
        MatchFixture::place(chaser, {0.0f, 0.0f, 0.05f});
        f.frame();
        EXPECT_EQ(chaser->isAiplayer, true);
        EXPECT_EQ(f.m->ordToBrackPlayer, userCarrier);
        // A stale order, from whatever source, goes as soon as nobody carries for the user.
        f.right[0]->isPlayer = false;
        f.m->ordToBrackPlayer = true;
        f.frame();
        EXPECT_FALSE(f.m->ordToBrackPlayer);
    }
}
