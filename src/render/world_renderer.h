#pragma once
// Draws the world through each RenderCamera: vertex-coloured meshes grouped by mesh and material
// and drawn instanced (a full arena of food is a handful of calls), outlined materials with an
// inverted-hull outline, see-through meshes back to front, then sprites by sorting layer and
// order, particles, trails and world texts through the shared batch.
#include <GL/glcorearb.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/batch.h"
#include "render/font_cache.h"
#include "platform/math.h"
#include "render/texture_atlas.h"
#include "render/plate_layout.h"
#include "render/view_volume.h"

namespace mu {

class RenderCamera;
class SceneObject;
class MeshRenderer;
class SpriteRenderer;
class TextRenderer;
struct Mesh;
struct RenderMaterial;

class WorldRenderer {
 public:
  WorldRenderer(Batch& batch, TextureAtlas& sprites, TextureAtlas& glyphs, FontCache& fonts);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Draws every enabled camera in depth order into a viewport of w x h pixels; false when there
  // is no camera (the caller clears the screen itself).
  bool Draw(int w, int h, float time = 0);

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    int64_t lastUsed = 0;
    float centre[3] = {0, 0, 0};  // a sphere round the vertices, in the mesh's own units
    float radius = 0;
    float lo[2] = {0, 0}, hi[2] = {0, 0};  // the vertices' box in the mesh's own x and y
  };
  struct Instance {
    float m[16];
    float tint[4];
  };
  struct Item {
    MeshRenderer* r;
    float depth;
    GpuMesh* g;
    uint32_t model;  // index into models_
  };
  void DrawCamera(RenderCamera& cam, int w, int h, float time);
  GpuMesh& Upload(Mesh& mesh);
  void DrawInstances(GpuMesh& g, const std::vector<Instance>& inst, float outline, const float* outlineColor,
                     bool unlit, float rim);
  void DrawBatchedThings(RenderCamera& cam, const float* viewProj, int h);
  float TextPixelsWanted(const TextRenderer& t, const RenderCamera& cam, Vec3 pos, int h) const;
  int TextPixels(const TextRenderer& t, const RenderCamera& cam, Vec3 pos, int h) const;
  bool TextInView(const TextRenderer& t, Vec3 pos) const;
  // Whether the background meshes (the floor and the water) cover every pixel of the view.
  bool BackgroundCoversView(const std::vector<Item>& background) const;
  void PrepareTexts(const RenderCamera& cam, int w, int h, float time);
  void CollectGarbage();

  Batch& batch_;
  TextureAtlas& sprites_;
  TextureAtlas& glyphs_;
  FontCache& fonts_;
  GLuint program_ = 0, instanceVbo_ = 0;
  GLint uViewProj_ = -1, uOutline_ = -1, uOutlineColor_ = -1, uUnlit_ = -1, uLight_ = -1, uCamPos_ = -1, uRim_ = -1;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::vector<Instance> scratch_;
  // Lists rebuilt every frame, kept to reuse their memory.
  std::vector<RenderCamera*> cams_;
  std::vector<Item> background_, opaque_, outlined_, transparent_;
  std::vector<std::array<float, 16>> models_;
  ViewVolume frustum_;  // of the camera being drawn
  // Name plates that would cover a larger one fade to this.
  static constexpr float kFadedPlateAlpha = 0.22f;
  std::vector<const TextRenderer*> plateTexts_;
  std::vector<PlateBox> plateBoxes_;
  std::unordered_map<const TextRenderer*, float> plateAlpha_;
  struct PlateAt {
    Vec3 pos;         // the text's centre
    float halfWidth;  // half its laid-out width, world units
  };
  std::vector<PlateAt> plateAt_;
  struct PlateFade {
    float alpha;
    size_t plate;  // index into plateTexts_
  };
  std::unordered_map<const SceneObject*, PlateFade> plateAlphaByOwner_;
  float lastTime_ = -1;
  struct PlateSprite {
    Vec3 at, ax, ay;
    const AtlasRegion* region;
    Color color;
    bool flipX, flipY;
  };
  std::vector<PlateSprite> plateSprites_;  // flags, drawn with their plates
  std::vector<SpriteRenderer*> spriteList_;
  FontCache::Layout layout_;
  std::unordered_set<std::string> missing_;  // sprite names already reported as missing
  int64_t frame_ = 0;
  float viewProj_[16];
};

}  // namespace mu
