/*
 * Packs pictures into one RGBA pixel buffer on the CPU and mirrors it to an OpenGL texture.
 * Allocate places pictures left to right on shelves stacked downwards, and Add copies the pixels
 * in. Until CreateTexture runs, changes stay in the buffer; after that, Add, Write and Reset also
 * send the changed area through Upload, which needs the texture to exist.
 */
#include "render/texture_atlas.h"

#include <algorithm>
#include <cstring>

#include "render/gl.h"

namespace mu {

namespace {
constexpr int kPad = 2;  // empty pixels around each picture so filtering does not bleed
}

TextureAtlas::TextureAtlas(int w, int h) : width_(w), height_(h), pixels_(w, h) { Reset(); }

TextureAtlas::~TextureAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

// Closes the current shelf, so later pictures start below it and Reset leaves everything above
// floorY_ alone.
void TextureAtlas::Freeze() {
  floorY_ = shelfY_ + shelfH_;
  shelfY_ = floorY_;
  shelfX_ = shelfH_ = 0;
}

void TextureAtlas::Reset() {
  if (floorY_ >= 0) {
    // Only the area below the frozen sprites starts again.
    std::fill(pixels_.pixels.begin() + static_cast<size_t>(floorY_) * width_ * 4, pixels_.pixels.end(), 0);
    shelfY_ = floorY_;
    shelfX_ = shelfH_ = 0;
    if (texture_) Upload({0, floorY_, width_, height_ - floorY_});
    return;
  }
  std::fill(pixels_.pixels.begin(), pixels_.pixels.end(), 0);
  shelfX_ = shelfY_ = shelfH_ = 0;
  named_.clear();
  Image white(4, 4);
  std::fill(white.pixels.begin(), white.pixels.end(), 255);
  AtlasRegion r;
  Add(white, r);
  // Sample the middle of the block so filtering never reaches its edge.
  white_ = r;
  // Both corners collapse to one point. The block is the first picture, placed at (1, 1), so that
  // point is (3, 3) in pixels.
  white_.u0 = white_.u1 = (r.x + 2.f) / width_;
  white_.v0 = white_.v1 = (r.y + 2.f) / height_;
  if (texture_) Upload({0, 0, width_, height_});
}

// Half of kPad goes on each side: in an empty atlas a 4x4 picture lands at (1, 1) and moves
// shelfX_ to 6. On failure, out is untouched.
bool TextureAtlas::Allocate(int w, int h, AtlasRegion& out) {
  if (w + kPad > width_ || h + kPad > height_) return false;
  if (shelfX_ + w + kPad > width_) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h + kPad > height_) return false;
  out.x = shelfX_ + kPad / 2;
  out.y = shelfY_ + kPad / 2;
  out.w = w;
  out.h = h;
  out.u0 = static_cast<float>(out.x) / width_;
  out.v0 = static_cast<float>(out.y) / height_;
  out.u1 = static_cast<float>(out.x + w) / width_;
  out.v1 = static_cast<float>(out.y + h) / height_;
  shelfX_ += w + kPad;
  shelfH_ = std::max(shelfH_, h + kPad);
  return true;
}

bool TextureAtlas::Add(const Image& img, AtlasRegion& out) {
  if (!Allocate(img.width, img.height, out)) return false;
  for (int y = 0; y < img.height; ++y)
    std::memcpy(pixels_.At(out.x, out.y + y), img.At(0, y), static_cast<size_t>(img.width) * 4);
  if (texture_) Upload(out);
  return true;
}

// A smaller image leaves the rest of the region's old pixels in place; a larger one is cropped.
void TextureAtlas::Write(const AtlasRegion& r, const Image& img) {
  const int w = std::min(r.w, img.width), h = std::min(r.h, img.height);
  for (int y = 0; y < h; ++y) std::memcpy(pixels_.At(r.x, r.y + y), img.At(0, y), static_cast<size_t>(w) * 4);
  if (texture_) Upload(r);
}

bool TextureAtlas::AddNamed(const std::string& name, const Image& img, int border) {
  AtlasRegion r;
  if (!Add(img, r)) return false;
  r.border = border;
  // Reusing a name replaces its entry, but the earlier picture's space stays taken.
  named_[name] = r;
  return true;
}

const AtlasRegion* TextureAtlas::Find(const std::string& name) const {
  auto it = named_.find(name);
  return it == named_.end() ? nullptr : &it->second;
}

void TextureAtlas::CreateTexture() {
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.pixels.data());
}

void TextureAtlas::Upload(const AtlasRegion& r) {
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows in the buffer are a full atlas width apart, not r.w.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.At(r.x, r.y));
  ++gl::gTextureUploads;
  // This is global GL state, so restore the default for other uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

}  // namespace mu
