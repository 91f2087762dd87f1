// Joystick steering, animation by speed, the late step that carries the ball, and winning it back.
#include <algorithm>

#include "fixture.h"
#include "match/difficulty.h"

using fixture::Pitch;
using fixture::state;

namespace steering_test {

// Tighter by default than the set-piece helper, because steering results are computed directly.
// Checks on a ball that nobody carries pass 0.05 to allow it a little movement within the step.
void expectNear(pf::Vec3 a, pf::Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Stick {
    // Raw axis values: v ends up on the world x axis and h on the world z axis.
    float v, h;
    bool run;
};

TEST(Steering, AnyDeflectionGivesFullSpeedAlongVerticalThenHorizontal) {
    // Tiny deflections stand beside full ones because the size must not matter: 0.05 on the
    // vertical axis has to give the same walking speed as a full diagonal.
    const Stick cases[] = {
        {0.05f, 0.0f, false}, {0.0f, -0.02f, false}, {1.0f, 1.0f, false},
        {0.05f, 0.0f, true},  {-0.3f, 0.9f, true},
    };
    for (const Stick& c : cases) {
        SCOPED_TRACE(testing::Message() << "v=" << c.v << " h=" << c.h << " run=" << c.run);
        Pitch f;
        player* p = f.addPlayer("Carrier", true, pf::Vec3(3.0f, 0.0f, 4.0f));
        p->isPlayer = true;
        f.start();

        pf::input().setAxis("Vertical", c.v);
        pf::input().setAxis("Horizontal", c.h);
        if (c.run) pf::input().press(keys::Run);
        // Read before the step, since the destination is measured from where the footballer stood
        // when the stick was read.
        const pf::Vec3 before = p->transform().position();
        f.step();

        // Normalizing removes the amount of deflection: (0.05, 0) becomes (1, 0, 0), so from (3,
        // 0, 4) the expected destination is (5, 0, 4). The stick (-0.3, 0.9) gives about (-0.316,
        // 0, 0.949).
        const pf::Vec3 dir = glm::normalize(pf::Vec3(c.v, 0.0f, c.h));
        // A sprint with the ball at the feet goes at the level's share of the running speed.
        EXPECT_FLOAT_EQ(p->agent->speed, c.run ? p->runSpeed * f.man->difficulty->carrySprint : p->walkSpeed);
        expectNear(p->agent->destination(), before + 2.0f * dir);
        expectNear(p->inputDirection, dir);
        EXPECT_EQ(state(p), c.run ? "Run" : "Walk");
    }
}

TEST(Steering, ReleasingStopsAndIdlesAndRunNeedsDeflection) {
    Pitch f;
    player* p = f.addPlayer("Chaser", true, pf::Vec3(0.0f, 0.0f, 10.0f));
    p->isFPlayer = true;
    f.start();

    pf::input().setAxis("Vertical", 1.0f);
    f.step();
    ASSERT_EQ(state(p), "Walk");
    // Makes sure there is a path to lose; otherwise the check after the release would pass without
    // proving anything.
    ASSERT_TRUE(p->agent->hasPath());

    pf::input().setAxis("Vertical", 0.0f);
    // Pressed in the same step in which the stick is let go, so a run button that worked without a
    // direction would show as a changed speed or state.
    pf::input().press(keys::Run);
    f.step();
    EXPECT_FALSE(p->agent->hasPath());
    EXPECT_EQ(state(p), "Idle");
    EXPECT_FLOAT_EQ(p->agent->speed, p->walkSpeed);  // the held run button alone changes nothing
}

TEST(Steering, NobodyIsSteeredWhileTheMatchIsHeld) {
    Pitch f;
    player* p = f.addPlayer("Carrier", true, pf::Vec3(0.0f, 0.0f, 10.0f));
    p->isPlayer = true;
    f.man->waiting = true;
    f.start();
    pf::input().setAxis("Horizontal", 1.0f);
    f.step();
    EXPECT_FALSE(p->agent->hasPath());
    EXPECT_EQ(state(p), "Idle");
}

TEST(AnimationBySpeed, BandsOfTheSpeedRatio) {
    struct Case {
        float ratio;
        const char* expected;  // "take" is the state before: no change
    };
    // Between the bands lie two narrow gaps, about 0.1 to 0.11 and 0.8 to 0.81, where the state
    // must stay as it was. They keep a footballer near a limit from flickering between two
    // animations. The limits are compared as doubles, so the float 0.1, slightly above the double,
    // already falls into the first gap.
    const Case cases[] = {
        {0.0f, "Idle"},  {0.0999f, "Idle"}, {0.1f, "take"},   {0.105f, "take"}, {0.11f, "take"},
        {0.111f, "Walk"}, {0.5f, "Walk"},   {0.79f, "Walk"},  {0.8f, "take"},   {0.805f, "take"},
        {0.82f, "Run"},  {1.0f, "Run"},
        {0.81f, "Run"},  // the float 0.81 lies above the double 0.81
    };
    Pitch f;
    player* p = f.addPlayer("Mid", true, pf::Vec3(0.0f));
    f.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio);
        p->isCpu = true;
        // Four is a power of two, so multiplying the ratio by it and dividing again adds no
        // rounding, and values right at a limit arrive unchanged.
        p->agent->speed = 4.0f;
        p->agent->velocity_ = pf::Vec3(c.ratio * 4.0f, 0.0f, 0.0f);
        // Puts back a state that is none of the three results, so that no change can be told from
        // a fresh choice.
        p->anim->play("take");
        p->animateBySpeed();
        EXPECT_FLOAT_EQ(p->nowSpeed, c.ratio);
        EXPECT_EQ(state(p), c.expected);
    }
}

