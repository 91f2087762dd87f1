#pragma once
// The match scene's whole-scene checks, run by the scene loader once every reference is bound.
#include <string>
#include <vector>

#include "platform/world.h"

// Adds one message per fault (naming object, component, field and value) to `errors`. Scenes
// without match components (small test scenes, tools) are left alone.
void checkMatchScene(pf::World& w, std::vector<std::string>& errors);
