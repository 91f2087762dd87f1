#pragma once
// A bot that plays the user's side through the same joystick axes and buttons a person uses:
// it runs its chaser at the ball, carries the ball towards the goal it attacks, passes when a
// defender closes in and shoots from a central position near the goal.
#include <cstdint>
#include <random>

struct Manager;
struct player;

class Autopilot {
public:
    explicit Autopilot(uint64_t seed) : rng_(seed ^ 0x9e3779b97f4a7c15ull) {}
    // Sets pf::input() for the coming frame.
    void apply(Manager& m);

private:
    player* controlled(Manager& m) const;
    void steerTowards(float dx, float dz, bool run);
    void releaseAll();
    void carry(Manager& m, player& p);
    void chase(Manager& m, player& p);

    std::mt19937_64 rng_;
    int pendingRelease_ = -1;  // a button pressed last frame, released now
    int shotHoldFrames_ = 0;
    int passCooldown_ = 0;
    float shootRange_ = 5.5f;
};
