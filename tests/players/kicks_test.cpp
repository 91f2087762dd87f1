// Passes, shots and crosses: buttons, directions and forces, follow-ups, and the computer's
// pass action and shot and cross decisions.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "fixture.h"
#include "match/difficulty.h"

using fixture::Pitch;
using fixture::state;

namespace {

// Compares axis by axis, so a failure names the component that is off. The tolerance applies to
// each axis, not to the length of the difference.
void expectNear(pf::Vec3 a, pf::Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Delays are given in float seconds (0.3f lies a hair above 0.3), so a delayed call may land in
// the frame after the exact time.
constexpr double kOneFrame = fixture::kFrame;

// Sets the rotation directly, so the new facing holds at once and a kick can follow without a step
// in between.
void face(player* p, pf::Vec3 dir) { p->transform().setRotation(pf::lookRotation(dir)); }

// A started pitch with one footballer that stands where it is put.
struct OneKicker {
    // The pitch is a member and not a base, so tests reach the world through k.f and the kicker
    // through k.p. The footballer belongs to the pitch; p only points at him.
    Pitch f;
    player* p;
    // The default spot is 20 short of the goal the user side attacks, which the fixture puts at z
    // = 50. Passing false for ballHasBody leaves f.body null, so such tests have to fetch any body
    // from the ball object themselves.
    explicit OneKicker(bool ballHasBody = true, pf::Vec3 at = pf::Vec3(2.0f, 0.0f, 30.0f))
        : f(ballHasBody) {
        p = f.addPlayer("Kicker", true, at);
        // Without a formation point he has no place to walk back to, which keeps him where the
        // test put him.
        p->format_position = nullptr;
        f.start();
        f.step();
        // Clears whatever motion the ball picked up in the first frame, so the velocity read after
        // a kick is the kick's own. A pitch built without a ball body has nothing to clear.
        if (f.body) f.body->setVelocity(pf::Vec3(0.0f));
    }
};

}  // namespace

// ---------------------------------------------------------------- buttons

TEST(Buttons, PassOnPressShotAndCrossOnRelease) {
    struct Case {
        // The input is kept as a function, because building the pitch resets pf::input(). Anything
        // pressed earlier would be wiped before the frame that should see it.
        const char* name;
        std::function<void()> feed;
        bool kicks;
    };
    const Case cases[] = {
        {"pass down", [] { pf::input().press(keys::Pass); }, true},
        {"shot down", [] { pf::input().press(keys::Shoot); }, false},
        {"cross down", [] { pf::input().press(keys::Cross); }, false},
        {"shot up", [] { pf::input().held.insert(keys::Shoot); pf::input().release(keys::Shoot); }, true},
        {"cross up", [] { pf::input().held.insert(keys::Cross); pf::input().release(keys::Cross); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pitch for each case also empties the input, so a key fed for one row can't leak
        // into the next.
        OneKicker k;
        k.p->isPlayer = true;
        const int before = k.f.kicks();
        c.feed();
        k.f.step();
        EXPECT_EQ(k.f.kicks() - before, c.kicks ? 1 : 0);
        // The carry ends exactly when a kick is made. A press of shot or cross must leave the
        // carrier with the ball until the button comes up.
        EXPECT_EQ(k.p->isPlayer, !c.kicks);
    }
}

// Puts a pass press and a shot release into the same frame. Either alone would kick, so a count of
// one shows that the pass is handled first and takes away the carry which the shot needs.
TEST(Buttons, HoldingPassPassesOnceAndThePassPreemptsTheOthers) {
    OneKicker k;
    k.p->isPlayer = true;
    const int before = k.f.kicks();
    pf::input().press(keys::Pass);
    pf::input().held.insert(keys::Shoot);
    pf::input().release(keys::Shoot);
    k.f.step();
    EXPECT_EQ(k.f.kicks() - before, 1);  // the shot found no carrier any more

    // Nothing has released the pass key since the press. Five more frames without a kick show that
    // the pass answers to the press itself and not to the key being down.
    k.p->isPlayer = true;  // carrying again with the button still held
    k.f.step(5);
    EXPECT_EQ(k.f.kicks() - before, 1);
    EXPECT_TRUE(k.p->isPlayer);
}

TEST(Buttons, OnlyTheUsersCarrierAndNeverInAReplayNorWhileHeld) {
    struct Case {
        const char* name;
        // The three roles are set straight on the footballer, and replay and waiting on the
        // manager. Each row after the first changes the role or adds one blocking flag, so a
        // failing row points at the condition that broke.
        bool carrier, chaser, computerCarrier, replay, waiting;
        bool kicks;
    };
    const Case cases[] = {
        {"user's carrier", true, false, false, false, false, true},
        {"user's carrier, match held", true, false, false, false, true, false},
        {"user's carrier, replay", true, false, false, true, false, false},
        {"user's chaser", false, true, false, false, false, false},
        {"computer's carrier", false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneKicker k;
        k.p->isPlayer = c.carrier;
        k.p->isFPlayer = c.chaser;
        k.p->isAiplayer = c.computerCarrier;
        k.f.man->isReplay = c.replay;
        k.f.man->waiting = c.waiting;
        const int before = k.f.kicks();
        // Pass is the button used because it acts on the press, so one frame is enough to see
        // whether a kick comes.
        pf::input().press(keys::Pass);
        k.f.step();
        EXPECT_EQ(k.f.kicks() - before, c.kicks ? 1 : 0);
    }
}

// ---------------------------------------------------------------- directions and forces

TEST(Kicks, PassImpulseGivesForceOverMassAlongTheFacing) {
    OneKicker k;
    // A diagonal with both an x and a z part, so swapped axes or a flipped sign in the kick
    // direction would show up.
    const pf::Vec3 dir = glm::normalize(pf::Vec3(1.0f, 0.0f, -1.0f));
    face(k.p, dir);
    k.p->isPlayer = true;
    k.p->Pass();
    EXPECT_FALSE(k.p->isPlayer);
    expectNear(k.f.ballObj->transform.position(), k.p->BallFake->transform.position());
    // An impulse changes velocity by force over mass. No frame runs between the pass and this
    // check, so gravity and damping have not altered the value yet.
    expectNear(k.f.body->velocity(), dir * (k.p->passForce / k.f.body->mass), 1e-3f);
    EXPECT_TRUE(pf::meshVisible(k.f.ballObj));
}

TEST(Kicks, ShotWithoutErrorFliesStraightAtTheGoalPoint) {
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "ai_shoot" : "shoot");
        OneKicker k;
        // Works on a copy, since the manager only holds a pointer to the level and the shared
        // table must stay as it is for other tests. The copy has to outlive the shot.
        DifficultyLevel noError = kDifficultyLevels[2];  // a level that adds nothing to the computer's shot error
        noError.shotError = 0.0f;
        k.f.man->difficulty = &noError;
        // There are two sources of error, the level's and the shooter's own. Both must be zero for
        // the direction to be exact.
        k.p->errorAmount = 0.0f;
        face(k.p, pf::Vec3(0.0f, 0.0f, -1.0f));  // facing away: the shot ignores the facing
        const pf::Transform* goal = computer ? k.f.gateL : k.f.gateR;
        if (computer) k.p->isAiplayer = true;
        else k.p->isPlayer = true;
        computer ? k.p->ai_shoot() : k.p->shoot();

        // The direction is measured from the fake ball, because that is where the ball leaves
        // from. Measuring from the footballer's own position would give a slightly different line
        // to the goal.
        const pf::Vec3 from = k.p->BallFake->transform.position();
        const pf::Vec3 v = k.f.body->velocity();
        expectNear(glm::normalize(v), glm::normalize(goal->position() - from), 1e-4f);
        EXPECT_NEAR(glm::length(v), k.p->shootForce / k.f.body->mass, 1e-2f);
        EXPECT_GT(v.y, 0.0f);  // the goal point is higher than the ball
        EXPECT_FALSE(k.p->isPlayer || k.p->isAiplayer);
    }
}

// On normal the computer's shots carry the level's error on top of the shooter's own; the user's
// shots do not.
TEST(Kicks, OnNormalOnlyTheComputersShotTakesTheLevelsError) {
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "ai_shoot" : "shoot");
        float worst = 0.0f;
        for (int n = 0; n < 8; ++n) {
            OneKicker k;
            k.f.man->btn_set_Difficulty(1);
            // With the shooter's own error off, any deviation left in the computer's shot must
            // come from the level.
            k.p->errorAmount = 0.0f;
            const pf::Transform* goal = computer ? k.f.gateL : k.f.gateR;
            if (computer) k.p->isAiplayer = true;
            else k.p->isPlayer = true;
            computer ? k.p->ai_shoot() : k.p->shoot();
            const pf::Vec3 from = k.p->BallFake->transform.position();
            // The difference of two unit vectors, so it measures the deviation in direction and
            // does not depend on the force of the shot.
            const pf::Vec3 off = glm::normalize(k.f.body->velocity()) - glm::normalize(goal->position() - from);
            worst = std::max(worst, glm::length(off));
        }
        if (computer) {
            EXPECT_GT(worst, 0.01f);
            // With 0.15 on all three axes the error vector is about 0.26 long (0.15 times the
            // square root of 3), which leaves the limit of 0.3 a little room.
            EXPECT_LT(worst, 0.3f);  // at most 0.15 on each axis before the direction is normalised
        } else {
            EXPECT_LT(worst, 1e-4f);
        }
    }
}

