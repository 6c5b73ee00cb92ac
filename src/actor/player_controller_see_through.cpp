// See-through bodies and warning outlines, driven from the player's side: a much bigger monster
// standing lower than the player over it fades to half transparency and the player gets a blue
// outline; small rivals close by get a yellow outline, light enemy ghosts a red one (and the player
// fades while it has such outlined enemies around it); once the player is big, small enemy ghosts
// nearby are marked red for half a second. Materials are shared, so a change of kind is a pointer
// switch; only the shared see-through material's alpha is animated.
#include <algorithm>
#include <cmath>

#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "core/material.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/physics_body.h"
#include "platform/physics_collider.h"
#include "platform/render_components.h"

namespace mu {

namespace {

using GameMode = GameManager::GameMode;
GameManager* GM() { return GameManager::instance; }

// The fade's speed (per second, as a lerp factor) and how close counts as arrived.
constexpr float kFadeSpeed = 2.6f;
constexpr float kFadeSnap = 0.02f;
constexpr float kSeeThroughAlpha = 0.5f;

// Whether `other` plays against `self` in the current mode (free modes: everyone).
bool IsEnemy(const GameManager& gm, const PlayerController& self, const PlayerController& other) {
  switch (gm.currentGameMode) {
    case GameMode::FFA:
    case GameMode::BattleRoyale:
      return true;
    case GameMode::Teams:
      return other.currentTeamModeColor != self.currentTeamModeColor;
    case GameMode::Tag:
      return other.currentTagModeColor != self.currentTagModeColor;
    default:
      return false;
  }
}

Bounds3 Resized(const Bounds3& b, Vec3 size) { return {b.center, size}; }

}  // namespace

void PlayerController::ChangeMeshMaterial(Material* material, PlayerVertexMaterialType type) {
  using T = PlayerVertexMaterialType;
  SkinnedMeshRenderer* r = GetCurrentBodyRenderer();
  T t = currentMaterialType;
  if (r->material != material && type != t) {
    switch (type) {
      case T::PlayerVertexOutline:
        if (t == T::PlayerVertexTransparent) {
          if (r->material) r->material->color.a = 1;
          eyeRenderer->color.a = 1;
          eyeMaskMaterialPropertyBlock.color.a = 1;
          eyeMaskRenderer->tint = eyeMaskMaterialPropertyBlock.color;
        }
        r->material = material;
        break;
      case T::PlayerVertexTransparent:
        r->material = material;
        break;
      case T::PlayerVertex:
        // Coming from see-through the fade back happens first (CheckPlayerVertexTransparentMaterial).
        if (t == T::PlayerVertexOutline) r->material = material;
        break;
    }
  }
  currentMaterialType = type;
  (currentCharacterType == CharacterType::Ghost ? ghostMaterial : monsterMaterial) = r->material;
}

// Every frame while the body uses the shared see-through material: its alpha moves towards the goal
// of the current kind, the face follows, and a body going back to plain switches material once
// the fade has arrived.
void PlayerController::CheckPlayerVertexTransparentMaterial() {
  using T = PlayerVertexMaterialType;
  GameManager* gm = GM();
  SkinnedMeshRenderer* r = GetCurrentBodyRenderer();
  if (!gm || !r->material) return;
  Material& m = *r->material;
  float goal = currentMaterialType == T::PlayerVertex              ? 1.f
               : currentMaterialType == T::PlayerVertexTransparent ? kSeeThroughAlpha
                                                                   : m.color.a;
  m.color.a = Lerp(m.color.a, goal, Clamp01(engine().time.deltaTime * kFadeSpeed));
  auto faceAlpha = [&](float a) {
    eyeRenderer->color.a = a;
    eyeMaskMaterialPropertyBlock.color.a = a;
    eyeMaskRenderer->tint = eyeMaskMaterialPropertyBlock.color;
  };
  faceAlpha(m.color.a);
  if (std::fabs(m.color.a - goal) < kFadeSnap && currentMaterialType == T::PlayerVertex) {
    m.color.a = goal;
    faceAlpha(goal);
    r->material = gm->playerVertexMaterial;
    (currentCharacterType == CharacterType::Ghost ? ghostMaterial : monsterMaterial) = r->material;
  }
}

// The box the checks compare: centred on the monster in the arena plane, 11 x scale across and
// 17 x scale deep (the body with its face and name), compared in x and z.
Bounds3 PlayerController::GetMeshBounds() const {
  Vec3 p = transform.position();
  Vec3 s = characterTransform->localScale();
  return {{p.x, 0, p.y}, {11 * s.x, 13 * s.y, 17 * s.z}};
}

bool PlayerController::IsIntersectBounds(const Bounds3& a, const Bounds3& b) {
  for (int k = 0; k < 3; ++k) {
    float ac = k == 0 ? a.center.x : k == 1 ? a.center.y : a.center.z;
    float bc = k == 0 ? b.center.x : k == 1 ? b.center.y : b.center.z;
    float as = k == 0 ? a.size.x : k == 1 ? a.size.y : a.size.z;
    float bs = k == 0 ? b.size.x : k == 1 ? b.size.y : b.size.z;
    if (std::fabs(ac - bc) > 0.5f * (as + bs)) return false;
  }
  return true;
}

void PlayerController::CheckBehindObjects() {
  using T = PlayerVertexMaterialType;
  GameManager* gm = GM();
  if (!gm) return;
  float h = characterTransform->localScale().y;
  float py = transform.position().y;
  float mass = static_cast<float>(currentMass);
  bool hidden = false, outlining = false;
  for (size_t i = 1; i < gm->playerList.size(); ++i) {
    PlayerController& x = *gm->playerList[i];
    if (&x == this) continue;
    if (!x.isGhostOutline) x.ChangeMeshMaterial(gm->playerVertexMaterial, T::PlayerVertex);
    if (!x.activeSelf()) continue;
    bool enemy = IsEnemy(*gm, *this, x);
    Bounds3 s = GetMeshBounds(), b = x.GetMeshBounds();
    float xm = static_cast<float>(x.currentMass);
    if (x.transform.position().y <= py - 2 * h) {
      Bounds3 s2 = Resized(s, Vec3{0.4f * b.size.x, b.size.y, b.size.z} * 0.3f);
      if (IsIntersectBounds(s2, b) && 1.6f * mass < xm) {
        x.ChangeMeshMaterial(gm->playerVertexTransparentMaterial, T::PlayerVertexTransparent);
        hidden = true;
      }
    } else if (enemy) {
      Bounds3 b2 = Resized(b, Vec3{0.5f * s.size.x, s.size.y, s.size.z} * 0.5f);
      if (IsIntersectBounds(s, b2)) {
        if (x.currentCharacterType == CharacterType::Ghost && xm < 0.43f * mass) {
          x.ChangeMeshMaterial(gm->playerVertexOutlineRedMaterial, T::PlayerVertexOutline);
          outlining = true;
        } else if (x.currentCharacterType == CharacterType::Circle && xm > 0.2f * mass && xm < 0.38f * mass) {
          x.ChangeMeshMaterial(gm->playerVertexOutlineYellowMaterial, T::PlayerVertexOutline);
          outlining = true;
        }
      }
    }
  }
  if (hidden)
    ChangeMeshMaterial(gm->playerVertexOutlineBlueMaterial, T::PlayerVertexOutline);
  else if (outlining)
    ChangeMeshMaterial(gm->playerVertexTransparentMaterial, T::PlayerVertexTransparent);
  else
    ChangeMeshMaterial(gm->playerVertexMaterial, T::PlayerVertex);
}

void PlayerController::CheckGhostOverlap() {
  GameManager* gm = GM();
  if (!gm || currentCharacterType != CharacterType::Circle) return;
  if (static_cast<float>(currentMass) <= 0.5f * static_cast<float>(config_.maxMass)) return;
  float c = GetCellSize();
  uint32_t mask = gm->playerLayerMask != 0 ? gm->playerLayerMask : (1u << kPlayerLayer);
  engine().physics().OverlapCircleAll(Position2D(), 7 * c + (2 * c + 35), mask, hits_);
  for (Collider* col : hits_) {
    auto* x = dynamic_cast<PlayerController*>(&col->body().object());
    if (!x || x == this || col != x->thisCollider) continue;
    if (x->currentCharacterType != CharacterType::Ghost || x->currentMass >= 3000) continue;
    if (x->ghostRenderer->material != gm->playerVertexMaterial) continue;
    if (IsEnemy(*gm, *this, *x)) x->SetGhostOutline();
  }
}

void PlayerController::SetGhostOutline() {
  GameManager* gm = GM();
  ChangeMeshMaterial(gm ? gm->playerVertexOutlineRedMaterial : nullptr, PlayerVertexMaterialType::PlayerVertexOutline);
  isGhostOutline = true;
  ghostOutlineTimer = 0.5f;
}

}  // namespace mu
