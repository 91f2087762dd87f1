// Throw-ins and corners: who restarts, and the timings and poses of the two routines.
#include "fixture.h"

using fixture::Pitch;
using fixture::state;

namespace set_pieces_test {

// Compares axis by axis, so a failure names the coordinate that is off. The tolerance applies to
// each axis separately, not to the distance.
void expectNear(pf::Vec3 a, pf::Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Drops the height before normalizing, which gives the direction a standing footballer can face.
// The input needs some horizontal length, since a purely vertical vector would be normalized from
// zero.
pf::Vec3 level(pf::Vec3 v) { return glm::normalize(pf::Vec3(v.x, 0.0f, v.z)); }

// Both groups with a set-piece taker and one more footballer; the ball part's spots are set.
struct SetPieces {
    Pitch f;
    player* rTaker;
    player* lTaker;
    pf::GameObject* cornerCamera;
    // With false the right group has no footballer marked kornerMan, while the left group keeps
    // its own, so only the right group's fallback is exercised.
    SetPieces(bool rightHasTaker = true) {
        f.addPlayer("R1", true, pf::Vec3(-5.0f, 0.0f, 10.0f));
        rTaker = f.addPlayer("R2", true, pf::Vec3(5.0f, 0.0f, 10.0f));
        f.addPlayer("L1", false, pf::Vec3(-5.0f, 0.0f, -10.0f));
        lTaker = f.addPlayer("L2", false, pf::Vec3(5.0f, 0.0f, -10.0f));
        rTaker->kornerMan = rightHasTaker;
        lTaker->kornerMan = true;
        // Without a formation spot nobody walks back to one, so the positions checked later come
        // from the set-piece routines.
        for (player* p : f.players) p->format_position = nullptr;
        f.ballPart->outPoint = f.point("OutSpot", pf::Vec3(12.0f, 0.0f, -20.0f));
        f.ballPart->kornerPoint = f.point("CornerSpot", pf::Vec3(20.0f, 0.0f, 50.0f));
        // Lies 5 above the ground on purpose: the taker must turn towards it without tilting,
        // which the corner test checks against the levelled direction.
        f.ballPart->KornerRotePoint = f.point("CornerFacing", pf::Vec3(0.0f, 5.0f, 40.0f));
        cornerCamera = f.world.create("CornerCamera");
        // Starts switched off, so finding it active later proves that the corner routine switched
        // it on.
        cornerCamera->setActive(false);
        f.ballPart->KornerCamera = cornerCamera;
        f.keepSilent = true;
        f.start();
        f.step();
        f.man->waiting = true;  // the ball part holds the match at every exit
    }
};

TEST(SetPieces, TheGroupThatDidNotCarryLastRestarts) {
    struct Case {
        bool out;
        // ballGroup is the group that carried last, 1 for the right and 0 for the left; end is the
        // goal line the ball crossed and matters only when out is false.
        int ballGroup, end;
        const char* taker;  // "R2", "L2" or none
        bool goalKickR, goalKickL;
    };
    // At the goal line the end decides between corner and goal kick. With the right group last on
    // the ball, end 1 gives L2 a corner, while end 0 gives no taker and a goal kick for the left.
    // With the left group last, the ends swap: 0 is R2's corner and 1 the right's goal kick.
    const Case cases[] = {
        {true, 0, 0, "R2", false, false},  {true, 1, 0, "L2", false, false},
        {false, 1, 1, "L2", false, false}, {false, 1, 0, "", false, true},
        {false, 0, 0, "R2", false, false}, {false, 0, 1, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.out ? "touch line" : "goal line") << " group "
                                        << c.ballGroup << " end " << c.end);
        // A fresh pitch for each case, so flags raised by one restart cannot reach the next.
        SetPieces s;
        s.f.man->ballGroup = c.ballGroup;
        s.f.man->kornerSideDoo = c.end;
        (c.out ? s.f.man->isOut : s.f.man->isKorner) = true;
        s.f.step();

        EXPECT_FALSE(s.f.man->isOut || s.f.man->isKorner);
        for (player* p : s.f.players) {
            // For a goal kick the expected name is empty and matches nobody, so all four
            // footballers are checked to be free of the corner flag.
            const bool takes = p->gameObject->name == c.taker;
            EXPECT_EQ(c.out ? p->isOuting : p->isKornering, takes) << p->gameObject->name;
        }
        EXPECT_EQ(s.f.man->isOutsideR, c.goalKickR);
        EXPECT_EQ(s.f.man->isOutsideL, c.goalKickL);
    }
}

TEST(SetPieces, AGroupWithoutATakerStillRestartsThroughItsFirstFootballer) {
    SetPieces s(false);
    // The left group carried last, so the restart belongs to the right group, the one without a
    // taker.
    s.f.man->ballGroup = 0;
    s.f.man->isOut = true;
    s.f.step();
    EXPECT_FALSE(s.f.man->isOut);
    EXPECT_TRUE(s.f.players[0]->isOuting);  // R1, first of the right group
    EXPECT_FALSE(s.rTaker->isOuting);
    EXPECT_FALSE(s.lTaker->isOuting);
}

TEST(ThrowIn, FacesThePitchCentreAndReleasesTheHoldAfterTwoPointSix) {
    SetPieces s;
    Pitch& f = s.f;
    player* p = s.rTaker;
    f.man->ballGroup = 0;
    f.man->isOut = true;
    // Raised by hand, standing in for the ball part, so that its fall at the release can be
    // checked.
    f.ballPart->once_ob = true;
    f.step();
    // Taken after the step that starts the throw-in; all the times below count from here.
    const double t = f.now();
    ASSERT_TRUE(p->isOuting);
    EXPECT_TRUE(f.man->stayCamWhenOut);

    f.runUntil(t + 2.0);  // at the spot, facing the centre at its own height
    expectNear(p->transform().position(), f.ballPart->outPoint->position());
    // The pitch centre is the origin, so the negated spot (-12, 0, 20) points from the taker to
    // the centre.
    expectNear(p->transform().forward(), level(-f.ballPart->outPoint->position()));
    EXPECT_TRUE(p->agent->enabled);

    const int before = f.kicks();
    f.runUntil(t + 2.09);
    EXPECT_EQ(f.kicks(), before);
    // Lowered just before the throw, so finding it raised at 2.59 shows that the chase order came
    // with or after the throw and is not left over.
    f.man->activateFollowing = false;
    f.runUntil(t + 2.1);  // the throw
    EXPECT_EQ(f.kicks(), before + 1);
    EXPECT_GT(f.body->velocity().y, 0.0f);
    EXPECT_FALSE(pf::meshVisible(p->BallFakeOut));

    f.runUntil(t + 2.59);
    EXPECT_TRUE(f.man->waiting);
    EXPECT_TRUE(f.man->activateFollowing);  // the chase order has run, the hold still stands
    f.runUntil(t + 2.6);
    EXPECT_FALSE(f.man->waiting);
    EXPECT_FALSE(p->isOuting);
    EXPECT_FALSE(f.ballPart->once_ob);
    EXPECT_FALSE(f.man->stayCamWhenOut);
    EXPECT_EQ(state(p), "out");  // the throw requests no pass animation
    EXPECT_TRUE(f.heardLine(44));  // throw-in taken
}

TEST(ThrowIn, StartingItAgainWhileUnderWayDoesNothing) {
    SetPieces s;
    player* p = s.rTaker;
    p->startRoutine(p->Out());
    // Both starts come before any step, so the second meets a routine that has only just begun. If
    // it ran as well, two throws would be counted.
    p->startRoutine(p->Out());
    const int before = s.f.kicks();
    // Longer than the 2.6 s a throw-in takes, with room for a second throw to show up.
    s.f.runFor(4.0);
    EXPECT_EQ(s.f.kicks(), before + 1);
    EXPECT_FALSE(p->isOuting);
}

TEST(Corner, KickedSixPointOneAfterTheTriggerWithTheBallShownMeanwhile) {
    SetPieces s;
    Pitch& f = s.f;
    player* p = s.rTaker;
    f.man->ballGroup = 0;
    f.man->kornerSideDoo = 0;
    f.man->isKorner = true;
    // This flag and once_kb are set by hand so that the kick can be seen to clear them.
    f.man->isKornerFix = true;
    f.ballPart->once_kb = true;
    f.step();
    const double t = f.now();
    ASSERT_TRUE(p->isKornering);
    EXPECT_TRUE(f.heardLine(43));  // corner awarded

    f.runUntil(t + 2.0);  // at the corner spot, facing into the pitch, ball at the feet
    expectNear(p->transform().position(), f.ballPart->kornerPoint->position());
    // From (20, 0, 50) to (0, 5, 40) is (-20, 5, -10); levelled and normalized it is about
    // (-0.894, 0, -0.447).
    const pf::Vec3 facing = f.ballPart->KornerRotePoint->position() - p->transform().position();
    expectNear(p->transform().forward(), level(facing));
    EXPECT_TRUE(s.cornerCamera->activeSelf());
    EXPECT_TRUE(pf::meshVisible(p->BallFake));
    // The real ball waits at the exit spot while the fake one is shown at the feet. Only x and z
    // are compared, so its height is left open.
    const pf::Vec3 parked = f.ballObj->transform.position();
    EXPECT_NEAR(parked.x, f.man->exitBallPoss->position().x, 1e-3f);
    EXPECT_NEAR(parked.z, f.man->exitBallPoss->position().z, 1e-3f);

    const int before = f.kicks();
    // Lowered during the wait, so the value read at 6.2 must have been set again by the routine.
    f.man->activateFollowing = false;
    // A hundredth of a second before the kick nothing may have changed yet; together with the
    // check at 6.1 this pins the moment.
    f.runUntil(t + 6.09);
    EXPECT_TRUE(pf::meshVisible(p->BallFake));
    expectNear(p->transform().position(), f.ballPart->kornerPoint->position());
    EXPECT_EQ(f.kicks(), before);
    EXPECT_TRUE(f.man->waiting);

    f.runUntil(t + 6.1);  // the kick: two kick sounds, the hold released
    EXPECT_EQ(f.kicks(), before + 2);
    EXPECT_FALSE(f.man->waiting);
    EXPECT_FALSE(f.man->isKornerFix);
    EXPECT_FALSE(f.ballPart->once_kb);
    EXPECT_FALSE(p->isKornering);
    EXPECT_FALSE(pf::meshVisible(p->BallFake));
    EXPECT_TRUE(pf::meshVisible(f.ballObj));
    EXPECT_GT(f.body->velocity().y, 0.0f);
    EXPECT_EQ(state(p), "Pass");
    EXPECT_TRUE(f.heardLine(45));  // corner kicked

    f.runUntil(t + 6.2);
    EXPECT_TRUE(f.man->activateFollowing);
}

}  // namespace
