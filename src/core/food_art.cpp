#include "core/food_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace mu::food_art {

namespace {

constexpr float kPi = 3.14159265f;

// Appends a body of revolution around z: profile(t) for t in 0..1 gives (radius, z) from the top
// (towards the camera) to the bottom; colour(t, phi) paints it.
void Lathe(Mesh& m, int rings, int segments, const std::function<Vec2(float)>& profile,
           const std::function<Color32(float, float)>& colour, float (*wobble)(float, float) = nullptr) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= rings; ++i) {
    float t = static_cast<float>(i) / rings;
    Vec2 rz = profile(t);
    for (int j = 0; j <= segments; ++j) {
      float phi = 2 * kPi * j / segments;
      float r = rz.x * (wobble ? wobble(t, phi) : 1.f);
      m.vertices.push_back({r * std::cos(phi), r * std::sin(phi), rz.y});
      m.colors.push_back(colour(t, phi));
      m.uv.push_back({});
    }
  }
  uint32_t cols = segments + 1;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      uint32_t a = base + i * cols + j, b = a + 1, c = a + cols, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}

Color32 C(int r, int g, int b) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// Normals pointing away from the shape's centre line.
void Finish(Mesh& m) {
  m.RecalculateNormals();
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    Vec3 out{m.vertices[i].x, m.vertices[i].y, m.vertices[i].z + 0.3f};
    if (Vec3::Dot(m.normals[i], out) < 0) m.normals[i] = m.normals[i] * -1.f;
  }
  m.MarkChanged();
}

// A dome-topped layer from z0 (bottom) to z1 (top, towards -z), radius r.
Vec2 Puck(float t, float r, float z0, float z1, float round) {
  // t 0..0.3 the rounded top, 0.3..0.7 the side, 0.7..1 the bottom.
  if (t < 0.3f) {
    float a = t / 0.3f * kPi / 2;
    return {r * (1 - round + round * std::sin(a)), z1 + round * r * (1 - std::cos(a)) * 0.5f};
  }
  if (t < 0.7f) return {r, z1 + (z0 - z1) * ((t - 0.3f) / 0.4f)};
  return {r * (1 - (t - 0.7f) / 0.3f), z0};
}

}  // namespace

namespace {

// A fixed hash of a cell: the same pattern every run, and no draw from the game's random source.
float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.f;
}

Color32 Shade(Color c, float k) {
  return Color32::FromColor({std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), 1});
}

void AddFlat(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color32 col) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (Vec3 p : {a, b, c, d}) {
    m.vertices.push_back(p);
    m.normals.push_back({0, 0, -1});
    m.colors.push_back(col);
    m.uv.push_back({});
  }
  m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

}  // namespace

Mesh Floor(Vec2 size, Color grass) {
  Mesh m;
  m.name = "Ground";
  const float tile = 20.f;
  int nx = std::max(1, static_cast<int>(std::round(size.x / tile))),
      ny = std::max(1, static_cast<int>(std::round(size.y / tile)));
  float tx = size.x / nx, ty = size.y / ny;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      float x0 = -size.x * 0.5f + i * tx, y0 = -size.y * 0.5f + j * ty;
      float k = ((i + j) % 2 ? 1.04f : 0.97f) + (Hash(i, j) - 0.5f) * 0.03f;
      AddFlat(m, {x0, y0, 0}, {x0 + tx, y0, 0}, {x0 + tx, y0 + ty, 0}, {x0, y0 + ty, 0}, Shade(grass, k));
      // Tufts: little lighter blades; now and then a flower.
      for (int t = 0; t < 3; ++t) {
        float hx = Hash(i * 7 + t, j * 13), hy = Hash(j * 5 + t, i * 11);
        float px = x0 + hx * tx, py = y0 + hy * ty, s = 0.5f + 0.4f * Hash(i + t, j - t);
        bool flower = Hash(i * 3 + t * 17, j * 19) > 0.9f;
        Color32 col = flower ? (Hash(i, t) > 0.5f ? Color32{255, 245, 250, 255} : Color32{255, 220, 80, 255})
                             : Shade(grass, 1.16f);
        float z = -0.04f;
        AddFlat(m, {px - s, py - s * 0.4f, z}, {px + s, py - s * 0.4f, z}, {px + s * 0.2f, py + s, z},
                {px - s * 0.2f, py + s, z}, col);
      }
    }
  m.MarkChanged();
  return m;
}

Mesh Water(Vec2 size, Vec2 floor, Color water) {
  Mesh m;
  m.name = "Water";
  // Bands outwards from the floor's edge: beach, shallow, then deeper water.
  struct Band {
    float from, to;
    Color32 colour;
  };
  const float beach = 7.f;
  const Band bands[] = {{0, beach, Color32{238, 214, 160, 255}},
                        {beach, beach + 10, Shade(water, 1.22f)},
                        {beach + 10, beach + 26, Shade(water, 1.08f)},
                        {beach + 26, 1e4f, Shade(water, 0.95f)}};
  float hx = floor.x * 0.5f, hy = floor.y * 0.5f, ox = size.x * 0.5f, oy = size.y * 0.5f;
  for (const Band& b : bands) {
    float a0x = hx + b.from, a0y = hy + b.from;
    float a1x = std::min(ox, hx + b.to), a1y = std::min(oy, hy + b.to);
    if (a0x >= ox) break;
    float z = 0;
    // Four strips of a square ring.
    AddFlat(m, {-a1x, -a1y, z}, {a1x, -a1y, z}, {a1x, -a0y, z}, {-a1x, -a0y, z}, b.colour);
    AddFlat(m, {-a1x, a0y, z}, {a1x, a0y, z}, {a1x, a1y, z}, {-a1x, a1y, z}, b.colour);
    AddFlat(m, {-a1x, -a0y, z}, {-a0x, -a0y, z}, {-a0x, a0y, z}, {-a1x, a0y, z}, b.colour);
    AddFlat(m, {a0x, -a0y, z}, {a1x, -a0y, z}, {a1x, a0y, z}, {a0x, a0y, z}, b.colour);
  }
  // (Nothing under the floor itself: the ring starts at its edge, so no pixel is drawn twice.)
  m.MarkChanged();
  return m;
}

