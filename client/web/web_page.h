#pragma once
// The browser page's game: plays the match of `options` on the page's canvas, driven by the
// browser's animation frames. Returns at once with 0 once the page runs, 1 when it cannot start.
#include "runner/options.h"

int runPage(Options options);
