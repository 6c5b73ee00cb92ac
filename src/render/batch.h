#pragma once
// Collects textured, coloured triangles and draws them in as few calls as possible. Sprites and
// glyphs share one atlas in the renderer (one texture fetch a pixel); with two textures both are
// bound at once and each vertex says which one it samples, so panels and texts interleave without
// breaking the batch. A batch ends only when the
// matrix or the clip rectangle changes, or the buffer is full.
#include <GL/glcorearb.h>

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace mu {

struct BatchVertex {
  float x, y, z;
  float u, v;
  uint8_t r, g, b, a;
  float atlas;  // 0 = sprite atlas, 1 = glyph atlas
};

class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // Starts drawing with a view-projection matrix (column-major 4x4) and the two atlases.
  void Begin(const float* matrix, GLuint spriteTexture, GLuint glyphTexture);
  // A quad from four corners (counter-clockwise from the bottom-left) with UVs and one colour.
  void Quad(const Vec3 p[4], const Vec2 uv[4], Color c, float atlas);
  // A triangle.
  void Triangle(const Vec3 p[3], const Vec2 uv[3], Color c, float atlas);
  // Draws what is collected.
  void Flush();
  // Clip to a pixel rectangle (bottom-left origin); a negative width turns clipping off.
  void SetScissor(int x, int y, int w, int h);
  void End() { Flush(); }
  // Soft discs: quads whose UVs run from -1 to 1 across, drawn with the soft dot's falloff worked
  // out per pixel instead of fetched (a texture fetch is most of a software driver's pixel cost,
  // and a large monster's shadow covers the whole screen). Switching flushes.
  void SetSoftDiscs(bool on);
  size_t verticesThisFrame = 0;

 private:
  void Push(const Vec3& p, const Vec2& uv, uint32_t rgba, float atlas);
  GLuint program_ = 0, programTwo_ = 0, vao_ = 0, vbo_ = 0;  // one shared atlas; two textures
  GLuint programDisc_ = 0;
  GLint uMatrix_ = -1, uMatrixTwo_ = -1, uMatrixDisc_ = -1;
  bool discs_ = false;
  std::vector<BatchVertex> vertices_;
  float matrix_[16];
  GLuint sprites_ = 0, glyphs_ = 0;
};

}  // namespace mu
