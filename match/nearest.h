#pragma once
// Choosing the footballer nearest a point.
#include <vector>

#include "platform/nav.h"

// The footballer of `list` nearest `point` (straight-line, in 3D) whose agent is active and
// enabled; equal distances keep list order. None for an empty list or no point.
pf::NavAgent* nearestAgent(const std::vector<pf::NavAgent*>& list, const pf::Transform* point);

// Straight-line distance from a footballer to a point.
float distanceTo(const pf::NavAgent* agent, const pf::Transform* point);