bool Make(std::string_view name, float size, Mesh& m) {
  m = Mesh{};
  m.name = std::string(name);
  float r = size * 0.5f;
  if (name == "Burger") {
    // Bun, cheese, patty, lettuce, bun; stacked from the floor towards the camera.
    struct Layer {
      float z0, z1, rr, round;
      Color32 c;
    };
    const Layer layers[] = {{0.1f, -0.25f, 0.92f, 0.3f, C(214, 140, 60)},
                            {-0.25f, -0.42f, 1.0f, 0.2f, C(80, 180, 60)},
                            {-0.42f, -0.7f, 0.95f, 0.3f, C(110, 60, 35)},
                            {-0.7f, -0.8f, 1.02f, 0.1f, C(255, 200, 40)},
                            {-0.8f, -1.3f, 0.95f, 0.9f, C(230, 150, 60)}};
    for (const Layer& l : layers)
      Lathe(
          m, 12, 24, [&](float t) { return Puck(t, l.rr * r, l.z0 * r, l.z1 * r, l.round); },
          [&](float t, float phi) {
            // Sesame seeds on the top bun.
            if (l.round > 0.5f && t < 0.25f && std::sin(phi * 7) * std::cos(t * 40) > 0.8f) return C(255, 245, 210);
            return l.c;
          });
  } else if (name == "Donut") {
    const int rings = 18, segs = 28;
    float R = 0.62f * r, tube = 0.36f * r;
    uint32_t base = 0;
    for (int i = 0; i <= rings; ++i) {
      float a = 2 * kPi * i / rings;  // around the tube
      for (int j = 0; j <= segs; ++j) {
        float phi = 2 * kPi * j / segs;
        float rr = R + tube * std::cos(a);
        float z = -tube * std::sin(a) - tube;
        m.vertices.push_back({rr * std::cos(phi), rr * std::sin(phi), z});
        bool icing = std::sin(a) > -0.15f + 0.12f * std::sin(phi * 5);
        bool sprinkle = icing && std::sin(phi * 23 + a * 7) > 0.93f;
        const Color32 sprinkles[] = {C(255, 255, 255), C(80, 200, 255), C(255, 230, 60)};
        m.colors.push_back(sprinkle ? sprinkles[(i + j) % 3] : icing ? C(255, 120, 185) : C(220, 160, 90));
        m.uv.push_back({});
      }
    }
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segs; ++j) {
        uint32_t a = base + i * (segs + 1) + j, b = a + 1, c = a + segs + 1, d = c + 1;
        m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
      }
  } else if (name == "Cake") {
    Lathe(
        m, 12, 28, [&](float t) { return Puck(t, 0.85f * r, 0.1f * r, -0.9f * r, 0.25f); },
        [&](float t, float phi) {
          if (t < 0.3f) return C(255, 250, 240);                                              // cream top
          if (t < 0.42f) return std::sin(phi * 9) > 0 ? C(255, 250, 240) : C(255, 190, 200);  // drips
          return (static_cast<int>(t * 12) % 2) ? C(255, 214, 120) : C(250, 150, 170);        // layers
        });
    // A cherry on top.
    Lathe(
        m, 8, 12,
        [&](float t) {
          float a = t * kPi;
          return Vec2{0.2f * r * std::sin(a), -0.95f * r - 0.2f * r * std::cos(a)};
        },
        [](float, float) { return C(220, 20, 50); });
  } else if (name == "Pizza") {
    Lathe(
        m, 10, 32, [&](float t) { return Puck(t, r, 0.1f * r, -0.2f * r, 0.5f); },
        [&](float t, float phi) {
          if (t < 0.12f) {
            // Pepperoni spots on the cheese.
            float u = t / 0.12f;
            bool spot = std::sin(phi * 5) * std::sin(u * 9) > 0.55f;
            return spot ? C(200, 50, 40) : C(255, 205, 70);
          }
          return C(220, 150, 70);  // the crust
        });
  } else if (name == "GhostBonus") {
    // A small pale ghost: a round head on a skirt with scallops, dark eyes painted in.
    Lathe(
        m, 16, 32,
        [&](float t) {
          float a = t * kPi;
          float rr = r * (t < 0.5f ? std::sin(a) : 1.f - 0.1f * (t - 0.5f));
          float z = t < 0.5f ? -1.5f * r * std::cos(a) * 0.9f - 0.3f * r : -0.3f * r + (t - 0.5f) * 0.8f * r;
          return Vec2{std::max(0.01f, rr), z};
        },
        [&](float t, float phi) {
          // Two eyes on the side that faces the camera's bottom edge.
          float dy = std::sin(phi) + 1;  // near 0 at phi = -90 degrees
          bool eye = t > 0.22f && t < 0.36f && dy < 0.4f && std::fabs(std::cos(phi)) > 0.12f;
          return eye ? C(40, 40, 70) : C(235, 240, 255);
        },
        [](float t, float phi) { return t > 0.8f ? 1.f + 0.12f * std::cos(phi * 8) : 1.f; });
  } else {
    return false;
  }
  Finish(m);
  return true;
}

}  // namespace mu::food_art
