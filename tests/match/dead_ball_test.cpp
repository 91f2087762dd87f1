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

TEST(DeadBall, ASecondGoalAfterASkipEndsTheFirstSequence) {
    GoalFixture g;
    Manager& m = *g.f.m;
    g.part->onTriggerEnter(*rightMouth(g.f.w));
    g.f.run(8.0);
    m.btn_skip_gool_replay();
    g.f.run(3.0);  // 11 s after the first goal
    ASSERT_FALSE(m.isGool);
    g.part->onTriggerEnter(*rightMouth(g.f.w));
    ASSERT_EQ(m.Count_GoolL, 2);
    // The first sequence's return to the centre spot would fall 8.7 s into the second one, inside its replay.
    g.f.run(8.0);
    ASSERT_TRUE(m.isReplay);
    const uint64_t whistles = g.f.whistles();
    g.f.run(1.0);
    EXPECT_TRUE(m.isReplay);
    EXPECT_TRUE(m.isGool);
    EXPECT_TRUE(m.waiting);
    EXPECT_EQ(g.f.whistles(), whistles);
    EXPECT_EQ(g.f.ballAt(), g.f.exitPoint->transform.position());
    // The second sequence still runs its own course to the centre spot at 19.7 s.
    g.f.run(19.7 - 9.0 + kFrame);
    EXPECT_FALSE(m.isGool);
    EXPECT_EQ(g.f.ballAt(), g.f.centre->transform.position());
}

TEST(DeadBall, AGoalSequenceHoldsABreakThatBeganInsideIt) {
    for (bool breakBegins : {false, true}) {
        SCOPED_TRACE(breakBegins ? "half time called at 15 s" : "no break");
        GoalFixture g;
        Manager& m = *g.f.m;
        TimerController* tc = g.f.w.create("clock")->add<TimerController>();
        tc->enabled = false;
        m._tc = tc;
        g.part->onTriggerEnter(*rightMouth(g.f.w));
        g.f.run(15.0);
        if (breakBegins) {  // the clock's state once it has called half time
            tc->isHalf = tc->isPaused = tc->once_end = true;
            m.isHalfTime(1);
        }
        const uint64_t whistles = g.f.whistles();
        g.f.run(5.0);  // past the return to the centre spot at 19.7 s
        EXPECT_FALSE(m.isGool);
        EXPECT_EQ(m.waiting, breakBegins);
        EXPECT_EQ(g.f.whistles() - whistles, breakBegins ? 0u : 1u);
        EXPECT_EQ(g.f.ballAt(), (breakBegins ? g.f.exitPoint : g.f.centre)->transform.position());
        // The delayed clearing after a skip does not end a break either.
        m.helperDelaySk();
        EXPECT_EQ(m.waiting, breakBegins);
    }
}

TEST(DeadBall, SkippingTheReplayWhilePausedKeepsThePause) {
    for (float scale : {0.0f, 1.0f}) {
        GoalFixture g;
        g.part->onTriggerEnter(*rightMouth(g.f.w));
        g.f.run(8.0);
        pf::setTimeScale(scale);
        g.f.m->btn_skip_gool_replay();
        EXPECT_EQ(g.f.w.time.timeScale, scale);
    }
}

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

TEST(DeadBall, TheReplayShowsOneBall) {
    GoalFixture g;
    Manager& m = *g.f.m;
    g.f.ballObj->add<pf::MeshRenderer>()->mesh = "ball";
    m.Ball_fobj->add<pf::MeshRenderer>()->mesh = "ball";
    pf::setMeshVisible(m.Ball_Rep, false);
    g.part->onTriggerEnter(*rightMouth(g.f.w));
    g.f.run(6.6 + kFrame);
    ASSERT_TRUE(m.isReplay);
    EXPECT_TRUE(pf::meshVisible(m.Ball_Rep));
    EXPECT_FALSE(pf::meshVisible(g.f.ballObj));  // parked
    EXPECT_FALSE(pf::meshVisible(m.Ball_fobj));  // in the net
    g.f.run(7.1);
    ASSERT_FALSE(m.isReplay);
    EXPECT_FALSE(pf::meshVisible(m.Ball_Rep));
    EXPECT_TRUE(pf::meshVisible(g.f.ballObj));
    EXPECT_TRUE(pf::meshVisible(m.Ball_fobj));
}

TEST(DeadBall, ABreakPanelIsAloneOnTheScreen) {
    const int kWhistleFlash = 0, kMatchControls = 10, kHalfTimePanel = 4, kFullTimePanel = 5;
    for (bool fullTime : {false, true}) {
        SCOPED_TRACE(fullTime ? "full time" : "half time");
        MatchFixture f;
        f.start();
        f.sides(1);
        f.slots[kMatchControls]->setActive(true);
        if (fullTime) f.m->isEndTime(1);
        else f.m->isHalfTime(1);
        EXPECT_TRUE(f.shown(fullTime ? kFullTimePanel : kHalfTimePanel));
        EXPECT_FALSE(f.shown(kWhistleFlash));  // the stop's flash would show through the panel
        EXPECT_FALSE(f.shown(kMatchControls));
        if (!fullTime) {
            f.m->isHalfTime(0);
            EXPECT_TRUE(f.shown(kMatchControls));
        }
    }
}