TEST(AnimationBySpeed, ZeroSpeedSettingCountsAsStanding) {
    Pitch f;
    player* p = f.addPlayer("Mid", true, pf::Vec3(0.0f));
    f.start();
    p->isCpu = true;
    // Dividing the velocity 1 by this zero would give infinity and so a run; the expected ratio is
    // exactly 0, which falls in the idle band.
    p->agent->speed = 0.0f;
    p->agent->velocity_ = pf::Vec3(1.0f, 0.0f, 0.0f);
    p->anim->play("Run");
    p->animateBySpeed();
    EXPECT_EQ(p->nowSpeed, 0.0f);
    EXPECT_EQ(state(p), "Idle");
}

TEST(AnimationBySpeed, ComputerCarrierNeverIdlesAndSteeredFootballersAreLeftAlone) {
    Pitch f;
    player* ai = f.addPlayer("AiCarrier", false, pf::Vec3(0.0f));
    player* user = f.addPlayer("User", true, pf::Vec3(5.0f, 0.0f, 0.0f));
    f.start();

    ai->isCpu = true;
    ai->isAiplayer = true;
    // Ratio 0 would mean Idle for others, but the computer's carrier keeps the state it had.
    ai->agent->velocity_ = pf::Vec3(0.0f);
    ai->anim->play("Run");
    ai->animateBySpeed();
    EXPECT_EQ(state(ai), "Run");
    // The ratio becomes 1 / 2 = 0.5, inside the walking band: only the idle choice is withheld
    // from the carrier, not the rest.
    ai->agent->speed = 2.0f;
    ai->agent->velocity_ = pf::Vec3(1.0f, 0.0f, 0.0f);
    ai->animateBySpeed();
    EXPECT_EQ(state(ai), "Walk");

    user->isCpu = true;
    // Marks a footballer under the joystick, whose animation steering chooses. At zero velocity a
    // choice by speed would turn Run into Idle.
    user->isPlayer = true;
    user->anim->play("Run");
    user->agent->velocity_ = pf::Vec3(0.0f);
    user->animateBySpeed();
    EXPECT_EQ(state(user), "Run");
}

TEST(AnimationBySpeed, AKickAnimationPlaysToItsEnd) {
    Pitch f;
    player* p = f.addPlayer("Kicker", true, pf::Vec3(0.0f));
    p->format_position = nullptr;  // stands still
    f.start();
    p->isCpu = true;
    // Standing still asks for Idle in every step, so Pass lasts only because a kick animation is
    // protected until it ends, here between 4.9 and 5.1 s.
    p->agent->velocity_ = pf::Vec3(0.0f);
    p->anim->play("Pass");
    f.runFor(4.9);
    EXPECT_EQ(state(p), "Pass");
    f.runFor(0.2);
    EXPECT_EQ(state(p), "Idle");
}

