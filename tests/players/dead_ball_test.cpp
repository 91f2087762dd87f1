// A dead ball stays dead for the footballers: an exit ends every role, nobody takes the ball while
// play is held or a goal is being celebrated, and no open-play kick is made while play is held.
#include "fixture.h"

using fixture::Pitch;

TEST(DeadBall, AnExitEndsEveryRoleAndTheCarrierNoLongerPinsTheBall) {
    for (const char* tag : {"OutBox", "KornerBox", "gollColider"}) {
        SCOPED_TRACE(tag);
        Pitch f;
        player* carrier = f.addPlayer("Carrier", true, pf::Vec3(0.0f));
        player* chaser = f.addPlayer("Chaser", true, pf::Vec3(-4.0f, 0.0f, 0.0f));
        player* aiChaser = f.addPlayer("AiChaser", false, pf::Vec3(4.0f, 0.0f, 0.0f));
        carrier->isPlayer = true;
        chaser->isFPlayer = true;
        aiChaser->isAiFollower = true;
        f.man->isFollowingBallWithAI = true;
        f.start();
        f.step();
        f.ballPart->onTriggerEnter(*f.world.create("colider_Gate_R", tag));
        for (player* p : f.players) EXPECT_FALSE(p->isPlayer || p->isFPlayer || p->isAiplayer || p->isAiFollower);
        EXPECT_FALSE(f.man->isFollowingBallWithAI);
        // The restart parks the ball; the former carrier's late step leaves it there.
        f.man->Ball_trans->setPosition(f.man->exitBallPoss->position());
        f.step(5);
        const pf::Vec3 at = f.ballObj->transform.position(), parking = f.man->exitBallPoss->position();
        EXPECT_NEAR(glm::length(pf::Vec3(at.x - parking.x, 0.0f, at.z - parking.z)), 0.0f, 1e-4f);
    }
}

TEST(DeadBall, NoOpenPlayKickOfTheComputerWhilePlayIsHeld) {
    struct Case {
        const char* name;
        pf::Vec3 at;  // near the goal the computer attacks (a shot) or far from it (a cross)
        int aiAction;  // 3 lines up passes
    };
    const Case cases[] = {
        {"shot", pf::Vec3(0.0f, 0.0f, -47.0f), 2},
        {"cross", pf::Vec3(0.0f, 0.0f, 20.0f), 1},
        {"pass", pf::Vec3(0.0f, 0.0f, 20.0f), 3},
    };
    for (const Case& c : cases) {
        for (bool held : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (held ? ", play held" : ", open play"));
            Pitch f;
            player* p = f.addPlayer("AiCarrier", false, c.at);
            p->isAi = true;
            p->format_position = nullptr;
            f.keepSilent = true;
            f.start();
            f.man->aiAction = c.aiAction;
            f.man->waiting = held;
            p->isAiplayer = true;
            const int before = f.kicks();
            for (int i = 0; i < 3000 && f.kicks() == before; ++i) {
                if (p->agent) p->agent->resetPath();
                p->transform().setPosition(c.at);
                p->isAiplayer = true;  // a carrier throughout, as if he kept the ball
                f.step();
            }
            EXPECT_EQ(f.kicks() - before, held ? 0 : 1);
        }
    }
}

TEST(DeadBall, NobodyTakesTheBallWhilePlayIsHeldOrAGoalIsCelebrated) {
    struct Case {
        const char* name;
        bool waiting, goal;
    };
    const Case cases[] = {{"open play", false, false}, {"held", true, false}, {"goal sequence", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pitch f;
        player* chaser = f.addPlayer("Chaser", true, pf::Vec3(0.0f, 0.11f, 0.0f));
        chaser->isFPlayer = true;
        f.start();
        f.man->waiting = c.waiting;
        f.man->isGool = c.goal;
        f.ballObj->transform.setPosition(pf::Vec3(0.2f, 0.11f, 0.0f));
        f.step();
        const bool takes = !c.waiting && !c.goal;
        EXPECT_EQ(chaser->isPlayer, takes);
        EXPECT_EQ(f.man->ball_haved_side_now, takes ? 1 : 0);
    }
}
