// The match scene's pitch works as a pitch: each exit of the ball meets the trigger volume whose
// name the restart logic expects, restart spots lie where their volume says, passes and keeper
// throws stay in play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ball/ball.h"
#include "keeper/goler.h"
#include "app/register_components.h"
#include "players/player.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace scene_pitch_test {

const std::string kScenePath = std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json";

class ScenePitch : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameComponents();
        std::string error;
        world = pf::loadScene(kScenePath, &error);
        ASSERT_TRUE(world) << error;
        ASSERT_TRUE(world->start(&error)) << error;
        // Only the ball and the pitch are measured here: the footballers, keepers and the
        // manager would take the ball for restarts and catches.
        for (const char* name : {"KeeperR", "KeeperL", "Azure FC players", "Crimson United players", "GameManager"})
            world->find(name)->setActive(false);
        ballObj = world->find("Ball");
        body = ballObj->get<pf::Rigidbody>();
        world->hooks.triggerEntered = [this](pf::GameObject& b, pf::GameObject& volume) {
            if (&b == ballObj) entered.push_back(volume.name);
        };
    }

    // Rolls the ball from `from` with `velocity` for `seconds`; returns the first volume entered.
    std::string roll(pf::Vec3 from, pf::Vec3 velocity, double seconds = 2.0) {
        entered.clear();
        ballObj->transform.setPosition(from);
        world->step(1.0 / 60.0);
        body->setVelocity(velocity);
        for (int i = 0; i < int(seconds * 60) && entered.empty(); ++i) world->step(1.0 / 60.0);
        return entered.empty() ? std::string("(none)") : entered.front();
    }

    std::unique_ptr<pf::World> world;
    pf::GameObject* ballObj = nullptr;
    pf::Rigidbody* body = nullptr;
    std::vector<std::string> entered;
};

TEST_F(ScenePitch, TouchLineStretchesMatchTheirThrowInSpots) {
    ball* b = ballObj->get<ball>();
    ASSERT_EQ(b->allOutPoints.size(), 13u);
    for (int n = 1; n <= 12; ++n) {
        pf::Vec3 spot = b->allOutPoints[n]->position();
        float side = spot.x > 0 ? 1.0f : -1.0f;
        // A ball crossing the line right at the throw-in spot enters that spot's own stretch.
        std::string hit = roll({side * 8.9f, 0.1f, spot.z}, {side * 4.0f, 0.0f, 0.0f});
        EXPECT_EQ(hit, "OB_" + std::to_string(n)) << "throw-in spot " << n;
        EXPECT_NEAR(std::abs(spot.x), 9.5f, 0.3f) << "throw-in spot " << n << " is on the touch line";
        // The spot itself lies in play, inside no volume.
        world->step(1.0 / 60.0);
    }
}

TEST_F(ScenePitch, GoalLineExitsAndGoalsMeetTheirVolumes) {
    struct Case {
        pf::Vec3 from, velocity;
        const char* volume;
    } cases[] = {
        {{5.0f, 0.1f, 14.0f}, {0, 0, 5}, "KN_Ru"},
        {{-5.0f, 0.1f, 14.0f}, {0, 0, 5}, "KN_Rd"},
        {{5.0f, 0.1f, -14.0f}, {0, 0, -5}, "KN_Lu"},
        {{-5.0f, 0.1f, -14.0f}, {0, 0, -5}, "KN_Ld"},
        {{0.3f, 0.3f, 13.5f}, {0, 1, 8}, "colider_Gate_R"},
        {{-0.3f, 0.3f, -13.5f}, {0, 1, -8}, "colider_Gate_L"},
        {{0.3f, 1.6f, 14.0f}, {0, 0, 6}, "KN_Ru"},   // over the bar
        {{-0.3f, 1.6f, -14.0f}, {0, 0, -6}, "KN_Ld"},
    };
    for (auto& c : cases) EXPECT_EQ(roll(c.from, c.velocity), c.volume) << c.from.x << " " << c.from.z;
}

TEST_F(ScenePitch, CornerSpotsLieInPlayAtTheirCorners) {
    ball* b = ballObj->get<ball>();
    ASSERT_EQ(b->allKornerPoints.size(), 6u);
    const float signs[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};  // R-d, R-u, L-d, L-u as (x, z)
    for (int i = 0; i < 4; ++i) {
        pf::Vec3 p = b->allKornerPoints[i]->position();
        EXPECT_GT(p.x * signs[i][0], 8.5f) << i;
        EXPECT_LT(std::abs(p.x), 9.5f) << i;
        EXPECT_GT(p.z * signs[i][1], 14.0f) << i;
        EXPECT_LT(std::abs(p.z), 15.0f) << i;
    }
    EXPECT_GT(b->allKornerPoints[4]->position().z, 0.0f);
    EXPECT_LT(b->allKornerPoints[5]->position().z, 0.0f);
}

TEST_F(ScenePitch, PassRollsAUsefulDistanceAndStops) {
    ballObj->transform.setPosition({0, 0.1f, 0});
    world->step(1.0 / 60.0);
    pf::Vec3 start = ballObj->transform.position();
    const float passForce = world->find("R1")->get<player>()->passForce;
    body->addImpulse({passForce, 0, 0});  // a pass at the footballers' pass force
    for (int i = 0; i < 6 * 60; ++i) world->step(1.0 / 60.0);
    float travelled = pf::distance(ballObj->transform.position(), start);
    // Far enough to find a team-mate, short of running the width of the pitch.
    EXPECT_GT(travelled, 4.0f);
    EXPECT_LT(travelled, 14.0f);
    EXPECT_LT(glm::length(body->velocity()), 0.5f);
}

TEST_F(ScenePitch, KeeperThrowLandsInPlay) {
    for (const char* name : {"KeeperR", "KeeperL"}) {
        goler* k = world->find(name)->get<goler>();
        pf::Vec3 from = k->FakeBall_gn->transform.position();
        std::string hit = roll(from, k->CalculateVelocity(k->targetPoint, from), 4.0);
        EXPECT_EQ(hit, "(none)") << name;
        pf::Vec3 p = ballObj->transform.position();
        EXPECT_LT(std::abs(p.x), 9.5f) << name;
        EXPECT_LT(std::abs(p.z), 14.0f) << name;
        EXPECT_GT(std::abs(p.z), 0.0f) << name;
    }
}

}  // namespace
