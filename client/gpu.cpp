/*
 * Turns a pair of GLSL sources into a linked program, cleaning up its GL objects on each failure
 * path, and holds the shared draw counter. It calls through the gl pointers, so gl::load() must
 * have succeeded first.
 */
#include "client/gpu.h"

#include <vector>

namespace client {
namespace {

GLuint compile(GLenum kind, const char* source, std::string* error) {
    using namespace gl;
    // The header goes first because `#version` must precede the rest of the shader.
    const char* parts[2] = {kShaderHeader, source};
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zero byte keeps the log a valid string even when the reported length is 0.
        std::vector<char> log(size_t(len) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint buildProgram(const char* vertex, const char* fragment, std::string* error) {
    using namespace gl;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len) + 1, '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

DrawStats& drawStats() {
    static DrawStats s;
    return s;
}

}  // namespace client
