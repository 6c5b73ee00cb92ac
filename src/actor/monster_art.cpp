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
  const Color32 gold{255, 196, 40, 255}, deep{214, 140, 20, 255}, gem{230, 40, 80, 255};
  const int points = 5, steps = points * 2;
  const float radius = 1.2f, band = 0.45f, spike = 1.2f;
  for (int k = 0; k < steps; ++k) {
    float a0 = 2 * kPi * k / steps, a1 = 2 * kPi * (k + 1) / steps;
    Vec3 b0{radius * std::cos(a0), radius * std::sin(a0), 0}, b1{radius * std::cos(a1), radius * std::sin(a1), 0};
    float h0 = k % 2 == 0 ? spike : band, h1 = k % 2 == 0 ? band : spike;
    Vec3 t0 = b0 + Vec3{0, 0, -h0}, t1 = b1 + Vec3{0, 0, -h1};
    Vec3 m0 = b0 + Vec3{0, 0, -band}, m1 = b1 + Vec3{0, 0, -band};
    AddQuad(m, b0, b1, m1, m0, deep);  // the band
    AddQuad(m, m0, m1, t1, t0, gold);  // the points
  }
  // Gems on the band, facing outwards.
  for (int k = 0; k < points; ++k) {
    float a = 2 * kPi * (2 * k) / steps;
    Vec3 c{radius * 1.02f * std::cos(a), radius * 1.02f * std::sin(a), -band * 0.5f};
    Vec3 side{-std::sin(a) * 0.16f, std::cos(a) * 0.16f, 0}, up{0, 0, -0.16f};
    AddQuad(m, c - side - up, c + side - up, c + side + up, c - side + up, gem);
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

void SetUpPremiumParticle(ParticleSystem& ps) {
  ps.renderer.sprite = "fx/spark";
  ps.burstCount = 14;
  ps.startLifetime = 0.9f;
  ps.startSpeed = 4.5f;  // out of the body's outline while they are bright
  ps.startSize = 1.2f;
  ps.shrink = false;
  ps.worldSpace = false;
}

void SetUpSpecialParticle(ParticleSystem& ps) {
  ps.renderer.sprite = "fx/soft_dot";
  ps.looping = true;
  ps.rateOverTime = 30;
  ps.burstCount = 0;
  ps.startLifetime = 0.8f;
  ps.startSpeed = 3.2f;
  ps.startSize = 0.9f;
  ps.shrink = false;
  ps.worldSpace = false;
}

void SetUpCountryParticle(ParticleSystem& ps) {
  ps.renderer.sprite = "fx/spark";
  ps.looping = true;
  ps.rateOverTime = 10;
  ps.burstCount = 0;
  ps.startLifetime = 1.0f;
  ps.startSpeed = 2.6f;
  ps.startSize = 0.9f;
  ps.shrink = false;
  ps.startColor = Color{1.f, 0.94f, 0.7f, 0.9f};
  ps.worldSpace = false;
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
