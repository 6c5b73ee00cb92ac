#include "render/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render_components.h"
#include "platform/render_particles.h"
#include "platform/scene_object.h"
#include "render/gl.h"
#include "platform/log.h"
#include "render/procedural_art.h"
#include "render/plate_layout.h"
#include "render/view_volume.h"
#include "platform/ui/ui_sprites.h"

namespace mu {

namespace {
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProj;
uniform float uOutline;
uniform vec4 uOutlineColor;
uniform float uUnlit;
uniform vec3 uLight;
uniform vec3 uCamPos;
uniform float uRim;
out vec4 vColor;
void main() {
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vec3 p = aPos + aNormal * uOutline;
  vec3 n = normalize(mat3(m) * aNormal);
  // Soft key light plus a bright ambient: the bright toy look.
  float diffuse = max(dot(n, -uLight), 0.0);
  float light = mix(0.62 + 0.45 * diffuse, 1.0, uUnlit);
  vec4 c = aColor * aTint;
  c.rgb *= light;
  // A toon rim: the colour darkens where the surface turns away from the eye, an outline that
  // costs no extra pass.
  vec3 wp = (m * vec4(aPos, 1.0)).xyz;
  float facing = abs(dot(n, normalize(uCamPos - wp)));
  c.rgb *= 1.0 - uRim * 0.55 * (1.0 - smoothstep(0.18, 0.42, facing));
  vColor = uOutline > 0.0 ? vec4(uOutlineColor.rgb, uOutlineColor.a * aTint.a) : c;
  gl_Position = uViewProj * m * vec4(p, 1.0);
}
)";
const char* kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb * vColor.a, vColor.a); }
)";

glm::mat4 ModelOf(const SceneObject& o) {
  Vec3 p = o.transform.position();
  Quat q = o.transform.rotation();
  Vec3 s = o.transform.lossyScale();
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z));
  m *= glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  return glm::scale(m, glm::vec3(s.x, s.y, s.z));
}

// Glyphs of world texts are drawn at a ladder of pixel sizes (about 10 % apart above 14 px) and
// scaled to the exact size: a name plate that grows with its monster, or a camera that pulls back,
// reaches a new size only now and then, and a new size means new glyphs (and a texture upload,
// which a software driver pays for with a stall).
int SnapTextPixels(float want) {
  if (want <= 14) return std::clamp(static_cast<int>(std::lround(want)), 8, 14);
  float k = std::round(std::log(want / 14.f) / std::log(1.1f));
  return std::clamp(static_cast<int>(std::lround(14.f * std::pow(1.1f, k))), 14, 160);
}

float MaxAxis(Vec3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

}  // namespace

WorldRenderer::WorldRenderer(Batch& batch, TextureAtlas& sprites, TextureAtlas& glyphs, FontCache& fonts)
    : batch_(batch), sprites_(sprites), glyphs_(glyphs), fonts_(fonts) {
  program_ = gl::MakeProgram("mesh", kMeshVertex, kMeshFragment);
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uOutline_ = glGetUniformLocation(program_, "uOutline");
  uOutlineColor_ = glGetUniformLocation(program_, "uOutlineColor");
  uUnlit_ = glGetUniformLocation(program_, "uUnlit");
  uLight_ = glGetUniformLocation(program_, "uLight");
  uCamPos_ = glGetUniformLocation(program_, "uCamPos");
  uRim_ = glGetUniformLocation(program_, "uRim");
  glGenBuffers(1, &instanceVbo_);
}

