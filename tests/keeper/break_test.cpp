// The keeper and the half-time and full-time whistles: once play has stopped for a break the ball
// is dead, so he neither catches it nor keeps one he holds, and no throw asked for before the
// whistle comes during the break or in the half that follows.
#include <gtest/gtest.h>

#include "clock/timer_controller.h"
#include "keeper_fixture.h"

namespace {

constexpr double kDt = 0.02;

enum class Break { Half, Full };

struct BreakFixture : KeeperFixture {
    TimerController* tc = nullptr;

    BreakFixture() : KeeperFixture(true) {
        tc = world.create("clock")->add<TimerController>();
        tc->enabled = false;  // its routines stay off: the whistle is blown by hand below
        man->_tc = tc;
        start();
        tc->isPaused = false;
    }

    // The clock's call as it reaches its mark with the ball live.
    void whistle(Break b) {
        tc->isPaused = true;
        (b == Break::Half ? tc->isHalf : tc->isEnd) = true;
        tc->once_end = true;
        if (b == Break::Half) man->isHalfTime(1);
        else man->isEndTime(1);
    }

    // The half-time panel tapped: play and the clock go on.
    void secondHalf() {
        man->isHalfTime(0);
        tc->TimeContinue();
    }

    // Runs `seconds`, failing if the keeper throws meanwhile.
    void runWithoutThrow(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kDt) {
            step(kDt);
            ASSERT_NE(state(keeperR), "g_shootU") << "thrown at " << world.time.time;
        }
    }
};

}  // namespace

// A shot reaches the keeper's hands in the frame the whistle goes: the distance he measured in that
// frame would let him catch the ball the break has just parked, and throw it 3 s into the panel.
TEST(Break, AShotArrivingAtTheWhistleIsNotCaught) {
    for (Break b : {Break::Half, Break::Full}) {
        SCOPED_TRACE(b == Break::Half ? "half time" : "full time");
        BreakFixture f;
        f.putBall({0.3f, 0.5f, 19.6f});
        f.step(kDt);  // the keeper moves towards the ball and measures it within his reach
        ASSERT_LT(f.keeperR->distanceBall, f.keeperR->minFarGet);
        ASSERT_FALSE(f.keeperR->haveBall);
        f.whistle(b);
        f.runWithoutThrow(5.0);
        EXPECT_FALSE(f.keeperR->haveBall);
        EXPECT_FALSE(f.man->gollerTakeBall);
        EXPECT_FALSE(pf::meshVisible(f.keeperR->FakeBall_hand));
    }
}

// A ball the keeper holds when play stops, after a catch or through a goal kick, is given up: no
// goal camera, no fake ball, no throw, and nothing holds the match for him any more.
TEST(Break, ABallHeldAtTheWhistleIsGivenUp) {
    struct Case {
        const char* name;
        bool goalKick;
        double holdFor;  // how long he has held it when the whistle goes
    };
    const Case cases[] = {{"caught", false, 0.5}, {"goal kick, first stage", true, 1.0}, {"goal kick, second stage", true, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakFixture f;
        if (c.goalKick) {
            f.putBall({0.3f, 0.0f, 22.0f});  // behind his line, off his x: he moves and sees the flag
            f.man->isOutsideR = true;
        } else {
            f.keeperR->distanceBall = 0.5f;
            f.putBall({0.3f, 0.0f, 19.7f});
        }
        f.step(kDt);
        ASSERT_TRUE(f.keeperR->haveBall);
        f.run(c.holdFor, kDt);
        ASSERT_TRUE(f.keeperR->haveBall);
        f.whistle(Break::Half);
        f.step(kDt);
        EXPECT_FALSE(f.keeperR->haveBall);
        EXPECT_FALSE(f.man->gollerTakeBall);
        EXPECT_FALSE(f.man->stayCamWhenOut);
        f.runWithoutThrow(10.0);
        EXPECT_FALSE(f.keeperR->camGate->activeSelf());
        EXPECT_FALSE(pf::meshVisible(f.keeperR->FakeBall_gn));
        EXPECT_FALSE(pf::meshVisible(f.keeperR->FakeBall_hand));
        EXPECT_FALSE(f.keeperR->haveBall);
    }
}

// The throw asked for before a short break does not come for the first catch of the second half:
// that catch keeps its full 3 s in the keeper's hands, and is then thrown once.
TEST(Break, AThrowAskedBeforeTheWhistleDoesNotCarryIntoTheNextHalf) {
    BreakFixture f;
    f.keeperR->distanceBall = 0.5f;
    f.putBall({0.3f, 0.0f, 19.7f});
    f.step(kDt);  // caught at once: its throw is due 3 s on
    ASSERT_TRUE(f.keeperR->haveBall);
    f.run(0.5, kDt);
    f.whistle(Break::Half);
    f.run(1.0, kDt);
    f.secondHalf();
    // The next shot comes straight to him; he holds it from before the old throw was due.
    f.putBall({0.3f, 0.0f, 19.7f});
    f.keeperR->distanceBall = 0.5f;
    f.step(kDt);
    ASSERT_TRUE(f.keeperR->haveBall);
    const double caught = f.world.time.time;
    f.runWithoutThrow(2.9);
    EXPECT_TRUE(f.keeperR->haveBall);
    EXPECT_TRUE(f.man->gollerTakeBall);
    while (KeeperFixture::state(f.keeperR) != "g_shootU" && f.world.time.time < caught + 5.0) f.step(kDt);
    EXPECT_EQ(KeeperFixture::state(f.keeperR), "g_shootU");
    EXPECT_NEAR(f.world.time.time, caught + 3.0, 2 * kDt);
}