TEST(LateStep, TheBallRidesHiddenAtTheCarriersFakeBall) {
    // Both kinds of carrier must take the ball along in the same way; the user's is in the right
    // group and the computer's in the left.
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "computer's carrier" : "user's carrier");
        Pitch f;
        player* p = f.addPlayer("Carrier", !computer, pf::Vec3(4.0f, 0.0f, -7.0f));
        (computer ? p->isAiplayer : p->isPlayer) = true;
        f.start();
        f.step();

        expectNear(f.ballObj->transform.position(), p->BallFake->transform.position());
        EXPECT_FALSE(pf::meshVisible(f.ballObj));
        EXPECT_TRUE(pf::meshVisible(p->BallFake));
        EXPECT_EQ(f.man->objLastMan, p->gameObject);
        const pf::Vec3 arrow = f.man->arrowPlayer->transform.position();
        // The arrow marks only the user's carrier; while the computer carries, it is put away at
        // the exit spot.
        expectNear(arrow, computer ? f.man->exitBallPoss->position() : p->transform().position());
        EXPECT_EQ(f.man->ballGroup, computer ? 0 : 1);
    }
}

TEST(LateStep, ACornerTakerDoesNotPullTheBall) {
    Pitch f;
    player* p = f.addPlayer("Taker", true, pf::Vec3(4.0f, 0.0f, -7.0f));
    p->isPlayer = true;
    // Carrier and corner taker at once: the corner flag has to win, because the real ball is
    // parked elsewhere during that routine.
    p->isKornering = true;
    f.start();
    const pf::Vec3 ballAt = f.ballObj->transform.position();
    f.step();
    expectNear(f.ballObj->transform.position(), ballAt, 0.05f);
}

TEST(LateStep, AGoalkeepersCatchEndsTheCarryOfEitherSide) {
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "computer's carrier" : "user's carrier");
        Pitch f;
        player* p = f.addPlayer("Carrier", !computer, pf::Vec3(4.0f, 0.0f, -7.0f));
        (computer ? p->isAiplayer : p->isPlayer) = true;
        // The catch is already known when the first step begins, so the carry must end within that
        // step, before the late step could take the ball along.
        f.man->gollerTakeBall = true;
        f.start();
        const pf::Vec3 ballAt = f.ballObj->transform.position();
        f.step();
        EXPECT_FALSE(p->isPlayer || p->isAiplayer);
        EXPECT_FALSE(pf::meshVisible(p->BallFake));
        expectNear(f.ballObj->transform.position(), ballAt, 0.05f);
    }
}

// Stands in for a goalkeeper that catches the ball in its own step, after the carrier's.
struct CatchInThisFrame : pf::Component {
    static constexpr const char* kTypeName = "CatchInThisFrame";
    const char* typeName() const override { return kTypeName; }
    // Has to be set before the first step, since update uses it without a check.
    Manager* man = nullptr;
    void update() override {
        // Catches once only. Parking the ball again in each step would hide a carrier that pulled
        // it away in between.
        if (man->gollerTakeBall) return;
        man->gollerTakeBall = true;
        man->Ball_trans->setPosition(man->exitBallPoss->position());
    }
};

TEST(LateStep, ABallCaughtDuringTheFrameStaysWithTheKeeper) {
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "computer's carrier" : "user's carrier");
        Pitch f;
        player* p = f.addPlayer("Carrier", !computer, pf::Vec3(4.0f, 0.0f, -7.0f));
        (computer ? p->isAiplayer : p->isPlayer) = true;
        f.world.create("Keeper")->add<CatchInThisFrame>()->man = f.man;
        f.start();
        f.step();
        // The carrier learns of the catch only in its next step, but its late step leaves the ball
        // where the keeper parked it; the step after, it is no carrier any more.
        expectNear(f.ballObj->transform.position(), f.man->exitBallPoss->position(), 0.05f);
        f.step();
        EXPECT_FALSE(p->isPlayer || p->isAiplayer);
        expectNear(f.ballObj->transform.position(), f.man->exitBallPoss->position(), 0.05f);
    }
}