WorldRenderer::~WorldRenderer() {
  for (auto& [m, g] : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteProgram(program_);
}

bool WorldRenderer::Draw(int w, int h, float time) {
  ++frame_;
  std::vector<RenderCamera*>& cams = cams_;
  cams.clear();
  for (RenderCamera* c : RenderRegistry::Get().cameras)
    if (c->enabled && c->owner && c->owner->activeInHierarchy()) cams.push_back(c);
  std::sort(cams.begin(), cams.end(), [](RenderCamera* a, RenderCamera* b) { return a->depth < b->depth; });
  for (RenderCamera* c : cams) DrawCamera(*c, w, h, time);
  if ((frame_ & 127) == 0) CollectGarbage();
  return !cams.empty();
}

WorldRenderer::GpuMesh& WorldRenderer::Upload(Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  g.lastUsed = frame_;
  if (g.version == mesh.version && g.vao) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // Interleaved position, normal, colour.
  struct V {
    float p[3], n[3];
    uint8_t c[4];
  };
  std::vector<V> verts(mesh.vertices.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    const Vec3& p = mesh.vertices[i];
    Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 0, -1};
    Color32 c = i < mesh.colors.size() ? mesh.colors[i] : Color32{255, 255, 255, 255};
    verts[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(V), verts.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, c)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * 4, mesh.indices.data(), GL_STATIC_DRAW);
  // Per-instance model matrix and tint come from the shared instance buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(sizeof(float) * 4 * i));
    glVertexAttribDivisor(3 + i, 1);
  }
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(mesh.indices.size());
  g.version = mesh.version;
  // The box's centre and the farthest vertex from it: a loose sphere, fine for culling.
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const Vec3& p : mesh.vertices) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  Vec3 c = mesh.vertices.empty() ? Vec3{} : (lo + hi) * 0.5f;
  float r2 = 0;
  for (const Vec3& p : mesh.vertices) r2 = std::max(r2, (p - c).SqrLength());
  g.centre[0] = c.x;
  g.centre[1] = c.y;
  g.centre[2] = c.z;
  g.lo[0] = lo.x;
  g.lo[1] = lo.y;
  g.hi[0] = hi.x;
  g.hi[1] = hi.y;
  g.radius = std::sqrt(r2);
  return g;
}

void WorldRenderer::DrawInstances(GpuMesh& g, const std::vector<Instance>& inst, float outline,
                                  const float* outlineColor, bool unlit, float rim) {
  if (inst.empty() || g.count == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, inst.size() * sizeof(Instance), inst.data(), GL_STREAM_DRAW);
  glUniform1f(uOutline_, outline);
  static const float kNone[4] = {0, 0, 0, 0};
  glUniform4fv(uOutlineColor_, 1, outlineColor ? outlineColor : kNone);
  glUniform1f(uUnlit_, unlit ? 1.f : 0.f);
  glUniform1f(uRim_, rim);
  glBindVertexArray(g.vao);
  glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(inst.size()));
  ++gl::gDrawCalls;
  glBindVertexArray(0);
}

