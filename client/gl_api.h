/*
 * Keeps one list of OpenGL functions and expands it wherever a line of code per function is
 * needed. Here the list becomes the pointer declarations; in gl_api.cpp it becomes their
 * definitions and the body of load(), so the three cannot drift apart. The pointers carry the
 * plain GL names inside namespace gl, and a source that says `using namespace gl`, as gpu.cpp
 * does, calls them like ordinary functions. They are shared by the whole program and start null,
 * so a GL call made before load() has succeeded may go through a null pointer.
 */
#pragma once
// The OpenGL 3.3 core entry points the client uses, loaded at run time through SDL so the client
// links against nothing but libGL's loader. Call loadGl() once after the context is current.
#include <GL/glcorearb.h>

// Each entry pairs a pointer type with the exact GL name, because load() turns that name into the
// string it looks up. With X as the loading macro, the first entry becomes a lookup of "glClear"
// cast to PFNGLCLEARPROC. A new entry makes its function mandatory, since load() fails when any
// lookup returns null. Nothing separates the entries, so the macro passed as X must supply its own
// semicolons. Every line but the last needs its closing backslash, and a `//` comment inside the
// list would swallow the entries after it, as lines are joined before comments are removed.
#define FOOTBALL_GL_FUNCTIONS(X)                                                   \
    X(PFNGLCLEARPROC, glClear)                                                     \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                           \
    X(PFNGLVIEWPORTPROC, glViewport)                                               \
    X(PFNGLSCISSORPROC, glScissor)                                                 \
    X(PFNGLENABLEPROC, glEnable)                                                   \
    X(PFNGLDISABLEPROC, glDisable)                                                 \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                             \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                             \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                             \
    X(PFNGLCULLFACEPROC, glCullFace)                                               \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                     \
    X(PFNGLGETERRORPROC, glGetError)                                               \
    X(PFNGLGETSTRINGPROC, glGetString)                                             \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                         \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                           \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                         \
    X(PFNGLFINISHPROC, glFinish)                                                   \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                           \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                       \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)                         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                     \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                           \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                     \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                           \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                           \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                     \
    X(PFNGLBINDBUFFERBASEPROC, glBindBufferBase)                                   \
    X(PFNGLGETUNIFORMBLOCKINDEXPROC, glGetUniformBlockIndex)                       \
    X(PFNGLUNIFORMBLOCKBINDINGPROC, glUniformBlockBinding)                         \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                           \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                         \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                         \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                       \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                     \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                               \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                     \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                     \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                           \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                         \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                             \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                           \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                             \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                             \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                             \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                             \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                               \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                         \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                   \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                     \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                           \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                     \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                   \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                         \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                           \
    X(PFNGLCOLORMASKPROC, glColorMask)                                             \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                           \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                   \
    X(PFNGLSTENCILFUNCPROC, glStencilFunc)                                         \
    X(PFNGLSTENCILOPPROC, glStencilOp)                                             \
    X(PFNGLSTENCILMASKPROC, glStencilMask)                                         \
    X(PFNGLCLEARSTENCILPROC, glClearStencil)

namespace gl {
// `extern` keeps this a declaration: without it each source including the header would define its
// own copy of the pointers and linking would fail on duplicate symbols. The single definition is
// in gl_api.cpp, which includes this header, so the compiler checks both against each other. The
// PFN types also carry the platform's calling convention, which a hand-written pointer type could
// miss.
#define FOOTBALL_GL_DECLARE(type, name) extern type name;
// The order of the list is also the order of loading, which decides what a failed load() leaves
// behind. If glBlendFunc, the seventh entry, were not found on a first call, the six before it
// would be set, while it and the later ones would still be null. A false result therefore means
// the set is incomplete, even though some of the pointers work.
FOOTBALL_GL_FUNCTIONS(FOOTBALL_GL_DECLARE)
#undef FOOTBALL_GL_DECLARE

// Loads every entry point; on failure `missing` names the first one not found.
bool load(const char** missing);

// The first lines of every shader: the context's shading language version (and, where the
// language needs them, default precisions).
extern const char* const kShaderHeader;
}  // namespace gl