TEST(WinningTheBall, TheChaserTakesItOnlyCloserThanPointThree) {
    for (float gap : {0.29f, 0.31f}) {
        SCOPED_TRACE(testing::Message() << "gap " << gap);
        Pitch f;
        // Stands at height 0.11, the same as the ball placed below, so the distance between them
        // is exactly the gap under test.
        player* chaser = f.addPlayer("Chaser", true, pf::Vec3(0.0f, 0.11f, 0.0f));
        player* ai = f.addPlayer("AiCarrier", false, pf::Vec3(10.0f, 0.0f, 0.0f));
        chaser->isFPlayer = true;  // the joystick, untouched, leaves it where the test put it
        f.start();
        f.ballObj->transform.setPosition(pf::Vec3(gap, 0.11f, 0.0f));
        // Gives the computer the ball, so that winning it must also take the carrier role from
        // this footballer.
        ai->isAiplayer = true;
        f.step();

        const bool takes = gap < 0.3f;
        EXPECT_EQ(chaser->isPlayer, takes);
        // The two roles exclude each other: the chaser either becomes the carrier and stops
        // chasing, or stays a chaser.
        EXPECT_EQ(chaser->isFPlayer, !takes);
        EXPECT_FALSE(chaser->isTakingBallDelay);
        EXPECT_EQ(f.man->ball_haved_side_now, takes ? possession::UserSide : possession::ComputerSide);
        if (takes) {
            EXPECT_EQ(state(chaser), "take");
        }
        f.step();
        EXPECT_EQ(ai->isAiplayer, !takes);  // the computer's carrier obeys in its next step
    }
}

TEST(Replay, FootballersFreezeAndWakeAfterwards) {
    Pitch f;
    player* p = f.addPlayer("Carrier", true, pf::Vec3(0.0f));
    p->isPlayer = true;
    f.start();
    f.man->isReplay = true;
    pf::input().setAxis("Vertical", 1.0f);
    // Steering and a pass are both requested during the replay, so a missing path and an unchanged
    // kick count show that input is ignored.
    pf::input().press(keys::Pass);
    const int kicks = f.kicks();
    f.step();
    EXPECT_FALSE(p->agent->enabled);
    EXPECT_FALSE(p->agent->hasPath());
    // Freezing must not cost the role, or the user would have no carrier when play goes on.
    EXPECT_TRUE(p->isPlayer);
    EXPECT_EQ(f.kicks(), kicks);
    f.man->isReplay = false;
    f.step();
    EXPECT_TRUE(p->agent->enabled);
}

TEST(WinningTheBall, AFreeBallWonByTheChaserLeavesNoOrderBehind) {
    Pitch f;
    player* chaser = f.addPlayer("Chaser", true, pf::Vec3(0.0f, 0.11f, 0.0f));
    player* later = f.addPlayer("AiLater", false, pf::Vec3(10.0f, 0.0f, 0.0f));
    chaser->isFPlayer = true;
    f.start();
    // Within 0.3 of the chaser and with no computer carrier about. An order to free one would find
    // nobody to obey it and would wait for the next to come along.
    f.ballObj->transform.setPosition(pf::Vec3(0.2f, 0.11f, 0.0f));
    f.step();
    ASSERT_TRUE(chaser->isPlayer);
    EXPECT_FALSE(f.man->ordToFreeAIplayer);

    chaser->isPlayer = false;  // a computer footballer wins the ball later and keeps it
    later->isAiplayer = true;
    // Several steps, because a leftover order would be obeyed in the new carrier's own next step
    // and strip the role it has just won.
    f.step(3);
    EXPECT_TRUE(later->isAiplayer);
}

TEST(AnimationBySpeed, AnAnimatorGivenOtherStatesIsReadInThem) {
    Pitch f;
    player* p = f.addPlayer("Mid", true, pf::Vec3(0.0f));
    p->format_position = nullptr;
    f.start();
    p->isCpu = true;
    p->agent->speed = 4.0f;
    // Ratio 2 / 4 = 0.5 picks Walk, which makes the footballer look up its states in the first
    // controller before that is exchanged.
    p->agent->velocity_ = pf::Vec3(2.0f, 0.0f, 0.0f);
    p->animateBySpeed();
    ASSERT_EQ(state(p), "Walk");

    // The same states in the other order: the states found in the first set must not be used.
    pf::AnimatorController reversed = fixture::footballerStates();
    std::reverse(reversed.states.begin(), reversed.states.end());
    p->anim->controller = &reversed;
    // The velocity still asks for Walk, so Shoot survives only if it is recognised as a kick in
    // the new order of states.
    p->anim->play("Shoot");
    p->animateBySpeed();
    EXPECT_EQ(state(p), "Shoot");  // a kick plays to its end
    p->anim->play("Idle");
    p->animateBySpeed();
    EXPECT_EQ(state(p), "Walk");
    // Ratio 4 / 4 = 1 asks for Run, so a second state is checked in the reversed set as well.
    p->agent->velocity_ = pf::Vec3(4.0f, 0.0f, 0.0f);
    p->animateBySpeed();
    EXPECT_EQ(state(p), "Run");
}

}  // namespace
