#pragma once
// The ball part with its restart spots, facing points and corner cameras, a match manager wired by
// hand (kept inactive, so its own frame loop stays out of the way) and trigger volumes built on
// demand: a tagged, named object is all that a trigger entry reads.
#include <string>
#include <vector>

#include "ball/ball.h"
#include "match/manager.h"
#include "platform/world.h"

struct BallFixture {
    pf::World world;
    Manager* man = nullptr;
    ball* part = nullptr;

    BallFixture() {
        pf::GameObject* manObj = world.create("Manager");
        manObj->setActive(false);
        man = manObj->add<Manager>();
        part = world.create("Ball", "Ball")->add<ball>();
        part->_man = man;
        man->_ball = part;
        for (int i = 0; i < 13; ++i)
            part->allOutPoints.push_back(&world.create("out_" + std::to_string(i))->transform);
        for (int i = 0; i < 6; ++i)
            part->allKornerPoints.push_back(&world.create("korner_" + std::to_string(i))->transform);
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
