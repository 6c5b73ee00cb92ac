/*
 * Builds materials and simple meshes, and keeps render components listed in one shared registry.
 * Each shape function fills positions, normals, uvs and indices, then passes the mesh through
 * Finish for its white colours. Component constructors store a raw pointer in the registry and
 * destructors take it out, so a listed component must stay at its address while it lives.
 */
#include "platform/render_components.h"

#include <cmath>

#include "platform/scene_object.h"

namespace mu {

RenderMaterial RenderMaterial::Plain(std::string name, Color c) {
  RenderMaterial m;
  m.name = std::move(name);
  m.color = c;
  return m;
}

RenderMaterial RenderMaterial::Transparent(std::string name, Color c) {
  RenderMaterial m = Plain(std::move(name), c);
  m.kind = Kind::Transparent;
  return m;
}

RenderMaterial RenderMaterial::Outlined(std::string name, Color outline, Color c) {
  RenderMaterial m = Plain(std::move(name), c);
  m.kind = Kind::Outlined;
  m.outlineColor = outline;
  return m;
}

uint64_t Mesh::NextVersion() {
  static uint64_t counter = 0;
  // Counting starts at 1, so no mesh is given version 0.
  return ++counter;
}

void Mesh::SetColors(const std::vector<Color32>& c) {
  colors = c;
  // A short array is padded with white and a long one cut, so colours stay one per vertex.
  colors.resize(vertices.size(), Color32{255, 255, 255, 255});
  MarkChanged();
}

void Mesh::SetColor(Color32 c) {
  colors.assign(vertices.size(), c);
  MarkChanged();
}

// Adds each triangle's unnormalized cross product to its three corners, so larger triangles weigh
// more. Vertices duplicated at a seam keep separate normals. Indices are used unchecked and must
// be below the vertex count.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3{});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    Vec3 n = Vec3::Cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
  }
  for (Vec3& n : normals) n = n.Normalized();
  MarkChanged();
}

namespace {
Mesh Finish(Mesh m) {
  m.colors.assign(m.vertices.size(), Color32{255, 255, 255, 255});
  if (m.uv.size() != m.vertices.size()) m.uv.resize(m.vertices.size());
  return m;
}
}  // namespace

