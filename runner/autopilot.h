#pragma once
// A bot that plays the user's side through the same joystick axes and buttons a person uses:
// it runs its chaser at the ball (where the carrier is heading, not where it was), with a
// person's reaction time; carries the ball towards the goal it attacks round the defenders in
// its way, keeps off the touch lines, passes to a free team-mate when a defender closes in,
// shoots from a central position near the goal and, on some attacks, goes down a wing and
// crosses into the box.
#include <cstdint>
#include <random>

#include "platform/math.h"

struct Manager;
struct player;

class Autopilot {
public:
    explicit Autopilot(uint64_t seed) : rng_(seed ^ 0x9e3779b97f4a7c15ull) {}
    // Sets pf::input() for the coming frame.
    void apply(Manager& m);

private:
    // What the carrier is doing with the ball.
    enum class Plan { Central, Wing };
    // A kick being lined up: the carrier turns towards `aim` and kicks once it faces it.
    enum class Kick { None, Pass, Cross };

    player* controlled(Manager& m) const;
    void steer(pf::Vec3 dir, bool run);
    void releaseAll();
    void carry(Manager& m, player& p);
    void chase(Manager& m, player& p);
    void newCarry(player& p);
    bool lineUpKick(player& p);
    bool pickPass(Manager& m, player& p, pf::Vec3 goal, pf::Vec3* aim);
    pf::Vec3 runDirection(Manager& m, player& p, pf::Vec3 goal);
    float chance();

    std::mt19937_64 rng_;
    int pendingRelease_ = -1;  // a button pressed last frame, released now
    const player* carrier_ = nullptr;  // the footballer the current plan was made for
    Plan plan_ = Plan::Central;
    float wingSide_ = 1.0f;
    float shootRange_ = 5.0f;
    Kick kick_ = Kick::None;
    pf::Vec3 kickAim_{0.0f};
    int kickFrames_ = 0;         // frames spent lining the kick up
    int carryFrames_ = 0;        // frames since this carry began
    int passCooldown_ = 0;
    const player* chaser_ = nullptr;  // the chaser the autopilot has been steering
    int chaseFrames_ = 0;
    pf::Vec3 chaseDir_{0.0f};
};
