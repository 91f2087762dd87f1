// With the match scene's footballers (their agents' size, speed and stopping distance), a
// computer chaser sent after a user carrier who stands still reaches the ball and wins it, from
// whichever side it comes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "match/manager.h"
#include "app/register_components.h"
#include "platform/nav.h"
#include "platform/scene.h"
#include "players/player.h"

namespace scene_tackle_test {

const std::string kScenePath = std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json";

struct Duel {
    std::unique_ptr<pf::World> world;
    Manager* m = nullptr;
    player* carrier = nullptr;
    player* chaser = nullptr;

    // Only the two footballers, the ball and the manager's per-frame checks take part: the
    // chase logic of the match has not started (no side setup), the keepers stand aside.
    Duel(pf::Vec3 carrierAt, float carrierYaw, pf::Vec3 chaserAt) {
        registerGameComponents();
        std::string error;
        world = pf::loadScene(kScenePath, &error);
        EXPECT_TRUE(world) << error;
        if (!world) return;
        EXPECT_TRUE(world->start(&error)) << error;
        for (const char* name : {"KeeperR", "KeeperL"}) world->find(name)->setActive(false);
        m = world->find("GameManager")->get<Manager>();
        for (pf::NavAgent* a : m->agentsRG)
            if (a->gameObject->name != "R5") a->gameObject->setActive(false);
        for (pf::NavAgent* a : m->agentsLG)
            if (a->gameObject->name != "L5") a->gameObject->setActive(false);
        carrier = world->find("R5")->get<player>();
        chaser = world->find("L5")->get<player>();
        chaser->isAi = true;
        m->mySide = 1;
        m->agentsPL = {carrier->agent};
        m->agentsAI = {chaser->agent};
        m->waiting = false;

        carrier->transform().setPosition(carrierAt);
        carrier->transform().setRotation(pf::lookRotation({std::sin(carrierYaw), 0.0f, std::cos(carrierYaw)}));
        chaser->transform().setPosition(chaserAt);
        carrier->isPlayer = true;
        m->ball_haved_side_now = 1;
        world->step(1.0 / 60.0);

        // The computer's tackle cycle sends its chaser as it does in a match.
        m->currentActiveAgentAI = chaser->agent;
        chaser->agent->speed = m->desiredSpeed;
        m->isFollowingBallWithAI = true;
    }
};

TEST(SceneTackle, AChaserThatReachesAStandingCarrierWinsTheBall) {
    const pf::Vec3 carrierAt{2.0f, 0.0f, 3.0f};
    // Approaches from in front of the carrier, from either side, from behind and diagonally.
    for (float angle : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f}) {
        SCOPED_TRACE(testing::Message() << "chaser comes from " << angle << " degrees off the carrier's facing");
        const float a = angle * 0.017453292f;
        Duel d(carrierAt, 0.3f, carrierAt + 3.0f * pf::Vec3(std::sin(a + 0.3f), 0.0f, std::cos(a + 0.3f)));
        ASSERT_TRUE(d.m);
        // Three units at the chasers' speed take 1.5 s; running round the carrier from behind, more.
        for (int i = 0; i < 3 * 60 && d.m->ball_haved_side_now == 1; ++i) d.world->step(1.0 / 60.0);
        EXPECT_EQ(d.m->ball_haved_side_now, 0) << "the chaser ended " << d.m->DistanceAIF << " from the ball";
        EXPECT_TRUE(d.chaser->isAiplayer);
        d.world->step(1.0 / 60.0);
        EXPECT_FALSE(d.carrier->isPlayer);
    }
}

}  // namespace
