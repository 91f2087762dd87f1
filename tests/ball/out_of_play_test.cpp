// Touch-line and goal-line exits: restart spots, latches and the stop of play.
#include <gtest/gtest.h>

#include <limits>

#include "ball_fixture.h"
#include "platform/physics.h"

namespace {

// Sends the ball over the lines, by named trigger volumes and by positions outside the world, and
// checks the restart spot and the stop of play. The first exit sets a latch, once_ob for the touch
// line or once_kb for the goal line, along with the manager's stop flags, and further exits are
// ignored while it is set. The fixture's resume() clears the manager's flags but not the latches,
// so a test that wants another exit resets the latch itself.
TEST(BallOut, EachTouchLineStretchPicksItsThrowInPoint) {
    BallFixture f;
    for (int n = 1; n <= 12; ++n) {
        f.resume();
        f.part->once_ob = false;
        f.enter("OutBox", "OB_" + std::to_string(n));
        // The stretch number is the index itself, so OB_12 needs a thirteenth point and point 0
        // goes unused here.
        EXPECT_EQ(f.part->outPoint, f.part->allOutPoints[size_t(n)]) << n;
        EXPECT_TRUE(f.man->isOut);
        EXPECT_TRUE(f.man->waiting);
        EXPECT_EQ(f.man->ball_haved_side_now, possession::DeadBall);
    }
}

TEST(BallOut, UnknownStretchNamesKeepThePreviousPointButStillStopPlay) {
    BallFixture f;
    f.enter("OutBox", "OB_5");
    // Wrong case, numbers outside 1 to 12, a trailing space and a missing number: the name has to
    // match exactly.
    for (const char* name : {"ob_5", "OB_13", "OB_0", "OB_1 ", "OB"}) {
        f.resume();
        f.part->once_ob = false;
        f.enter("OutBox", name);
        EXPECT_EQ(f.part->outPoint, f.part->allOutPoints[5]) << name;
        EXPECT_EQ(f.part->pointName, name);
        EXPECT_TRUE(f.man->isOut);
        EXPECT_TRUE(f.man->waiting);
    }
}

TEST(BallOut, TouchLineLatchIgnoresTheNextStretchUntilTheThrowIn) {
    BallFixture f;
    f.enter("OutBox", "OB_3");
    // once_ob is still set after this, so the flags that stay false below prove that the latch
    // turned OB_4 away.
    f.resume();
    f.enter("OutBox", "OB_4");
    EXPECT_EQ(f.part->outPoint, f.part->allOutPoints[3]);
    EXPECT_EQ(f.part->pointName, "OB_3");
    EXPECT_FALSE(f.man->isOut);    // no second stop of play, so no second whistle
    EXPECT_FALSE(f.man->waiting);
    EXPECT_EQ(f.man->ball_haved_side_now, possession::UserSide);

    f.part->once_ob = false;  // the throw-in routine re-arms it
    f.enter("OutBox", "OB_4");
    EXPECT_EQ(f.part->outPoint, f.part->allOutPoints[4]);
    EXPECT_TRUE(f.man->isOut);
}

// A ball crossing at the corner of the pitch enters both kinds of volume: only the first one
// entered restarts play, whichever kind it is.
TEST(BallOut, AnExitOverBothLinesAtOnceIsOneRestart) {
    for (bool goalLineFirst : {true, false}) {
        SCOPED_TRACE(goalLineFirst ? "goal line first" : "touch line first");
        BallFixture f;
        if (goalLineFirst) {
            f.enter("KornerBox", "KN_Ld");
            f.enter("OutBox", "OB_7");
        } else {
            f.enter("OutBox", "OB_7");
            f.enter("KornerBox", "KN_Ld");
        }
        EXPECT_EQ(f.man->isKorner, goalLineFirst);
        EXPECT_EQ(f.man->isOut, !goalLineFirst);
        EXPECT_EQ(f.part->once_kb, goalLineFirst);
        EXPECT_EQ(f.part->once_ob, !goalLineFirst);
        EXPECT_TRUE(f.man->waiting);
    }
}

// spot and facing index allKornerPoints, camera indexes allKornercamera, and end is the expected
// kornerSideDoo. KN_Ru, for example, gives spot 1, facing point 4, camera 1 and end 1; the two
// corners of an end share their facing point.
struct CornerCase {
    const char* name;
    int spot, facing, camera, end;
};

class CornerChoice : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CornerChoice, PicksSpotFacingPointCameraAndEnd) {
    const CornerCase c = GetParam();
    BallFixture f;
    // Starting from the opposite end makes the check fail if the entry does not write the value.
    f.man->kornerSideDoo = 1 - c.end;
    f.enter("KornerBox", c.name);
    EXPECT_EQ(f.part->kornerPoint, f.part->allKornerPoints[size_t(c.spot)]);
    EXPECT_EQ(f.part->KornerRotePoint, f.part->allKornerPoints[size_t(c.facing)]);
    EXPECT_EQ(f.part->KornerCamera, f.part->allKornercamera[size_t(c.camera)]);
    EXPECT_EQ(f.man->kornerSideDoo, c.end);
    EXPECT_TRUE(f.man->isKorner);
    EXPECT_TRUE(f.man->isKornerFix);
    EXPECT_TRUE(f.man->waiting);
    EXPECT_EQ(f.man->ball_haved_side_now, possession::DeadBall);
    EXPECT_FALSE(f.man->isOut);
}

