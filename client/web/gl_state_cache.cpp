// Redundant WebGL calls dropped before they cross into JavaScript: each GL call from the game
// goes through the browser's binding layer and WebGL's own checks, while the renderers set the
// same program, buffers, textures, switches and uniform values again and again through a
// frame. The wrappers below remember what the context holds and pass a call on only when it
// changes something. All of the game's GL calls go through these entry points, so what they
// remember is what the context holds; deleting an object forgets its bindings, and linking or
// deleting a program forgets its uniform values.
//
// The switches (enable/disable), the depth mask, the active texture unit and the vertex array
// are sent late: a pass that turns blending or the polygon offset off (or unbinds its vertex
// array) for the next pass to turn on again costs nothing, because those are sent only when
// something is drawn or cleared (or a call needs the unit or the vertex array), and then only
// where they differ from what the browser holds.
#include "client/web/gl_state_cache.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "client/gl_api.h"

// The desktop's GL header (which the native tests of this file build with) names the calling
// convention APIENTRY.
#ifndef GL_APIENTRY
#define GL_APIENTRY APIENTRY
#endif

namespace gl {
namespace {

constexpr GLuint kUnknown = ~0u;
constexpr int kTextureUnits = 16;

// The context's real entry points, called when something changes.
struct Real {
#define FOOTBALL_GL_REAL(type, name) type name = nullptr;
    FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_REAL)
#undef FOOTBALL_GL_REAL
};
Real real;

constexpr GLboolean kMaskUnknown = 2;  // neither true nor false: not known yet

// A switch as the game last set it and as the browser holds it.
struct Switch {
    GLenum cap = 0;
    bool wanted = false;
    bool sent = false;
    bool told = false;     // whether the browser was ever told
    bool pending = false;  // set by the game since the last flush
};

struct State {
    GLuint program = 0, arrayBuffer = 0;
    // The uniform buffer binding and the buffers bound to the first few block bindings.
    GLuint uniformBuffer = kUnknown;
    std::array<GLuint, 4> uniformBlocks{kUnknown, kUnknown, kUnknown, kUnknown};
    GLuint vertexArray = 0, sentVertexArray = 0;  // as the game last bound it and as the browser holds it
    // The framebuffers drawn to and read from (0: the canvas's own).
    GLuint drawFramebuffer = 0, readFramebuffer = 0;
    GLenum activeUnit = GL_TEXTURE0, sentUnit = GL_TEXTURE0;
    std::array<GLuint, kTextureUnits> texture2d{};  // by unit
    std::vector<Switch> switches;  // the few the game uses, in the order first met
    int pendingSwitchCalls = 0;    // calls that changed a wanted switch since the last flush
    // Colour source and destination, then alpha source and destination.
    std::array<GLenum, 4> blend{kUnknown, kUnknown, kUnknown, kUnknown};
    GLboolean depthMask = kMaskUnknown, sentDepthMask = kMaskUnknown;
    int pendingMaskCalls = 0;
    GLenum depthFunc = kUnknown, cullFace = kUnknown;
    std::array<GLint, 4> viewport{-1, -1, -1, -1};
    std::array<GLfloat, 2> polygonOffset{NAN, NAN};
    std::array<GLint, 3> stencilFunc{-1, -1, -1};
    std::array<GLenum, 3> stencilOp{kUnknown, kUnknown, kUnknown};
    std::array<GLfloat, 4> clearColor{NAN, NAN, NAN, NAN};
    GLint clearStencil = -1;
    // Uniform values by program and location, as the bytes last sent.
    std::unordered_map<uint64_t, std::vector<uint8_t>> uniforms;
};
State state;
uint64_t dropped = 0;  // calls that changed nothing, since the start
uint64_t passed = 0;   // calls that reached the browser, since the start

// The browser's own entry points, each behind one that counts the calls reaching it.
#define FOOTBALL_GL_BROWSER(type, name) type browser_##name = nullptr;
FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_BROWSER)
#undef FOOTBALL_GL_BROWSER
template <typename Fn>
struct Counted;
template <typename R, typename... A>
struct Counted<R(GL_APIENTRY*)(A...)> {
    using Fn = R(GL_APIENTRY*)(A...);
    template <Fn* browser>
    static R GL_APIENTRY call(A... a) {
        ++passed;
        return (*browser)(a...);
    }
};

// True (and counted) when a call would set what the context already holds.
bool same(bool unchanged) {
    dropped += unchanged ? 1 : 0;
    return unchanged;
}

