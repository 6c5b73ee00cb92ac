// The renderer is written to the common subset of OpenGL 3.3 core and OpenGL ES 3.0; in the
// browser build that subset is WebGL 2, declared by the GLES 3 header.
#pragma once
#include <GLES3/gl3.h>
