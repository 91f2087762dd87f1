#pragma once
// Pieces every kick, throw and corner of a footballer shares.
#include "platform/physics.h"

struct player;
struct Manager;
struct seda;

// The commentary a footballer speaks through: its own reference, else the manager's.
seda* voiceOf(const player& p);
// Requests commentary cue `n`.
void cue(const player& p, int n);
void kickSound(const Manager& m);
// The ball put at `from` (a fake ball) with the kicker's rotation, and its physics body; a body
// is added when missing if `addBody`. Null when the kick cannot go on.
pf::Rigidbody* readyBall(player& p, const pf::GameObject* from, bool addBody);
// One impulse of `dir` x `force`, then the ball is seen again. `kind` names the kick for tools.
void fire(const player& kicker, pf::Rigidbody& body, pf::Vec3 dir, float force, const char* kind);
