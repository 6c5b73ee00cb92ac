/*
 * Draws a face whose colours, eyes and mouth all come from one hash of the user id, so equal ids
 * give identical pixels. Each pixel is worked out separately in coordinates from -0.5 to 0.5, and
 * later shapes paint over earlier ones: background, round body, eyes, pupils, mouth.
 */
#include "platform/device/player_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mu {

namespace {
uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

struct Rgb {
  float r, g, b;
};

// A saturated colour from a hue in [0, 1).
Rgb Hue(float h, float s, float v) {
  // The whole part of h * 6 picks one of six colour sectors and f is the position inside it: 0.25
  // gives 1.5, so sector 1, halfway through.
  const float i = std::floor(h * 6), f = h * 6 - i;
  const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}
}  // namespace

void DrawPlayerPicture(const std::string& userId, UserPicture& out, int size) {
  size = std::max(size, 8);
  const uint64_t h = Fnv1a(userId);
  const float hue = static_cast<float>(h % 360) / 360.f;
  // Half a turn round the colour wheel gives the background the hue opposite the body's.
  const Rgb back = Hue(std::fmod(hue + 0.5f, 1.f), 0.35f, 0.95f);
  const Rgb body = Hue(hue, 0.75f, 0.9f);
  // Each feature reads the hash from a different bit position. Here the remainder 0 to 5 gives a
  // spread of 0.16 to 0.21.
  const float eyeSpread = 0.16f + static_cast<float>((h >> 12) % 6) * 0.01f;
  const float eyeSize = 0.08f + static_cast<float>((h >> 20) % 4) * 0.015f;
  const float mouth = 0.05f + static_cast<float>((h >> 28) % 5) * 0.02f;

  out.width = out.height = size;
  out.rgba.assign(static_cast<size_t>(size) * size * 4, 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size - 0.5f, v = (y + 0.5f) / size - 0.5f;
      Rgb c = back;
      if (u * u + v * v < 0.4f * 0.4f) c = body;
      for (float side : {-1.f, 1.f}) {
        // v grows downwards, so adding 0.08 puts the eye centres above the middle.
        const float du = u - side * eyeSpread, dv = v + 0.08f;
        const float d2 = du * du + dv * dv;
        if (d2 < eyeSize * eyeSize) c = {1, 1, 1};
        // The factor applies to the squared radius, so the pupil is about 0.55 of the eye's
        // radius.
        if (d2 < eyeSize * eyeSize * 0.3f) c = {0.1f, 0.1f, 0.15f};
      }
      if (std::abs(u) < 0.14f && v > 0.12f && v < 0.12f + mouth) c = {0.35f, 0.05f, 0.1f};
      uint8_t* p = &out.rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255);
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255);
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255);
      p[3] = 255;
    }
  }
}

}  // namespace mu
