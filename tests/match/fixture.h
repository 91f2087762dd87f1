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
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/world.h"
#include "players/player.h"

struct MatchFixture {
    pf::World w;
    Manager* m = nullptr;
    pf::GameObject* ballObj = nullptr;
    pf::GameObject* exitPoint = nullptr;
    pf::GameObject* centre = nullptr;
    std::vector<player*> right, left;   // the right and left groups
    std::vector<pf::GameObject*> slots; // obj slots 0..20
    std::vector<pf::AudioSource*> sounds;
    FollowOnZ* followR = nullptr;
    FollowOnZ* followL = nullptr;
    std::vector<std::string> log;

    explicit MatchFixture(int perGroup = 3) {
        pf::setPrefs(pf::Prefs{});
        pf::log::setSink([this](pf::log::Level, std::string_view text) { log.emplace_back(text); });
        w.create("pitch")->add<pf::NavSurface>()->size = {60.0f, 0.0f, 80.0f};

        auto* manObj = w.create("manager");
        m = manObj->add<Manager>();
        ballObj = w.create("ball", "Ball");
        m->target = &ballObj->transform;
        m->Ball_obj = ballObj;
        m->Ball_trans = &ballObj->transform;
        m->Ball_Rep = w.create("replay ball");
        m->Ball_Rep->add<pf::MeshRenderer>()->mesh = "ball";
        m->Ball_fobj = w.create("dummy ball");
        exitPoint = w.create("parking");
        exitPoint->transform.setPosition({40.0f, 0.0f, 0.0f});
        m->exitBallPoss = &exitPoint->transform;
        centre = w.create("centre spot");
        centre->transform.setPosition({0.0f, 0.0f, 1.0f});
        m->centerPoss = &centre->transform;
        m->GateRG = &w.create("gate R")->transform;
        m->GateLG = &w.create("gate L")->transform;
        m->arrowPlayer = w.create("arrow player");
        m->arrowFPlayer = w.create("arrow chaser");
        m->Drible_up_point = &w.create("dribble up")->transform;
        m->Drible_dn_point = &w.create("dribble down")->transform;
        followR = quietComponent<FollowOnZ>(m->fozr = w.create("follow R"));
        followL = quietComponent<FollowOnZ>(m->fozl = w.create("follow L"));
        for (int n = 0; n < objSlot::Count; ++n) {
            slots.push_back(w.create("slot " + std::to_string(n)));
            slots.back()->setActive(false);
        }
        m->obj = slots;
        for (int n = 0; n < audSlot::Count; ++n) sounds.push_back(w.create("aud " + std::to_string(n))->add<pf::AudioSource>());
        m->aud = sounds;

        for (int i = 0; i < perGroup; ++i) {
            right.push_back(footballer("R" + std::to_string(i), true, {-3.0f - 2.0f * i, 0.0f, -8.0f}));
            left.push_back(footballer("L" + std::to_string(i), false, {3.0f + 2.0f * i, 0.0f, 8.0f}));
            m->agentsRG.push_back(right.back()->agent);
            m->agentsLG.push_back(left.back()->agent);
        }
    }
    ~MatchFixture() { pf::log::setSink(nullptr); }

    // A component whose own creation and per-frame calls never run.
    template <class T> T* quietComponent(pf::GameObject* o) {
        T* c = o->add<T>();
        c->awoken = true;
        c->enabled = false;
        return c;
    }

    player* footballer(const std::string& name, bool rightGroup, pf::Vec3 at) {
        auto* o = w.create(name);
        o->transform.setPosition(at);
        auto* agent = o->add<pf::NavAgent>();
        auto* p = quietComponent<player>(o);
        p->agent = agent;
        p->Name = name;
        p->isRG = rightGroup;
        p->isLG = !rightGroup;
        p->_man = m;
        auto* place = w.create(name + " place");
        place->transform.setPosition(at);
        p->format_position = &place->transform;
        return p;
    }

    void start() { ASSERT_TRUE(w.start()); }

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
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : log) n += l == line;
        return n;
    }
};
