#pragma once
// A 64-bit hash of the match state, for comparing two runs frame by frame (two builds, two
// machines): every object's activity, position and rotation, the ball's and the footballers'
// velocities, the footballers' roles, the goalkeepers' holds, animation states, the manager's
// flags and the clock. Floats enter by their bit patterns, so any difference shows.
#include <cstdint>

#include "platform/world.h"

struct Manager;

uint64_t stateHash(const pf::World& world, const Manager* manager);
