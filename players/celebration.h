#pragma once
// Where the scorer's team-mates gather round him after a goal.
#include "platform/math.h"

// The place a team-mate at `mate` runs to: beside the scorer at `scorer`, on the team-mate's
// side of him (on the ground).
pf::Vec3 huddlePlace(pf::Vec3 scorer, pf::Vec3 mate);