Mesh Mesh::Sphere(float r, int rings, int segments) {
  Mesh m;
  m.name = "Sphere";
  for (int i = 0; i <= rings; ++i) {
    float v = static_cast<float>(i) / rings;
    float theta = v * 3.14159265f;
    // One extra column repeats the first position with u = 1 instead of 0, so a texture does not
    // run backwards across the last strip. The defaults, 16 rings and 24 segments, give 17 * 25 =
    // 425 vertices.
    for (int j = 0; j <= segments; ++j) {
      float u = static_cast<float>(j) / segments;
      float phi = u * 6.2831853f;
      Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      m.vertices.push_back(n * r);
      m.normals.push_back(n);
      m.uv.push_back({u, 1 - v});
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      uint32_t a = i * (segments + 1) + j, b = a + segments + 1;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return Finish(m);
}

Mesh Mesh::Box(Vec3 s) {
  Mesh m;
  m.name = "Box";
  Vec3 h = s * 0.5f;
  const Vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : dirs) {
    // The helper axis must not be parallel to n, or the cross product would vanish. For +X, u is
    // +Y and v is +Z; with size (2, 4, 6) the first corner (1, -1, -1) becomes (1, -2, -3).
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 v = Vec3::Cross(n, u);
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners) {
      Vec3 p = n + u * c[0] + v * c[1];
      m.vertices.push_back(Vec3::Scale(p, h));
      m.normals.push_back(n);
      m.uv.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    }
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return Finish(m);
}

Mesh Mesh::Quad(Vec2 s) {
  Mesh m;
  m.name = "Quad";
  Vec2 h = s * 0.5f;
  m.vertices = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
  m.normals.assign(4, Vec3{0, 0, -1});
  m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.indices = {0, 2, 1, 0, 3, 2};
  return Finish(m);
}

Mesh Mesh::Disc(float r, int segments) {
  Mesh m;
  m.name = "Disc";
  m.vertices.push_back({0, 0, 0});
  m.uv.push_back({0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    float a = 6.2831853f * i / segments;
    m.vertices.push_back({std::cos(a) * r, std::sin(a) * r, 0});
    m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  m.normals.assign(m.vertices.size(), Vec3{0, 0, -1});
  // Vertex 0 is the centre. The rim's repeated end point lets the last triangle use i + 1 without
  // wrapping: 32 segments give 34 vertices.
  for (int i = 1; i <= segments; ++i) m.indices.insert(m.indices.end(), {0u, static_cast<uint32_t>(i + 1), static_cast<uint32_t>(i)});
  return Finish(m);
}

Mesh Mesh::Cylinder(float r, float height, int segments) {
  Mesh m;
  m.name = "Cylinder";
  float hh = height * 0.5f;
  for (int i = 0; i <= segments; ++i) {
    float a = 6.2831853f * i / segments;
    Vec3 n{std::cos(a), 0, std::sin(a)};
    m.vertices.push_back({n.x * r, -hh, n.z * r});
    m.vertices.push_back({n.x * r, hh, n.z * r});
    m.normals.push_back(n);
    m.normals.push_back(n);
    m.uv.push_back({static_cast<float>(i) / segments, 0});
    m.uv.push_back({static_cast<float>(i) / segments, 1});
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t a = i * 2;
    m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  // Caps.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? hh : -hh;
    Vec3 n{0, cap ? 1.f : -1.f, 0};
    // Caps get their own vertices because their normals differ from the side's. Read before the
    // push, this is the centre's index: with 24 segments, 50 for the bottom and 76 for the top.
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uv.push_back({0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      float a = 6.2831853f * i / segments;
      m.vertices.push_back({std::cos(a) * r, y, std::sin(a) * r});
      m.normals.push_back(n);
      m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
      uint32_t p = centre + 1 + i;
      if (cap) m.indices.insert(m.indices.end(), {centre, p + 1, p});
      else m.indices.insert(m.indices.end(), {centre, p, p + 1});
    }
  }
  return Finish(m);
}

// ---- components ----

RenderRegistry& RenderRegistry::Get() {
  // Built on first use, so it outlives a static component whose constructor registered with it.
  static RenderRegistry r;
  return r;
}

RenderCamera::RenderCamera(SceneObject* o) : owner(o) { RenderRegistry::Get().cameras.push_back(this); }
// Removal moves the last entry into the gap, so list order is not creation order.
RenderCamera::~RenderCamera() { RenderRegistry::Remove(RenderRegistry::Get().cameras, this); }

Vec3 RenderCamera::WorldToViewportPoint(Vec3 world, float aspect) const {
  Vec3 eye;
  Quat turn;
  owner->transform.GetPositionAndRotation(eye, turn);
  Vec3 local = turn.Inverse() * (world - eye);
  float x = 0, y = 0;
  if (orthographic) {
    x = local.x / (orthographicSize * aspect);
    y = local.y / orthographicSize;
  } else {
    float t = HalfFovTan();
    // Points level with or behind the camera would divide by zero or mirror, so depth is floored
    // here. The returned z keeps its real sign for callers to check.
    float z = std::max(local.z, 1e-4f);
    x = local.x / (z * t * aspect);
    // At a 60 degree field of view t is about 0.577, so a point 10 ahead and 5.77 up gives y = 1,
    // the top edge.
    y = local.y / (z * t);
  }
  return {0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z};
}

MeshRenderer::MeshRenderer(SceneObject* o, Mesh* m, RenderMaterial* mat) : owner(o), mesh(m), material(mat) {
  RenderRegistry::Get().meshes.push_back(this);
}
MeshRenderer::~MeshRenderer() { RenderRegistry::Remove(RenderRegistry::Get().meshes, this); }
// A null material does not make this false; only the mesh and owner are required.
bool MeshRenderer::Visible() const { return enabled && mesh && owner && owner->activeInHierarchy(); }

SpriteRenderer::SpriteRenderer(SceneObject* o, std::string s) : owner(o), sprite(std::move(s)) {
  RenderRegistry::Get().sprites.push_back(this);
}
SpriteRenderer::~SpriteRenderer() { RenderRegistry::Remove(RenderRegistry::Get().sprites, this); }
bool SpriteRenderer::Visible() const { return enabled && owner && owner->activeInHierarchy() && color.a > 0; }

TextRenderer::TextRenderer(SceneObject* o) : owner(o) { RenderRegistry::Get().texts.push_back(this); }
TextRenderer::~TextRenderer() { RenderRegistry::Remove(RenderRegistry::Get().texts, this); }
bool TextRenderer::Visible() const { return enabled && owner && owner->activeInHierarchy() && !text.empty(); }

}  // namespace mu
