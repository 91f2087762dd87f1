#pragma once
#include <cstdint>

// Puts wrappers in front of the loaded GL entry points that drop calls which would change
// nothing (the same program, binding, switch or uniform value again). Call once after gl::load.
namespace gl {
// Puts a counter in front of every loaded entry point (call first, on the browser's own ones).
void countCalls();
void keepState();
// How many calls the wrappers have dropped since the page started.
uint64_t droppedCalls();
// How many calls have reached the browser's WebGL since the page started (each one a crossing
// into JavaScript).
uint64_t passedCalls();
}
