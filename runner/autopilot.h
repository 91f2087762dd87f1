#pragma once
// A bot that plays the user's side through the same joystick axes and buttons a person uses:
// it runs its chaser at the ball (where the carrier is heading, not where it was), with a
// person's reaction time; carries the ball towards the goal it attacks round the defenders in
// its way, keeps off the touch lines, passes to a free team-mate when a defender closes in,
// shoots from a central position near the goal and, on some attacks, goes down a wing and
// crosses into the box. Other styles of play change only what it does with the ball.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "platform/math.h"

struct Manager;
struct player;

// How the bot plays with the ball.
enum class PlayStyle {
    Autopilot,  // the all-round bot above
    Runner,     // sprints at goal, steps round any defender close in front, shoots from about 9
    Passer,     // passes to the most advanced free team-mate whenever there is one
    Winger,     // every attack goes down a wing and ends in a cross to a team-mate in the box
    Trickster,  // the cheapest goal it has found: a sprint, a late side-step and a shot at once
};

// The style of that name (autopilot, runner, passer, winger, trickster), or none.
std::optional<PlayStyle> playStyleNamed(std::string_view name);

class Autopilot {
public:
    explicit Autopilot(uint64_t seed, PlayStyle style = PlayStyle::Autopilot)
        : rng_(seed ^ 0x9e3779b97f4a7c15ull), style_(style) {}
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
    void carryDirect(Manager& m, player& p, float shootFrom, float sideStepAt);
    void startCross(Manager& m, player& p, pf::Vec3 goal);
    void startKick(player& p, Kick kick, pf::Vec3 aim);
    void shootAt(pf::Vec3 dir, bool run);
    void chase(Manager& m, player& p);
    void newCarry(player& p, pf::Vec3 goal);
    bool lineUpKick(player& p);
    bool pickPass(Manager& m, player& p, pf::Vec3 goal, pf::Vec3* aim);
    pf::Vec3 runDirection(Manager& m, player& p, pf::Vec3 goal);
    float chance();

    std::mt19937_64 rng_;
    PlayStyle style_;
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
