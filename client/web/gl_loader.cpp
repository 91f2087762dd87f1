// The GL entry points in the browser: the WebGL2 context's functions, in the shading language
// of OpenGL ES 3.0.
#include <emscripten/html5_webgl.h>

#include "client/gl_api.h"

namespace gl {
#define FOOTBALL_GL_DEFINE(type, name) type name = nullptr;
FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_DEFINE)
#undef FOOTBALL_GL_DEFINE

const char* const kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

bool load(const char** missing) {
#define FOOTBALL_GL_LOAD(type, name)                                              \
    name = reinterpret_cast<type>(emscripten_webgl_get_proc_address(#name));       \
    if (!name) {                                                                   \
        if (missing) *missing = #name;                                             \
        return false;                                                              \
    }
    FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_LOAD)
#undef FOOTBALL_GL_LOAD
    return true;
}
}  // namespace gl
