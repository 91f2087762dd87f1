// Orders from the manager, the role flags, return to formation and the name board.
#include "fixture.h"

using fixture::Pitch;

namespace {

// Measures straight-line distance with height included, and returns a bool instead of asserting
// because the tests need both answers: that a destination is the formation spot and that it is
// not.
bool near(pf::Vec3 a, pf::Vec3 b) { return pf::distance(a, b) < 1e-4f; }

}  // namespace

TEST(Roles, OrdersAreObeyedAsTheyStand) {
    Pitch f;
    player* carrier = f.addPlayer("Carrier", true, pf::Vec3(0.0f));
    player* chaser = f.addPlayer("Chaser", true, pf::Vec3(5.0f, 0.0f, 0.0f));
    player* aiChaser = f.addPlayer("AiChaser", false, pf::Vec3(-5.0f, 0.0f, 0.0f));
    f.start();
    carrier->isPlayer = true;
    chaser->isFPlayer = true;
    aiChaser->isAiFollower = true;
    // The hold is on for the first step, so the two break orders have to be obeyed even while the
    // match stands still.
    f.man->waiting = true;
    f.man->ordToBrackPlayer = true;
    f.man->ordToBreakFplayer = true;
    f.step();

    EXPECT_FALSE(carrier->isPlayer);
    EXPECT_FALSE(f.man->ordToBrackPlayer);   // consumed
    EXPECT_FALSE(chaser->isFPlayer);
    EXPECT_TRUE(f.man->ordToBreakFplayer);   // stands until the manager withdraws it
    EXPECT_TRUE(carrier->isCpu && chaser->isCpu);
    EXPECT_TRUE(aiChaser->isAiFollower);     // kept while the match is held

    f.man->waiting = false;
    // Group 0 is the left one, where aiChaser plays. The hold has to go as well: the step before
    // showed that a held match keeps the chase flag.
    f.man->ballGroup = 0;
    f.step();
    EXPECT_FALSE(aiChaser->isAiFollower);    // the left group carries: the chase is over
}

TEST(Roles, GameDrivenFootballersWalkBackOnlyWhileNoChaseRuns) {
    Pitch f;
    player* p = f.addPlayer("Back", true, pf::Vec3(0.0f, 0.0f, 10.0f));
    player* chaser = f.addPlayer("Chaser", true, pf::Vec3(5.0f, 0.0f, 10.0f));
    f.start();
    // The chase flag alone excuses this footballer from walking back; both have a formation spot
    // and go through the same two steps.
    chaser->isFPlayer = true;
    f.step(2);
    EXPECT_TRUE(near(p->agent->destination(), p->format_position->position()));
    EXPECT_FALSE(near(chaser->agent->destination(), chaser->format_position->position()));

    f.man->activateFollowing = true;
    const pf::Vec3 elsewhere(8.0f, 0.0f, 8.0f);
    // A hand-set destination works as a marker: if the walk back ran in one of the next three
    // steps, the formation spot would overwrite it.
    p->agent->setDestination(elsewhere);
    f.step(3);
    EXPECT_TRUE(near(p->agent->destination(), elsewhere));

    f.man->activateFollowing = false;
    // The chase is off again, so the hold is now the only thing that can keep the marker in place.
    f.man->waiting = true;
    f.step(3);
    EXPECT_TRUE(near(p->agent->destination(), elsewhere));
    p->free_defultPoss();  // the kick-off's call ignores the hold
    EXPECT_TRUE(near(p->agent->destination(), p->format_position->position()));
}

TEST(Roles, TheNameBoardShowsTheActiveFootballerOfEachGroup) {
    Pitch f;
    player* right = f.addPlayer("Reza", true, pf::Vec3(0.0f));
    player* left = f.addPlayer("Leyla", false, pf::Vec3(5.0f, 0.0f, 0.0f));
    // Shares Leyla's group and is added after her but has no role flag, so a board that took the
    // last footballer of a group would show the wrong name.
    f.addPlayer("Idle", false, pf::Vec3(-5.0f, 0.0f, 0.0f));
    f.start();
    right->isFPlayer = true;
    left->isAiplayer = true;
    // The board is expected to be filled in during a held step too.
    f.man->waiting = true;
    f.step();
    EXPECT_EQ(f.man->str_name_r, "Reza");
    EXPECT_EQ(f.man->str_number_r, right->Number);
    EXPECT_EQ(f.man->str_name_l, "Leyla");
    EXPECT_EQ(f.man->str_number_l, left->Number);
}
