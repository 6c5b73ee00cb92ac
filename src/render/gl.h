#pragma once
// The GL headers and the few helpers every part of the renderer uses. Shaders are written once in
// the common subset of GLSL 3.30 core and GLSL ES 3.00; the version line is added per context.
#include <GL/glcorearb.h>

#include <string>

namespace mu::gl {

// Whether the current context is OpenGL ES (set once when the context is made).
extern bool gIsGles;
// Draw calls issued since the counter was last reset (the frame's batching health).
extern int gDrawCalls;
// Texture uploads since the counter was last reset (each one can stall a software driver's frame).
extern int gTextureUploads;

// Compiles and links a program from shared GLSL bodies; 0 on failure (logged).
GLuint MakeProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody);
// Logs GL errors with a place name (debug aid).
void CheckError(const char* where);

}  // namespace mu::gl
