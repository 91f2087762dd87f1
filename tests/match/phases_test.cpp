// The introduction and kick-off, the goal sequence and its skip, the shot window, half time,
// full time and the restart.
#include <gtest/gtest.h>

#include "match/fixture.h"
#include "platform/app.h"

namespace phases_test {

// Taking one frame off a step's time gives the last frame before it, so a pair of checks pins that
// step to a single frame.
constexpr double kFrame = 1.0 / 60.0;

// Steps frame by frame up to `seconds` after the clock was made.
struct Clock {
    MatchFixture& f;
    long frames = 0;
    // Times are absolute, counted from the clock's creation. After runTo(0.1 - kFrame) has stepped
    // 5 frames, runTo(0.1) steps one more, to 6. A time already reached steps nothing, and frames
    // run directly on the fixture are not counted here.
    void runTo(double seconds) {
        // Rounding matters because a product such as (1.6 - kFrame) * 60 can land a hair below 95,
        // and truncation would then lose a frame.
        const long target = std::lround(seconds * 60.0);
        while (frames < target) { f.frame(); ++frames; }
    }
};

// The state the goal detector leaves behind before it starts the goal sequence.
void goalScored(MatchFixture& f) {
    // These tests run no kick-off, so the agent list is filled by hand. Left empty, it would make
    // the speed loop at 13.7 s pass without checking anything.
    for (player* p : f.right) f.m->agents.push_back(p->agent);
    for (player* p : f.left) f.m->agents.push_back(p->agent);
    f.m->isGool = true;
    f.m->waiting = true;
    f.m->ball_haved_side_now = possession::DeadBall;
    f.m->isSkipGool = true;  // left over from an earlier skipped goal
    f.slots[objSlot::ScoreBoard]->setActive(true);
    f.ballObj->transform.setPosition({1.0f, 0.0f, -2.0f});
    // The routine runs up to its first wait inside this call. The state above must therefore be
    // set first, and a caller can check the opening step, such as the cleared isSkipGool, before
    // any frame.
    f.m->startRoutine(f.m->afterGool());
}

TEST(GoalSequence, EachStepAtItsTime) {
    MatchFixture f;
    f.start();
    goalScored(f);
    Manager& m = *f.m;
    // Both spots are read before any frame, because the celebration step moves the real ball away
    // from the goal.
    const pf::Vec3 goalSpot = f.ballAt();
    const pf::Vec3 parking = f.exitPoint->transform.position();
    EXPECT_TRUE(m.canChoiseNewHSanim);
    EXPECT_TRUE(m.stayCamWhenOut);
    EXPECT_FALSE(m.isSkipGool);
    EXPECT_FALSE(f.shown(objSlot::ScoreBoard));

    // The clock is made right after the sequence starts, so its times are sequence times. The
    // waits add up: 0.1, then 1.5 to 1.6, 5 to 6.6, 7 to 13.6, 0.1 to 13.7 and 6 to 19.7.
    Clock c{f};
    c.runTo(0.1 - kFrame);
    EXPECT_TRUE(m.canChoiseNewHSanim);
    c.runTo(0.1);
    EXPECT_FALSE(m.canChoiseNewHSanim);

    c.runTo(1.6 - kFrame);
    EXPECT_FALSE(m.isHappy);
    c.runTo(1.6);
    EXPECT_TRUE(m.isHappy);
    EXPECT_TRUE(f.shown(objSlot::Celebration));
    // The dummy ball stands in at the goal spot while the real one waits at the parking point.
    EXPECT_EQ(m.Ball_fobj->transform.position(), goalSpot);
    EXPECT_EQ(f.ballAt(), parking);

    c.runTo(6.6 - kFrame);
    EXPECT_FALSE(m.isReplay);
    EXPECT_FALSE(f.shown(objSlot::ReplayLabel));
    c.runTo(6.6);
    EXPECT_TRUE(f.shown(objSlot::ReplayLabel));
    EXPECT_FALSE(m.isHappy);
    EXPECT_FALSE(f.shown(objSlot::Celebration));
    EXPECT_TRUE(m.waiting);
    EXPECT_TRUE(m.isReplay);
    EXPECT_TRUE(f.shown(objSlot::ReplayView));
    EXPECT_TRUE(f.shown(objSlot::ReplayBanner));
    EXPECT_TRUE(pf::meshVisible(m.Ball_Rep));

    // The label has its own shorter time: it goes 4 s into the replay, while the replay itself
    // lasts 7 s.
    c.runTo(10.6 - kFrame);
    EXPECT_TRUE(f.shown(objSlot::ReplayLabel));
    c.runTo(10.6);
    EXPECT_FALSE(f.shown(objSlot::ReplayLabel));

    c.runTo(13.6 - kFrame);
    EXPECT_TRUE(m.isReplay);
    c.runTo(13.6);
    // The replay and waiting flags drop one step before the picture does. The view, banner and
    // replay ball are taken away 0.1 s later.
    EXPECT_FALSE(m.isReplay);
    EXPECT_FALSE(m.waiting);

    c.runTo(13.7 - kFrame);
    EXPECT_FALSE(m.OrdSpashellPlayerGoToFormatPoss);
    EXPECT_FALSE(f.shown(objSlot::KickoffFlash));
    c.runTo(13.7);
    EXPECT_FALSE(pf::meshVisible(m.Ball_Rep));
    EXPECT_FALSE(f.shown(objSlot::ReplayView));
    EXPECT_FALSE(f.shown(objSlot::ReplayBanner));
    EXPECT_TRUE(f.followR->isDefult);
    EXPECT_TRUE(f.followL->isDefult);
    EXPECT_TRUE(m.OrdSpashellPlayerGoToFormatPoss);
    for (pf::NavAgent* a : m.agents) EXPECT_EQ(a->speed, 2.0f);
    EXPECT_TRUE(f.shown(objSlot::KickoffFlash));

    // Whistles are compared as a difference from a count taken just before the step, so earlier
    // ones do not matter.
    const uint64_t whistles = f.whistles();
    c.runTo(19.7 - kFrame);
    EXPECT_TRUE(m.isGool);
    EXPECT_EQ(f.ballAt(), parking);
    c.runTo(19.7);
    EXPECT_FALSE(m.isGool);
    EXPECT_FALSE(m.waiting);
    EXPECT_FALSE(m.OrdSpashellPlayerGoToFormatPoss);
    EXPECT_FALSE(m.stayCamWhenOut);
    // The two balls change back in the same step: the dummy is parked again and the real ball is
    // on the centre.
    EXPECT_EQ(m.Ball_fobj->transform.position(), parking);
    EXPECT_EQ(f.ballAt(), f.centre->transform.position());
    EXPECT_EQ(f.whistles(), whistles + 1);
    EXPECT_TRUE(f.shown(objSlot::ScoreBoard));
}

TEST(GoalSequence, SkipAtEightSeconds) {
    MatchFixture f;
    f.start();
    goalScored(f);
    Manager& m = *f.m;
    Clock c{f};
    c.runTo(8.0);
    // At 8 s the sequence is inside the replay, which runs from 6.6 to 13.6. Anywhere else the
    // checks after the skip would cover a different case.
    ASSERT_TRUE(m.isReplay);
    const uint64_t whistles = f.whistles();
    m.btn_skip_gool_replay();
    // No frame is stepped between the press and these checks, so the skip must do the whole
    // clean-up and restart within the call.
    EXPECT_EQ(f.ballAt(), f.centre->transform.position());
    EXPECT_FALSE(m.waiting);
    EXPECT_FALSE(m.isReplay);
    EXPECT_FALSE(m.isGool);
    EXPECT_FALSE(pf::meshVisible(m.Ball_Rep));
    EXPECT_FALSE(f.shown(objSlot::ReplayView));
    EXPECT_FALSE(f.shown(objSlot::ReplayBanner));
    EXPECT_FALSE(f.shown(objSlot::ReplayLabel));
    EXPECT_TRUE(f.shown(objSlot::ScoreBoard));
    EXPECT_TRUE(f.shown(objSlot::KickoffFlash));
    EXPECT_EQ(f.whistles(), whistles + 1);

    // Play goes on: a stop holds it, the ball moves, the resume panel goes away.
    m.waiting = true;
    // Both panels are hidden by hand so that a late step of the skipped sequence would be noticed
    // if it showed them again.
    f.slots[objSlot::KickoffFlash]->setActive(false);
    f.slots[objSlot::ScoreBoard]->setActive(false);
    const pf::Vec3 inPlay{2.0f, 0.0f, 2.0f};
    f.ballObj->transform.setPosition(inPlay);
    c.runTo(12.0 - kFrame);
    EXPECT_TRUE(m.waiting);
    c.runTo(12.0);
    EXPECT_FALSE(m.waiting);  // the delayed clear 4 s after the skip

    // The stop is raised again once the delayed clear has passed, so only the sequence's own
    // clear, due at 13.6 s, could still drop it.
    m.waiting = true;
    c.runTo(13.7 - kFrame);
    EXPECT_TRUE(m.waiting);  // step 5 leaves it alone after a skip
    EXPECT_FALSE(f.shown(objSlot::KickoffFlash));
    c.runTo(13.7);
    EXPECT_FALSE(f.shown(objSlot::KickoffFlash));  // the skip showed "PLAY ON!" already: not twice
    EXPECT_FALSE(m.OrdSpashellPlayerGoToFormatPoss);

    // This runs past 19.7 s, where an unskipped sequence centres the ball, whistles and shows the
    // score board.
    c.runTo(20.0);
    EXPECT_EQ(f.whistles(), whistles + 1);
    EXPECT_FALSE(f.shown(objSlot::ScoreBoard));
    EXPECT_EQ(f.ballAt(), inPlay);
    EXPECT_TRUE(m.waiting);
}

TEST(GoalSequence, SkipBeforeTheCelebrationLeavesTheBallInPlay) {
    MatchFixture f;
    f.start();
    goalScored(f);
    // The skip comes at 1 s, before the celebration step at 1.6 s that would park the ball. The
    // next runs reach 2 s and then 7 s, past that step and past the replay start at 6.6 s.
    f.run(1.0);
    f.m->btn_skip_gool_replay();
    f.run(1.0);
    EXPECT_FALSE(f.m->isHappy);
    EXPECT_FALSE(f.shown(objSlot::Celebration));
    EXPECT_EQ(f.ballAt(), f.centre->transform.position());
    f.run(5.0);
    EXPECT_FALSE(f.m->isReplay);
    EXPECT_FALSE(f.m->isHappy);
}

TEST(GoalSequence, PauseHoldsTheSequence) {
    MatchFixture f;
    f.start();
    goalScored(f);
    f.run(3.0);
    f.w.time.timeScale = 0.0f;
    // These 10 s of frames add no game time. The sequence stays at 3 s, so 3.6 s more are needed
    // to reach the replay at 6.6 s.
    f.run(10.0);
    EXPECT_TRUE(f.m->isHappy);
    EXPECT_FALSE(f.shown(objSlot::ReplayLabel));
    f.w.time.timeScale = 1.0f;
    f.run(3.6 - kFrame);
    EXPECT_FALSE(f.shown(objSlot::ReplayLabel));
    f.frame();
    EXPECT_TRUE(f.shown(objSlot::ReplayLabel));
    EXPECT_TRUE(f.m->isReplay);
}

TEST(Intro, SkippedAtTenSecondsKicksOffOnce) {
    MatchFixture f;
    f.start();
    Manager& m = *f.m;
    m.desiredSpeed = 0.0f;  // keep everybody in place; this test follows the sequence only
    m.mySide = 1;           // the computer plays the left group
    m.waiting = true;
    // Slots 15 and 16 are among those the skip has to hide. They start shown so that the later
    // check proves something.
    for (int n : {12, 15, 16}) f.slots[n]->setActive(true);
    m.startRoutine(m.intro());
    EXPECT_FALSE(f.shown(objSlot::MainMenu));
    EXPECT_TRUE(f.shown(objSlot::IntroStage1));

    Clock c{f};
    c.runTo(10.0);
    const uint64_t whistles = f.whistles();
    m.btn_skip_intro();
    EXPECT_EQ(f.whistles(), whistles + 1);
    EXPECT_FALSE(m.waiting);
    for (int n : {6, 7, 8, 14, 15, 16}) EXPECT_FALSE(f.shown(n)) << n;
    for (int n : {0, 10, 13}) EXPECT_TRUE(f.shown(n)) << n;
    EXPECT_EQ(m.agents.size(), 6u);
    m.btn_skip_intro();  // a second press of a lingering skip control
    EXPECT_EQ(m.agents.size(), 6u);
    EXPECT_EQ(f.whistles(), whistles + 1);

    // The computer side's places move: the late call of the sequence sends them to the new ones.
    const pf::Vec3 moved{0.0f, 0.0f, 12.0f};
    // The players already have destinations when the places move, so only a new order can send
    // them to this point.
    for (player* p : f.left) p->format_position->setPosition(moved);
    c.runTo(15.0);
    EXPECT_FALSE(f.shown(objSlot::IntroStage2));  // the second stage never comes
    // The late call is timed from the start of the intro, not from the skip: 56 s here is 46 s
    // after the press.
    c.runTo(56.0 - kFrame);
    for (player* p : f.left) EXPECT_NE(p->agent->destination(), moved);
    c.runTo(56.0);
    for (player* p : f.left) EXPECT_EQ(p->agent->destination(), moved);
    c.runTo(62.0);
    EXPECT_EQ(f.whistles(), whistles + 1);
    EXPECT_EQ(m.agents.size(), 6u);
}

TEST(ShotWindow, SecondShotNeitherExtendsNorRestarts) {
    MatchFixture f;
    f.start();
    f.m->startRoutine(f.m->NewShootOnAire());
    EXPECT_TRUE(f.m->isNewShootOnAire);
    f.run(1.0);
    f.m->startRoutine(f.m->NewShootOnAire());
    // The window lasts 2 s from the first shot. With the second shot at 1 s, an extended window
    // would still be open at 2 s and would close at 3 s.
    f.run(1.0 - kFrame);
    EXPECT_TRUE(f.m->isNewShootOnAire);
    f.frame();
    EXPECT_FALSE(f.m->isNewShootOnAire);
    // This goes on to 4 s, past the point where a window counted from the second shot would end.
    f.run(2.0);
    EXPECT_FALSE(f.m->isNewShootOnAire);
}

TEST(TimeOff, StopClearsEveryRoleAndParksTheBall) {
    MatchFixture f;
    f.start();
    f.sides(1);
    // One player holds each of the four roles, spread over both groups, so every flag has
    // something to clear.
    f.right[0]->isPlayer = true;
    f.right[1]->isFPlayer = true;
    f.left[0]->isAiplayer = true;
    f.left[1]->isAiFollower = true;
    const uint64_t whistles = f.whistles();
    f.m->stopForTimeOff();
    for (auto* group : {&f.right, &f.left})
        for (player* p : *group) {
            EXPECT_FALSE(p->isPlayer || p->isFPlayer || p->isAiplayer || p->isAiFollower) << p->Name;
        }
    EXPECT_TRUE(f.m->waiting);
    EXPECT_EQ(f.ballAt(), f.exitPoint->transform.position());
    EXPECT_TRUE(f.followR->isDefult);
    EXPECT_TRUE(f.followL->isDefult);
    EXPECT_EQ(f.whistles(), whistles + 1);
    EXPECT_TRUE(f.shown(objSlot::StopFlash));
}

TEST(TimeOff, HalfTimeAndFullTimePanels) {
    MatchFixture f;
    int loaded = -1;
    float scaleAtLoad = -1.0f;
    // The services outlive this test, while the hook below refers to its local variables. The
    // saved set must be put back before they go out of scope.
    const pf::app::Services saved = pf::app::services();
    pf::app::Services s = saved;
    // The time scale is recorded at the moment of the call, which shows whether it was restored
    // before the scene load or only after it.
    s.loadScene = [&](int index) { loaded = index; scaleAtLoad = f.w.time.timeScale; };
    pf::app::setServices(s);
    f.start();
    f.sides(1);

    // Values outside the options do nothing.
    const uint64_t whistles = f.whistles();
    f.m->isHalfTime(2);
    f.m->isEndTime(-1);
    EXPECT_FALSE(f.m->waiting);
    EXPECT_EQ(f.whistles(), whistles);
    for (int n = 0; n <= 20; ++n) EXPECT_FALSE(f.shown(n)) << n;
    EXPECT_EQ(loaded, -1);

    f.m->isHalfTime(1);
    EXPECT_TRUE(f.m->waiting);
    EXPECT_TRUE(f.shown(objSlot::HalfTimePanel));
    f.m->isHalfTime(0);
    EXPECT_FALSE(f.m->waiting);
    EXPECT_FALSE(f.shown(objSlot::HalfTimePanel));
    EXPECT_EQ(f.ballAt(), f.centre->transform.position());

    f.m->isEndTime(1);
    EXPECT_TRUE(f.m->waiting);
    EXPECT_TRUE(f.shown(objSlot::FullTimePanel));
    // A stopped clock at full time must not carry over: option 0 has to set the scale back to 1
    // before it loads scene 0.
    f.w.time.timeScale = 0.0f;
    f.m->isEndTime(0);
    EXPECT_FALSE(f.shown(objSlot::FullTimePanel));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(scaleAtLoad, 1.0f);
    pf::app::setServices(saved);
}

}  // namespace