uint64_t uniformKey(GLint location) { return (uint64_t(state.program) << 32) | uint32_t(location); }

// True when the value differs from the one last sent to `location` of the current program (and
// keeps it); a location of -1 takes nothing, so its call can be dropped too.
bool uniformChanges(GLint location, const void* value, size_t bytes) {
    if (same(location < 0)) return false;
    std::vector<uint8_t>& kept = state.uniforms[uniformKey(location)];
    if (same(kept.size() == bytes && std::memcmp(kept.data(), value, bytes) == 0)) return false;
    kept.assign(static_cast<const uint8_t*>(value), static_cast<const uint8_t*>(value) + bytes);
    return true;
}

void forgetUniforms(GLuint program) {
    for (auto it = state.uniforms.begin(); it != state.uniforms.end();)
        it = (it->first >> 32) == program ? state.uniforms.erase(it) : std::next(it);
}

template <typename... T>
bool uniformValuesChange(GLint location, T... values) {
    const auto packed = std::array<std::common_type_t<T...>, sizeof...(T)>{values...};
    return uniformChanges(location, packed.data(), sizeof(packed));
}

void GL_APIENTRY useProgram(GLuint program) {
    if (same(program == state.program)) return;
    state.program = program;
    real.glUseProgram(program);
}
void GL_APIENTRY linkProgram(GLuint program) {
    forgetUniforms(program);
    real.glLinkProgram(program);
}
// A program deleted while in use stays in use, but its number may come back for another one.
void GL_APIENTRY deleteProgram(GLuint program) {
    forgetUniforms(program);
    if (program == state.program) state.program = kUnknown;
    real.glDeleteProgram(program);
}
// A binding whose object is among the `n` deleted ones falls back to none (0), as the browser's
// own binding does.
void forgetDeleted(GLsizei n, const GLuint* deleted, GLuint& bound) {
    if (std::find(deleted, deleted + n, bound) != deleted + n) bound = 0;
}
// The wanted vertex array goes to the browser before a call that reads or changes it.
void sendVertexArray() {
    if (state.vertexArray == state.sentVertexArray) return;
    state.sentVertexArray = state.vertexArray;
    --dropped;
    real.glBindVertexArray(state.vertexArray);
}
void GL_APIENTRY bindVertexArray(GLuint array) {
    if (same(array == state.vertexArray)) return;
    ++dropped;  // counted back by the one call that sends it, if any
    state.vertexArray = array;
}
void GL_APIENTRY deleteVertexArrays(GLsizei n, const GLuint* arrays) {
    // A deleted array that was bound leaves the default one bound.
    forgetDeleted(n, arrays, state.vertexArray);
    forgetDeleted(n, arrays, state.sentVertexArray);
    real.glDeleteVertexArrays(n, arrays);
}
void GL_APIENTRY enableVertexAttribArray(GLuint at) {
    sendVertexArray();
    real.glEnableVertexAttribArray(at);
}
void GL_APIENTRY vertexAttribPointer(GLuint at, GLint n, GLenum type, GLboolean norm, GLsizei stride, const void* offset) {
    sendVertexArray();
    real.glVertexAttribPointer(at, n, type, norm, stride, offset);
}
void GL_APIENTRY vertexAttribDivisor(GLuint at, GLuint divisor) {
    sendVertexArray();
    real.glVertexAttribDivisor(at, divisor);
}
// Only the array buffer binding is kept: the element array binding belongs to the vertex array.
void GL_APIENTRY bindBuffer(GLenum target, GLuint buffer) {
    if (target == GL_ARRAY_BUFFER) {
        if (same(buffer == state.arrayBuffer)) return;
        state.arrayBuffer = buffer;
    } else if (target == GL_UNIFORM_BUFFER) {
        if (same(buffer == state.uniformBuffer)) return;
        state.uniformBuffer = buffer;
    } else if (target == GL_ELEMENT_ARRAY_BUFFER) {
        sendVertexArray();
    }
    real.glBindBuffer(target, buffer);
}
void GL_APIENTRY bufferData(GLenum target, GLsizeiptr bytes, const void* data, GLenum usage) {
    if (target == GL_ELEMENT_ARRAY_BUFFER) sendVertexArray();
    real.glBufferData(target, bytes, data, usage);
}
void GL_APIENTRY bufferSubData(GLenum target, GLintptr at, GLsizeiptr bytes, const void* data) {
    if (target == GL_ELEMENT_ARRAY_BUFFER) sendVertexArray();
    real.glBufferSubData(target, at, bytes, data);
}
// Binding a buffer to a block binding binds it to the uniform buffer binding too.
void GL_APIENTRY bindBufferBase(GLenum target, GLuint index, GLuint buffer) {
    if (target == GL_UNIFORM_BUFFER && index < state.uniformBlocks.size()) {
        if (same(state.uniformBlocks[index] == buffer && state.uniformBuffer == buffer)) return;
        state.uniformBlocks[index] = state.uniformBuffer = buffer;
    } else if (target == GL_UNIFORM_BUFFER) {
        state.uniformBuffer = buffer;
    }
    real.glBindBufferBase(target, index, buffer);
}
void GL_APIENTRY deleteBuffers(GLsizei n, const GLuint* buffers) {
    forgetDeleted(n, buffers, state.arrayBuffer);
    forgetDeleted(n, buffers, state.uniformBuffer);
    for (GLuint& bound : state.uniformBlocks) forgetDeleted(n, buffers, bound);
    real.glDeleteBuffers(n, buffers);
}
void GL_APIENTRY bindFramebuffer(GLenum target, GLuint framebuffer) {
    const bool draw = target != GL_READ_FRAMEBUFFER, read = target != GL_DRAW_FRAMEBUFFER;
    if (same((!draw || state.drawFramebuffer == framebuffer) && (!read || state.readFramebuffer == framebuffer))) return;
    if (draw) state.drawFramebuffer = framebuffer;
    if (read) state.readFramebuffer = framebuffer;
    real.glBindFramebuffer(target, framebuffer);
}
void GL_APIENTRY deleteFramebuffers(GLsizei n, const GLuint* framebuffers) {
    forgetDeleted(n, framebuffers, state.drawFramebuffer);
    forgetDeleted(n, framebuffers, state.readFramebuffer);
    real.glDeleteFramebuffers(n, framebuffers);
}
// The framebuffer bindings are answered from what was bound: asking the browser is a round trip
// through WebGL's state for one number.
void sendUnit();
void sendSwitches();
void GL_APIENTRY getIntegerv(GLenum name, GLint* out) {
    if (name == GL_DRAW_FRAMEBUFFER_BINDING) *out = GLint(state.drawFramebuffer);
    else if (name == GL_READ_FRAMEBUFFER_BINDING) *out = GLint(state.readFramebuffer);
    else {
        // What is asked for may be what waits to be sent.
        sendUnit();
        sendSwitches();
        sendVertexArray();
        real.glGetIntegerv(name, out);
    }
}
// The wanted unit goes to the browser before a call that acts on it.
void sendUnit() {
    if (state.activeUnit == state.sentUnit) return;
    state.sentUnit = state.activeUnit;
    --dropped;
    real.glActiveTexture(state.activeUnit);
}
void GL_APIENTRY activeTexture(GLenum unit) {
    if (same(unit == state.activeUnit)) return;
    ++dropped;  // counted back by the one call that sends it, if any
    state.activeUnit = unit;
}
void GL_APIENTRY bindTexture(GLenum target, GLuint texture) {
    const size_t unit = state.activeUnit - GL_TEXTURE0;
    if (target == GL_TEXTURE_2D && unit < state.texture2d.size()) {
        if (same(state.texture2d[unit] == texture)) return;
        state.texture2d[unit] = texture;
    }
    sendUnit();
    real.glBindTexture(target, texture);
}
void GL_APIENTRY deleteTextures(GLsizei n, const GLuint* textures) {
    for (GLuint& bound : state.texture2d) forgetDeleted(n, textures, bound);
    real.glDeleteTextures(n, textures);
}
void GL_APIENTRY texImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                            GLenum format, GLenum type, const void* pixels) {
    sendUnit();
    real.glTexImage2D(target, level, internal, w, h, border, format, type, pixels);
}
void GL_APIENTRY texSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                               GLenum type, const void* pixels) {
    sendUnit();
    real.glTexSubImage2D(target, level, x, y, w, h, format, type, pixels);
}
void GL_APIENTRY texParameteri(GLenum target, GLenum name, GLint value) {
    sendUnit();
    real.glTexParameteri(target, name, value);
}
void GL_APIENTRY generateMipmap(GLenum target) {
    sendUnit();
    real.glGenerateMipmap(target);
}

