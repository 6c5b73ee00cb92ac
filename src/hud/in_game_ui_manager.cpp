#include "hud/in_game_ui_manager.h"

#include <algorithm>

#include "actor/player_controller.h"
#include "actor/virtual_joystick.h"
#include "core/game_manager.h"
#include "platform/log.h"

namespace mu {

InGameUIManager* InGameUIManager::instance = nullptr;

InGameUIManager::InGameUIManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

InGameUIManager::~InGameUIManager() {
  if (instance == this) instance = nullptr;
}

void InGameUIManager::Initialize() {
  ++initializeCount;
  ResetMatchFlags();
  boostFillAmount = bombFillAmount = 1;
  HideBreakTimeNotification();
  HideBreakTimePanel();
}

void InGameUIManager::InitScoreBoard() { ++scoreBoardInits; }

void InGameUIManager::CheckScoreText() { ++scoreTextRefreshes; }

void InGameUIManager::EndGame() {
  if (moveJoystick) moveJoystick->OnDeath();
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
  if (moveJoystick) moveJoystick->OnDeath();
}

void InGameUIManager::HideBreakTimePanel() { isBreakTimePanelShown = false; }

// A cool-down that overshoots its end by part of a frame still shows a full button.
void InGameUIManager::CheckBoostButtonImageFill(float remaining) {
  boostFillAmount = std::clamp(1.f - remaining / 2.5f, 0.f, 1.f);
}

void InGameUIManager::CheckBombButtonImageFill(float remaining) {
  bombFillAmount = std::clamp(1.f - remaining / 5.f, 0.f, 1.f);
}

void InGameUIManager::ShowCustomNotification(NotificationType type, const std::string& nickName, TagModeColor color) {
  if (type == NotificationType::KillNotification && isBreakTimeNotificationShown) return;
  ++customNotificationCount;
  lastNotificationType = type;
  lastNotificationName.assign(nickName);  // reuses the string's storage
  lastNotificationColor = color;
}

void InGameUIManager::InitBattleRoyaleMap(float pivotX, float pivotY) {
  ++battleRoyaleMapInits;
  battleRoyaleMapPivotX = pivotX;
  battleRoyaleMapPivotY = pivotY;
  CheckBattleRoyaleAlivePlayers();
}

void InGameUIManager::CheckBattleRoyaleMapSize() { ++battleRoyaleMapSizeChecks; }

void InGameUIManager::CheckBattleRoyaleAlivePlayers() {
  if (GameManager::instance) battleRoyaleAlivePlayersShown = GameManager::instance->alivePlayersCount;
}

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