TEST(Kicks, ShotErrorIsDrawnXThenYThenZAfterTheCallOutDraw) {
    OneKicker k(true, pf::Vec3(0.0f, 0.0f, 45.0f));  // close range: the call-out draws once
    k.p->isPlayer = true;
    k.f.step();  // the ball rides at the fake ball
    k.f.body->setVelocity(pf::Vec3(0.0f));
    k.f.sed->snd->clip = k.f.clip("long line", 100.0f);
    // The clip lasts 100 s, so the commentary stays busy through the shot. Every extra draw would
    // shift the sequence and change the three error values compared below.
    k.f.sed->snd->play();  // commentary busy: no further draws in the call-out
    k.p->errorAmount = 0.3f;

    // The expected errors are found by running the same sequence ahead of the shot: seed, use up
    // the call-out's one draw, then read three values. Seeding again with the same number lets the
    // shot draw those very values.
    pf::random::seed(99);
    (void)pf::random::range(1, 4);
    // The three draws are separate statements on purpose. Written as arguments of one constructor
    // call their order would be unspecified in C++, and the order is what this test checks.
    const float ex = pf::random::range(-0.3f, 0.3f);
    const float ey = pf::random::range(-0.3f, 0.3f);
    const float ez = pf::random::range(-0.3f, 0.3f);
    pf::random::seed(99);
    k.p->shoot();

    const pf::Vec3 from = k.p->BallFake->transform.position();
    const pf::Vec3 base = glm::normalize(k.f.gateR->position() - from);
    // The error is added to the unit direction towards the goal before normalising, so it changes
    // where the shot goes but not its speed.
    expectNear(glm::normalize(k.f.body->velocity()), glm::normalize(base + pf::Vec3(ex, ey, ez)));
}