void WorldRenderer::DrawCamera(RenderCamera& cam, int w, int h, float time) {
  float aspect = static_cast<float>(w) / std::max(1, h);
  SceneObject& o = *cam.owner;
  Vec3 cp = o.transform.position();
  std::array<float, 16> vp = ViewProjectionOf(cam, aspect);
  std::memcpy(viewProj_, vp.data(), sizeof viewProj_);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj_);
  glm::vec3 light = glm::normalize(glm::vec3(0.35f, -0.6f, 0.7f));
  glUniform3f(uLight_, light.x, light.y, light.z);
  glUniform3f(uCamPos_, cp.x, cp.y, cp.z);

  // Opaque and outlined meshes, grouped by (mesh, material).
  std::vector<Item>& opaque = opaque_;
  std::vector<Item>& outlined = outlined_;
  std::vector<Item>& transparent = transparent_;
  std::vector<Item>& background = background_;
  background.clear();
  opaque.clear();
  outlined.clear();
  transparent.clear();
  glm::vec3 camPos(cp.x, cp.y, cp.z);
  frustum_ = ViewVolume::From(viewProj_);
  PrepareTexts(cam, w, h, time);
  models_.clear();
  for (MeshRenderer* r : RenderRegistry::Get().meshes) {
    if (!r->Visible() || r->mesh->indices.empty() || !r->texture.empty()) continue;
    const RenderMaterial* m = r->material;
    GpuMesh& g = Upload(*r->mesh);
    glm::mat4 model = ModelOf(*r->owner);
    glm::vec3 centre = glm::vec3(model * glm::vec4(g.centre[0], g.centre[1], g.centre[2], 1));
    float reach = g.radius * std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                                 glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                                 glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    if (m && m->kind == RenderMaterial::Kind::Outlined) reach += m->outlineWidth;
    if (!frustum_.Sees({centre.x, centre.y, centre.z}, reach)) continue;
    float depth = glm::length(glm::vec3(model[3]) - camPos);
    auto& stored = models_.emplace_back();
    std::memcpy(stored.data(), glm::value_ptr(model), sizeof(float) * 16);
    Item item{r, depth, &g, static_cast<uint32_t>(models_.size() - 1)};
    bool see = (m && m->IsTransparent()) || r->tint.a < 0.999f;
    if (m && m->background && !see) background.push_back(item);
    else if (see) transparent.push_back(item);
    else if (m && m->kind == RenderMaterial::Kind::Outlined) outlined.push_back(item);
    else opaque.push_back(item);
  }
  auto key = [](const Item& i) { return std::make_pair(i.r->mesh, i.r->material); };
  auto groupDraw = [&](std::vector<Item>& items, bool sortByKey, bool outlinePass) {
    // Grouped by mesh and material; near to far inside a group, so hidden pixels fail the depth
    // test early instead of being shaded.
    if (sortByKey)
      std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (key(a) != key(b)) return key(a) < key(b);
        return a.depth < b.depth;
      });
    for (size_t i = 0; i < items.size();) {
      size_t j = i;
      scratch_.clear();
      while (j < items.size() && key(items[j]) == key(items[i])) {
        MeshRenderer* r = items[j].r;
        Instance in;
        std::memcpy(in.m, models_[items[j].model].data(), sizeof in.m);
        Color mc = r->material ? r->material->color : Color::White();
        in.tint[0] = mc.r * r->tint.r;
        in.tint[1] = mc.g * r->tint.g;
        in.tint[2] = mc.b * r->tint.b;
        in.tint[3] = mc.a * r->tint.a;
        scratch_.push_back(in);
        ++j;
        if (!sortByKey) break;  // back-to-front order is kept one by one
      }
      MeshRenderer* r = items[i].r;
      GpuMesh& g = *items[i].g;
      const RenderMaterial* m = r->material;
      bool unlit = m && m->unlit;
      if (outlinePass || (m && m->kind == RenderMaterial::Kind::Outlined)) {
        // The outline: the mesh pushed out along its normals behind the body, without depth.
        float oc[4] = {m->outlineColor.r, m->outlineColor.g, m->outlineColor.b, m->outlineColor.a};
        glDepthMask(GL_FALSE);
        DrawInstances(g, scratch_, m->outlineWidth, oc, true, 0);
        glDepthMask(GL_TRUE);
      }
      DrawInstances(g, scratch_, 0, nullptr, unlit, m ? m->rim : 0.f);
      i = j;
    }
  };
  // Clearing is a fill of every pixel for a software driver. Where the floor and the water cover
  // the whole view nothing is cleared: they are drawn over every pixel first, writing their depth
  // without testing it, which leaves the depth buffer as a clear to the floor would. Otherwise
  // the buffers are cleared and the floor draws without depth (everything else lies over it).
  const bool covered = BackgroundCoversView(background);
  if (!covered) {
    if (cam.clearColor) {
      Color b = cam.backgroundColor;
      glClearColor(b.r, b.g, b.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
  }
  glDisable(GL_BLEND);
  if (covered) {
    glDepthFunc(GL_ALWAYS);
  } else {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
  }
  groupDraw(background, true, false);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  groupDraw(opaque, true, false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  groupDraw(outlined, true, true);
  std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
    if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
    return a.depth > b.depth;
  });
  glDepthMask(GL_FALSE);
  groupDraw(transparent, false, false);
  DrawBatchedThings(cam, viewProj_, h);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

float WorldRenderer::TextPixelsWanted(const TextRenderer& t, const RenderCamera& cam, Vec3 pos, int h) const {
  Vec3 camPos = cam.owner->transform.position();
  float dist = std::max(0.1f, Vec3::Dot(pos - camPos, cam.owner->transform.rotation() * Vec3{0, 0, 1}));
  float pxPerUnit = cam.orthographic ? h / (2 * cam.orthographicSize)
                                     : h / (2 * dist * std::tan(cam.fieldOfView * 0.5f * kDeg2Rad));
  return t.fontSize * pxPerUnit;
}

bool WorldRenderer::BackgroundCoversView(const std::vector<Item>& background) const {
  // The union of the background's rectangles is taken as their outer rectangle (the floor fills
  // the water's ring). The view's footprint on that plane is the four corner rays' hits, a convex
  // quad: covered when all four hit in front of the camera, before the far plane, inside it.
  if (background.empty()) return false;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, z = 0;
  for (const Item& it : background) {
    const float* m = models_[it.model].data();
    // Only flat, unturned rectangles (no rotation or shear in the model's xy).
    if (std::fabs(m[1]) > 1e-4f || std::fabs(m[4]) > 1e-4f || std::fabs(m[2]) > 1e-4f || std::fabs(m[6]) > 1e-4f)
      return false;
    float ax = m[12] + m[0] * it.g->lo[0], bx = m[12] + m[0] * it.g->hi[0];
    float ay = m[13] + m[5] * it.g->lo[1], by = m[13] + m[5] * it.g->hi[1];
    x0 = std::min({x0, ax, bx});
    x1 = std::max({x1, ax, bx});
    y0 = std::min({y0, ay, by});
    y1 = std::max({y1, ay, by});
    z = std::max(z, m[14]);  // the farthest layer: rays reach it last
  }
  const glm::mat4 vp = glm::make_mat4(viewProj_);
  const glm::mat4 inv = glm::inverse(vp);
  for (float cx : {-1.f, 1.f})
    for (float cy : {-1.f, 1.f}) {
      glm::vec4 n = inv * glm::vec4(cx, cy, -1, 1), f = inv * glm::vec4(cx, cy, 1, 1);
      glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
      if (std::fabs(b.z - a.z) < 1e-6f) return false;
      float t = (z - a.z) / (b.z - a.z);
      if (t <= 0 || t >= 1) return false;  // behind the camera or beyond the far plane
      glm::vec3 hit = a + (b - a) * t;
      if (hit.x < x0 || hit.x > x1 || hit.y < y0 || hit.y > y1) return false;
    }
  return true;
}

int WorldRenderer::TextPixels(const TextRenderer& t, const RenderCamera& cam, Vec3 pos, int h) const {
  return SnapTextPixels(TextPixelsWanted(t, cam, pos, h));
}

bool WorldRenderer::TextInView(const TextRenderer& t, Vec3 pos) const {
  // A plate is at most a couple of dozen letters wide (culled on a generous guess).
  return frustum_.Sees(pos, t.fontSize * (4 + 0.6f * static_cast<float>(t.text.size())));
}

void WorldRenderer::PrepareTexts(const RenderCamera& cam, int w, int h, float time) {
  // Lays the world texts out before anything of the frame is drawn, so new glyphs reach the atlas
  // texture while no draw uses it yet; and finds where plates would cover each other.
  plateTexts_.clear();
  plateBoxes_.clear();
  plateAt_.clear();
  const glm::mat4 vp = glm::make_mat4(viewProj_);
  for (TextRenderer* t : RenderRegistry::Get().texts) {
    if (!t->Visible()) continue;
    Vec3 pos = t->owner->transform.position() + t->offset;
    if (!TextInView(*t, pos)) continue;
    int px = TextPixels(*t, cam, pos, h);
    fonts_.LayoutText(t->font, px, t->text, 0, 1, 0.5f, layout_);
    glm::vec4 clip = vp * glm::vec4(pos.x, pos.y, pos.z, 1);
    if (clip.w <= 1e-4f) continue;
    float sx = (clip.x / clip.w * 0.5f + 0.5f) * w, sy = (clip.y / clip.w * 0.5f + 0.5f) * h;
    // The glyphs' pixels to the screen's: the ladder's size is scaled to the exact one.
    float k = TextPixelsWanted(*t, cam, pos, h) / static_cast<float>(px);
    float half = 0.5f * layout_.width * k, tall = layout_.height * k;
    // Room for the flag left of the name.
    plateBoxes_.push_back({sx - half - 2.2f * tall, sy - 0.5f * tall, sx + half, sy + 0.5f * tall, t->fontSize});
    plateTexts_.push_back(t);
    plateAt_.push_back({pos, 0.5f * layout_.width * t->fontSize / static_cast<float>(px)});
  }
  // Plates ease in and out (a crowd moving past does not flicker).
  std::vector<bool> shown = PlatesShown(plateBoxes_);
  float dt = lastTime_ < 0 ? 1.f : std::clamp(time - lastTime_, 0.f, 0.25f);
  lastTime_ = time;
  plateAlphaByOwner_.clear();
  for (size_t i = 0; i < plateTexts_.size(); ++i) {
    auto [it, fresh] = plateAlpha_.try_emplace(plateTexts_[i], 1.f);
    float goal = shown[i] ? 1.f : kFadedPlateAlpha;
    it->second = fresh ? goal : it->second + (goal - it->second) * std::min(1.f, dt * 10.f);
    plateAlphaByOwner_[plateTexts_[i]->owner] = {it->second, i};
  }
  if (plateAlpha_.size() > 4 * plateTexts_.size() + 64) plateAlpha_.clear();  // plates long gone
}

void WorldRenderer::DrawBatchedThings(RenderCamera& cam, const float* viewProj, int h) {
  batch_.Begin(viewProj, sprites_.texture(), glyphs_.texture());
  Quat cq = cam.owner->transform.rotation();
  Vec3 right = cq * Vec3{1, 0, 0}, up = cq * Vec3{0, 1, 0};
  const AtlasRegion& white = sprites_.white();
  auto regionOf = [&](const std::string& name) {
    const AtlasRegion* r = name.empty() ? nullptr : sprites_.Find(name);
    return r ? *r : white;
  };
  // Every picture the game names is drawn at start-up (a test checks the catalogue's); a name
  // without art is a fault, reported once, and drawn as nothing rather than as a white square.
  auto spriteRegionOf = [&](const std::string& name) -> const AtlasRegion* {
    if (name.empty()) return &white;
    const AtlasRegion* r = sprites_.Find(name);
    if (!r && missing_.insert(name).second) LogWarn("Render", "no art for sprite '{}'", name);
    return r;
  };
  auto quad = [&](Vec3 c, Vec3 ax, Vec3 ay, const AtlasRegion& reg, Color col, float atlas, bool fx = false, bool fy = false) {
    Vec3 p[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
    float u0 = fx ? reg.u1 : reg.u0, u1 = fx ? reg.u0 : reg.u1;
    float v0 = fy ? reg.v1 : reg.v0, v1 = fy ? reg.v0 : reg.v1;
    Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    batch_.Quad(p, uv, col, atlas);
  };

  // Sprites by sorting layer, then order.
  std::vector<SpriteRenderer*>& sprites = spriteList_;
  sprites.clear();
  plateSprites_.clear();
  for (SpriteRenderer* s : RenderRegistry::Get().sprites) {
    if (!s->Visible()) continue;
    const Transform& t = s->owner->transform;
    float reach = 0.5f * std::max(std::fabs(s->size.x), std::fabs(s->size.y)) * 1.4143f * MaxAxis(t.lossyScale());
    if (frustum_.Sees(t.position(), reach)) sprites.push_back(s);
  }
  std::stable_sort(sprites.begin(), sprites.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    return a->sortingOrder < b->sortingOrder;
  });
  const AtlasRegion* softDot = sprites_.Find(sprites::kSoftDot);
  const Vec3 camPos = cam.owner->transform.position();
  for (SpriteRenderer* s : sprites) {
    const Transform& t = s->owner->transform;
    Vec3 sc = t.lossyScale();
    Quat q = t.rotation();
    Vec3 ax = q * Vec3{s->size.x * 0.5f * sc.x, 0, 0};
    Vec3 ay = q * Vec3{0, s->size.y * 0.5f * sc.y, 0};
    const AtlasRegion* reg = spriteRegionOf(s->sprite);
    Color c = s->color;
    // A flag belongs to its name plate: drawn with it over the bodies, and fading with it.
    if (auto it = plateAlphaByOwner_.find(s->owner->parent()); it != plateAlphaByOwner_.end()) {
      c.a *= it->second.alpha;
      // Just left of the name as it is laid out (names differ in width from font to font).
      const PlateAt& plate = plateAt_[it->second.plate];
      const TextRenderer& text = *plateTexts_[it->second.plate];
      Vec3 at = plate.pos - right * (plate.halfWidth + 0.3f * text.fontSize + ax.Length());
      if (reg) plateSprites_.push_back({at, ax, ay, reg, c, s->flipX, s->flipY});
      continue;
    }
    if (reg == softDot && ax.Length() > 0.1f * Vec3::Distance(t.position(), camPos)) {
      // A large soft dot is worked out per pixel rather than fetched: the same falloff, no texture
      // (the shadow of a large monster covers the whole screen). Small ones stay in the batch:
      // the extra draw would cost more than they do.
      batch_.SetSoftDiscs(true);
      Vec3 cen = t.position();
      Vec3 p[4] = {cen - ax - ay, cen + ax - ay, cen + ax + ay, cen - ax + ay};
      Vec2 uv[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      batch_.Quad(p, uv, c, 0);
      continue;
    }
    batch_.SetSoftDiscs(false);
    if (reg) quad(t.position(), ax, ay, *reg, c, 0, s->flipX, s->flipY);
  }
  batch_.SetSoftDiscs(false);

  // Pictures on four-corner meshes (eye masks), over the bodies they lie on.
  for (MeshRenderer* r : RenderRegistry::Get().meshes) {
    if (r->texture.empty() || !r->Visible() || r->mesh->vertices.size() != 4) continue;
    const AtlasRegion* reg = spriteRegionOf(r->texture);
    if (!reg) continue;
    glm::mat4 model = ModelOf(*r->owner);
    {
      Vec3 at{model[3].x, model[3].y, model[3].z};
      float reach = 0;
      for (const Vec3& v : r->mesh->vertices) reach = std::max(reach, v.Length());
      if (!frustum_.Sees(at, reach * std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0]))) * 2)) continue;
    }
    Vec3 p[4];
    Vec2 uv[4];
    for (int k = 0; k < 4; ++k) {
      const Vec3& v = r->mesh->vertices[k];
      glm::vec4 w = model * glm::vec4(v.x, v.y, v.z, 1);
      p[k] = {w.x, w.y, w.z};
      Vec2 t = k < static_cast<int>(r->mesh->uv.size()) ? r->mesh->uv[k] : Vec2{};
      uv[k] = {reg->u0 + (reg->u1 - reg->u0) * t.x, reg->v1 + (reg->v0 - reg->v1) * t.y};
    }
    Color mc = r->material ? r->material->color : Color::White();
    batch_.Quad(p, uv, Color{mc.r * r->tint.r, mc.g * r->tint.g, mc.b * r->tint.b, mc.a * r->tint.a}, 0);
  }

  // Particles: camera-facing quads, fading and shrinking with age. A system simulated in its
  // owner's space moves, turns and scales with the owner (a monster's aura grows with it).
  for (ParticleSystem* ps : RenderRegistry::Get().particles) {
    if (!ps->renderer.enabled || !ps->owner->activeInHierarchy() || ps->particles().empty()) continue;
    AtlasRegion reg = regionOf(ps->renderer.sprite);
    Color tint = ps->renderer.material ? ps->renderer.material->color : Color::White();
    const Transform& ot = ps->owner->transform;
    float scale = ps->worldSpace ? 1.f : MaxAxis(ot.lossyScale());
    for (const ParticleSystem::Particle& p : ps->particles()) {
      float life = Clamp01(p.age / std::max(1e-3f, p.lifetime));
      float size = p.size * scale * (ps->shrink ? 1 - life * 0.8f : 1) * 0.5f;
      Vec3 at = ps->worldSpace ? p.position : ot.TransformPoint(p.position);
      if (!frustum_.Sees(at, size * 1.4143f)) continue;
      Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * (ps->fadeOut ? 1 - life : 1)};
      quad(at, right * size, up * size, reg, c, 0);
    }
  }

  // Trails: a ribbon across the direction of travel, facing the camera.
  for (TrailRenderer* tr : RenderRegistry::Get().trails) {
    if (!tr->Visible()) continue;
    const auto& pts = tr->points();
    const float halfWidth = std::max(tr->startWidth, tr->endWidth) * 0.5f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      if (!frustum_.Sees(pts[i].position, halfWidth + Vec3::Distance(pts[i].position, pts[i + 1].position))) continue;
      auto sideAt = [&](size_t k) {
        Vec3 dir = pts[std::min(k + 1, pts.size() - 1)].position - pts[k > 0 ? k - 1 : 0].position;
        Vec3 toCam = camPos - pts[k].position;
        Vec3 side = Vec3::Cross(dir, toCam).Normalized();
        float age = Clamp01((tr->now() - pts[k].birth) / std::max(1e-3f, tr->time));
        return std::make_pair(side * (Lerp(tr->startWidth, tr->endWidth, age) * 0.5f), age);
      };
      auto [s0, a0] = sideAt(i);
      auto [s1, a1] = sideAt(i + 1);
      Vec3 p0 = pts[i].position, p1 = pts[i + 1].position;
      // Older end first: colours run from the head (start) to the tail (end).
      Color c0 = Color::Lerp(tr->startColor, tr->endColor, a0), c1 = Color::Lerp(tr->startColor, tr->endColor, a1);
      Color c{(c0.r + c1.r) * 0.5f, (c0.g + c1.g) * 0.5f, (c0.b + c1.b) * 0.5f, (c0.a + c1.a) * 0.5f};
      Vec3 p[4] = {p0 - s0, p0 + s0, p1 + s1, p1 - s1};
      Vec2 uv[4] = {{white.u0, white.v0}, {white.u0, white.v0}, {white.u0, white.v0}, {white.u0, white.v0}};
      batch_.Quad(p, uv, c, 0);
    }
  }

  // World texts (name plates) go over the bodies, like the names in the arena should.
  batch_.Flush();
  glDisable(GL_DEPTH_TEST);
  for (const PlateSprite& f : plateSprites_) quad(f.at, f.ax, f.ay, *f.region, f.color, 0, f.flipX, f.flipY);
  for (TextRenderer* t : RenderRegistry::Get().texts) {
    if (!t->Visible()) continue;
    Vec3 pos = t->owner->transform.position() + t->offset;
    if (!TextInView(*t, pos)) continue;
    int px = TextPixels(*t, cam, pos, h);
    fonts_.LayoutText(t->font, px, t->text, 0, 1, 0.5f, layout_);
    float unit = t->fontSize / px;  // world units per glyph pixel
    auto faded = plateAlpha_.find(t);
    float alpha = faded == plateAlpha_.end() ? 1.f : faded->second;
    Vec3 rx = t->billboard ? right : t->owner->transform.rotation() * Vec3{1, 0, 0};
    Vec3 ry = t->billboard ? up : t->owner->transform.rotation() * Vec3{0, 1, 0};
    auto emit = [&](Color col, float ox, float oy) {
      for (const FontCache::Placed& g : layout_.glyphs) {
        float gx = g.x - layout_.width * 0.5f + g.glyph->w * 0.5f + ox;
        float gy = layout_.height * 0.5f - g.y - g.glyph->h * 0.5f + oy;
        Vec3 c = pos + rx * (gx * unit) + ry * (gy * unit);
        Color gc = g.glyph->colour ? Color{1, 1, 1, col.a} : col;
        gc.a *= alpha;
        quad(c, rx * (g.glyph->w * 0.5f * unit), ry * (g.glyph->h * 0.5f * unit), g.glyph->region, gc, 1);
      }
    };
    if (t->outline) {
      float o = std::max(1.f, px / 18.f);
      for (auto [dx, dy] : {std::pair{-o, 0.f}, {o, 0.f}, {0.f, -o}, {0.f, o}}) emit(t->outlineColor, dx, dy);
    }
    emit(t->color, 0, 0);
  }
  batch_.Flush();
}

void WorldRenderer::CollectGarbage() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mu
