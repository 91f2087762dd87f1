#pragma once
// A browser backend of the client that reaches into the game: the layer check must name it.
#include "match/manager.h"
