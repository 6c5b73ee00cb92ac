// Movement, boost and bombs of a monster: the steering step shared by the joystick and the bots, the
// heading, the speed rules of monsters and ghosts, the boost and the bomb with their cool-downs, and
// the body's inertia, which follows the mass.
#include <algorithm>
#include <cmath>

#include "actor/bomb.h"
#include "actor/player_controller.h"
#include "actor/virtual_joystick.h"
#include "ai/ai_controller.h"
#include "core/game_manager.h"
#include "core/match_events.h"
#include "platform/engine.h"
#include "platform/physics_body.h"
#include "platform/render_components.h"
#include "platform/render_particles.h"
#include "services/audio_manager.h"

namespace mu {

namespace {

using SkillLevel = GameManager::SkillLevel;

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 1.f / kRadToDeg;

GameManager* GM() { return GameManager::instance; }

void Progress(QuestType type) {
  if (GameManager* gm = GM()) gm->quests->ProgressQuest(type, GameManager::GameMode::FFA, 0);
}

// The HUD the monsters report to (the game manager's do-nothing one when no screens are wired).
MatchHud* Hud() { return GM() ? GM()->hud : nullptr; }

void Play(AudioManager::SoundType type) {
  if (AudioManager::instance) AudioManager::instance->PlaySound(type);
}

// A direction that counts as no input (the engine's vector equality: squared length below 1e-10).
bool IsZeroDirection(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

// The unit vector in the arena plane at a heading (degrees, as GetAngle2DFloat gives it).
Vec2 HeadingVectorAt(float degrees) {
  float a = degrees * kDegToRad;
  return {std::cos(a), std::sin(a)};
}

// The unit vector in the arena plane at the heading of a steering direction.
Vec2 HeadingVector(Vec3 v) { return HeadingVectorAt(PlayerController::GetAngle2DFloat(v)); }

// A bot ghost's speed factor by the player's skill: bots are a little slower ghosts than the player.
float BotGhostSpeedFactor(SkillLevel skill) {
  switch (skill) {
    case SkillLevel::Professional: return 0.99f;
    case SkillLevel::Normal: return 0.97f;
    case SkillLevel::Beginner: return 0.94f;
    default: return 1.f;
  }
}

// How much heavier (in inertia) a monster's body is than at mass 0: 1 at mass 0, the configured
// heavyBodyInertia at maxMass, growing with the square root of the mass share so that the middle
// masses already feel it.
float InertiaFactor(const PlayerController& m) {
  float heavy = m.config().heavyBodyInertia;
  if (m.config().maxMass <= 0 || heavy <= 1.f) return 1.f;
  float share = static_cast<float>(std::clamp(m.currentMass, 0, m.config().maxMass)) / static_cast<float>(m.config().maxMass);
  return 1.f + (heavy - 1.f) * std::sqrt(share);
}

}  // namespace

// ---- Heading ----

float PlayerController::GetAngle2DFloat(Vec3 v) {
  // The direction is scaled up before normalising, so tiny inputs still have a heading.
  float x = 360.f * v.x, y = 360.f * v.z;
  float len = std::sqrt(x * x + y * y);
  if (len <= 1e-5f) return 0;  // zero input
  float c = std::clamp(x / len, -1.f, 1.f);  // dot with (1, 0)
  float angle = std::acos(c) * kRadToDeg;
  return v.z < 0 ? 360.f - angle : angle;
}

Quat PlayerController::GetAngle2DQuaternion(Vec3 v) { return Quat::AngleAxis(GetAngle2DFloat(v), {0, 0, 1}); }

// ---- Steering ----

void PlayerController::Move(Vec3 inputVector) {
  GameManager* gm = GM();
  bool bot = playerType == PlayerType::AI;
  if (bot && gm && gm->isFreezeAI) return;
  if (IsZeroDirection(inputVector)) return;  // heading and velocity stay as they are

  float s = currentMovementSpeed;
  if (currentCharacterType == CharacterType::Ghost) {
    if (isSlowMove) {
      s = currentMovementSpeed * config_.ghostSlowMovementSpeedMultiplier;
    } else {
      float k = bot ? BotGhostSpeedFactor(gm ? gm->currentPlayerSkill : SkillLevel::Last) : 1.f;
      s = config_.ghostMovementSpeedMultiplier * k * currentMovementSpeed;
    }
  }
  // The physics step when the joystick steers, the frame time when a bot does: the same push per
  // second either way.
  float dt = engine().time.deltaTime;
  // One heading for the push and the turn, worked out again only when the direction changed.
  if (!moveKnown_ || !SameBits(inputVector, moveInput_)) {
    float heading = GetAngle2DFloat(inputVector);
    moveHeading_ = HeadingVectorAt(heading);
    moveTarget_ = Quat::AngleAxis(heading, {0, 0, 1});
    moveInput_ = inputVector;
    moveKnown_ = true;
  }
  if (rb) rb->AddForce(moveHeading_ * (s * dt), Rigidbody::ForceMode::Impulse);
  newRotation = moveTarget_;
}

// ---- Boost ----

void PlayerController::CheckBoostSpeed() {
  int32_t m = std::clamp(currentMass, 0, config_.maxMass);
  // 100 + 0.02 x m truncated, in whole numbers (float steps could land just below an integer).
  boostSpeed = 100 + m / 50;

  // Heavier monsters carry more inertia: the mass grows and the damping shrinks by the same factor,
  // so the top speed (force / (mass x damping)) stays the speed rule's while starting, turning and
  // stopping take longer.
  if (!rb) return;
  float g = InertiaFactor(*this);
  float mass = config_.bodyMass * g;
  if (rb->mass() != mass) {
    rb->SetMass(mass);
    rb->SetLinearDamping(config_.linearDamping / g);
  }
}

void PlayerController::Boost() {
  GameManager* gm = GM();
  bool bot = playerType == PlayerType::AI;
  if (bot && gm && gm->isFreezeAI) return;
  if (!isCanBoost || currentCharacterType == CharacterType::Ghost) return;
  boostTimer = kBoostCoolDown;
  isCanBoost = false;

  Vec3 v{};
  if (bot) {
    if (aiController) v = aiController->IsAttacking() ? aiController->moveVector : -aiController->moveVector;
  } else {
    MatchHud* hud = Hud();
    if (hud && hud->moveJoystick) v = hud->moveJoystick->InputDirection;
    Play(AudioManager::SoundType::Boost);
    Progress(QuestType::UseBoost);
  }
  if (IsZeroDirection(v)) {
    Random& r = engine().random;
    float x = r.Range(-1.f, 1.f);
    float z = r.Range(-1.f, 1.f);
    v = {x, 0, z};
  }
  if (rb) rb->AddForce(HeadingVector(v) * static_cast<float>(boostSpeed), Rigidbody::ForceMode::Impulse);
  if (MatchEvents* ev = MatchEvents::instance) ev->Boost(this, currentMass);  // the mass before the price

  // The price: 5 % of the mass, truncated (nothing below mass 20).
  EatFood(-(currentMass / 20));
  CheckPlayerSize();

  thisTrailRenderer->Clear();
  thisTrailRenderer->startWidth = 8.f * characterTransform->localScale().x;
  thisTrailRenderer->enabled = true;
  thisTrailRenderer->SetEmitting(true);
  isTrailEmitting = true;
  Invoke("DisableTrail", 3.f * thisTrailRenderer->time, [this] { DisableTrail(); });
}

void PlayerController::CheckBoostTimer() {
  if (boostTimer > 0) {
    boostTimer -= engine().time.deltaTime;
    if (playerType == PlayerType::Player && Hud()) Hud()->CheckBoostButtonImageFill(boostTimer);
  } else {
    boostTimer = 0;
    isCanBoost = true;
  }
}

// ---- Bomb ----

void PlayerController::ThrowBomb() {
  if (!isCanThrowBomb || currentCharacterType == CharacterType::Ghost) return;
  GameManager* gm = GM();
  myBomb->player = this;
  // The bomb stays where the monster is now; without a bombs parent it waits at the scene's root.
  myBomb->transform.SetParent(gm && gm->bombsParent ? &gm->bombsParent->transform : nullptr, true);
  myBomb->SetActive(true);
  isCanThrowBomb = false;
  bombCount -= 1;
  bombTimer = kBombCoolDown;
  if (MatchEvents* ev = MatchEvents::instance) ev->Bomb(this, currentMass);
  if (playerType == PlayerType::Player) {
    Play(AudioManager::SoundType::Bomb);
    Progress(QuestType::UseBomb);
  }
}

void PlayerController::CheckBombTimer() {
  if (bombTimer > 0) {
    bombTimer -= engine().time.deltaTime;
    if (playerType == PlayerType::Player && Hud()) Hud()->CheckBombButtonImageFill(bombTimer);
  } else {
    bombTimer = 0;
    isCanThrowBomb = true;
  }
}

}  // namespace mu