INSTANTIATE_TEST_SUITE_P(Corners, CornerChoice,
                         ::testing::Values(CornerCase{"KN_Ru", 1, 4, 1, 1}, CornerCase{"KN_Rd", 0, 4, 0, 1},
                                           CornerCase{"KN_Lu", 3, 5, 3, 0}, CornerCase{"KN_Ld", 2, 5, 2, 0}));

TEST(BallOut, UnknownGoalLineNameAndLatchedEntriesChangeNoChoice) {
    BallFixture f;
    f.enter("KornerBox", "KN_Ld");
    f.resume();
    f.enter("KornerBox", "KN_Ru");  // latched: ignored
    EXPECT_EQ(f.part->kornerPoint, f.part->allKornerPoints[2]);
    EXPECT_EQ(f.man->kornerSideDoo, 0);
    EXPECT_FALSE(f.man->isKorner);

    f.part->once_kb = false;
    f.enter("KornerBox", "kn_ru");  // not a name of the table
    EXPECT_EQ(f.part->kornerPoint, f.part->allKornerPoints[2]);
    EXPECT_EQ(f.part->KornerCamera, f.part->allKornercamera[2]);
    EXPECT_EQ(f.man->kornerSideDoo, 0);
    // An unknown name keeps the old choices but still stops play for a corner.
    EXPECT_TRUE(f.man->isKorner);
}

TEST(BallOut, CornerCamerasGoOffOneSecondAfterTheKick) {
    BallFixture f;
    f.part->offAllKNcamerasDely();
    f.world.step(0.9);
    for (auto* cam : f.part->allKornercamera) EXPECT_TRUE(cam->activeSelf());
    f.world.step(0.2);
    for (auto* cam : f.part->allKornercamera) EXPECT_FALSE(cam->activeSelf());
}

TEST(BallOut, OtherTagsAreNotExits) {
    BallFixture f;
    // Both names are valid stretches, so it is the tag, compared with its case, that turns these
    // entries away.
    f.enter("Untagged", "OB_1");
    f.enter("outbox", "OB_2");
    EXPECT_EQ(f.part->outPoint, nullptr);
    EXPECT_FALSE(f.part->once_ob);
    EXPECT_FALSE(f.man->waiting);
    EXPECT_EQ(f.man->ball_haved_side_now, possession::ComputerSide);
}