Switch& switchOf(GLenum cap) {
    for (Switch& s : state.switches)
        if (s.cap == cap) return s;
    return state.switches.emplace_back(Switch{cap});
}
void setSwitch(GLenum cap, bool on) {
    Switch& s = switchOf(cap);
    if (same(s.wanted == on && (s.told || s.pending))) return;
    s.wanted = on;
    s.pending = true;
    ++state.pendingSwitchCalls;
}
void GL_APIENTRY enable(GLenum cap) { setSwitch(cap, true); }
void GL_APIENTRY disable(GLenum cap) { setSwitch(cap, false); }
void GL_APIENTRY depthMask(GLboolean on) {
    if (same(state.depthMask == on)) return;
    state.depthMask = on;
    ++state.pendingMaskCalls;
}

// Sends the switches and the depth mask that differ from what the browser holds, before
// something is drawn or cleared; the calls that came to nothing are counted as dropped.
void sendSwitches() {
    int sent = 0;
    for (Switch& s : state.switches) {
        const bool due = s.pending && (!s.told || s.sent != s.wanted);
        s.pending = false;
        if (!due) continue;
        s.sent = s.wanted;
        s.told = true;
        s.wanted ? real.glEnable(s.cap) : real.glDisable(s.cap);
        ++sent;
    }
    if (state.depthMask != state.sentDepthMask) {
        state.sentDepthMask = state.depthMask;
        real.glDepthMask(state.depthMask);
        ++sent;
    }
    dropped += uint64_t(std::max(state.pendingSwitchCalls + state.pendingMaskCalls - sent, 0));
    state.pendingSwitchCalls = state.pendingMaskCalls = 0;
}
void GL_APIENTRY clear(GLbitfield mask) {
    sendSwitches();
    real.glClear(mask);
}
void GL_APIENTRY drawArrays(GLenum mode, GLint first, GLsizei count) {
    sendSwitches();
    sendVertexArray();
    real.glDrawArrays(mode, first, count);
}
void GL_APIENTRY drawElements(GLenum mode, GLsizei count, GLenum type, const void* offset) {
    sendSwitches();
    sendVertexArray();
    real.glDrawElements(mode, count, type, offset);
}
void GL_APIENTRY drawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    sendSwitches();
    sendVertexArray();
    real.glDrawArraysInstanced(mode, first, count, instances);
}
void GL_APIENTRY drawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* offset, GLsizei instances) {
    sendSwitches();
    sendVertexArray();
    real.glDrawElementsInstanced(mode, count, type, offset, instances);
}
void GL_APIENTRY readPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
    sendSwitches();
    real.glReadPixels(x, y, w, h, format, type, pixels);
}
void GL_APIENTRY finish() {
    sendSwitches();
    real.glFinish();
}

