#pragma once
// Makes every game component type known to the scene loader and adds the match scene's
// whole-scene checks. Safe to call more than once; only the first call acts.
void registerGameComponents();
