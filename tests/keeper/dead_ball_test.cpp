// The keeper and a dead ball: a catch ends every carry in its own frame, the hand-back leaves a
// goal sequence or a break holding play, and the keeper stands idle through a goal kick.
#include <gtest/gtest.h>

#include "clock/timer_controller.h"
#include "keeper_fixture.h"
#include "players/player.h"

namespace dead_ball_test {

constexpr double kDt = 0.02;

// A footballer reduced to its role flags: no behaviour of its own runs.
player* flagsOnly(KeeperFixture& f, const std::string& name, bool rightGroup) {
    pf::GameObject* o = f.world.create(name);
    pf::NavAgent* agent = o->add<pf::NavAgent>();
    player* p = o->add<player>();
    p->awoken = true;
    p->enabled = false;
    (rightGroup ? f.man->agentsRG : f.man->agentsLG).push_back(agent);
    return p;
}

void catchNow(KeeperFixture& f) {
    f.keeperR->distanceBall = 0.5f;
    f.putBall({0.3f, 0.0f, 19.7f});
    f.step(kDt);
    ASSERT_TRUE(f.keeperR->haveBall);
}

TEST(DeadBall, TheCatchEndsEveryCarryInItsOwnFrame) {
    KeeperFixture f(true);
    player* user = flagsOnly(f, "UserCarrier", true);
    player* computer = flagsOnly(f, "ComputerCarrier", false);
    f.start();
    user->isPlayer = true;
    computer->isAiplayer = true;
    f.keeperR->distanceBall = 0.5f;
    f.putBall({0.3f, 0.0f, 19.7f});
    f.keeperR->getBall();  // the catch, as the keeper's frame step makes it
    ASSERT_TRUE(f.man->gollerTakeBall);
    EXPECT_FALSE(user->isPlayer);
    EXPECT_FALSE(computer->isAiplayer);
}

TEST(DeadBall, TheHandBackLeavesAGoalSequenceOrABreakHoldingPlay) {
    struct Case {
        const char* name;
        bool goal, inBreak;
    };
    const Case cases[] = {{"open play", false, false}, {"goal sequence", true, false}, {"half time", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeeperFixture f(true);
        TimerController* tc = f.world.create("clock")->add<TimerController>();
        tc->enabled = false;
        f.man->_tc = tc;
        f.start();
        f.man->waiting = true;
        catchNow(f);
        f.man->isGool = c.goal;
        if (c.inBreak) tc->isHalf = tc->isPaused = tc->once_end = true;
        f.run(4.3, kDt);
        ASSERT_FALSE(f.keeperR->haveBall);
        const bool resumes = !c.goal && !c.inBreak;
        EXPECT_EQ(f.man->waiting, !resumes);
        EXPECT_EQ(f.man->activateFollowing, resumes);
    }
}

TEST(DeadBall, TheKeeperStandsIdleThroughTheGoalKickWait) {
    KeeperFixture f(true);
    f.start();
    // In line with the ball, where the frame step ends early and sets no pose of its own.
    f.putBall({0.0f, 0.0f, 22.0f});
    f.keeperR->anim->play("g_jumpL");  // the dive that sent the ball behind the goal line
    f.man->isNewShootOnAire = true;    // and the shot's window is still open
    f.man->isOutsideR = true;
    for (int i = 0; i < 100 && !f.keeperR->haveBall; ++i) f.step(kDt);
    ASSERT_TRUE(f.keeperR->haveBall);
    while (f.keeperR->haveBall && KeeperFixture::state(f.keeperR) != "g_shootU") {
        ASSERT_EQ(KeeperFixture::state(f.keeperR), "g_Idle") << "at " << f.world.time.time;
        f.step(kDt);
    }
    EXPECT_EQ(KeeperFixture::state(f.keeperR), "g_shootU");
}

}  // namespace
