#pragma once
#include <cstdint>

// Puts wrappers in front of the loaded GL entry points that drop calls which would change
// nothing (the same program, binding, switch or uniform value again). Call once after gl::load.
namespace gl {
void keepState();
// How many calls the wrappers have dropped since the page started.
uint64_t droppedCalls();
}
