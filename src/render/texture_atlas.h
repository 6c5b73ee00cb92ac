#pragma once
// A texture with many pictures packed in rows (shelves). The sprite atlas holds the procedural
// art and lives for the whole run; the glyph atlas is refilled when it runs out of room.
#include <GL/glcorearb.h>

#include <string>
#include <unordered_map>

#include "render/image.h"

namespace mu {

struct AtlasRegion {
  int x = 0, y = 0, w = 0, h = 0;  // pixels, y from the top row
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // (u0, v0) = top-left
  int border = 0;                  // slice border in pixels
};

class TextureAtlas {
 public:
  TextureAtlas(int width, int height);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Room for w x h pixels; false when the atlas is full.
  bool Allocate(int w, int h, AtlasRegion& out);
  // Packs an image and uploads it (when a GL texture exists); false when full.
  bool Add(const Image& img, AtlasRegion& out);
  // Puts an image of the region's size into an allocated region (and uploads it).
  void Write(const AtlasRegion& region, const Image& img);
  // Packs and remembers a named picture.
  bool AddNamed(const std::string& name, const Image& img, int border = 0);
  const AtlasRegion* Find(const std::string& name) const;
  // The region of a white 2x2 block, for untextured quads.
  const AtlasRegion& white() const { return white_; }
  // Forgets the pictures added since Freeze() (all but the white block when never frozen): the
  // glyph area refills while the sprites above it stay.
  void Reset();
  // Keeps everything packed so far through later resets (the sprites, before glyphs come in).
  void Freeze();
  // Creates the GL texture from the CPU copy (needs a current context).
  void CreateTexture();
  GLuint texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const Image& pixels() const { return pixels_; }

 private:
  void Upload(const AtlasRegion& r);
  int width_, height_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  int floorY_ = -1;  // rows above this survive Reset (-1 = not frozen)
  Image pixels_;
  GLuint texture_ = 0;
  AtlasRegion white_;
  std::unordered_map<std::string, AtlasRegion> named_;
};

}  // namespace mu
