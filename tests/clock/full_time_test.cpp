// The match always reaches full time: a stoppage that never ends, half time and full time due
// together, and a half-time break ended without restarting the clock.
#include <gtest/gtest.h>

#include "clock_fixture.h"

namespace {

TEST(FullTime, ComesAfterAMinuteOfAStoppageThatNeverEnds) {
    ClockFixture f(20);
    f.clock->set_time();
    f.kickOff();
    f.runTo(10.0);
    ASSERT_EQ(f.halfTimeCalls(), 1);
    f.clock->TimeContinue();
    f.runTo(19.5);
    f.man->waiting = true;  // stuck for good from here
    f.runTo(20.0 + 55.0);
    EXPECT_EQ(f.fullTimeCalls(), 0);
    f.runTo(20.0 + 60.0);
    EXPECT_EQ(f.fullTimeCalls(), 1);
    f.runTo(200.0);
    EXPECT_EQ(f.fullTimeCalls(), 1);
    EXPECT_EQ(f.clock->currentTime, 20);
}

TEST(FullTime, SupersedesAHalfTimeCallStillWaiting) {
    // One second: half time is due at 0, already during the introduction.
    ClockFixture f(1);
    f.man->waiting = true;
    f.clock->set_time();        // steps at 1, 2, ...; half-time checks at 1, 6, 11, ...
    f.runTo(2.5);
    f.clock->TimeContinue();    // kick-off with a keeper holding the ball
    f.man->waiting = false;
    f.man->gollerTakeBall = true;
    f.runTo(9.0);               // full time due at 3; its checks at 3, 8, 13, ...
    EXPECT_EQ(f.halfTimeCalls() + f.fullTimeCalls(), 0);
    f.man->gollerTakeBall = false;
    f.runTo(30.0);
    EXPECT_EQ(f.halfTimeCalls(), 0);
    EXPECT_EQ(f.fullTimeCalls(), 1);
}

TEST(FullTime, AMatchOfNoLengthOnlyEnds) {
    ClockFixture f(0);
    f.clock->set_time();
    f.kickOff();
    f.runTo(10.0);
    EXPECT_EQ(f.halfTimeCalls(), 0);
    EXPECT_EQ(f.fullTimeCalls(), 1);
}

TEST(FullTime, SecondHalfCountsOnlyOnceTheHalfTimeControlRestartsTheClock) {
    ClockFixture f(20);
    f.clock->set_time();
    f.kickOff();
    f.runTo(10.0);
    ASSERT_EQ(f.halfTimeCalls(), 1);
    f.man->waiting = true;  // the break
    f.runTo(40.0);
    EXPECT_EQ(f.clock->currentTime, 10);
    f.man->waiting = false;  // play moves, but only the half-time control ends the break
    f.runTo(45.0);
    EXPECT_EQ(f.clock->currentTime, 10);
    f.clock->TimeContinue();  // the half-time control restarts the clock
    f.runTo(55.0);
    EXPECT_EQ(f.clock->currentTime, 20);
    EXPECT_EQ(f.fullTimeCalls(), 1);
}

}  // namespace
