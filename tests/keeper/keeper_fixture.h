#pragma once
// A goal mouth for goalkeeper tests: a match manager wired by hand (kept inactive, so its own frame
// loop and watchdog stay out of the way), the ball, the parking and dummy balls, and the two
// keepers with their animators, fake balls, dive points and goal cameras.
#include <string>
#include <vector>

#include "ball/ball.h"
#include "keeper/goler.h"
#include "match/manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"
#include "support/log_capture.h"
#include "support/world_builder.h"

struct KeeperFixture {
    pf::World world;
    support::WorldBuilder build{world};
    support::LogCapture log;
    pf::AnimatorController controller;
    Manager* man = nullptr;
    ball* ballPart = nullptr;
    pf::GameObject* ballObj = nullptr;
    pf::GameObject* parking = nullptr;
    pf::GameObject* dummy = nullptr;
    pf::AudioSource* kick = nullptr;
    goler* keeperR = nullptr;
    goler* keeperL = nullptr;

    // `ballHasBody`: the ball carries a rigid body (and falls under gravity unless held).
    explicit KeeperFixture(bool ballHasBody = false) {
        controller.name = "keeper";
        for (const char* s : {"g_Idle", "g_jumpL", "g_jumpR", "g_take", "g_shootU", "g_shootD"})
            controller.states.push_back({s, pf::fullPathHash(s), 1.0f, true});
        controller.defaultState = "g_Idle";

        man = build.addManager("Manager", support::ManagerRole::Held);
        parking = build.addObject("exitBallPoss", {30.0f, 0.0f, 30.0f});
        dummy = world.create("Ball_fobj");
        dummy->add<pf::MeshRenderer>();
        kick = world.create("kick")->add<pf::AudioSource>();

        ballObj = build.addBall(man, {.tag = "Ball", .mesh = "box", .body = ballHasBody});
        ballPart = man->_ball;
        man->Ball_fobj = dummy;
        man->exitBallPoss = &parking->transform;
        man->au_kick = kick;

        keeperR = makeKeeper("keeperR", 20.0f, true);
        keeperL = makeKeeper("keeperL", -20.0f, false);
    }

    goler* makeKeeper(const std::string& name, float z, bool right) {
        pf::GameObject* o = build.addObject(name, {0.0f, 0.0f, z});
        o->add<pf::Animator>()->controller = &controller;
        goler* k = o->add<goler>();
        k->target = &ballObj->transform;
        k->_man = man;
        k->iam_RG = right;
        k->iam_LG = !right;
        k->Name = name;
        k->Number = right ? "1" : "12";
        k->distanceBall = 100.0f;  // no catch before the first measurement
        k->FakeBall_hand = child(name + "_hand", {0.0f, 1.0f, z});
        k->FakeBall_gn = child(name + "_gn", {0.0f, 0.1f, z + (right ? -0.3f : 0.3f)});
        k->rightPoint = build.addPoint(name + "_right", {1.0f, 0.5f, z});
        k->leftPoint = build.addPoint(name + "_left", {-1.0f, 0.5f, z});
        k->camGate = world.create(name + "_cam");
        k->camGate->setActive(false);
        return k;
    }

    // A fake ball: drawn only while the keeper holds it.
    pf::GameObject* child(const std::string& name, pf::Vec3 at) {
        pf::GameObject* o = build.addObject(name, at);
        o->add<pf::MeshRenderer>()->enabled = false;
        return o;
    }

    void start() { world.start(); }
    void step(double dt = 0.02) { world.step(dt); }
    void run(double seconds, double dt = 0.02) {
        for (double t = 0.0; t < seconds - 1e-9; t += dt) world.step(dt);
    }
    void putBall(pf::Vec3 at) { ballObj->transform.setPosition(at); }
    float x(const goler* k) const { return k->transform().position().x; }
    static std::string state(const goler* k) { return k->anim ? k->anim->currentName() : ""; }
    int errorLines() const { return log.count(pf::log::Level::Error); }
};
