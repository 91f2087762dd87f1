#pragma once
// Pieces every kick, throw and corner of a footballer shares.
#include <functional>
#include <string>

#include "platform/physics.h"

struct player;
struct Manager;
struct seda;

// The commentary a footballer speaks through: its own reference, else the manager's.
seda* voiceOf(const player& p);
// Requests commentary cue `n`.
void cue(const player& p, int n);
void kickSound(const Manager& m);
// What tells one kick from another.
struct KickShape {
    const pf::GameObject* from;  // the fake ball the real ball leaves from
    bool addBody;                // a ball without a physics body gets one
    const std::string* anim;     // the kick's animation state; none plays no animation
    float force;                 // the impulse's size
    const char* kind;            // the kick's name for tools
};
// The kick itself: the ball made ready, the animation, then one impulse along `aim`, which is
// given the ball's position after it was made ready. False when the kick cannot go on.
bool kickBall(player& kicker, const KickShape& k, const std::function<pf::Vec3(pf::Vec3)>& aim);
// After a kick: the manager's chase of the free ball resumes, and the kicker returns to idle.
void afterKick(player& kicker, float resumeChase, float backToIdle);
