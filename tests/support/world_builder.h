#pragma once
// Wires a small test world by hand: plain objects and marks, the match manager (live, held or
// quiet), its slot objects and sounds, the ball, the goals and footballers. A test fixture owns the
// world, keeps a builder beside it and states only what its own tests add on top.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/world.h"

struct Manager;
struct player;

namespace support {

// How much of the match manager takes part in a test world.
enum class ManagerRole {
    Live,   // an active object: its creation and frame loop run as in a match
    Held,   // on an inactive object: only its fields and operations take part
    Quiet,  // an active object whose own creation and per-frame calls never run
};

// What the ball object carries.
struct BallSpec {
    std::string tag{};     // "Ball" where trigger volumes or lookups read the tag
    pf::Vec3 at{0.0f};
    std::string mesh{};    // drawn with this mesh; empty: not drawn
    bool body = false;     // a rigid body, so it falls and rolls
    bool part = true;      // the game's ball component, wired both ways to the manager
    bool known = true;     // the manager's Ball_obj and Ball_trans point at it
};

// A footballer: a navigation agent (and an animator when `states` is given) and the player part.
struct FootballerSpec {
    std::string name{};
    bool rightGroup = true;
    pf::Vec3 at{0.0f};
    pf::Vec3 formation{0.0f};                        // where its formation place stands
    const pf::AnimatorController* states = nullptr;  // an animator playing these states
    bool quiet = false;                              // its own creation and per-frame calls never run
};

struct WorldBuilder {
    pf::World& world;
    std::vector<std::unique_ptr<pf::AudioClip>> clips{};  // clips made here, kept as long as the builder

    pf::GameObject* addObject(const std::string& name, pf::Vec3 at = pf::Vec3(0.0f), const std::string& tag = {});
    // An empty object that marks a place; its transform.
    pf::Transform* addPoint(const std::string& name, pf::Vec3 at = pf::Vec3(0.0f));
    // A component whose own creation and per-frame calls never run.
    template <class T> T* addQuiet(pf::GameObject* o) {
        T* c = o->add<T>();
        c->awoken = true;
        c->enabled = false;
        return c;
    }
    const pf::AudioClip* addClip(const std::string& name, float seconds);

    Manager* addManager(const std::string& name, ManagerRole role);
    // The manager's obj slots, one object each, shown or hidden.
    std::vector<pf::GameObject*> addSlots(Manager* man, bool shown);
    // The manager's aud slots, one source each, playing `clip` when given.
    std::vector<pf::AudioSource*> addSounds(Manager* man, const pf::AudioClip* clip = nullptr);
    pf::GameObject* addBall(Manager* man, const BallSpec& spec);
    // Both goals ("GateR" and "GateL") as the manager's GateRG and GateLG.
    void addGoals(Manager* man, pf::Vec3 right, pf::Vec3 left);
    // The arrows over the controlled footballer and the chaser.
    void addArrows(Manager* man);
    // Joins its group's agent list on the manager.
    player* addFootballer(Manager* man, const FootballerSpec& spec);

    void start() { ASSERT_TRUE(world.start()); }
    // Steps by `dt` until game time reaches `t`.
    void runUntil(double t, double dt) {
        while (world.time.time + 1e-9 < t) world.step(dt);
    }
};

}  // namespace support
