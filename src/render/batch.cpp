/*
 * Gathers triangles in a CPU array and sends them to OpenGL in one draw call per Flush. Begin sets
 * the matrix and textures, Quad and Triangle append vertices, and End draws the rest. A draw call
 * has a single matrix, program and clip rectangle, so the methods that change one of these flush
 * first, which also keeps the drawing order. Flush picks one of three programs: soft discs, one
 * shared texture, or two textures. A current GL context is needed from construction to
 * destruction.
 */
#include "render/batch.h"

#include <cstddef>
#include <cstring>

#include "render/gl.h"

namespace mu {

namespace {
// Divisible by both 3 and 6, so a full buffer holds whole shapes: 10000 quads or 20000 triangles.
constexpr size_t kMaxVertices = 60000;

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aAtlas;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
out float vAtlas;
void main() {
  vUV = aUV;
  vColor = aColor;
  vAtlas = aAtlas;
  gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Textures are premultiplied; the vertex colour is straight alpha. Software drivers run both sides
// of a branch, so one shared atlas gets a program of its own with a single texture fetch.
const char* kFragmentOneAtlas = R"(
in vec2 vUV;
in vec4 vColor;
in float vAtlas;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() { fragColor = texture(uSprites, vUV) * vec4(vColor.rgb * vColor.a, vColor.a); }
)";

// A separate glyph texture: each vertex says which of the two it samples.
const char* kFragmentTwoAtlases = R"(
in vec2 vUV;
in vec4 vColor;
in float vAtlas;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
  vec4 t = vAtlas > 0.5 ? texture(uGlyphs, vUV) : texture(uSprites, vUV);
  fragColor = t * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// The soft dot (ProceduralArt::SoftDot) without its texture: white, alpha a smoothstep of the
// distance from the middle, 1 there and 0 at the rim.
const char* kFragmentSoftDisc = R"(
in vec2 vUV;
in vec4 vColor;
in float vAtlas;
out vec4 fragColor;
void main() {
  float a = clamp(1.0 - length(vUV), 0.0, 1.0);
  a = a * a * (3.0 - 2.0 * a) * vColor.a;
  fragColor = vec4(vColor.rgb * a, a);
}
)";

// Puts red in the lowest byte, which on a little-endian machine gives the memory order r, g, b, a
// that the vertex needs. Opaque red becomes 0xFF0000FF. Adding 0.5 rounds to nearest: 0.5 becomes
// 128.
uint32_t Pack(Color c) {
  auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.f + 0.5f); };
  return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}
}  // namespace

Batch::Batch() {
  program_ = gl::MakeProgram("batch", kVertex, kFragmentOneAtlas);
  uMatrix_ = glGetUniformLocation(program_, "uMatrix");
  // glUniform1i acts on the program in use, so each program is made current before its samplers
  // are set. Units 0 and 1 must match the ones Flush binds.
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uSprites"), 0);
  programTwo_ = gl::MakeProgram("batch-two-atlases", kVertex, kFragmentTwoAtlases);
  uMatrixTwo_ = glGetUniformLocation(programTwo_, "uMatrix");
  glUseProgram(programTwo_);
  glUniform1i(glGetUniformLocation(programTwo_, "uSprites"), 0);
  glUniform1i(glGetUniformLocation(programTwo_, "uGlyphs"), 1);
  programDisc_ = gl::MakeProgram("batch-soft-disc", kVertex, kFragmentSoftDisc);
  uMatrixDisc_ = glGetUniformLocation(programDisc_, "uMatrix");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, kMaxVertices * sizeof(BatchVertex), nullptr, GL_STREAM_DRAW);
  const GLsizei stride = sizeof(BatchVertex);
  // The attribute numbers match the layout locations in kVertex, and the offsets follow
  // BatchVertex. The vertex array object remembers them together with vbo_, so Flush only has to
  // bind it again.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 0 to 255 reaches the shader as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, atlas)));
  glBindVertexArray(0);
  // Quad and Triangle flush before passing this size, so pushing a vertex does not reallocate.
  vertices_.reserve(kMaxVertices);
  std::memset(matrix_, 0, sizeof matrix_);
}

Batch::~Batch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
  glDeleteProgram(programTwo_);
  glDeleteProgram(programDisc_);
}

void Batch::Begin(const float* m, GLuint spriteTexture, GLuint glyphTexture) {
  // Vertices still waiting belong to the previous matrix and textures, so they are drawn before
  // those are replaced.
  Flush();
  // Each Begin goes back to textured drawing; soft discs have to be switched on after it.
  discs_ = false;
  std::memcpy(matrix_, m, sizeof matrix_);
  sprites_ = spriteTexture;
  glyphs_ = glyphTexture;
}

void Batch::Push(const Vec3& p, const Vec2& uv, uint32_t rgba, float atlas) {
  BatchVertex v;
  v.x = p.x;
  v.y = p.y;
  v.z = p.z;
  v.u = uv.x;
  v.v = uv.y;
  // Copies the four packed bytes over r, g, b and a, which lie next to each other in BatchVertex.
  std::memcpy(&v.r, &rgba, 4);
  v.atlas = atlas;
  vertices_.push_back(v);
}

void Batch::Quad(const Vec3 p[4], const Vec2 uv[4], Color c, float atlas) {
  // Makes room for the whole quad first, so it is not split between draws: at 59994 vertices it
  // still fits, at 59997 the batch is drawn first.
  if (vertices_.size() + 6 > kMaxVertices) Flush();
  uint32_t rgba = Pack(c);
  // Two triangles sharing the diagonal from corner 0 to corner 2, both wound the same way as the
  // corners.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) Push(p[i], uv[i], rgba, atlas);
}

void Batch::Triangle(const Vec3 p[3], const Vec2 uv[3], Color c, float atlas) {
  if (vertices_.size() + 3 > kMaxVertices) Flush();
  uint32_t rgba = Pack(c);
  for (int i = 0; i < 3; ++i) Push(p[i], uv[i], rgba, atlas);
}

void Batch::SetSoftDiscs(bool on) {
  // Repeating the current mode keeps the batch whole.
  if (on == discs_) return;
  Flush();
  discs_ = on;
}

void Batch::SetScissor(int x, int y, int w, int h) {
  // The clip rectangle applies at draw time, so waiting vertices must be drawn under the old one.
  Flush();
  if (w < 0) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
}

void Batch::Flush() {
  if (vertices_.empty()) return;
  // With the same texture in both places the atlas number of a vertex makes no difference, and the
  // cheaper single-fetch program will do.
  const bool two = sprites_ != glyphs_;
  glUseProgram(discs_ ? programDisc_ : two ? programTwo_ : program_);
  glUniformMatrix4fv(discs_ ? uMatrixDisc_ : two ? uMatrixTwo_ : uMatrix_, 1, GL_FALSE, matrix_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sprites_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glyphs_);
  // Leaves unit 0 active, so a later texture bind does not land on unit 1.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A fresh store of just the size needed: the driver need not wait for the previous draw, and
  // does not clear a large buffer each time.
  glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(BatchVertex), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++gl::gDrawCalls;
  verticesThisFrame += vertices_.size();
  // Clearing keeps the reserved memory for the next batch.
  vertices_.clear();
  glBindVertexArray(0);
}

}  // namespace mu
