/*
 * Defines storage for the function pointers and fills them in list order by name, stopping at the
 * first lookup that returns null.
 */
#include "client/gl_api.h"

#include <SDL.h>

namespace gl {
#define FOOTBALL_GL_DEFINE(type, name) type name = nullptr;
FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_DEFINE)
#undef FOOTBALL_GL_DEFINE

const char* const kShaderHeader = "#version 330 core\n";

bool load(const char** missing) {
// `#name` yields a string literal, so what `missing` receives stays valid after the call.
#define FOOTBALL_GL_LOAD(type, name)                                              \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                   \
    if (!name) {                                                                   \
        if (missing) *missing = #name;                                             \
        return false;                                                              \
    }
    FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_LOAD)
#undef FOOTBALL_GL_LOAD
    return true;
}
}  // namespace gl
