#include "actor/monster_art.h"

#include "platform/render_particles.h"
#include "platform/scene_object.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace mu::monster_art {

namespace {

constexpr float kPi = 3.14159265f;

// A closed surface around the local z axis: ring i goes from the top (towards the camera) to the
// bottom, column j around; shape(theta, phi) gives the point. Normals are smoothed across the seam.
Mesh Revolve(int rings, int segments, const std::function<Vec3(float, float)>& shape) {
  Mesh m;
  for (int i = 0; i <= rings; ++i) {
    float theta = kPi * static_cast<float>(i) / rings;
    for (int j = 0; j <= segments; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / segments;
      m.vertices.push_back(shape(theta, phi));
      m.uv.push_back({static_cast<float>(j) / segments, static_cast<float>(i) / rings});
    }
  }
  int cols = segments + 1;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      uint32_t a = i * cols + j, b = a + 1, c = a + cols, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  m.RecalculateNormals();
  // Poles and the seam: vertices that share a place share a normal.
  for (int i = 0; i <= rings; ++i) {
    Vec3& first = m.normals[i * cols];
    Vec3& last = m.normals[i * cols + segments];
    Vec3 n = (first + last).Normalized();
    first = last = n;
  }
  for (int row : {0, rings}) {
    Vec3 sum{};
    for (int j = 0; j <= segments; ++j) sum += m.normals[row * cols + j];
    for (int j = 0; j <= segments; ++j) m.normals[row * cols + j] = sum.Normalized();
  }
  // Outward: the winding above may face either way.
  Vec3 c{};
  for (const Vec3& v : m.vertices) c += v;
  c = c * (1.f / static_cast<float>(m.vertices.size()));
  float out = 0;
  for (size_t k = 0; k < m.vertices.size(); ++k) out += Vec3::Dot(m.normals[k], m.vertices[k] - c);
  if (out < 0)
    for (Vec3& n : m.normals) n = n * -1.f;
  m.colors.assign(m.vertices.size(), Color32{255, 255, 255, 255});
  m.MarkChanged();
  return m;
}

void AddTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color32 col) {
  Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
  if (n.z > 0) n = n * -1.f;  // towards the camera where it can
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (Vec3 p : {a, b, c}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(col);
    m.uv.push_back({});
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color32 col) {
  AddTriangle(m, a, b, c, col);
  AddTriangle(m, a, c, d, col);
}

}  // namespace

Mesh MonsterBody(float r) {
  Mesh m = Revolve(16, 36, [r](float theta, float phi) {
    float s = std::sin(theta), c = std::cos(theta);
    // Fuller at the front (+x) and at the shoulders: a friendly blob rather than a ball.
    float front = 1.f + 0.06f * std::cos(phi) + 0.025f * std::cos(2 * phi);
    float rr = r * front * (1.f + 0.05f * s * s);
    float z = c > 0 ? -kDomeHeight * r * std::pow(c, 0.9f) : -0.3f * r * c;
    return Vec3{rr * s * std::cos(phi), rr * s * std::sin(phi), z};
  });
  m.name = "MonsterBody";
  return m;
}

Mesh GhostBody(float r) {
  Mesh m = Revolve(16, 48, [r](float theta, float phi) {
    float s = std::sin(theta), c = std::cos(theta);
    float back = std::max(0.f, -std::cos(phi));  // 0 at the front .. 1 straight behind
    float tail = back * back;
    // Scallops along the tail's edge, strongest straight behind.
    float wave = 0.12f * tail * std::cos(7 * phi);
    float rr = r * (1.f + 0.45f * tail + wave) * (0.98f + 0.04f * s * s);
    // The tail lowers the dome towards the back; at the top of the head (s = 0) every column meets
    // in one point, so the lowering fades out there.
    float dome = kDomeHeight * r * (1.f - 0.55f * tail * s * s);
    float z = c > 0 ? -dome * std::pow(c, 0.8f) : -0.22f * r * c;
    return Vec3{rr * s * std::cos(phi) - 0.1f * r, rr * s * std::sin(phi), z};
  });
  m.name = "GhostBody";
  return m;
}

