#pragma once
// A small pitch for footballer tests: a manager (on an inactive object, so only its fields and
// operations take part), the commentary, the real ball with a physics body, both goals, the
// markers and any number of footballers with an agent, an animator and their fake balls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/seda.h"
#include "ball/ball.h"
#include "match/manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/world.h"
#include "players/player.h"
#include "support/world_builder.h"

namespace fixture {

inline constexpr double kFrame = 0.01;

// Seconds each animation state lasts; kicks are long so a test can see who replaces them.
inline pf::AnimatorController footballerStates() {
    pf::AnimatorController c;
    c.name = "footballer";
    c.defaultState = "Idle";
    const std::pair<const char*, float> states[] = {
        {"Idle", 1.0f},  {"Walk", 1.0f},   {"Run", 1.0f},    {"Pass", 5.0f},  {"Shoot", 5.0f},
        {"out", 5.0f},   {"take", 0.5f},   {"Happy1", 2.0f}, {"Happy2", 2.0f}, {"Happy3", 2.0f},
        {"Happy4", 2.0f}, {"Sad1", 2.0f},  {"Sad2", 2.0f},
    };
    for (auto& [name, length] : states) {
        pf::AnimState s;
        s.name = name;
        s.hash = pf::fullPathHash(name);
        s.length = length;
        c.states.push_back(s);
    }
    return c;
}

struct Pitch {
    pf::World world;
    support::WorldBuilder build{world};
    pf::AnimatorController states = footballerStates();

    Manager* man = nullptr;
    seda* sed = nullptr;
    ball* ballPart = nullptr;
    pf::GameObject* ballObj = nullptr;
    pf::Rigidbody* body = nullptr;
    pf::AudioSource* kick = nullptr;
    pf::Transform* gateR = nullptr;  // the goal the user side attacks
    pf::Transform* gateL = nullptr;  // the goal the computer side attacks
    std::vector<player*> players;

    // Clip names started on the commentary source, in order ("line 21", "Ali excited", ...).
    std::vector<std::string> heard;
    bool keepSilent = false;  // stop the commentary at once after each start

    explicit Pitch(bool ballHasBody = true) {
        pf::random::seed(20240611);
        pf::input() = pf::Input{};

        pf::GameObject* ground = world.create("Ground");
        ground->add<pf::NavSurface>()->size = pf::Vec3(50.0f, 0.0f, 110.0f);
        auto* floor = ground->add<pf::BoxCollider>();
        floor->center = pf::Vec3(0.0f, -0.5f, 0.0f);
        floor->size = pf::Vec3(200.0f, 1.0f, 200.0f);

        man = build.addManager("Manager", support::ManagerRole::Held);

        pf::GameObject* voice = world.create("Seda");
        sed = voice->add<seda>();
        sed->snd = voice->add<pf::AudioSource>();
        sed->_man = man;
        for (int i = 0; i < 67; ++i) sed->clips.push_back(clip("line " + std::to_string(i), 1.0f));
        man->_sed = sed;

        ballObj = build.addBall(man, {.at = pf::Vec3(0.0f, 0.11f, 0.0f), .mesh = "ball", .body = ballHasBody});
        body = ballObj->get<pf::Rigidbody>();
        ballPart = man->_ball;

        build.addGoals(man, pf::Vec3(0.0f, 1.0f, 50.0f), pf::Vec3(0.0f, 1.0f, -50.0f));
        gateR = man->GateRG;
        gateL = man->GateLG;
        man->GateToShootPlayer = gateR;
        man->GateToShootAI = gateL;
        man->exitBallPoss = point("Parking", pf::Vec3(60.0f, 0.0f, 0.0f));
        man->centerPoss = point("Centre", pf::Vec3(0.0f));
        build.addArrows(man);

        kick = world.create("Kick")->add<pf::AudioSource>();
        kick->clip = clip("kick", 0.2f);
        man->au_kick = kick;

        pf::setSoundHook([this](const pf::AudioSource& src) {
            if (&src != sed->snd) return;
            heard.push_back(src.clip->name);
            if (keepSilent) sed->snd->stop();
        });
    }
    ~Pitch() { pf::setSoundHook({}); }
    Pitch(const Pitch&) = delete;
    Pitch& operator=(const Pitch&) = delete;

    const pf::AudioClip* clip(const std::string& name, float seconds) { return build.addClip(name, seconds); }
    pf::Transform* point(const std::string& name, pf::Vec3 at) { return build.addPoint(name, at); }

    // A footballer of the right group (rightGroup) or the left group, facing +z.
    player* addPlayer(const std::string& name, bool rightGroup, pf::Vec3 at) {
        player* p = build.addFootballer(man, {.name = name,
                                              .rightGroup = rightGroup,
                                              .at = at,
                                              .formation = at + pf::Vec3(0.0f, 0.0f, 3.0f),
                                              .states = &states});
        pf::GameObject* o = p->gameObject;
        p->Number = std::to_string(players.size() + 1);
        p->_sed = sed;

        p->BallFake = world.create(name + " fake ball");
        p->BallFake->add<pf::MeshRenderer>()->mesh = "ball";
        p->BallFake->transform.setParent(&o->transform);
        p->BallFake->transform.setLocalPosition(pf::Vec3(0.0f, 0.11f, 0.5f));
        p->BallFakeOut = world.create(name + " hands ball");
        p->BallFakeOut->add<pf::MeshRenderer>()->mesh = "ball";
        p->BallFakeOut->transform.setParent(&o->transform);
        p->BallFakeOut->transform.setLocalPosition(pf::Vec3(0.0f, 2.0f, 0.2f));

        auto* calm = o->add<pf::AudioSource>();
        calm->clip = clip(name + " calm", 1.0f);
        auto* excited = o->add<pf::AudioSource>();
        excited->clip = clip(name + " excited", 1.0f);
        p->auNameNormal = calm;
        p->auNameHight = excited;

        players.push_back(p);
        return p;
    }

    void start() { build.start(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(kFrame);
    }
    double now() const { return world.time.time; }
    // Steps until game time reaches `t`.
    void runUntil(double t) { build.runUntil(t, kFrame); }
    void runFor(double seconds) { runUntil(now() + seconds); }

    int kicks() const { return int(kick->generation); }
    bool heardLine(int position) const { return count("line " + std::to_string(position)) > 0; }
    int count(const std::string& clipName) const { return int(std::count(heard.begin(), heard.end(), clipName)); }
};

inline const std::string& state(const player* p) { return p->anim->currentName(); }

}  // namespace fixture
