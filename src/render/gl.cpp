/*
 * Builds GL programs from shader bodies shared by desktop GL and GLES, and logs what the driver
 * rejects. MakeProgram sends both bodies through Compile, which picks its header from gIsGles, so
 * that flag must be set before the first program is built. Failures are logged and come back as 0.
 */
#include "render/gl.h"

#include <vector>

#include "platform/log.h"

namespace mu::gl {

bool gIsGles = false;
int gDrawCalls = 0;
int gTextureUploads = 0;

namespace {
GLuint Compile(const char* name, GLenum type, const std::string& body) {
  // highp in both stages: GLES 3.0 guarantees it, and atlas coordinates of a 2048 texture and
  // world positions need more than half floats (mediump shows as speckles on some drivers).
  std::string src = gIsGles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                            : "#version 330 core\n";
  // The version directive has to come before any other code, so a body must not carry its own.
  src += body;
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    LogError("Render", "shader {} ({}) failed: {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint MakeProgram(const char* name, const std::string& vs, const std::string& fs) {
  GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
  GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    LogError("Render", "program {} failed to link: {}", name, log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void CheckError(const char* where) {
  // Each glGetError call returns and clears one flag, so this loops until none is left.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) LogWarn("Render", "GL error 0x{:x} at {}", e, where);
}

}  // namespace mu::gl