Mesh Crown() {
  Mesh m;
  m.name = "Crown";
  const Color32 gold{255, 200, 46, 255}, inner{196, 124, 18, 255}, rim{255, 226, 120, 255};
  const Color32 pearl{255, 248, 222, 255}, ruby{232, 36, 78, 255}, sapphire{48, 126, 246, 255};
  const int points = 5, perPoint = 8, segments = points * perPoint;
  const float radius = 1.0f, wall = 0.14f, band = 0.42f, spike = 0.78f;
  const float base = -kCrownSeat;  // the band's lower edge, along the axis (-z is up)
  auto vertex = [&m](Vec3 p, Vec3 n, Color32 c) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(c);
    m.uv.push_back({});
    return static_cast<uint32_t>(m.vertices.size() - 1);
  };
  auto quad = [&m](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { m.indices.insert(m.indices.end(), {a, b, c, a, c, d}); };
  // Angle of column j: point k's tip at column k x perPoint, the first straight down the crown's
  // local -y (towards the camera once the crown leans back).
  auto angle = [&](int j) { return -kPi / 2 + 2 * kPi * static_cast<float>(j) / segments; };
  // Height of the top edge at column j: a point every perPoint columns, the band's edge between.
  auto top = [&](int j) {
    float t = static_cast<float>(j % perPoint) / perPoint;  // 0 at a tip .. 1 at the next
    float v = std::fabs(2 * t - 1);                          // 1 at the tips, 0 half way
    return band + spike * v * v * (1.5f - 0.5f * v);         // slightly concave sides
  };
  auto ring = [&](int j, float r, float z) {
    float a = angle(j);
    return Vec3{r * std::cos(a), r * std::sin(a), z};
  };
  auto radial = [&](int j, float sign) {
    float a = angle(j);
    return Vec3{sign * std::cos(a), sign * std::sin(a), 0};
  };
  // The wall, outside in gold, inside darker, and the thin top edge joining them.
  for (int j = 0; j < segments; ++j) {
    for (float side : {1.f, -1.f}) {
      float r = side > 0 ? radius : radius - wall;
      Color32 c = side > 0 ? gold : inner;
      uint32_t a = vertex(ring(j, r, base), radial(j, side), c);
      uint32_t b = vertex(ring(j + 1, r, base), radial(j + 1, side), c);
      uint32_t d = vertex(ring(j, r, base - top(j)), radial(j, side), c);
      uint32_t e = vertex(ring(j + 1, r, base - top(j + 1)), radial(j + 1, side), c);
      quad(a, b, e, d);
    }
    uint32_t a = vertex(ring(j, radius, base - top(j)), {0, 0, -1}, rim);
    uint32_t b = vertex(ring(j + 1, radius, base - top(j + 1)), {0, 0, -1}, rim);
    uint32_t c = vertex(ring(j + 1, radius - wall, base - top(j + 1)), {0, 0, -1}, rim);
    uint32_t d = vertex(ring(j, radius - wall, base - top(j)), {0, 0, -1}, rim);
    quad(a, b, c, d);
  }
  // A rounded rim round the foot of the band, standing a little proud of the wall.
  const int rimRows = 4;
  const float rimOut = 0.07f, rimHigh = 0.16f;
  for (int j = 0; j < segments; ++j)
    for (int i = 0; i < rimRows; ++i) {
      auto at = [&](int col, int row, Vec3& n) {
        float t = kPi * static_cast<float>(row) / rimRows;  // round from the foot to the top
        Vec3 out = radial(col, 1);
        n = (out * std::sin(t) + Vec3{0, 0, std::cos(t)}).Normalized();
        return ring(col, radius + rimOut * std::sin(t), base - rimHigh * 0.5f * (1 - std::cos(t)));
      };
      Vec3 n0, n1, n2, n3;
      Vec3 p0 = at(j, i, n0), p1 = at(j + 1, i, n1), p2 = at(j + 1, i + 1, n2), p3 = at(j, i + 1, n3);
      quad(vertex(p0, n0, rim), vertex(p1, n1, rim), vertex(p2, n2, rim), vertex(p3, n3, rim));
    }
  // A pearl on every tip and a gem on the band under it (rubies, a sapphire at the front).
  auto ball = [&](Vec3 c, float r, Color32 col) {
    const int rows = 4, cols = 8;
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= rows; ++i)
      for (int j = 0; j <= cols; ++j) {
        float t = kPi * static_cast<float>(i) / rows, p = 2 * kPi * static_cast<float>(j) / cols;
        Vec3 n{std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), -std::cos(t)};
        vertex(c + n * r, n, col);
      }
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) {
        uint32_t a = first + i * (cols + 1) + j;
        quad(a, a + 1, a + cols + 2, a + cols + 1);
      }
  };
  for (int k = 0; k < points; ++k) {
    int j = k * perPoint;
    ball(ring(j, radius - wall * 0.5f, base - band - spike - 0.08f), 0.13f, pearl);
    float a = angle(j);
    Vec3 out = radial(j, 1), side{-std::sin(a), std::cos(a), 0}, up{0, 0, -1};
    Vec3 c = ring(j, radius + 0.02f, base - band * 0.55f);
    Color32 g = k == 0 ? sapphire : ruby;
    float w = 0.15f, h = 0.17f;
    quad(vertex(c - up * h, out, g), vertex(c + side * w, out, g), vertex(c + up * h, out, g),
         vertex(c - side * w, out, g));
  }
  m.MarkChanged();
  return m;
}