// True when `now` differs from what the context holds in `kept` (and keeps it).
template <typename T>
bool changes(T& kept, const T& now) {
    if (same(kept == now)) return false;
    kept = now;
    return true;
}
void GL_APIENTRY blendFunc(GLenum src, GLenum dst) {
    if (changes(state.blend, {src, dst, src, dst})) real.glBlendFunc(src, dst);
}
void GL_APIENTRY blendFuncSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha) {
    if (changes(state.blend, {src, dst, srcAlpha, dstAlpha})) real.glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
}
void GL_APIENTRY polygonOffset(GLfloat factor, GLfloat units) {
    if (changes(state.polygonOffset, {factor, units})) real.glPolygonOffset(factor, units);
}
void GL_APIENTRY stencilFunc(GLenum func, GLint ref, GLuint mask) {
    if (changes(state.stencilFunc, {GLint(func), ref, GLint(mask)})) real.glStencilFunc(func, ref, mask);
}
void GL_APIENTRY stencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
    if (changes(state.stencilOp, {fail, depthFail, pass})) real.glStencilOp(fail, depthFail, pass);
}
void GL_APIENTRY clearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    if (changes(state.clearColor, {r, g, b, a})) real.glClearColor(r, g, b, a);
}
void GL_APIENTRY clearStencil(GLint s) {
    if (changes(state.clearStencil, s)) real.glClearStencil(s);
}
void GL_APIENTRY depthFunc(GLenum func) {
    if (changes(state.depthFunc, func)) real.glDepthFunc(func);
}
void GL_APIENTRY cullFace(GLenum face) {
    if (changes(state.cullFace, face)) real.glCullFace(face);
}
void GL_APIENTRY viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (changes(state.viewport, {x, y, w, h})) real.glViewport(x, y, w, h);
}
void GL_APIENTRY uniform1i(GLint at, GLint v) {
    if (uniformValuesChange(at, v)) real.glUniform1i(at, v);
}
void GL_APIENTRY uniform1f(GLint at, GLfloat v) {
    if (uniformValuesChange(at, v)) real.glUniform1f(at, v);
}
void GL_APIENTRY uniform2f(GLint at, GLfloat x, GLfloat y) {
    if (uniformValuesChange(at, x, y)) real.glUniform2f(at, x, y);
}
void GL_APIENTRY uniform3f(GLint at, GLfloat x, GLfloat y, GLfloat z) {
    if (uniformValuesChange(at, x, y, z)) real.glUniform3f(at, x, y, z);
}
void GL_APIENTRY uniform4f(GLint at, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    if (uniformValuesChange(at, x, y, z, w)) real.glUniform4f(at, x, y, z, w);
}
void GL_APIENTRY uniform3fv(GLint at, GLsizei count, const GLfloat* v) {
    if (uniformChanges(at, v, sizeof(GLfloat) * 3 * size_t(std::max(count, 0)))) real.glUniform3fv(at, count, v);
}
void GL_APIENTRY uniformMatrix4fv(GLint at, GLsizei count, GLboolean transpose, const GLfloat* v) {
    // The transposed flag is part of what was sent: a value sent both ways is two values.
    if (transpose) {
        if (at >= 0) state.uniforms.erase(uniformKey(at));
        return real.glUniformMatrix4fv(at, count, transpose, v);
    }
    if (uniformChanges(at, v, sizeof(GLfloat) * 16 * size_t(std::max(count, 0)))) real.glUniformMatrix4fv(at, count, transpose, v);
}

}  // namespace

