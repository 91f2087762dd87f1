// The user's chaser, the computer's chaser and attack cycle, the dummy ball and the levels.
#include <gtest/gtest.h>

#include <set>

#include "match/fixture.h"
#include "match/nearest.h"
#include "platform/random.h"

namespace possession_test {

// Steps the fixture frame by frame up to `seconds` after the point where the counter started.
struct Clock {
    MatchFixture& f;
    long frames = 0;
    // Times count from the clock's creation, so successive calls do not add up rounding errors. A
    // time already reached steps nothing.
    void runTo(double seconds) {
        const long target = std::lround(seconds * 60.0);
        while (frames < target) { f.frame(); ++frames; }
    }
};

constexpr double kFrame = 1.0 / 60.0;

TEST(UserChaser, AppointedATenthAfterTheCheckWhenStrictlyWithinThree) {
    // The two distances sit on either side of the limit: 2.9 leads to an appointment, while at
    // exactly 3.0 the player is sent after the ball but never appointed.
    for (float d : {2.9f, 3.0f}) {
        MatchFixture f;
        f.start();
        f.sides(1);
        // With no speed nobody walks, so the distance set below still holds when the appointment
        // falls due.
        f.m->desiredSpeed = 0.0f;
        f.m->ball_haved_side_now = possession::ComputerSide;
        MatchFixture::place(f.right[1], {0.0f, 0.0f, d});
        f.right[0]->isPlayer = true;
        f.m->startRoutine(f.m->choiseFPlayer());
        const bool appointed = d < 3.0f;
        SCOPED_TRACE(d);
        EXPECT_EQ(f.m->currentActiveAgentPL, f.right[1]->agent);
        EXPECT_TRUE(f.right[1]->agent->hasPath());
        // The flag marks an appointment that is still pending. It is up before any frame has run
        // and must be down again by the sixth.
        EXPECT_EQ(f.m->ordToBreakFplayer, appointed);
        // A tenth of a second is 6 frames: after 5 nothing has changed, and the next one makes the
        // appointment.
        f.run(5 * kFrame);
        EXPECT_FALSE(f.right[1]->isFPlayer);
        f.frame();
        EXPECT_EQ(f.right[1]->isFPlayer, appointed);
        EXPECT_FALSE(f.m->ordToBreakFplayer);
        EXPECT_EQ(f.right[0]->isPlayer, !appointed);  // an appointment clears every user carrier
    }
}

TEST(UserChaser, FormerChaserKeepsControlUntilTheNewOneIsAppointed) {
    MatchFixture f;
    f.start();
    f.sides(1);
    f.m->desiredSpeed = 0.0f;
    f.m->ball_haved_side_now = possession::ComputerSide;
    // The former chaser stands 2.5 from the origin and the other player 2.0. Both are within the
    // limit, so the change comes from being nearer and not from range.
    MatchFixture::place(f.right[0], {2.5f, 0.0f, 0.0f});
    f.right[0]->isFPlayer = true;
    f.m->currentActiveAgentPL = f.right[0]->agent;
    f.right[0]->agent->setDestination({0.0f, 0.0f, 0.0f});
    MatchFixture::place(f.right[2], {0.0f, 0.0f, 2.0f});
    f.m->startRoutine(f.m->choiseFPlayer());
    EXPECT_EQ(f.m->currentActiveAgentPL, f.right[2]->agent);
    // The former chaser loses his path at once but keeps his role for the tenth of a second until
    // the new one has it, so the user is not left without a player to control.
    EXPECT_FALSE(f.right[0]->agent->hasPath());
    EXPECT_TRUE(f.right[0]->isFPlayer);
    EXPECT_TRUE(f.m->ordToBreakFplayer);
    f.run(0.1);
    EXPECT_TRUE(f.right[2]->isFPlayer);
}

TEST(UserChaser, NobodyIsSentUnlessTheComputerHoldsALiveBall) {
    struct Case { int side; bool updelay; bool waiting; };
    // Each case breaks just one condition: the side in the first two, updelay in the third and
    // waiting in the last.
    for (Case c : {Case{possession::UserSide, true, false}, Case{possession::DeadBall, true, false},
                   Case{possession::ComputerSide, false, false}, Case{possession::ComputerSide, true, true}}) {
        MatchFixture f;
        f.start();
        f.sides(1);
        f.m->updelay = c.updelay;
        f.m->waiting = c.waiting;
        f.m->ball_haved_side_now = c.side;
        // At distance 1 the player is well within range, so distance cannot be why he is not sent.
        MatchFixture::place(f.right[1], {0.0f, 0.0f, 1.0f});
        f.m->startRoutine(f.m->choiseFPlayer());
        // This is twice the appointment delay, so a late appointment would show as well.
        f.run(0.2);
        SCOPED_TRACE(testing::Message() << c.side << c.updelay << c.waiting);
        EXPECT_EQ(f.m->currentActiveAgentPL, nullptr);
        EXPECT_FALSE(f.right[1]->isFPlayer);
    }
}

TEST(ComputerSide, AttackCycleFollowsTheLevelTimers) {
    struct Level { int level; int gohead, drible, pass; };
    for (Level l : {Level{0, 1, 1, 1}, Level{1, 3, 1, 3}, Level{2, 5, 2, 4}}) {
        MatchFixture f;
        f.start();
        f.m->btn_set_Difficulty(l.level);
        f.m->ball_haved_side_now = possession::ComputerSide;
        f.m->startRoutine(f.m->AI_player_Manage());
        SCOPED_TRACE(l.level);
        EXPECT_EQ(f.m->aiAction, aiStage::RunAtGoal);
        Clock c{f};
        // For level 1 (3, 1, 3) the dribble comes at 4 s, the pass at 5 and the second run at 8.
        // The cycle restarts at 12.5 and dribbles again at 16.5.
        const double toDribble = l.gohead + 1;
        const double toPass = toDribble + l.drible;
        const double toGoAhead = toPass + l.pass;
        const double restart = toGoAhead + l.gohead + 1 + 0.5;
        const double nextDribble = restart + l.gohead + 1;
        struct Change { double at; int before, after; };
        // Stage 2 is the run at goal. The restart itself is not listed, because the stage is 2 on
        // both sides of it and only the next dribble shows its timing.
        for (Change ch : {Change{toDribble, 2, 1}, Change{toPass, 1, 3}, Change{toGoAhead, 3, 2},
                          Change{nextDribble, 2, 1}}) {
            c.runTo(ch.at - kFrame);
            EXPECT_EQ(f.m->aiAction, ch.before) << "before " << ch.at;
            c.runTo(ch.at);
            EXPECT_EQ(f.m->aiAction, ch.after) << "at " << ch.at;
        }
        // Either of the two points may be picked for the dribble, so the check accepts both.
        EXPECT_TRUE(f.m->Drible_pos_point == f.m->Drible_up_point ||
                    f.m->Drible_pos_point == f.m->Drible_dn_point);
    }
}

TEST(ComputerSide, DeadBallOnlyPolls) {
    MatchFixture f;
    f.start();
    f.m->ball_haved_side_now = possession::DeadBall;
    f.m->startRoutine(f.m->AI_player_Manage());
    f.run(10.0);
    EXPECT_EQ(f.m->aiAction, 0);
    EXPECT_FALSE(f.m->isFollowingBallWithAI);
    f.m->ball_haved_side_now = possession::ComputerSide;
    // The routine is still alive after 10 s of dead ball and takes up the attack within half a
    // second of the side changing.
    f.run(0.5);
    EXPECT_EQ(f.m->aiAction, aiStage::RunAtGoal);
}

TEST(ComputerSide, TackleCycleSendsTheNearestAfterTakeTimerPlusOneOrTwo) {
    // The set gathers the different waits over all the seeds. It must end with both, so a wait
    // that is always the same fails the test.
    std::set<long> appointedAt;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        MatchFixture f;
        f.start();
        f.sides(1);
        f.m->desiredSpeed = 0.0f;
        f.m->btn_set_Difficulty(0);  // take 6, breackTake 2
        f.right[0]->isPlayer = true;
        f.m->ball_haved_side_now = possession::UserSide;
        // A carrier on the move far from the computer's goal: only the cycle's chaser goes for him.
        f.frame();
        f.m->GateToShootPlayer->setPosition({0.0f, 0.0f, 40.0f});
        f.right[0]->agent->speed = 1.0f;
        f.right[0]->agent->setDestination({-30.0f, 0.0f, -8.0f});
        // Seeding just before the routine starts keeps random draws made during the setup from
        // shifting the wait.
        pf::random::seed(seed);
        f.m->startRoutine(f.m->AI_player_Manage());
        long frames = 0;
        // The team's defenders move meanwhile: the chaser is whoever is nearest when it is sent.
        pf::NavAgent* nearest = nullptr;
        // The bound of 600 frames, 10 s, lets the test fail instead of hanging if no chaser is
        // ever sent.
        while (!f.m->isFollowingBallWithAI && frames < 600) {
            // The nearest is taken before each frame, so after the loop it holds the choice as it
            // stood just before the chaser was sent.
            nearest = nearestAgent(f.m->agentsAI, f.m->target);
            f.frame();
            ++frames;
        }
        SCOPED_TRACE(seed);
        // A take timer of 6 plus 1 or 2 gives 7 or 8 s, which is 420 or 480 frames.
        EXPECT_TRUE(frames == 420 || frames == 480) << frames;
        appointedAt.insert(frames);
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(f.m->currentActiveAgentAI, nearest);
        player* chaser = playerOf(nearest);
        f.frame();
        EXPECT_TRUE(chaser->isAiFollower);
        // The chase lasts 2 s, or 120 frames. One has already run and this adds 118, so the next
        // frame is the one that ends it.
        f.run(2.0 - 2 * kFrame);
        EXPECT_TRUE(f.m->isFollowingBallWithAI);
        f.frame();
        EXPECT_FALSE(f.m->isFollowingBallWithAI);
        EXPECT_FALSE(chaser->isAiFollower);
    }
    EXPECT_EQ(appointedAt.size(), 2u);
}