TEST(Kicks, CrossLeavesAtTheLoftAngleAndAtZeroFliesLikeAPass) {
    for (float angle : {30.0f, 0.0f, 45.0f}) {
        for (bool computer : {false, true}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << (computer ? " ai_sant" : " sant"));
            OneKicker k;
            k.p->airPassAngle = angle;
            face(k.p, pf::Vec3(1.0f, 0.0f, 0.0f));
            if (computer) k.p->isAiplayer = true;
            else k.p->isPlayer = true;
            computer ? k.p->ai_sant() : k.p->sant();

            // The computer's cross turns towards the goal it attacks first; the user's, with
            // nobody in the box, leaves the way he faces.
            pf::Vec3 along = k.p->transform().forward();
            // Drops any height from the facing, so that the loft angle alone accounts for the
            // upward part of the expected velocity.
            along = glm::normalize(pf::Vec3(along.x, 0.0f, along.z));
            if (computer) {
                const pf::Vec3 toGoal = k.f.man->GateToShootAI->position() - k.p->transform().position();
                // He stands near (2, 0, 30) facing +x and the goal is at (0, 1, -50), so his first
                // facing gives a product of about -2. A positive result is only possible if the
                // cross has turned him.
                EXPECT_GT(glm::dot(along, toGoal), 0.0f);
            } else {
                expectNear(along, pf::Vec3(1.0f, 0.0f, 0.0f));
            }
            const pf::Vec3 v = k.f.body->velocity();
            const float a = glm::radians(angle);
            const float speed = k.p->passForce / k.f.body->mass;
            // The loft splits the pass speed and adds nothing to it. At 30 degrees about 0.87 of
            // it goes along the ground and 0.5 upwards; at 0 the upward part vanishes and a flat
            // pass remains.
            expectNear(v, (along * std::cos(a) + pf::Vec3(0.0f, std::sin(a), 0.0f)) * speed, 1e-3f);
        }
    }
}

