#pragma once
// The match scene's meaning, beyond its references: the pitch the match is played on and what
// it needs around it (ground, goal, corner and touch-line volumes, a walkable surface covering
// it, the ball starting on it, a start control), objects of the pitch where the match moves or
// aims at something (never a UI control), and the replay's rate and length.
#include <string>
#include <vector>

#include "platform/world.h"

void checkMatchField(pf::World& w, std::vector<std::string>& errors);
