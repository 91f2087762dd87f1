#pragma once
// Makes every component type of the engine and of the game known to the scene loader, and adds
// the match scene's whole-scene checks. Safe to call more than once; only the first call acts.
void registerGameComponents();
