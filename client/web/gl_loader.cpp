// The GL entry points in the browser: the WebGL2 context's functions, in the shading language
// of OpenGL ES 3.0. Uniform locations are looked up once per program and name: the renderers
// ask for them every frame, and each lookup crosses into JavaScript and parses the name.
#include <emscripten/html5_webgl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "client/gl_api.h"
#include "client/web/gl_state_cache.h"

namespace gl {
namespace {

PFNGLGETUNIFORMLOCATIONPROC webglGetUniformLocation = nullptr;
PFNGLLINKPROGRAMPROC webglLinkProgram = nullptr;
PFNGLDELETEPROGRAMPROC webglDeleteProgram = nullptr;
std::map<std::pair<GLuint, std::string>, GLint, std::less<>> g_locations;
// The renderers name uniforms with string constants, so the name's address finds its location
// at once; the name kept beside it catches an address reused for other text.
struct Seen {
    std::string name;
    GLint at;
};
std::unordered_map<uint64_t, Seen> g_seen;  // by program and the name's address

uint64_t seenKey(GLuint program, const GLchar* name) { return (uint64_t(program) << 32) | uint32_t(uintptr_t(name)); }

void forgetProgram(GLuint program) {
    auto it = g_locations.lower_bound(std::make_pair(program, std::string()));
    while (it != g_locations.end() && it->first.first == program) it = g_locations.erase(it);
    for (auto s = g_seen.begin(); s != g_seen.end();) s = (s->first >> 32) == program ? g_seen.erase(s) : std::next(s);
}

GLint GL_APIENTRY keptUniformLocation(GLuint program, const GLchar* name) {
    const uint64_t seen = seenKey(program, name);
    if (auto it = g_seen.find(seen); it != g_seen.end() && it->second.name == name) return it->second.at;
    auto key = std::make_pair(program, std::string(name));
    auto it = g_locations.find(key);
    if (it == g_locations.end()) it = g_locations.emplace(key, webglGetUniformLocation(program, name)).first;
    g_seen[seen] = Seen{key.second, it->second};
    return it->second;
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
    countCalls();
    g_locations.clear();
    g_seen.clear();
    webglGetUniformLocation = std::exchange(glGetUniformLocation, keptUniformLocation);
    webglLinkProgram = std::exchange(glLinkProgram, linkAndForget);
    webglDeleteProgram = std::exchange(glDeleteProgram, deleteAndForget);
    keepState();
    return true;
}
}  // namespace gl