// The level is one record of the table: a number outside it, or the same choice again, leaves the
// match as it was; the computer's side runs at its level's cut and the user's side at full speed.
TEST(Difficulty, ChoosingTheSameLevelTwiceOrANumberOutsideTheTableChangesNothing) {
    MatchFixture f;
    f.start();
    f.sides(1);
    f.m->btn_set_Difficulty(0);
    // The level is kept as a pointer to its table record, so comparing pointers shows that the
    // choice itself did not change.
    const DifficultyLevel* chosen = f.m->difficulty;
    for (int again : {0, 3, -1}) {
        SCOPED_TRACE(again);
        f.m->btn_set_Difficulty(again);
        EXPECT_EQ(f.m->difficulty, chosen);
        EXPECT_EQ(difficultyNumber(*f.m->difficulty), 0);
        // Level 0 takes 0.4 off the run speed of 5. If the repeated choice cut it again, this
        // would read 4.2.
        for (player* p : f.left) EXPECT_FLOAT_EQ(p->runningSpeed(), 5.0f - 0.4f);
        for (player* p : f.right) EXPECT_EQ(p->runningSpeed(), 5.0f);
    }
    // The scene's run speed itself is never touched.
    for (player* p : f.left) EXPECT_EQ(p->runSpeed, 5.0f);
}

