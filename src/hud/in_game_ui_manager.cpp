#include "hud/in_game_ui_manager.h"

#include "actor/player_controller.h"
#include "core/game_manager.h"
#include "platform/log.h"

namespace mu {

InGameUIManager* InGameUIManager::instance = nullptr;

InGameUIManager::InGameUIManager(std::string name, SceneObject* parent) : SceneObject(std::move(name), parent) {
  if (!instance) instance = this;
}

InGameUIManager::~InGameUIManager() {
  if (instance == this) instance = nullptr;
}

void InGameUIManager::Initialize() {
  ++initializeCount;
  isLife = true;
  isPauseButtonInteractable = true;
  HideBreakTimeNotification();
  HideBreakTimePanel();
}

void InGameUIManager::InitScoreBoard() { ++scoreBoardInits; }

void InGameUIManager::CheckScoreText() { ++scoreTextRefreshes; }

void InGameUIManager::EndGame() {
  if (GameManager::instance && GameManager::instance->isClosingArena && isClosingArenaPanelShown) {
    // The countdown is cut short because the HUD is switched off next: close the arena now.
    if (closingRoutine_.valid()) StopRoutine(closingRoutine_);
    closingRoutine_ = {};
    isClosingArenaPanelShown = false;
    GameManager::instance->ClosingArena();
  }
}

void InGameUIManager::ShowBreakTimeNotification(float time) {
  isBreakTimeNotificationShown = true;
  breakTimeNotificationValue = time;
}

void InGameUIManager::HideBreakTimeNotification() { isBreakTimeNotificationShown = false; }

void InGameUIManager::ShowBreakTimePanel() {
  HideBreakTimeNotification();
  isBreakTimePanelShown = true;
}

void InGameUIManager::HideBreakTimePanel() { isBreakTimePanelShown = false; }

void InGameUIManager::CloseArena() {
  if (GameManager::instance && GameManager::instance->playerInGame)
    GameManager::instance->playerInGame->currentBreakTime = 0;
  closingRoutine_ = StartRoutine(ClosingArena());
}

Routine InGameUIManager::ClosingArena() {
  isClosingArenaPanelShown = true;
  for (int n = 3; n >= 1; --n) {
    closingArenaRemaining = n;
    co_await WaitSeconds(1.f);
  }
  isClosingArenaPanelShown = false;
  closingRoutine_ = {};
  if (GameManager::instance) GameManager::instance->ClosingArena();
}

}  // namespace mu
