#pragma once
// Choosing the footballer nearest a point.
#include <utility>
#include <vector>

#include "platform/nav.h"

// The footballer of `list` nearest `point` (straight-line, in 3D) whose agent is active and
// enabled; equal distances keep list order. None for an empty list or no point.
pf::NavAgent* nearestAgent(const std::vector<pf::NavAgent*>& list, const pf::Transform* point);

// Orders (distance, footballer) pairs nearest first, equally near ones in the order given: an
// insertion sort, stable like the library's but without its scratch buffer, for a side's few.
void sortNearestFirst(std::vector<std::pair<float, pf::NavAgent*>>& byDistance);

// Runs a chase of `target` at `speed`: `nearest` takes the chase over from `chaser` (whose path
// is cleared) when it is another footballer, and whoever chases then heads for the target.
// Returns the chaser, none when nobody chases.
pf::NavAgent* chaseNearest(pf::NavAgent*& chaser, pf::NavAgent* nearest, const pf::Transform& target, float speed);

// Straight-line distance from a footballer to a point.
float distanceTo(const pf::NavAgent* agent, const pf::Transform* point);

// Where a defender at `runner`, running at `speed`, meets a carrier whose ball is at `ball` and
// who moves with `carrierVelocity` (on the ground): the ball's place after the time the defender
// needs to get there, looking at most a second ahead.
pf::Vec3 leadPoint(pf::Vec3 ball, pf::Vec3 carrierVelocity, pf::Vec3 runner, float speed);
