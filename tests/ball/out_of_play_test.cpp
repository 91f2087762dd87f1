// Touch-line and goal-line exits: restart spots, latches and the stop of play.
#include <gtest/gtest.h>

#include "ball_fixture.h"

namespace {

TEST(BallOut, EachTouchLineStretchPicksItsThrowInPoint) {
    BallFixture f;
    for (int n = 1; n <= 12; ++n) {
        f.resume();
        f.part->once_ob = false;
        f.enter("OutBox", "OB_" + std::to_string(n));
        EXPECT_EQ(f.part->outPoint, f.part->allOutPoints[size_t(n)]) << n;
        EXPECT_TRUE(f.man->isOut);
        EXPECT_TRUE(f.man->waiting);
        EXPECT_EQ(f.man->ball_haved_side_now, possession::DeadBall);
    }
}

TEST(BallOut, UnknownStretchNamesKeepThePreviousPointButStillStopPlay) {
    BallFixture f;
    f.enter("OutBox", "OB_5");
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

struct CornerCase {
    const char* name;
    int spot, facing, camera, end;
};

class CornerChoice : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CornerChoice, PicksSpotFacingPointCameraAndEnd) {
    const CornerCase c = GetParam();
    BallFixture f;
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
    f.enter("Untagged", "OB_1");
    f.enter("outbox", "OB_2");
    EXPECT_EQ(f.part->outPoint, nullptr);
    EXPECT_FALSE(f.part->once_ob);
    EXPECT_FALSE(f.man->waiting);
    EXPECT_EQ(f.man->ball_haved_side_now, possession::ComputerSide);
}

}  // namespace
