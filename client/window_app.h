#pragma once
// The desktop window client: an SDL2 window with an OpenGL 3.3 core context that runs the match
// through MatchRunner, draws the scene and its UI, plays its sounds and turns mouse, touch,
// keyboard and game-controller input into the game's joystick axes, buttons and UI taps.
#include "runner/options.h"

// Runs the game in a window until the player quits (or a scripted run ends). Returns the
// process exit status.
int runWindow(const Options& options);
