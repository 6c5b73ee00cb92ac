#pragma once
// What the game draws, as plain data the game owns (headless too): cameras, meshes with materials,
// sprites and world texts. The GL renderer (src/render) reads them every frame through the
// RenderRegistry; nothing here touches GL. A component belongs to a scene object (its owner): it
// draws at the owner's transform while the owner is active in the hierarchy and `enabled` is set.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace mu {

class SceneObject;

// (The game's Material can be an alias of this: it has the name and colour it uses.)
// A material shared by reference: every renderer pointing at it changes when it changes (the
// body's see-through alpha, the tag outline colour).
struct RenderMaterial {
  enum class Kind { Plain, Transparent, Outlined };
  std::string name;
  Kind kind = Kind::Plain;
  Color color = Color::White();           // multiplies the vertex colours; alpha < 1 needs Transparent
  Color outlineColor{1.0f, 0.85f, 0.1f, 1};
  float outlineWidth = 0.06f;             // world units the outline sticks out
  std::string texture;                    // sprite name of a texture (eye masks); "" = none
  bool unlit = false;                     // no shading (flags, masks)
  bool transparentOutline = false;        // an outlined material drawn see-through
  float rim = 0;                          // 0..1: a dark rim where the surface turns away (toon edge)
  bool background = false;                // under everything (the floor): drawn first, no depth test

  // The outline colours the modes use.
  static constexpr Color kYellowOutline{1.0f, 0.85f, 0.1f, 1};
  static constexpr Color kRedOutline{1.0f, 0.25f, 0.25f, 1};
  static constexpr Color kBlueOutline{0.2f, 0.5f, 1.0f, 1};

  static RenderMaterial Plain(std::string name, Color c = Color::White());
  static RenderMaterial Transparent(std::string name, Color c);
  static RenderMaterial Outlined(std::string name, Color outline, Color c = Color::White());
  bool IsTransparent() const { return kind == Kind::Transparent || transparentOutline || color.a < 0.999f; }
};

// Triangles with per-vertex colours. Changing the colours means handing over a prepared array
// (SetColors); the renderer re-uploads a mesh when its version changes.
struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Color32> colors;
  std::vector<uint32_t> indices;
  // Changes with every edit; unique across meshes, so a new mesh at a freed mesh's address is
  // never mistaken for the old one by the renderer's upload cache.
  uint64_t version = NextVersion();
  static uint64_t NextVersion();

  // Replaces every vertex colour at once (the array must match the vertex count).
  void SetColors(const std::vector<Color32>& c);
  // Fills every vertex with one colour.
  void SetColor(Color32 c);
  // Call after editing the arrays directly.
  void MarkChanged() { version = NextVersion(); }
  void RecalculateNormals();
  // Ready-made shapes, coloured white.
  static Mesh Sphere(float radius, int rings = 16, int segments = 24);
  static Mesh Box(Vec3 size);
  static Mesh Quad(Vec2 size);  // in the XY plane, facing -Z
  static Mesh Disc(float radius, int segments = 32);  // in the XY plane, facing -Z
  static Mesh Cylinder(float radius, float height, int segments = 24);  // along Y
};

// A window onto the world.
class RenderCamera {
 public:
  explicit RenderCamera(SceneObject* owner);
  ~RenderCamera();
  RenderCamera(const RenderCamera&) = delete;
  RenderCamera& operator=(const RenderCamera&) = delete;

  SceneObject* owner;
  bool enabled = true;
  bool orthographic = false;
  float fieldOfView = 60;       // vertical, degrees
  float orthographicSize = 5;   // half the view height in world units
  float nearClip = 0.1f, farClip = 500;
  Color backgroundColor{0.45f, 0.78f, 0.98f, 1};
  bool clearColor = true;
  int depth = 0;                // cameras draw in increasing depth

  // The camera looks down its owner's local +Z (forward), y up.
  // A world point to viewport coordinates (0..1 from the bottom-left; z = distance ahead).
  Vec3 WorldToViewportPoint(Vec3 world, float aspect) const;
  // tan(fieldOfView / 2), kept for the field of view it was worked out for (a view test per
  // monster per frame asks for it).
  float HalfFovTan() const {
    if (fieldOfView != tanFov_) {
      tanFov_ = fieldOfView;
      halfFovTan_ = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    }
    return halfFovTan_;
  }

 private:
  mutable float tanFov_ = -1;
  mutable float halfFovTan_ = 0;
};

class MeshRenderer {
 public:
  MeshRenderer(SceneObject* owner, Mesh* mesh = nullptr, RenderMaterial* material = nullptr);
  virtual ~MeshRenderer();
  MeshRenderer(const MeshRenderer&) = delete;
  MeshRenderer& operator=(const MeshRenderer&) = delete;

  SceneObject* owner;
  Mesh* mesh;
  RenderMaterial* material;
  bool enabled = true;
  Color tint = Color::White();  // per-renderer colour on top of the material (food colours)
  int sortingOrder = 0;         // see-through meshes draw in this order, then back to front
  // A picture of the sprite atlas laid over a four-corner mesh (the eye mask's skin), by its uv;
  // "" = the mesh's vertex colours.
  std::string texture;
  bool Visible() const;
};

// A body whose mesh the game recolours per skin; drawn like a MeshRenderer.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;
};

// A picture in the world, drawn in the owner's local XY plane (facing -Z), centred.
class SpriteRenderer {
 public:
  explicit SpriteRenderer(SceneObject* owner, std::string sprite = "");
  ~SpriteRenderer();
  SpriteRenderer(const SpriteRenderer&) = delete;
  SpriteRenderer& operator=(const SpriteRenderer&) = delete;

  SceneObject* owner;
  std::string sprite;          // sprite name in the atlas
  Color color = Color::White();
  Vec2 size{1, 1};             // world units before the owner's scale
  bool flipX = false, flipY = false;
  int sortingLayer = 0;        // layers draw in increasing order, then orders within a layer
  int sortingOrder = 0;
  bool enabled = true;
  bool Visible() const;
};

// Text in the world (name plates): faces the camera when billboard is set, else lies in the
// owner's XY plane.
class TextRenderer {
 public:
  explicit TextRenderer(SceneObject* owner);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  SceneObject* owner;
  std::string text;
  std::string font = "bold";
  float fontSize = 0.5f;       // world units of one line
  Color color = Color::White();
  Color outlineColor{0, 0, 0, 0.6f};  // a thin dark outline keeps names readable on any ground
  bool outline = true;
  bool billboard = true;
  Vec3 offset{};               // from the owner's position, in world units
  int sortingOrder = 0;
  bool enabled = true;
  bool Visible() const;
};

class ParticleSystem;
class TrailRenderer;

// Every live render component, for the renderer to walk. Components add and remove themselves.
class RenderRegistry {
 public:
  static RenderRegistry& Get();
  std::vector<RenderCamera*> cameras;
  std::vector<MeshRenderer*> meshes;
  std::vector<SpriteRenderer*> sprites;
  std::vector<TextRenderer*> texts;
  std::vector<ParticleSystem*> particles;
  std::vector<TrailRenderer*> trails;

  template <typename T>
  static void Remove(std::vector<T*>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == item) { list[i] = list.back(); list.pop_back(); return; }
  }
};

}  // namespace mu
