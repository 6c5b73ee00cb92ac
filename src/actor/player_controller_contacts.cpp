// What changes a monster's mass and ends its life: food, mega food, ghost bonuses, bombs that slow
// ghosts, touching other monsters, being eaten, the ghost period, the shield and the battle-royale
// penalty. The contact handlers run after each physics step, the timers in the monster's update.
#include <algorithm>
#include <cstdint>

#include "actor/bomb.h"
#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "core/farm_manager.h"
#include "core/game_manager.h"
#include "core/match_events.h"
#include "platform/engine.h"
#include "platform/physics_collider.h"
#include "platform/render_components.h"
#include "services/audio_manager.h"

namespace mu {

namespace {

using GameMode = GameManager::GameMode;
using SkillLevel = GameManager::SkillLevel;
using SoundType = AudioManager::SoundType;

constexpr const char* kFoodTag = "Food";
constexpr const char* kInvisibleFoodTag = "InvisibleFood";
constexpr const char* kMegaFoodTag = "MegaFood";
constexpr const char* kGhostBonusTag = "GhostBonus";
constexpr const char* kNextSafeAreaTag = "NextSafeArea";
constexpr const char* kBlockTag = "Block";

constexpr float kBlinkHalfPeriod = 0.12f;   // s, each half of a shield or ghost-ending blink
constexpr float kBombSlowTime = 3.2f;       // s a bomb slows a ghost
constexpr float kUnSafeAreaHitPeriod = 0.5f;  // s between two penalties outside the safe area
constexpr int32_t kUnSafeAreaLossPercent = 30;
constexpr int32_t kMegaFoodBigMass = 1750;  // from this mass the player gains what a bot gains

GameManager* GM() { return GameManager::instance; }

GameMode Mode() { return GM() ? GM()->currentGameMode : GameMode::FFA; }
SkillLevel Skill() { return GM() ? GM()->currentPlayerSkill : SkillLevel::Last; }

void Progress(QuestType type) {
  if (GameManager* gm = GM()) gm->quests->ProgressQuest(type, Mode(), 0);
}

void Play(SoundType type) {
  if (AudioManager::instance) AudioManager::instance->PlaySound(type);
}

// Share of the victim's mass a monster killer gains, in hundredths (0: no gain).
int32_t KillSharePercent(bool killerIsPlayer, bool br) {
  switch (Skill()) {
    case SkillLevel::Professional: return killerIsPlayer ? 55 : (br ? 77 : 78);
    case SkillLevel::Normal: return killerIsPlayer ? 60 : 70;
    case SkillLevel::Beginner: return killerIsPlayer ? (br ? 65 : 70) : (br ? 60 : 62);
    default: return 0;
  }
}

// mass x percent / 100 rounded to the nearest integer, halves to even (exact, no float error).
int32_t RoundShare(int32_t mass, int32_t percent) {
  int64_t n = static_cast<int64_t>(mass) * percent;
  int64_t q = n / 100, r = n % 100;
  if (r > 50 || (r == 50 && (q % 2) != 0)) ++q;
  return static_cast<int32_t>(q);
}

}  // namespace

// ---- Mass ----

void PlayerController::EatFood(int32_t xp) {
  currentMass = std::max(0, currentMass + xp);
  if (currentMass > maxScore) maxScore = currentMass;
  CheckInfo();
  CheckBoostSpeed();
}

int32_t PlayerController::FoodGain(bool isPlayer, int32_t m) {
  if (Mode() != GameMode::BattleRoyale) {
    if (isPlayer) return m < 300 ? 4 : m < 750 ? 3 : m < 1500 ? 2 : 1;
    return m < 750 ? 2 : 1;
  }
  switch (Skill()) {
    case SkillLevel::Professional: return isPlayer ? (m < 250 ? 3 : m < 750 ? 2 : 1) : 3;
    case SkillLevel::Normal: return isPlayer ? (m < 500 ? 3 : m < 1000 ? 2 : 1) : (m < 500 ? 3 : 2);
    case SkillLevel::Beginner: return isPlayer ? (m < 500 ? 3 : m < 1500 ? 2 : 1) : 2;
    default: return 0;
  }
}

int32_t PlayerController::MegaFoodGain(bool isPlayer, int32_t m) {
  if (!isPlayer || m >= kMegaFoodBigMass) return 300;
  bool br = Mode() == GameMode::BattleRoyale;
  switch (Skill()) {
    case SkillLevel::Professional: return br ? 300 : 400;
    case SkillLevel::Normal: return br ? 350 : 500;
    case SkillLevel::Beginner: return br ? 450 : 600;
    default: return 0;
  }
}

// ---- Death ----

void PlayerController::TakingDamage(PlayerController* killer) {
  // A life ends once: a second kill landing in the same step (or on a dead monster) does nothing,
  // so no second bomb, kill or share is paid for it.
  if (isDeath) return;
  bool isPlayer = playerType == PlayerType::Player;
  if (isPlayer) {
    if (killer && invincible) return;
    Play(SoundType::Death);
    lastLeaderBoardRank = currentRank;
  }
  if (killer && isHaveShield) return;
  int32_t lastScore = maxScore;
  int32_t lastMass = currentMass;
  if (killer) {
    bool br = Mode() == GameMode::BattleRoyale;
    bool ghostKiller = killer->currentCharacterType == CharacterType::Ghost;
    bool killerIsPlayer = killer->playerType == PlayerType::Player;
    killer->bombCount += 1;
    if (killerIsPlayer) {
      if (GameManager* gm = GM())
        gm->hud->ShowCustomNotification(MatchHud::NotificationType::KillNotification, playerName, TagModeColor::Red);
      Play(SoundType::Kill);
      killer->totalKill += 1;
      Progress(QuestType::EatMonster);
      if (ghostKiller) Progress(QuestType::EatMonsterWithGhost);
      if (br) Progress(QuestType::EatMonsterBattleRoyale);
    }
    canChangeRank = false;
    currentMass = maxScore = 0;
    int32_t killerMassBefore = killer->currentMass;
    if (!ghostKiller) {
      int32_t percent = KillSharePercent(killerIsPlayer, br);
      if (percent > 0) killer->EatFood(RoundShare(lastMass, percent));
    }
    if (MatchEvents* ev = MatchEvents::instance) ev->Kill(killer, this, killerMassBefore, killer->currentMass, lastMass);
    if (Mode() == GameMode::Tag) temporaryTagModeColor = killer->currentTagModeColor;
  } else {
    canChangeRank = false;
    currentMass = maxScore = 0;
  }
  if (MatchEvents* ev = MatchEvents::instance) ev->Died(this, killer, lastMass);
  OnDeath(lastScore, lastMass, killer);
}

// ---- Shield ----

void PlayerController::SetShield(float duration) {
  isHaveShield = true;
  // One blink at a time: a second one started half a period later would keep the painted colours
  // as the body's own and leave the body in the shield colours. The running one goes on while the
  // shield holds.
  if (!engine().routines().IsRunning(shieldBlink_)) shieldBlink_ = StartRoutine(ShieldAnimation());
  Invoke("ShieldOff", duration, [this] { ShieldOff(); });
}

void PlayerController::ShieldOff() { isHaveShield = false; }

Routine PlayerController::ShieldAnimation() {
  if (playerType != PlayerType::Player) co_return;
  GameManager* gm = GM();
  do {
    Mesh* body = monsterRenderer ? monsterRenderer->mesh : nullptr;
    const std::vector<Color32>* shield = gm ? &gm->playerVertexShieldColor.monsterMeshColors : nullptr;
    if (body) shieldBlinkKept_ = body->colors;  // reuses the kept array's storage
    co_await WaitSeconds{kBlinkHalfPeriod};
    if (body && shield && !shield->empty()) {
      body->SetColors(*shield);
      shieldPainted_ = true;
    }
    co_await WaitSeconds{kBlinkHalfPeriod};
    if (body) body->SetColors(shieldBlinkKept_);
    shieldPainted_ = false;
  } while (isHaveShield);
}

// ---- Ghost ----

void PlayerController::CheckGhostTimer() {
  float dt = engine().time.deltaTime;
  if (ghostTimer > 0) {
    ghostTimer -= dt;
    if (ghostTimer < config_.minGhostTime && !isGhostEndAnim) {
      isGhostEndAnim = true;
      // A blink of the previous ghost period may still be restoring its colours; it sees the flag
      // and goes on blinking.
      if (!engine().routines().IsRunning(ghostBlink_)) ghostBlink_ = StartRoutine(GhostEndAnimation());
    }
  } else {
    ghostTimer = 0;
    ChangeCharacterType(CharacterType::Circle);
    if (MatchEvents* ev = MatchEvents::instance) ev->GhostEnd(this);
    return;  // back to a monster: the drain pause and the slow belong to the ghost
  }
  absorbTimer = std::max(0.f, absorbTimer - dt);
  slowMoveTimer -= dt;
  if (slowMoveTimer <= 0) {
    slowMoveTimer = 0;
    isSlowMove = false;
  }
}

Routine PlayerController::GhostEndAnimation() {
  GameManager* gm = GM();
  do {
    Mesh* body = ghostRenderer ? ghostRenderer->mesh : nullptr;
    const std::vector<Color32>* shield = gm ? &gm->playerVertexShieldColor.ghostMeshColors : nullptr;
    if (body) ghostBlinkKept_ = body->colors;
    co_await WaitSeconds{kBlinkHalfPeriod};
    if (body && shield && !shield->empty()) {
      body->SetColors(*shield);
      ghostPainted_ = true;
    }
    co_await WaitSeconds{kBlinkHalfPeriod};
    if (body) body->SetColors(ghostBlinkKept_);
    ghostPainted_ = false;
  } while (isGhostEndAnim);
}

// Deactivation has just ended the blinks; one caught in its painted half restores the body.
void PlayerController::OnDisable() {
  if (shieldPainted_ && monsterRenderer && monsterRenderer->mesh) monsterRenderer->mesh->SetColors(shieldBlinkKept_);
  if (ghostPainted_ && ghostRenderer && ghostRenderer->mesh) ghostRenderer->mesh->SetColors(ghostBlinkKept_);
  shieldPainted_ = ghostPainted_ = false;
}

// ---- Battle royale ----

void PlayerController::CheckBattleRoyaleSafe() {
  if (isBattleRoyaleSafe || unSafeAreaTimer != 0) return;
  if (currentUnSafeAreaCount >= config_.maxUnSafeAreaCount) {
    MatchEvents::NextDeathCause(DeathCause::UnsafeArea);
    TakingDamage(nullptr);
    return;
  }
  EatFood(-(currentMass * kUnSafeAreaLossPercent / 100));
  unSafeAreaTimer = kUnSafeAreaHitPeriod;
  currentUnSafeAreaCount += 1;
  if (playerType == PlayerType::Player) Play(SoundType::AbsorbAI);
}

void PlayerController::BattleRoyaleAIChangePositionUnSafeArea() {
  if (aiController) aiController->ReversePatrolDirection();
}

// ---- Contacts ----

void PlayerController::OnTriggerEnter(Collider& self, Collider& other) {
  // Only the body eats; the centre trigger belongs to the safe area.
  if (&self != thisCollider || isDeath || !other.IsLive()) return;
  SceneObject& obj = other.object();
  bool circle = currentCharacterType == CharacterType::Circle;
  if ((obj.CompareTag(kFoodTag) || obj.CompareTag(kInvisibleFoodTag)) && circle) {
    EatFoodItem(obj, obj.CompareTag(kFoodTag));
  } else if (obj.CompareTag(kMegaFoodTag) && circle) {
    EatMegaFood(obj);
  } else if (obj.CompareTag(kGhostBonusTag) && !isHaveShield) {
    TakeGhostBonus(obj);
  } else if (obj.CompareTag(Bomb::kBombTag) && currentCharacterType == CharacterType::Ghost &&
             &other != bombCollider) {
    HitByBomb(other);
  } else if (obj.CompareTag(kNextSafeAreaTag)) {
    isBattleRoyaleNextSafe = true;
  }
}

void PlayerController::OnTriggerExit(Collider& self, Collider& other) {
  if (&self != thisCollider) return;
  if (other.CompareTag(kNextSafeAreaTag)) isBattleRoyaleNextSafe = false;
}

void PlayerController::EatFoodItem(SceneObject& food, bool visibleFood) {
  food.SetActive(false);
  if (FarmManager::instance) FarmManager::instance->inActiveFoods.push_back(&food);
  bool isPlayer = playerType == PlayerType::Player;
  EatFood(FoodGain(isPlayer, currentMass));
  if (MatchEvents* ev = MatchEvents::instance) ev->FoodEaten(this);
  if (!visibleFood || !isPlayer) return;
  Play(SoundType::EatFood);
  Progress(QuestType::EatFruit);
  if (static_cast<float>(config_.maxMass) * 0.5f > static_cast<float>(currentMass)) {
    Color c = FarmManager::instance ? FarmManager::instance->GetFoodColor(food.name) : Color::White();
    CheckEatParticle(Color32::FromColor(c));
  }
}

void PlayerController::EatMegaFood(SceneObject& food) {
  food.SetActive(false);  // its own timer brings it back
  bool isPlayer = playerType == PlayerType::Player;
  if (isPlayer) {
    Play(SoundType::EatMegaFood);
    Progress(QuestType::EatJunkFood);
  }
  EatFood(MegaFoodGain(isPlayer, currentMass));
  if (MatchEvents* ev = MatchEvents::instance) {
    ev->FoodEaten(this);
    ev->MegaFood(this);
  }
}

void PlayerController::TakeGhostBonus(SceneObject& bonus) {
  bonus.SetActive(false);
  if (currentCharacterType != CharacterType::Circle) return;  // a ghost only takes it away
  ChangeCharacterType(CharacterType::Ghost);
  if (MatchEvents* ev = MatchEvents::instance) {
    ev->GhostBonus(this);
    ev->GhostStart(this);
  }
  if (playerType == PlayerType::Player) {
    Play(SoundType::EatGhostFood);
    Progress(QuestType::CollectGhostBonus);
  }
}

void PlayerController::HitByBomb(Collider& bombTrigger) {
  auto* bomb = dynamic_cast<Bomb*>(&bombTrigger.object());
  PlayerController* owner = bomb ? bomb->player : nullptr;
  bool slowed = false;
  switch (Mode()) {
    case GameMode::FFA:
    case GameMode::BattleRoyale: slowed = true; break;
    case GameMode::Teams: slowed = owner && owner->currentTeamModeColor != currentTeamModeColor; break;
    case GameMode::Tag: slowed = owner && owner->currentTagModeColor != currentTagModeColor; break;
    default: break;
  }
  if (!slowed) return;
  isSlowMove = true;
  slowMoveTimer = kBombSlowTime;
  if (MatchEvents* ev = MatchEvents::instance) ev->Slowed(this, owner);
  if (owner && owner->playerType == PlayerType::Player) Progress(QuestType::GhostSlow);
}

void PlayerController::OnCollisionEnter(Collider& self, Collider& other) {
  if (&self != thisCollider || isDeath) return;
  if (other.CompareTag(kPlayerTag)) {
    if (auto* o = dynamic_cast<PlayerController*>(&other.object())) TouchMonster(*o);
  } else if (other.CompareTag(kBlockTag) && aiController) {
    aiController->ReversePatrolDirection();  // acts only while patrolling and not just turned
  }
}

void PlayerController::OnCollisionStay(Collider& self, Collider& other) {
  if (&self != thisCollider || isDeath || !other.CompareTag(kPlayerTag)) return;
  if (auto* o = dynamic_cast<PlayerController*>(&other.object())) TouchMonster(*o);
}

// Both sides of a touching pair get the contact; only the side with the higher index asks the
// game manager, so every pair is decided once per step.
void PlayerController::TouchMonster(PlayerController& o) {
  GameManager* gm = GM();
  if (!gm || o.isDeath) return;
  if (currentCharacterType == CharacterType::Ghost && o.currentCharacterType == CharacterType::Ghost) return;
  bool rivals = false;
  switch (gm->currentGameMode) {
    case GameMode::FFA:
    case GameMode::BattleRoyale: rivals = true; break;
    case GameMode::Teams: rivals = currentTeamModeColor != o.currentTeamModeColor; break;
    case GameMode::Tag: rivals = currentTagModeColor != o.currentTagModeColor; break;
    default: return;
  }
  if (rivals) {
    if (o.playerIndex < playerIndex) gm->CollisionBetweenPlayers(this, &o);
    return;
  }
  // Same colour: never eaten; a lighter bot turns away from its heavier mate.
  if (aiController && playerType == PlayerType::AI && currentMass < o.currentMass) aiController->ChangePositionPatrol();
}

}  // namespace mu
