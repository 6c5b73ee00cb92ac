// The game manager's battle royale: the start, the safe area that shrinks in stages towards a random
// point, the playable range the bots keep to, the alive count and the closing of the arena when one
// monster is left.
#include <cmath>

#include "actor/player_controller.h"
#include "core/battle_royale_arena.h"
#include "core/battle_royale_center_collider.h"
#include "core/game_manager.h"
#include "core/match_events.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "services/audio_manager.h"

namespace mu {

namespace {

constexpr float kPivotRange = 0.35f;         // the pivot's reach from the arena's centre, arena units
constexpr float kSafeAreaLocalScale = 6.f;   // the area's own scale under its pivot
constexpr float kAreaRangeDelay = 0.2f;      // s from the start to the first playable range
constexpr float kAreaRangeInset = 10.f;      // world units the playable range keeps from the edges
constexpr float kCloseArenaDelay = 1.5f;     // s from the last-but-one death to the closing

// Vectors closer than this count as equal (the engine's tolerance of 1e-5 per length).
bool NearlyEqual(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

// A straight-line step from cur towards target of at most maxDelta, never past it.
Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
  Vec3 d = target - cur;
  float len = d.Length();
  if (len <= maxDelta || len == 0.f) return target;
  return cur + d * (maxDelta / len);
}

// Hangs an area from its pivot: the area at the pivot parent's centre, the pivot at (px, py) with
// the start scale, then the area re-attached under the pivot where it is, at its own scale.
void HangFromPivot(SceneObject* area, Transform* pivot, float px, float py, float startSize) {
  if (!pivot) return;
  Transform* parent = pivot->parent();
  if (area) {
    area->transform.SetParent(parent, true);
    area->transform.SetLocalPosition({0, 0, 0});
  }
  pivot->SetLocalScale({startSize, startSize, 1});
  pivot->SetLocalPosition({px, py, 0});
  if (area) {
    area->transform.SetParent(pivot, true);
    area->transform.SetLocalScale({kSafeAreaLocalScale, kSafeAreaLocalScale, 1});
  }
}

}  // namespace

void GameManager::AttachBattleRoyaleCenterCollider(PlayerController* monster) {
  if (!monster || !monster->rb || !monster->battleRoyaleCenterColliderGO) return;
  auto handler = std::make_unique<BattleRoyaleCenterCollider>(monster);
  for (size_t i = 0; i < monster->rb->colliderCount(); ++i) {
    Collider& c = monster->rb->collider(i);
    if (&c.object() == monster->battleRoyaleCenterColliderGO) c.SetHandler(handler.get());
  }
  battleRoyaleCenterColliders.push_back(std::move(handler));
}

void GameManager::StartBattleRoyale() {
  isLastSafeAreaStage = false;
  if (battleRoyaleArena) battleRoyaleArena->FitToArena();
  Random& rng = engine().random;
  float px = rng.Range(-kPivotRange, kPivotRange);
  float py = rng.Range(-kPivotRange, kPivotRange);
  battleRoyalePivotX = px;
  battleRoyalePivotY = py;
  HangFromPivot(safeAreaObject, safeAreaPivotTransform, px, py, safeAreaStartSize);
  HangFromPivot(nextSafeAreaObject, nextSafeAreaPivotTransform, px, py, safeAreaStartSize);
  FitBattleRoyaleArea(false);
  FitBattleRoyaleArea(true);
  battleRoyaleAreaRangeX = areaRangeX;
  battleRoyaleAreaRangeY = areaRangeY;
  // Every centre starts the match inside the area.
  for (auto& c : battleRoyaleCenterColliders) c->ResetContacts();

  // Started before the first stage so that its countdown is reported like every later one (a shrink
  // left running after a match ends reports nothing).
  isStartedBattleRoyale = true;
  currentSafeAreaStage = -1;
  NextSafeArea();

  alivePlayersCount = playerCount;
  joinSameServerCount = joinSameServerMaxCount;  // the next match sets the arena up again

  CancelInvoke("SetBattleRoyaleAreaRange");
  Invoke("SetBattleRoyaleAreaRange", kAreaRangeDelay, [this] { SetBattleRoyaleAreaRange(); });
  hud->InitBattleRoyaleMap(px, py);
  if (debugEnabled) LogDebug("GameManager", "battle royale: pivot ({:.3f}, {:.3f}), {} stages", px, py, safeAreaStages.size());
}

void GameManager::Update() {
  // A shrink left over from a battle royale never runs on into a match of another mode.
  if (currentGameMode != GameMode::BattleRoyale) return;
  bool inGame = currentGameState == GameState::Game;
  if (inGame && isStartedBattleRoyale && !isLastSafeAreaStage && !isMovingSafeArea) {
    CheckSafeArea();
  } else if (isMovingSafeArea) {
    MoveSafeArea();
  }
  if (inGame && isStartedBattleRoyale) CheckBattleRoyaleClosingArena();
}

void GameManager::CheckSafeArea() {
  if (currentSafeAreaTimer > 0) {
    currentSafeAreaTimer -= engine().time.deltaTime;
    return;
  }
  if (!isMovingSafeArea && playerInGame && playerInGame->activeSelf() && AudioManager::instance)
    AudioManager::instance->PlaySound(AudioManager::SoundType::AreaShrink);
  currentSafeAreaTimer = 0;
  isMovingSafeArea = true;
  if (MatchEvents* ev = MatchEvents::instance) ev->SafeAreaShrink(currentSafeAreaStage);
  if (debugEnabled) LogDebug("GameManager", "safe area stage {} shrinks", currentSafeAreaStage);
}

void GameManager::MoveSafeArea() {
  SetBattleRoyaleAreaRange();
  bool valid = currentSafeAreaStage >= 0 && currentSafeAreaStage < static_cast<int32_t>(safeAreaStages.size());
  if (!valid || !safeAreaPivotTransform) {
    // Nothing to shrink to: end the stage rather than shrink forever.
    NextSafeArea();
    return;
  }
  Vec3 target = safeAreaStages[currentSafeAreaStage].size;
  Vec3 scale = MoveTowards(safeAreaPivotTransform->localScale(), target, safeAreaMoveSpeed * engine().time.deltaTime);
  safeAreaPivotTransform->SetLocalScale(scale);
  FitBattleRoyaleArea(false);
  if (NearlyEqual(scale, target)) NextSafeArea();
}

void GameManager::NextSafeArea() {
  ++currentSafeAreaStage;
  isMovingSafeArea = false;
  if (currentSafeAreaStage >= 0 && currentSafeAreaStage < static_cast<int32_t>(safeAreaStages.size())) {
    const SafeArea& stage = safeAreaStages[currentSafeAreaStage];
    currentSafeAreaTimer = static_cast<float>(stage.time);
    if (nextSafeAreaPivotTransform) nextSafeAreaPivotTransform->SetLocalScale(stage.size);
    FitBattleRoyaleArea(true);
    hud->CheckBattleRoyaleMapSize();
    MatchEvents* ev = MatchEvents::instance;
    if (ev && isStartedBattleRoyale) ev->SafeAreaStage(currentSafeAreaStage, currentSafeAreaTimer);
    if (debugEnabled) LogDebug("GameManager", "safe area stage {}: {} s", currentSafeAreaStage, stage.time);
  } else {
    isLastSafeAreaStage = true;
  }
}

void GameManager::SetBattleRoyaleAreaRange() {
  if (!safeAreaObject) return;
  Rigidbody* body = engine().physics().FindBody(*safeAreaObject);
  if (!body || body->colliderCount() == 0) return;
  Bounds2 b = body->collider(0).bounds();
  battleRoyaleAreaRangeX = {RoundHalfToEven(b.min.x + kAreaRangeInset), RoundHalfToEven(b.max.x - kAreaRangeInset)};
  battleRoyaleAreaRangeY = {RoundHalfToEven(b.min.y + kAreaRangeInset), RoundHalfToEven(b.max.y - kAreaRangeInset)};
}

void GameManager::CheckDeadPlayerBattleRoyale() {
  --alivePlayersCount;
  hud->CheckBattleRoyaleAlivePlayers();
}

void GameManager::CheckBattleRoyaleClosingArena() {
  if (alivePlayersCount > 1) return;
  isStartedBattleRoyale = false;
  CancelInvoke("CloseBattleRoyaleArena");
  Invoke("CloseBattleRoyaleArena", kCloseArenaDelay, [this] { CloseBattleRoyaleArena(); });
  if (MatchEvents* ev = MatchEvents::instance) ev->ArenaClosing("battle_royale");
}

void GameManager::CloseBattleRoyaleArena() {
  // The set-up of a new battle royale cancels a waiting closing; another mode must not meet one.
  if (currentGameMode != GameMode::BattleRoyale) return;
  for (PlayerController* p : playerList) {
    if (!p->activeSelf()) continue;
    MatchEvents::NextDeathCause(DeathCause::Closing);
    p->TakingDamage(nullptr);
  }
}

void GameManager::FitBattleRoyaleArea(bool next) {
  if (!battleRoyaleArena) return;
  if (next) {
    battleRoyaleArena->FitNextSafeArea();
  } else {
    battleRoyaleArena->FitSafeArea();
  }
}

}  // namespace mu
