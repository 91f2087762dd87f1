// The client names its GL entry points by their desktop header's types. In the browser the
// context is WebGL2, whose functions and types are those of OpenGL ES 3.0: the same types, from
// the ES header, without its prototypes (the client loads every entry point itself).
#pragma once
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