uint64_t droppedCalls() { return dropped; }
uint64_t passedCalls() { return passed; }

void countCalls() {
#define FOOTBALL_GL_COUNT(type, name) \
    browser_##name = name;             \
    name = Counted<type>::call<&browser_##name>;
    FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_COUNT)
#undef FOOTBALL_GL_COUNT
}

void keepState() {
#define FOOTBALL_GL_KEEP_REAL(type, name) real.name = name;
    FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_KEEP_REAL)
#undef FOOTBALL_GL_KEEP_REAL
    state = State{};
    glUseProgram = useProgram;
    glLinkProgram = linkProgram;
    glDeleteProgram = deleteProgram;
    glBindVertexArray = bindVertexArray;
    glDeleteVertexArrays = deleteVertexArrays;
    glEnableVertexAttribArray = enableVertexAttribArray;
    glVertexAttribPointer = vertexAttribPointer;
    glVertexAttribDivisor = vertexAttribDivisor;
    glBindBuffer = bindBuffer;
    glBindBufferBase = bindBufferBase;
    glBufferData = bufferData;
    glBufferSubData = bufferSubData;
    glDeleteBuffers = deleteBuffers;
    glBindFramebuffer = bindFramebuffer;
    glDeleteFramebuffers = deleteFramebuffers;
    glGetIntegerv = getIntegerv;
    glActiveTexture = activeTexture;
    glBindTexture = bindTexture;
    glDeleteTextures = deleteTextures;
    glTexImage2D = texImage2D;
    glTexSubImage2D = texSubImage2D;
    glTexParameteri = texParameteri;
    glGenerateMipmap = generateMipmap;
    glEnable = enable;
    glDisable = disable;
    glDepthMask = depthMask;
    glClear = clear;
    glDrawArrays = drawArrays;
    glDrawElements = drawElements;
    glDrawArraysInstanced = drawArraysInstanced;
    glDrawElementsInstanced = drawElementsInstanced;
    glReadPixels = readPixels;
    glFinish = finish;
    glBlendFunc = blendFunc;
    glBlendFuncSeparate = blendFuncSeparate;
    glPolygonOffset = polygonOffset;
    glStencilFunc = stencilFunc;
    glStencilOp = stencilOp;
    glClearColor = clearColor;
    glClearStencil = clearStencil;
    glDepthFunc = depthFunc;
    glCullFace = cullFace;
    glViewport = viewport;
    glUniform1i = uniform1i;
    glUniform1f = uniform1f;
    glUniform2f = uniform2f;
    glUniform3f = uniform3f;
    glUniform4f = uniform4f;
    glUniform3fv = uniform3fv;
    glUniformMatrix4fv = uniformMatrix4fv;
}

}  // namespace gl
