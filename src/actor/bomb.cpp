#include "actor/bomb.h"

#include <algorithm>

#include "actor/player_controller.h"
#include "platform/engine.h"
#include "platform/physics_collider.h"

namespace mu {

namespace {
// A circle of radius 0 is degenerate for the physics; a bomb at scale 0 is a speck instead.
constexpr float kMinTriggerRadius = 0.01f;
}  // namespace

Bomb::Bomb(std::string n, SceneObject* parent) : SceneObject(std::move(n), parent) { tag = kBombTag; }

float Bomb::TargetSize() const {
  float cell = player ? player->GetCellSize() : 0.5f;
  return std::max(kSizePerCell * cell, kMinSize);
}

void Bomb::OnEnable() {
  // A bomb switched on again while still growing starts over.
  grow_.Kill();
  float s = TargetSize();
  SyncTrigger();
  grow_ = engine()
              .tweens()
              .Scale(this, Vec3{s, s, s}, kGrowDuration)
              .SetDelay(kGrowDelay)
              .SetEase(Ease::OutBack)
              .OnUpdate([this] { SyncTrigger(); })
              .OnComplete([this] { EndLife(); });
}

void Bomb::EndLife() {
  grow_.Kill();
  transform.SetLocalScale({0, 0, 0});
  if (player) {
    transform.SetParent(&player->transform, false);
    transform.SetLocalPosition({0, 0, 0});
  }
  SyncTrigger();
  SetActive(false);
}

void Bomb::SyncTrigger() {
  if (!collider || !player) return;
  // The owner's configured radius at scale 1, times the scale.
  float r = player->config().bombRadius * transform.localScale().x;
  collider->SetRadius(std::max(r, kMinTriggerRadius));
}

}  // namespace mu