TEST(Kicks, WithoutAPhysicsBodyAPassOnlyEndsTheCarryButShotsAndCrossesAddOne) {
    {
        OneKicker k(false);
        k.p->isPlayer = true;
        const int before = k.f.kicks();
        k.p->Pass();
        EXPECT_FALSE(k.p->isPlayer);
        EXPECT_EQ(k.f.ballObj->get<pf::Rigidbody>(), nullptr);
        EXPECT_EQ(k.f.kicks(), before);
        k.f.man->activateFollowing = false;
        // One second is well past the 0.3 s after which a normal pass sets activateFollowing
        // again, so a flag that is still false shows that no follow-up was started.
        k.f.runFor(1.0);
        EXPECT_FALSE(k.f.man->activateFollowing);
    }
    for (bool shot : {true, false}) {
        SCOPED_TRACE(shot ? "shot" : "cross");
        OneKicker k(false);
        k.p->isPlayer = true;
        shot ? k.p->shoot() : k.p->sant();
        // Fetched after the kick, because k.f.body was read while the ball had no body and is
        // still null.
        auto* body = k.f.ballObj->get<pf::Rigidbody>();
        ASSERT_NE(body, nullptr);
        const float force = shot ? k.p->shootForce : k.p->passForce;
        EXPECT_NEAR(glm::length(body->velocity()), force / body->mass, 1e-2f);
    }
}

TEST(Kicks, WithoutABallEveryKickOnlyEndsTheCarry) {
    OneKicker k;
    k.f.man->Ball_obj = nullptr;
    // All eight share one signature, so a single list of member pointers covers the user's kicks,
    // the computer's and the two set-piece kicks.
    for (auto kick : {&player::Pass, &player::shoot, &player::sant, &player::ai_Pass,
                      &player::ai_shoot, &player::ai_sant, &player::sant_void, &player::korner_void}) {
        k.p->isPlayer = true;
        k.p->isAiplayer = true;
        const int before = k.f.kicks();
        (k.p->*kick)();
        // Both carrier flags are set before each kick, and the check asks that at least one of
        // them is cleared. It does not say which, as the list mixes kicks of both sides.
        EXPECT_FALSE(k.p->isPlayer && k.p->isAiplayer);
        EXPECT_EQ(k.f.kicks(), before);
    }
}

// ---------------------------------------------------------------- follow-ups

