// Half time and full time never land inside a goal sequence or a set piece, even when overdue.
#include <gtest/gtest.h>

#include "clock/clock_fixture.h"

TEST(DeadBall, AHalfTimeCallWaitsOutTheLastStepsOfAGoalSequence) {
    ClockFixture f(20);
    f.clock->set_time();
    f.kickOff();
    f.man->isGool = true;  // the goal sequence's last steps: waiting is clear, the ball parked
    f.runTo(30.0);
    EXPECT_EQ(f.halfTimeCalls(), 0);
    f.man->isGool = false;
    f.runTo(36.0);
    EXPECT_EQ(f.halfTimeCalls(), 1);
}

TEST(DeadBall, AnOverdueCallStillWaitsForARestartUnderWay) {
    struct Case {
        const char* name;
        bool Manager::*flag;
    };
    const Case cases[] = {{"goal sequence", &Manager::isGool},
                          {"throw-in pending", &Manager::isOut},
                          {"corner pending", &Manager::isKorner},
                          {"goal kick", &Manager::gollerTakeBall}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockFixture f(20);
        f.clock->set_time();
        f.kickOff();
        f.man->waiting = true;
        f.man->*c.flag = true;
        f.runTo(100.0);  // 90 s past the mark
        EXPECT_EQ(f.halfTimeCalls(), 0);
        f.man->*c.flag = false;  // the restart is over; play is still held
        f.runTo(106.0);
        EXPECT_EQ(f.halfTimeCalls(), 1);
    }
}
