/*
 * Builds the battle-royale play area as scene objects and keeps its triggers and pictures matched
 * to the pivot transforms. The constructor makes the hierarchy, lends raw pointers to the game
 * manager and runs the three fits once. FitToArena sets the parent scale and the outer bounds that
 * FitSafeArea reads, so it comes first. Box sizes are stored apart from the transforms, so a moved
 * or rescaled pivot needs its fit run again.
 */
#include "core/battle_royale_arena.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render_components.h"
#include "platform/scene_object.h"

namespace mu {

namespace {

constexpr const char* kUnSafeAreaTag = "UnSafeArea";
constexpr const char* kNextSafeAreaTag = "NextSafeArea";
constexpr const char* kSafeAreaTag = "SafeArea";
constexpr const char* kSideNames[4] = {"Left", "Right", "Bottom", "Top"};
// The area pictures lie under the food and the monsters.
constexpr int kAreaSortingLayer = -1;

// A static box trigger on the object itself, 1 x 1 until fitted.
Collider& AddBoxTrigger(SceneObject& object) {
  Collider& c = object.engine().physics().AddBody(object, Rigidbody::Type::Static).AddBox({1, 1});
  c.SetTrigger(true);
  return c;
}

}  // namespace

BattleRoyaleArena::BattleRoyaleArena(GameManager& gm, SceneObject& root) : gm_(gm) {
  safeAreaParent = std::make_unique<SceneObject>("SafeAreaParent", &root);
  safeAreaPivot = std::make_unique<SceneObject>("SafeAreaPivot", safeAreaParent.get());
  nextSafeAreaPivot = std::make_unique<SceneObject>("NextSafeAreaPivot", safeAreaParent.get());
  safeArea = std::make_unique<SceneObject>("SafeArea", safeAreaPivot.get());
  safeArea->tag = kSafeAreaTag;
  nextSafeArea = std::make_unique<SceneObject>("NextSafeArea", nextSafeAreaPivot.get());
  nextSafeArea->tag = kNextSafeAreaTag;
  unSafeArea = std::make_unique<SceneObject>("UnSafeArea", &root);

  // The safe area's box only gives the playable range: it takes part in no contact.
  safeAreaCollider = &AddBoxTrigger(*safeArea);
  safeAreaCollider->SetEnabled(false);
  nextSafeAreaCollider = &AddBoxTrigger(*nextSafeArea);

  // Index i means the same side in each four-element array here (0 left, 1 right, 2 bottom, 3
  // top); FitSafeArea relies on that order.
  for (size_t i = 0; i < 4; ++i) {
    unSafeParts[i] = std::make_unique<SceneObject>(std::string("UnSafeArea") + kSideNames[i], unSafeArea.get());
    unSafeParts[i]->tag = kUnSafeAreaTag;
    unSafeColliders[i] = &AddBoxTrigger(*unSafeParts[i]);
    unSafeSprites_[i] = std::make_unique<SpriteRenderer>(unSafeParts[i].get());
    unSafeSprites_[i]->color = kUnSafeColor;
    unSafeSprites_[i]->sortingLayer = kAreaSortingLayer;

    outlineBars[i] = std::make_unique<SceneObject>(std::string("Outline") + kSideNames[i], nextSafeArea.get());
    outlineSprites_[i] = std::make_unique<SpriteRenderer>(outlineBars[i].get());
    outlineSprites_[i]->color = kOutlineColor;
    outlineSprites_[i]->sortingLayer = kAreaSortingLayer;
  }
  for (size_t i = 0; i < 4; ++i) {
    edges_[i] = std::make_unique<SceneObject>(std::string("Edge") + kSideNames[i], unSafeArea.get());
    edgeSprites_[i] = std::make_unique<SpriteRenderer>(edges_[i].get());
    edgeSprites_[i]->color = kEdgeColor;
    edgeSprites_[i]->sortingLayer = kAreaSortingLayer;
    edgeSprites_[i]->sortingOrder = 1;
  }
  // The edge pulses (a look only: it reads the unscaled clock and nothing else).
  unSafeArea->engine().AddHook(Phase::LateUpdate, unSafeArea.get(), [this] { Pulse(); });
  // The bars are children of the next area, whose unit square runs from -0.5 to 0.5, so these
  // offsets stay on its edges at any scale.
  outlineBars[0]->transform.SetLocalPosition({-0.5f, 0, 0});
  outlineBars[1]->transform.SetLocalPosition({0.5f, 0, 0});
  outlineBars[2]->transform.SetLocalPosition({0, -0.5f, 0});
  outlineBars[3]->transform.SetLocalPosition({0, 0.5f, 0});

  gm.safeAreaObject = safeArea.get();
  gm.nextSafeAreaObject = nextSafeArea.get();
  gm.safeAreaPivotTransform = &safeAreaPivot->transform;
  gm.nextSafeAreaPivotTransform = &nextSafeAreaPivot->transform;

  // As at a start: both areas at the start size around the arena's centre.
  const float k = gm.safeAreaStartSize;
  // World width is arena width times pivot scale times 6: under an unscaled root, an arena 200
  // wide with k = 0.2 gives 240.
  for (SceneObject* pivot : {safeAreaPivot.get(), nextSafeAreaPivot.get()}) pivot->transform.SetLocalScale({k, k, 1});
  for (SceneObject* area : {safeArea.get(), nextSafeArea.get()}) area->transform.SetLocalScale({6, 6, 1});
  FitToArena();
  FitSafeArea();
  FitNextSafeArea();
}

BattleRoyaleArena::~BattleRoyaleArena() {
  // Clears the pointers only while they still lead to this arena, so another one registered since
  // keeps its own.
  if (gm_.safeAreaObject == safeArea.get()) {
    gm_.safeAreaObject = nullptr;
    gm_.nextSafeAreaObject = nullptr;
    gm_.safeAreaPivotTransform = nullptr;
    gm_.nextSafeAreaPivotTransform = nullptr;
  }
}

void BattleRoyaleArena::FitToArena() {
  const auto& rx = gm_.areaRangeX;
  const auto& ry = gm_.areaRangeY;
  // For a range of -100 to 300 the centre is 100, the size 400 and, with the margin of 200, the
  // outer bounds are -300 and 500.
  Vec2 center{(rx[0] + rx[1]) * 0.5f, (ry[0] + ry[1]) * 0.5f};
  Vec2 size{static_cast<float>(rx[1] - rx[0]), static_cast<float>(ry[1] - ry[0])};
  safeAreaParent->transform.SetPosition({center.x, center.y, 0});
  safeAreaParent->transform.SetLocalScale({size.x, size.y, 1});
  outerMin_ = {rx[0] - kUnSafeMargin, ry[0] - kUnSafeMargin};
  outerMax_ = {rx[1] + kUnSafeMargin, ry[1] + kUnSafeMargin};

  // The bots look for the unsafe region on this layer.
  int layer = gm_.unSafeAreaLayerMask != 0 ? std::countr_zero(gm_.unSafeAreaLayerMask) : 0;
  // The layer is the mask's lowest set bit: 0x100 gives 8, and an empty mask falls back to 0.
  for (size_t i = 0; i < 4; ++i) {
    if (unSafeParts[i]->layer == layer) continue;
    unSafeParts[i]->layer = layer;
    unSafeColliders[i]->RefreshLayer();
  }
}

void BattleRoyaleArena::FitSafeArea() {
  Vec3 s = safeArea->transform.lossyScale();
  Vec2 size{std::fabs(s.x), std::fabs(s.y)};
  safeAreaCollider->SetSize(size);

  Vec2 c = safeArea->transform.position().xy();
  Vec2 lo = c - size * 0.5f, hi = c + size * 0.5f;
  // The frame reaches past the arena, and past the safe area while it is the larger.
  Vec2 o0{std::min(outerMin_.x, lo.x - kUnSafeMargin), std::min(outerMin_.y, lo.y - kUnSafeMargin)};
  Vec2 o1{std::max(outerMax_.x, hi.x + kUnSafeMargin), std::max(outerMax_.y, hi.y + kUnSafeMargin)};
  // Left and right take the full height, corners included; bottom and top fill only the safe
  // area's width, so the boxes meet without overlapping. With the safe area at -100..100 and the
  // frame at -500..500, the left box runs from (-500, -500) to (-100, 500) and the bottom one from
  // (-100, -500) to (100, -100).
  const Vec2 boxMin[4] = {{o0.x, o0.y}, {hi.x, o0.y}, {lo.x, o0.y}, {lo.x, hi.y}};
  const Vec2 boxMax[4] = {{lo.x, o1.y}, {o1.x, o1.y}, {hi.x, lo.y}, {hi.x, o1.y}};
  for (size_t i = 0; i < 4; ++i) {
    Vec2 bc = (boxMin[i] + boxMax[i]) * 0.5f;
    Vec2 bs = boxMax[i] - boxMin[i];
    unSafeParts[i]->transform.SetPosition({bc.x, bc.y, 0});
    unSafeColliders[i]->SetSize(bs);
    unSafeSprites_[i]->size = bs;
  }
  // The border: bars on the safe area's edges, a little inside the unsafe side.
  const float e = kEdgeWidth;
  // Each bar sits half its width outside the edge: with hi.x = 100 the right bar covers 100 to
  // 102.4. The extra 2 * e of length closes the corners.
  const Vec2 edgeCentre[4] = {{lo.x - e * 0.5f, c.y}, {hi.x + e * 0.5f, c.y}, {c.x, lo.y - e * 0.5f}, {c.x, hi.y + e * 0.5f}};
  const Vec2 edgeSize[4] = {{e, size.y + 2 * e}, {e, size.y + 2 * e}, {size.x + 2 * e, e}, {size.x + 2 * e, e}};
  for (size_t i = 0; i < 4; ++i) {
    edges_[i]->transform.SetPosition({edgeCentre[i].x, edgeCentre[i].y, -0.05f});
    edgeSprites_[i]->size = edgeSize[i];
  }
}

void BattleRoyaleArena::Pulse() {
  float t = static_cast<float>(unSafeArea->engine().time.unscaledTime);
  // The sine is mapped to 0..1 and repeats about every 1.26 s; edge alpha then swings from 0.55 to
  // 1 and the red wash from 0.52 to 0.60.
  float k = 0.5f + 0.5f * std::sin(t * 5.f);
  for (auto& s : edgeSprites_) s->color.a = 0.55f + 0.45f * k;
  for (auto& s : unSafeSprites_) s->color.a = kUnSafeColor.a - 0.06f + 0.08f * k;
}

void BattleRoyaleArena::FitNextSafeArea() {
  Vec3 s = nextSafeArea->transform.lossyScale();
  // The lower limit keeps the divisions below finite when the area has shrunk to nothing.
  float w = std::max(std::fabs(s.x), 1e-3f), h = std::max(std::fabs(s.y), 1e-3f);
  nextSafeAreaCollider->SetSize({w, h});
  // Bars in the area's own units: kOutlineWidth wide in the world whatever the area's size.
  float tx = kOutlineWidth / w, ty = kOutlineWidth / h;
  // Dividing by the area's size cancels its scale: at 300 wide, tx = 0.005, which is 1.5 in the
  // world. The added ty and tx lengthen the bars to fill the corners.
  outlineSprites_[0]->size = outlineSprites_[1]->size = {tx, 1 + ty};
  outlineSprites_[2]->size = outlineSprites_[3]->size = {1 + tx, ty};
}

}  // namespace mu