// Volumes as the scene stands them: a touch-line stretch beside x = 9.5 and a goal-line volume
// beyond z = 15, each a trigger box.
struct LostBallFixture : BallFixture {
    LostBallFixture() {
        // The size is the full extent about the centre: this box spans x 9.6 to 10.6, y 0 to 40
        // and z 9.95 to 15.05, and the next one x 1.1 to 10.5 and z 15.1 to 16.1.
        addVolume("OutBox", "OB_6", {10.1f, 20.0f, 12.5f}, {1.0f, 40.0f, 5.1f});
        addVolume("KornerBox", "KN_Ru", {5.8f, 20.0f, 15.6f}, {9.4f, 40.0f, 1.0f});
        resume();
    }
    void addVolume(const std::string& tag, const std::string& name, pf::Vec3 at, pf::Vec3 size) {
        pf::GameObject* v = volume(tag, name);
        v->transform.setLocalPosition(at);
        auto* box = v->add<pf::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
    }
    // The ball's own step at `at`.
    void ballAt(pf::Vec3 at) {
        part->transform().setLocalPosition(at);
        // Called directly, without a world step, so the outcome comes from the ball's own check
        // and not from a trigger entry.
        part->update();
    }
};

TEST(BallLost, ABallThatLeavesTheWorldGoesOutAtTheLineItLastCrossed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { const char* what; pf::Vec3 lastSeen, lost; bool throwIn; };
    // The expected line is the one whose volume is nearer to lastSeen. From {9.2, 3, 12} the
    // touch-line box is 0.4 away and the goal-line box 3.1, so a ball then lost at a height of 45,
    // above both boxes, is a throw-in.
    const std::vector<Case> cases = {
        {"beyond the ground over the touch line", {9.0f, 6.0f, 11.0f}, {40.0f, -300.0f, 13.0f}, true},
        {"over the touch line, higher than any volume", {9.2f, 3.0f, 12.0f}, {11.0f, 45.0f, 12.0f}, true},
        {"not a number near the goal line", {4.0f, 0.5f, 14.9f}, {nan, nan, nan}, false},
        {"fell through the ground", {3.0f, 0.1f, 14.0f}, {3.0f, -11.0f, 14.0f}, false},
        {"beyond the goal line, over the goal", {0.5f, 2.0f, 14.9f}, {0.5f, 3.0f, 30.0f}, false},
    };
    for (const Case& c : cases) {
        LostBallFixture f;
        f.ballAt(c.lastSeen);
        EXPECT_FALSE(f.man->waiting) << c.what;
        f.ballAt(c.lost);
        EXPECT_TRUE(f.man->waiting) << c.what;
        EXPECT_EQ(f.man->ball_haved_side_now, possession::DeadBall) << c.what;
        EXPECT_EQ(f.part->once_ob, c.throwIn) << c.what;
        EXPECT_EQ(f.part->once_kb, !c.throwIn) << c.what;
        if (c.throwIn) EXPECT_EQ(f.part->outPoint, f.part->allOutPoints[6]) << c.what;
        else EXPECT_EQ(f.part->kornerPoint, f.part->allKornerPoints[1]) << c.what;
    }
}

// A dead ball may be anywhere (parked under the pitch, in the net): the net leaves it alone.
TEST(BallLost, ADeadBallIsNeverSentOut) {
    LostBallFixture f;
    f.ballAt({0.0f, 0.1f, 0.0f});
    // Each flag is set alone, so either one must be enough to hold the check back.
    for (auto stop : {&Manager::waiting, &Manager::isGool}) {
        f.resume();
        f.man->isGool = false;
        f.man->*stop = true;
        f.ballAt({0.0f, -200.0f, 60.0f});
        // waiting is already true in the first round, so the latches are what show whether the
        // ball was sent out.
        EXPECT_FALSE(f.part->once_ob || f.part->once_kb);
    }
    f.resume();
    f.man->isGool = false;
    // A height of -5 is inside the world while the -11 case above is outside, so the lower limit
    // lies between the two.
    f.ballAt({0.0f, -5.0f, 0.0f});  // parked while a keeper holds it: still inside the world
    EXPECT_FALSE(f.man->waiting);
}

}  // namespace
