/*
 * Lets a bot brain play the player's monster from a hook in the engine's Update phase, starting,
 * stopping or stepping the brain on each call.
 */
#include "app/simulate_autopilot.h"

#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "core/game_manager.h"
#include "platform/engine.h"

namespace mu {

SimulateAutopilot::SimulateAutopilot(Engine& engine, GameManager& gm)
    : engine_(engine), gm_(gm), brain_(std::make_unique<AiController>("Autopilot")) {
  brain_->skillLevel = GameManager::SkillLevel::Normal;
  hook_ = engine_.AddHook(Phase::Update, nullptr, [this] { Update(); });
}

// The hook captures `this`, so it is removed before the members go.
SimulateAutopilot::~SimulateAutopilot() { engine_.RemoveHook(hook_); }

void SimulateAutopilot::Update() {
  PlayerController* p = gm_.playerInGame;
  bool alive = p && p->activeSelf() && !p->isDeath && gm_.currentGameState == GameManager::GameState::Game;
  // A changed player object also ends the life; the new one is picked up in the same call.
  if (driving_ && (!alive || driving_ != p)) {
    brain_->OnDeath();
    driving_ = nullptr;
  }
  if (!alive) return;
  if (!driving_) {
    brain_->playerController = p;
    brain_->Initialize();
    driving_ = p;
    ++lives;
  }
  // A break freezes the match; the player cannot steer either.
  if (gm_.isBreakTime) return;
  brain_->UpdateState();
  brain_->CheckTimer();
}

}  // namespace mu
