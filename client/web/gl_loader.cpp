// The GL entry points in the browser: the WebGL2 context's functions, in the shading language
// of OpenGL ES 3.0. Uniform locations are looked up once per program and name: the renderers
// ask for them every frame, and each lookup crosses into JavaScript and parses the name.
#include <emscripten/html5_webgl.h>

#include <map>
#include <string>
#include <utility>

#include "client/gl_api.h"
#include "client/web/gl_state_cache.h"

namespace gl {
namespace {

PFNGLGETUNIFORMLOCATIONPROC webglGetUniformLocation = nullptr;
PFNGLLINKPROGRAMPROC webglLinkProgram = nullptr;
PFNGLDELETEPROGRAMPROC webglDeleteProgram = nullptr;
std::map<std::pair<GLuint, std::string>, GLint, std::less<>> g_locations;

void forgetProgram(GLuint program) {
    auto it = g_locations.lower_bound(std::make_pair(program, std::string()));
    while (it != g_locations.end() && it->first.first == program) it = g_locations.erase(it);
}

GLint GL_APIENTRY keptUniformLocation(GLuint program, const GLchar* name) {
    auto key = std::make_pair(program, std::string(name));
    if (auto it = g_locations.find(key); it != g_locations.end()) return it->second;
    const GLint at = webglGetUniformLocation(program, name);
    g_locations.emplace(std::move(key), at);
    return at;
}
// Linking again or deleting a program makes its locations (and later its id) mean other things.
void GL_APIENTRY linkAndForget(GLuint program) {
    forgetProgram(program);
    webglLinkProgram(program);
}
void GL_APIENTRY deleteAndForget(GLuint program) {
    forgetProgram(program);
    webglDeleteProgram(program);
}

}  // namespace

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
    g_locations.clear();
    webglGetUniformLocation = std::exchange(glGetUniformLocation, keptUniformLocation);
    webglLinkProgram = std::exchange(glLinkProgram, linkAndForget);
    webglDeleteProgram = std::exchange(glDeleteProgram, deleteAndForget);
    keepState();
    return true;
}
}  // namespace gl
