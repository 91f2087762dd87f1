// Counting, the display, the half-time and full-time marks and when their calls are delivered.
#include <gtest/gtest.h>

#include "clock_fixture.h"

namespace {

// Drives a clock through ClockFixture and checks its count, its text and how often the half-time
// and full-time calls come. The tests call set_time and then kickOff before they expect counting.
// Times given to runTo are absolute game seconds, so they match the count when kick-off is at 0.
// At half time the clock pauses and stays paused until TimeContinue.
struct LengthCase {
    int total, half;
};

class MatchLength : public ::testing::TestWithParam<LengthCase> {};

// A whole match with every stoppage live: half time at the half mark, full time at the end.
TEST_P(MatchLength, PausesAtHalfTimeAndEndsAtFullTime) {
    const LengthCase c = GetParam();
    ClockFixture f(c.total);
    f.clock->set_time();
    // The half mark is rounded down: a total of 11 gives 5, which leaves 6 seconds for the second
    // half.
    EXPECT_EQ(f.clock->halfTime, c.half);
    f.kickOff();

    f.runTo(c.half + 0.5);
    EXPECT_EQ(f.clock->currentTime, c.half);
    EXPECT_TRUE(f.clock->isPaused);
    EXPECT_EQ(f.halfTimeCalls(), 1);
    f.man->waiting = true;  // the half-time break
    f.runTo(c.half + 30.5);
    EXPECT_EQ(f.clock->currentTime, c.half);

    f.man->waiting = false;  // the break is over
    f.clock->TimeContinue();
    // The clock stood still for 30.5 seconds at the mark, so the end comes that much later. The
    // further 20 seconds would show a count running past the total or a repeated call.
    f.runTo(c.half + 30.5 + (c.total - c.half) + 20.0);
    EXPECT_EQ(f.clock->currentTime, c.total);
    EXPECT_EQ(f.display->text, std::to_string(c.total) + " / " + std::to_string(c.total));
    EXPECT_EQ(f.halfTimeCalls(), 1);
    EXPECT_EQ(f.fullTimeCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MatchLength,
                         ::testing::Values(LengthCase{360, 180}, LengthCase{600, 300}, LengthCase{960, 480},
                                           LengthCase{11, 5}));

TEST(MatchClock, ShowsNoughtThroughTheIntroductionThenCounts) {
    ClockFixture f(360);
    f.man->waiting = true;
    f.runTo(3.0);
    EXPECT_EQ(f.display->text, "scene");  // before the introduction the scene's text stays
    f.clock->set_time();
    const double introStart = f.now();
    for (double t = 1.0; t <= 61.0; t += 10.0) {
        f.runTo(introStart + t);
        EXPECT_EQ(f.display->text, "0 / 360") << t;
    }
    f.runTo(introStart + 61.0);
    f.kickOff();
    f.runTo(introStart + 71.0);
    EXPECT_EQ(f.display->text, "10 / 360");
}

struct StoppageCase {
    bool waiting, keeperHolds;
};

class HalfTimeCall : public ::testing::TestWithParam<StoppageCase> {};

TEST_P(HalfTimeCall, WaitsForTheFirstLiveCheckEveryFiveSeconds) {
    ClockFixture f(20);
    f.clock->set_time();
    f.kickOff();
    // The flags go up half a second before the mark, so the check at 10 finds play already
    // stopped.
    f.runTo(9.5);
    f.man->waiting = GetParam().waiting;
    f.man->gollerTakeBall = GetParam().keeperHolds;
    f.runTo(10.0);  // the mark: checked at once, play is stopped
    EXPECT_EQ(f.clock->currentTime, 10);
    EXPECT_EQ(f.halfTimeCalls(), 0);

    f.runTo(12.0);
    f.man->waiting = false;
    f.man->gollerTakeBall = false;
    // Play is live again from 12, yet the call keeps to the five-second rhythm counted from the
    // mark and comes at 15.
    f.runTo(14.75);
    EXPECT_EQ(f.halfTimeCalls(), 0);
    EXPECT_EQ(f.display->text, "10 / 20");
    f.runTo(15.0);
    EXPECT_EQ(f.halfTimeCalls(), 1);
    // TimeContinue is not called, so the second half does not count and full time stays away.
    f.runTo(40.0);
    EXPECT_EQ(f.halfTimeCalls(), 1);
    EXPECT_EQ(f.fullTimeCalls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stoppages, HalfTimeCall,
                         ::testing::Values(StoppageCase{true, false}, StoppageCase{false, true},
                                           StoppageCase{true, true}));

TEST(MatchClock, HalfTimeComesAtTheMarkWhenTheBallIsLive) {
    ClockFixture f(20);
    f.clock->set_time();
    f.kickOff();
    f.runTo(9.75);
    EXPECT_EQ(f.halfTimeCalls(), 0);
    f.runTo(10.0);
    EXPECT_EQ(f.halfTimeCalls(), 1);
}

TEST(MatchClock, PausingFreezesTheCountAndTheRechecks) {
    ClockFixture f(20);
    f.clock->set_time();
    f.kickOff();
    f.runTo(4.0);
    pf::setTimeScale(0.0f);
    // Steps are counted here because game time stands still at scale zero.
    for (int i = 0; i < 120; ++i) f.world.step(ClockFixture::kDt);
    EXPECT_EQ(f.clock->currentTime, 4);
    pf::setTimeScale(1.0f);

    // A stoppage holds back the call but not the count, which still goes from 4 to 10.
    f.man->waiting = true;
    f.runTo(12.0);  // half time reached at 10 during a stoppage; rechecks at 15, 20, ...
    f.man->waiting = false;
    pf::setTimeScale(0.0f);
    for (int i = 0; i < 120; ++i) f.world.step(ClockFixture::kDt);
    EXPECT_EQ(f.halfTimeCalls(), 0);
    pf::setTimeScale(1.0f);
    f.runTo(14.75);
    EXPECT_EQ(f.halfTimeCalls(), 0);
    f.runTo(15.0);
    EXPECT_EQ(f.halfTimeCalls(), 1);
}

}  // namespace
