#pragma once
// Small helpers over the GL entry points: shader programs and a draw-call counter.
#include <string>

#include "client/gl_api.h"

namespace client {

// Compiles and links a program from GLSL sources (gl::kShaderHeader is prepended). Attribute
// locations are given in the sources with layout qualifiers. Returns 0 and fills `error` on failure.
GLuint buildProgram(const char* vertex, const char* fragment, std::string* error);

// Counts the draw calls issued in the current frame.
struct DrawStats {
    int drawCalls = 0;
    void reset() { drawCalls = 0; }
};
DrawStats& drawStats();

}  // namespace client
