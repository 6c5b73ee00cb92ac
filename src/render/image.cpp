/*
 * Blends single pixels into a premultiplied picture, ignoring coordinates outside it.
 */
#include "render/image.h"

#include <algorithm>

namespace mu {

void Image::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  float a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  uint8_t* p = At(x, y);
  float inv = 1 - a;
  // The colour is premultiplied here: half-covered white over opaque black gives 127.5 + 0 + 0.5 =
  // 128.
  auto ch = [&](int i, float v) { p[i] = static_cast<uint8_t>(std::clamp(v * a * 255.f + p[i] * inv + 0.5f, 0.f, 255.f)); };
  ch(0, c.r);
  ch(1, c.g);
  ch(2, c.b);
  p[3] = static_cast<uint8_t>(std::clamp(a * 255.f + p[3] * inv + 0.5f, 0.f, 255.f));
}

}  // namespace mu
