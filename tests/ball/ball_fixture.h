#pragma once
// The ball part with its restart spots, facing points and corner cameras, a match manager wired by
// hand (kept inactive, so its own frame loop stays out of the way) and trigger volumes built on
// demand: a tagged, named object is all that a trigger entry reads.
#include <string>
#include <vector>

#include "ball/ball.h"
#include "match/manager.h"
#include "platform/world.h"
#include "support/world_builder.h"

struct BallFixture {
    pf::World world;
    support::WorldBuilder build{world};
    Manager* man = nullptr;
    ball* part = nullptr;

    BallFixture() {
        man = build.addManager("Manager", support::ManagerRole::Held);
        build.addBall(man, {.tag = "Ball", .known = false});
        part = man->_ball;
        for (int i = 0; i < 13; ++i) part->allOutPoints.push_back(build.addPoint("out_" + std::to_string(i)));
        for (int i = 0; i < 6; ++i) part->allKornerPoints.push_back(build.addPoint("korner_" + std::to_string(i)));
        for (int i = 0; i < 4; ++i) part->allKornercamera.push_back(world.create("kncam_" + std::to_string(i)));
        world.start();
    }

    pf::GameObject* volume(const std::string& tag, const std::string& name) {
        return world.create(name, tag);
    }
    void enter(const std::string& tag, const std::string& name) { part->onTriggerEnter(*volume(tag, name)); }
    // Play resumed: the stop flags that a restart clears.
    void resume() {
        man->waiting = false;
        man->isOut = false;
        man->isKorner = false;
        man->ball_haved_side_now = possession::UserSide;
    }
};