TEST(Kicks, FollowUpsComeAtTheirTimes) {
    struct Case {
        const char* name;
        void (player::*kick)();
        bool computer;
        // Seconds after the kick: resetAt is when activateFollowing comes back on, idleAt is when
        // the kick animation gives way to Idle.
        double resetAt, idleAt;
        const char* kickState;
    };
    const Case cases[] = {
        {"Pass", &player::Pass, false, 0.3, 0.7, "Pass"},
        {"shoot", &player::shoot, false, 1.0, 1.2, "Shoot"},
        {"sant", &player::sant, false, 0.3, 0.7, "Pass"},
        {"ai_Pass", &player::ai_Pass, true, 0.3, 0.7, "Pass"},
        {"ai_shoot", &player::ai_shoot, true, 1.0, 1.2, "Shoot"},
        {"ai_sant", &player::ai_sant, true, 0.3, 0.7, "Pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneKicker k;
        k.f.runUntil(3.0);  // past the start-up's own chase order
        // Starts from false, so that a later true can only have been set after the kick.
        k.f.man->activateFollowing = false;
        // Moves the marker to (7, 7, 7), a spot no kick would choose. The last check can then tell
        // a marker that was parked from one that was left alone.
        k.f.man->arrowPlayer->transform.setPosition(pf::Vec3(7.0f));
        (c.computer ? k.p->isAiplayer : k.p->isPlayer) = true;
        const double t0 = k.f.now();
        const int before = k.f.kicks();
        (k.p->*c.kick)();
        EXPECT_EQ(k.f.kicks() - before, 1);

        // Each time is checked from both sides. For a pass the flag must still be false at 0.29 s
        // and true by 0.31 s, the extra frame being the rounding allowance of kOneFrame.
        k.f.runUntil(t0 + c.resetAt - 0.01);
        EXPECT_FALSE(k.f.man->activateFollowing);
        k.f.runUntil(t0 + c.resetAt + kOneFrame);
        EXPECT_TRUE(k.f.man->activateFollowing);
        k.f.runUntil(t0 + c.idleAt - 0.01);
        // The fixture's kick states last 5 s, so the change to Idle at 0.7 or 1.2 s comes from the
        // follow-up and not from the animation running out.
        EXPECT_EQ(state(k.p), c.kickState);
        k.f.runUntil(t0 + c.idleAt + kOneFrame);
        EXPECT_EQ(state(k.p), "Idle");

        const pf::Vec3 arrow = k.f.man->arrowPlayer->transform.position();
        // A kick of the user sends the marker to the parking point; a kick of the computer must
        // leave it where it was.
        expectNear(arrow, c.computer ? pf::Vec3(7.0f) : k.f.man->exitBallPoss->position());
    }
}

// ---------------------------------------------------------------- the computer's carrier

TEST(ComputerCarrier, PassActionPicksATeamMateEveryFrameAndKicksOnce) {
    Pitch f;
    player* carrier = f.addPlayer("AiCarrier", false, pf::Vec3(0.0f, 0.0f, -40.0f));
    std::vector<pf::Vec3> mates;
    for (pf::Vec3 at : {pf::Vec3(3.0f, 0.0f, -40.0f), pf::Vec3(-3.0f, 0.0f, -40.0f),
                        pf::Vec3(0.0f, 0.0f, -37.0f)}) {
        player* mate = f.addPlayer("Mate" + std::to_string(mates.size()), false, at);
        // Without a formation point the mates keep to their starting spots, which the loop below
        // relies on when it compares destinations with the stored positions.
        mate->format_position = nullptr;
        f.man->agentsAI.push_back(mate->gameObject->get<pf::NavAgent>());
        mates.push_back(at);
    }
    carrier->format_position = nullptr;
    f.man->agentsAI.push_back(carrier->gameObject->get<pf::NavAgent>());  // may pick itself
    f.start();

    carrier->isAiplayer = true;
    f.man->aiAction = aiStage::Pass;
    const double t0 = f.now();
    const int before = f.kicks();
    std::set<int> picked;  // 0..2 the mates, 3 the carrier
    const double firstAsk = t0 + fixture::kFrame;  // the first frame asks for the first pass
    // Stops one frame short of the kick, which is due 1.7 s after the first request. The small
    // term absorbs rounding in the summed frame times, which could otherwise add or drop a frame.
    while (f.now() + 1e-9 < firstAsk + 1.69) {
        std::vector<pf::Vec3> candidates = mates;
        // The carrier moves during the step, so his position is taken before it. If he picks
        // himself, his destination is the spot where he stood when he chose.
        candidates.push_back(carrier->transform().position());
        f.step();
        const pf::Vec3 d = carrier->agent->destination();
        int which = -1;
        for (int i = 0; i < 4; ++i)
            if (pf::distance(d, candidates[size_t(i)]) < 1e-4f) which = i;
        ASSERT_GE(which, 0) << "destination is no computer footballer: " << d.x << "," << d.y << "," << d.z
                            << " t=" << f.now();
        picked.insert(which);
        ASSERT_TRUE(carrier->isAiplayer);
    }
    EXPECT_EQ(picked.size(), 4u);  // a new pick every frame: over 169 frames all come up
    EXPECT_EQ(f.kicks(), before);

    f.runUntil(firstAsk + 1.7 + kOneFrame);
    EXPECT_FALSE(carrier->isAiplayer);
    EXPECT_EQ(f.kicks() - before, 1);
    f.runFor(2.0);
    // The action asked for a pass on each of about 170 frames, yet only one kick may follow. Two
    // more seconds would reveal any kick still queued from the later requests.
    EXPECT_EQ(f.kicks() - before, 1);
}

// The pass action may end before its pass is kicked (at level 0 it lasts 1 s, the kick comes
// 1.7 s after the first request) and the carrier then turns to run at goal; the ball must still
// go to the team-mate it chose, wherever that one stands at the kick.
TEST(ComputerCarrier, PassGoesToTheChosenMateHoweverLongThePassActionLasts) {
    // The kick is due at about 1.7 s, so an action of 1 s ends before it while 3 and 4 s outlast
    // it.
    for (double actionLength : {1.0, 3.0, 4.0}) {
        SCOPED_TRACE(testing::Message() << "pass action of " << actionLength << " s");
        Pitch f;
        player* carrier = f.addPlayer("AiCarrier", false, pf::Vec3(0.0f, 0.0f, -40.0f));
        player* mate = f.addPlayer("Mate", false, pf::Vec3(6.0f, 0.0f, -39.0f));
        carrier->format_position = nullptr;
        mate->format_position = nullptr;
        // The only team-mate besides the carrier itself, which the pick may also name.
        f.man->agentsAI = {carrier->gameObject->get<pf::NavAgent>(), mate->gameObject->get<pf::NavAgent>()};
        f.start();

        carrier->isAiplayer = true;
        f.man->aiAction = aiStage::Pass;
        const double t0 = f.now();
        // Runs until the kick ends the carry. The limit of 5 s keeps a pass that never comes from
        // hanging the test, and the assertion after the loop then reports it.
        while (carrier->isAiplayer && f.now() < t0 + 5.0) {
            if (f.now() >= t0 + actionLength) f.man->aiAction = aiStage::RunAtGoal;  // run at the goal at (0, 1, -50)
            // From 0.5 s on the mate is put at (7, 0, -36) before each frame, away from his start
            // at (6, 0, -39). A pass aimed at where he stood when chosen would miss the direction
            // expected below.
            if (f.now() >= t0 + 0.5) mate->transform().setPosition(pf::Vec3(7.0f, 0.0f, -36.0f));
            f.step();
        }
        ASSERT_FALSE(carrier->isAiplayer);
        const pf::Vec3 v = f.body->velocity();
        const pf::Vec3 from = f.ballObj->transform.position();
        const pf::Vec3 toMate = glm::normalize(pf::Vec3(7.0f - from.x, 0.0f, -36.0f - from.z));
        // Height is left out on both sides. A product above 0.999 allows roughly 2.5 degrees of
        // error.
        EXPECT_GT(glm::dot(glm::normalize(pf::Vec3(v.x, 0.0f, v.z)), toMate), 0.999f);
        EXPECT_NEAR(glm::length(v), carrier->passForce / f.body->mass, 1e-3f);
    }
}

TEST(ComputerCarrier, DribbleAndGoAhead) {
    Pitch f;
    player* carrier = f.addPlayer("AiCarrier", false, pf::Vec3(0.0f, 0.0f, -20.0f));
    carrier->format_position = nullptr;
    f.man->Drible_pos_point = f.point("DribbleUp", pf::Vec3(10.0f, 0.0f, -25.0f));
    f.start();
    carrier->isAiplayer = true;
    // A value set by hand, so the test can see that dribbling leaves the speed alone while running
    // at goal replaces it with runSpeed.
    carrier->agent->speed = 3.0f;

    f.man->aiAction = aiStage::Dribble;
    f.step();
    expectNear(carrier->agent->destination(), pf::Vec3(10.0f, 0.0f, -25.0f));
    EXPECT_FLOAT_EQ(carrier->agent->speed, 3.0f);

    f.man->aiAction = aiStage::RunAtGoal;
    f.step();
    expectNear(carrier->agent->destination(), f.gateL->position());
    EXPECT_FLOAT_EQ(carrier->agent->speed, carrier->runSpeed);
}

TEST(ComputerCarrier, ShootsOnlyInsideSixOfTheGoal) {
    for (float gap : {3.9f, 6.0f}) {
        SCOPED_TRACE(testing::Message() << "distance " << gap);
        Pitch f;
        // The fixture puts the goal point 1 above the ground. Lowering it to the ground makes the
        // distance to the carrier exactly the gap under test.
        f.gateL->setPosition(pf::Vec3(0.0f, 0.0f, -50.0f));
        player* carrier = f.addPlayer("AiCarrier", false, pf::Vec3(0.0f, 0.0f, -50.0f + gap));
        carrier->format_position = nullptr;
        f.start();
        carrier->isAiplayer = true;
        f.runFor(1.05);
        if (gap < 4.0f) {
            EXPECT_EQ(f.kicks(), 1);
            EXPECT_FALSE(carrier->isAiplayer);
            // The flag outlasts the kick and is cleared within the following second.
            EXPECT_TRUE(carrier->isAiShoot);
            f.runFor(1.0);
            EXPECT_FALSE(carrier->isAiShoot);
        } else {
            // At a distance of exactly 6.0 he must hold the ball for the whole wait, so the limit
            // itself counts as outside, and he does not cross from there either.
            f.runFor(10.0);
            EXPECT_EQ(f.kicks(), 0);
            EXPECT_TRUE(carrier->isAiplayer);
        }
    }
}

TEST(ComputerCarrier, CrossesFarFromGoalOneSecondAfterDecidingUnlessTheBallIsLost) {
    for (bool losesBall : {false, true}) {
        SCOPED_TRACE(losesBall ? "loses the ball in the wind-up" : "keeps the ball");
        Pitch f;
        player* carrier = f.addPlayer("AiCarrier", false, pf::Vec3(0.0f, 0.0f, -20.0f));
        carrier->format_position = nullptr;
        f.start();
        carrier->isAiplayer = true;
        while (!carrier->isAiSant && f.now() < 60.0) f.step();
        // The moment of the decision is not fixed, so the loop above waits for it with a limit of
        // 60 s. All later times are counted from the frame in which the flag was seen.
        ASSERT_TRUE(carrier->isAiSant);
        const double decided = f.now();
        // Takes the ball away after the decision but before the kick, so the carry has to be
        // checked again when the second is up.
        if (losesBall) carrier->isAiplayer = false;

        f.runUntil(decided + 0.99);
        EXPECT_EQ(f.kicks(), 0);
        f.runUntil(decided + 1.0);
        EXPECT_EQ(f.kicks(), losesBall ? 0 : 1);
        if (!losesBall) {
            EXPECT_GT(f.body->velocity().y, 1.0f);  // lofted
        }
        f.runUntil(decided + 1.49);
        // The flag stays up for 1.5 s, half a second longer than the wind-up, whether the cross
        // was made or the ball was lost.
        EXPECT_TRUE(carrier->isAiSant);
        f.runUntil(decided + 1.5);
        EXPECT_FALSE(carrier->isAiSant);
    }
}