Mesh BombCore() {
  Mesh m = Revolve(10, 16, [](float theta, float phi) {
    return Vec3{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), -std::cos(theta)};
  });
  m.name = "Bomb";
  m.colors.assign(m.vertices.size(), Color32{40, 40, 52, 255});
  // A highlight on the upper front side, painted into the vertices.
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    float d = Vec3::Dot(m.vertices[i], Vec3{-0.4f, 0.4f, -0.82f});
    if (d > 0.75f) m.colors[i] = Color32{110, 110, 130, 255};
  }
  // The fuse: a short dark stick with a glowing spark.
  const Color32 fuse{120, 90, 60, 255}, spark{255, 190, 40, 255};
  Vec3 f0{0.2f, 0, -0.95f}, f1{0.45f, 0, -1.45f};
  Vec3 w{0, 0.12f, 0};
  AddQuad(m, f0 - w, f0 + w, f1 + w, f1 - w, fuse);
  Vec3 sx{0.22f, 0, 0}, sy{0, 0.22f, 0};
  AddQuad(m, f1 - sx - sy, f1 + sx - sy, f1 + sx + sy, f1 - sx + sy, spark);
  m.MarkChanged();
  return m;
}

Mesh FaceQuad(float side) {
  Mesh m = Mesh::Quad({side, side});
  m.name = "FaceQuad";
  return m;
}

namespace {

// The numbers of a skin's particles where they are shown.
struct SkinParticleTuning {
  float count;  // particles a burst (premium) or a second (special, country)
  float lifetime, speed, size;
  bool shrink;  // a particle shrinks over its life (it always fades)
  float spread;
  float alpha;  // of the country sparkles (premium and special take the skin's particle colour)
};

// By kind, then arena and menu. The arena's premium stars leave the body's outline while they are
// bright; in the menus the particles start at the body's edge (UIParticles::startRadius).
constexpr SkinParticleTuning kSkinParticleTunings[3][2] = {
    {{14, 0.9f, 4.5f, 1.2f, false, 1, 1}, {10, 1.2f, 2.2f, 1.1f, true, 1, 1}},
    {{30, 0.8f, 3.2f, 0.9f, false, 1, 1}, {14, 1.1f, 1.6f, 1.6f, false, 1, 1}},
    {{10, 1.0f, 2.6f, 0.9f, false, 1, 0.9f}, {6, 1.2f, 1.4f, 0.7f, true, 0.6f, 0.85f}},
};

}  // namespace

void SetUpSkinParticle(ParticleSystem& ps, SkinParticleKind kind, SkinParticleView view) {
  const bool menu = view == SkinParticleView::Menu;
  const SkinParticleTuning& t = kSkinParticleTunings[static_cast<int>(kind)][menu ? 1 : 0];
  const bool bursts = kind == SkinParticleKind::Premium;
  ps.renderer.sprite = kind == SkinParticleKind::Special ? "fx/soft_dot" : "fx/spark";
  ps.worldSpace = false;
  ps.gravity = 0;
  ps.looping = !bursts || menu;
  ps.duration = bursts && menu ? 1.5f : 1;
  ps.burstCount = bursts ? static_cast<int>(t.count) : 0;
  ps.rateOverTime = bursts ? 0 : t.count;
  ps.startLifetime = t.lifetime;
  ps.startSpeed = t.speed;
  ps.startSize = t.size;
  ps.shrink = t.shrink;
  ps.spread = t.spread;
  ps.startColor = kind == SkinParticleKind::Country ? Color{1.f, 0.94f, 0.7f, t.alpha} : Color::White();
}

void PlaceSkinParticles(SceneObject& premium, SceneObject& special, SceneObject& country, bool ghost) {
  // At the body's middle height (the dome is kDomeHeight x 2.5 high at scale 1): what leaves the
  // outline shows round the body, what rises shows over it. The scales spread them to the body's
  // size.
  const float z = ghost ? -1.2f : -1.0f;
  premium.transform.SetLocalPosition({0, 0, z});
  premium.transform.SetLocalScale({2, 2, 2});
  special.transform.SetLocalPosition({0, 0, z});
  special.transform.SetLocalScale(ghost ? Vec3{3.4f, 3.5f, 3.2f} : Vec3{3.3f, 3.3f, 3.3f});
  country.transform.SetLocalPosition({0, 0, z});
  country.transform.SetLocalScale(ghost ? Vec3{3.1f, 3.2f, 2.9f} : Vec3{3, 3, 3});
}

}  // namespace mu::monster_art
