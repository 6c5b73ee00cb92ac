#pragma once
// A CPU picture in premultiplied RGBA, the form every texture of the renderer is uploaded in.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace mu {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA, premultiplied, rows top to bottom

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  // Blends a straight-alpha colour with coverage 0..1 over the pixel ("over" operator).
  void Blend(int x, int y, Color c, float coverage);
};

}  // namespace mu
