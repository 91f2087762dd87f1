#pragma once
// Crosses that find someone: team-mates run into the box when the user's carrier is wide in the
// attacking third, and a cross is aimed at a team-mate in the box (the computer's, at the least,
// towards the goal it attacks, never back at its own).
#include "platform/math.h"

struct Manager;
struct player;

// Sends the two user footballers nearest the goal the user attacks to the near and far post
// while the user's carrier is wide in the attacking third; called every frame.
void runIntoTheBox(Manager& m);

// Where `crosser` aims a cross: the team-mate in the box of the goal `goal` nearest it, else
// the middle of that box. False when nobody is in the box and `needMate` is set.
bool crossTarget(const Manager& m, const player& crosser, pf::Vec3 goal, bool needMate, pf::Vec3* at);

// The force of a cross at `at`: the pass force for a short one, more (up to a limit) so that
// a longer one drops near its man.
float crossForce(const player& crosser, pf::Vec3 at);

// Turns the crosser to face `at` on the ground.
void faceOnGround(player& p, pf::Vec3 at);
