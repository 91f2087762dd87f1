#pragma once
// A small match world for the manager's tests: a walkable pitch, the Manager with its registry
// wired by hand, two groups of footballers (navigation agent + player) and the ball at the origin.
// The footballers' own behaviour is switched off, so their flags change only through the manager;
// the following groups' behaviour is switched off too, so their isDefult stays as set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cameras/cameras.h"
#include "match/manager.h"
#include "platform/nav.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/world.h"
#include "players/player.h"
#include "support/log_capture.h"
#include "support/world_builder.h"

struct MatchFixture {
    pf::World w;
    support::WorldBuilder build{w};
    support::LogCapture log;
    Manager* m = nullptr;
    pf::GameObject* ballObj = nullptr;
    pf::GameObject* exitPoint = nullptr;
    pf::GameObject* centre = nullptr;
    std::vector<player*> right, left;   // the right and left groups
    std::vector<pf::GameObject*> slots; // obj slots 0..20
    std::vector<pf::AudioSource*> sounds;
    FollowOnZ* followR = nullptr;
    FollowOnZ* followL = nullptr;

    explicit MatchFixture(int perGroup = 3) {
        pf::setPrefs(pf::Prefs{});
        w.create("pitch")->add<pf::NavSurface>()->size = {60.0f, 0.0f, 80.0f};

        m = build.addManager("manager", support::ManagerRole::Live);
        ballObj = build.addBall(m, {.tag = "Ball", .part = false});
        m->target = &ballObj->transform;
        m->Ball_Rep = w.create("replay ball");
        m->Ball_Rep->add<pf::MeshRenderer>()->mesh = "ball";
        m->Ball_fobj = w.create("dummy ball");
        exitPoint = build.addObject("parking", {40.0f, 0.0f, 0.0f});
        m->exitBallPoss = &exitPoint->transform;
        centre = build.addObject("centre spot", {0.0f, 0.0f, 1.0f});
        m->centerPoss = &centre->transform;
        build.addGoals(m, pf::Vec3(0.0f), pf::Vec3(0.0f));
        build.addArrows(m);
        m->Drible_up_point = build.addPoint("dribble up");
        m->Drible_dn_point = build.addPoint("dribble down");
        followR = quietComponent<FollowOnZ>(m->fozr = w.create("follow R"));
        followL = quietComponent<FollowOnZ>(m->fozl = w.create("follow L"));
        slots = build.addSlots(m, false);
        sounds = build.addSounds(m);

        for (int i = 0; i < perGroup; ++i) {
            // Names are appended rather than concatenated: GCC 12 warns falsely about "R" + text here.
            std::string r = "R", l = "L";
            r += std::to_string(i);
            l += std::to_string(i);
            right.push_back(footballer(r, true, {-3.0f - 2.0f * i, 0.0f, -8.0f}));
            left.push_back(footballer(l, false, {3.0f + 2.0f * i, 0.0f, 8.0f}));
        }
    }

    // A component whose own creation and per-frame calls never run.
    template <class T> T* quietComponent(pf::GameObject* o) { return build.addQuiet<T>(o); }

    player* footballer(const std::string& name, bool rightGroup, pf::Vec3 at) {
        return build.addFootballer(m, {.name = name, .rightGroup = rightGroup, .at = at, .formation = at, .quiet = true});
    }

    void start() { build.start(); }

    // Fills the side lists as the kick-off does (the user plays the right group) and lets play run.
    void sides(int mySide = 1) {
        m->mySide = mySide;
        m->startRoutine(m->setLatSettingForStartGame());
        m->updelay = true;
    }

    void run(double seconds) {
        const long frames = std::lround(seconds * 60.0);
        for (long i = 0; i < frames; ++i) w.step(1.0 / 60.0);
    }
    void frame() { w.step(1.0 / 60.0); }

    static void place(player* p, pf::Vec3 at) { p->gameObject->transform.setPosition(at); }
    pf::Vec3 ballAt() const { return ballObj->transform.position(); }
    bool shown(int n) const { return slots[n]->activeSelf(); }
    uint64_t whistles() const { return sounds[0]->generation; }
    int count(const std::string& line) const { return log.count(line); }
};