// Before kick-off nobody plays for the computer yet, so a choice only stores the level; from
// kick-off on the computer's side runs at the chosen level's pace.
TEST(Difficulty, MenuChoicesBeforeKickOffOnlyStoreTheLevel) {
    MatchFixture f;
    f.start();
    f.m->btn_set_Difficulty(2);
    f.m->btn_set_Difficulty(0);
    // Two levels have been chosen by now, yet the left group still runs at full speed, because no
    // side has been given to the computer.
    for (player* p : f.left) EXPECT_EQ(p->runningSpeed(), 5.0f);
    f.m->mySide = 1;
    // Skipping the intro is the kick-off here. The side must be set before it, since this is when
    // the left group takes on the pace of the last level chosen.
    f.m->btn_skip_intro();
    EXPECT_EQ(f.m->difficulty, &kDifficultyLevels[0]);
    for (player* p : f.left) EXPECT_FLOAT_EQ(p->runningSpeed(), 4.6f);
    for (player* p : f.right) EXPECT_EQ(p->runningSpeed(), 5.0f);
}

TEST(DummyBall, SwapsWithTheBallAndGoesBackToTheParkingPoint) {
    MatchFixture f;
    f.start();
    const pf::Vec3 spot{2.0f, 0.0f, 3.0f};
    f.ballObj->transform.setPosition(spot);
    f.m->use_ball_Fobj(dummyBall::InPlace);
    EXPECT_EQ(f.m->Ball_fobj->transform.position(), spot);
    EXPECT_EQ(f.ballAt(), f.exitPoint->transform.position());
    // Parking the dummy does not bring the real ball back. Both end at the parking point, and
    // putting the ball into play is a separate step.
    f.m->use_ball_Fobj(dummyBall::Parked);
    EXPECT_EQ(f.m->Ball_fobj->transform.position(), f.exitPoint->transform.position());
    EXPECT_EQ(f.ballAt(), f.exitPoint->transform.position());
}

}  // namespace
