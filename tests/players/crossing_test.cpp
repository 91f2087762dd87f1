// Crosses that find someone: with the user's carrier wide in the attacking third two team-mates
// run to the posts, and a cross aims at the team-mate in the box.
#include <gtest/gtest.h>

#include "match/fixture.h"
#include "players/crossing.h"

TEST(Crossing, TwoTeamMatesRunToThePostsOnlyWhileTheCarrierIsWideInTheAttackingThird) {
    struct Case { const char* what; pf::Vec3 carrier; bool runs; };
    for (Case c : {Case{"wide, near the line", {6.0f, 0.0f, -4.0f}, true}, Case{"central", {1.0f, 0.0f, -4.0f}, false},
                   Case{"wide, far out", {6.0f, 0.0f, -14.0f}, false}}) {
        SCOPED_TRACE(c.what);
        MatchFixture f(4);
        f.start();
        f.sides(1);
        f.frame();
        ASSERT_NE(f.m->GateToShootPlayer, nullptr);
        const pf::Vec3 goal = f.m->GateToShootPlayer->position();
        player* carrier = f.right[0];
        MatchFixture::place(carrier, goal + c.carrier);
        carrier->isPlayer = true;
        f.m->ball_haved_side_now = possession::UserSide;
        f.m->waiting = false;
        for (player* p : f.right) p->agent->setDestination(p->transform().position());
        runIntoTheBox(*f.m);
        int atPosts = 0;
        for (player* p : f.right) {
            if (p == carrier) continue;
            const pf::Vec3 d = p->agent->destination();
            atPosts += std::fabs(d.x - goal.x) < 2.0f && std::fabs(d.z - goal.z) < 5.0f ? 1 : 0;
        }
        EXPECT_EQ(atPosts, c.runs ? 2 : 0);
    }
}

TEST(Crossing, ACrossAimsAtTheTeamMateInTheBoxNearestTheGoal) {
    MatchFixture f(4);
    f.start();
    f.sides(1);
    f.frame();
    const pf::Vec3 goal = f.m->GateToShootPlayer->position();
    player* crosser = f.right[0];
    MatchFixture::place(crosser, goal + pf::Vec3(7.0f, 0.0f, -3.0f));
    MatchFixture::place(f.right[1], goal + pf::Vec3(1.0f, 0.0f, -5.0f));   // in the box
    MatchFixture::place(f.right[2], goal + pf::Vec3(-1.0f, 0.0f, -3.0f));  // in the box, nearer the goal
    MatchFixture::place(f.right[3], goal + pf::Vec3(0.0f, 0.0f, -14.0f));  // far out
    pf::Vec3 at;
    ASSERT_TRUE(crossTarget(*f.m, *crosser, goal, true, &at));
    EXPECT_NEAR(at.x, goal.x - 1.0f, 1e-4f);
    EXPECT_NEAR(at.z, goal.z - 3.0f, 1e-4f);
    // Nobody in the box: a cross that needs a man has none; one that does not goes to the box.
    for (int i : {1, 2}) MatchFixture::place(f.right[size_t(i)], goal + pf::Vec3(0.0f, 0.0f, -14.0f));
    EXPECT_FALSE(crossTarget(*f.m, *crosser, goal, true, &at));
    ASSERT_TRUE(crossTarget(*f.m, *crosser, goal, false, &at));
    EXPECT_NEAR(std::fabs(at.z - goal.z), 4.0f, 1e-4f);
}
