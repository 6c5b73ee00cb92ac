#pragma once
// The in-match HUD. For now the flags and panels the match lifecycle reads and writes (extra life,
// exit, break time, the arena-closing countdown) and the calls it receives; the score texts,
// scoreboard, controls and minimap come with the HUD work.
#include <string>

#include "actor/monster_types.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace mu {

class VirtualJoystick;

class InGameUIManager : public SceneObject {
 public:
  enum class NotificationType : int32_t { KillNotification = 0, TagModeEndNotification = 1, CustomNotification = 2 };

  explicit InGameUIManager(std::string name = "InGameUIManager", SceneObject* parent = nullptr);
  ~InGameUIManager() override;
  static InGameUIManager* instance;

  bool debugEnabled = false;
  bool isLife = true;   // the extra life of this match is still available
  bool isExit = false;  // the player left through the exit panel
  bool isBreakTimeNotificationShown = false;
  float breakTimeNotificationValue = 0;
  bool isBreakTimePanelShown = false;
  bool isClosingArenaPanelShown = false;
  int closingArenaRemaining = 0;   // the number the closing countdown shows
  bool isPauseButtonInteractable = true;
  int initializeCount = 0;
  int scoreBoardInits = 0;
  int scoreTextRefreshes = 0;

  // The move joystick (built with the HUD's controls) and whether it is held.
  VirtualJoystick* moveJoystick = nullptr;
  bool isClickedMoveJoystick = false;
  // The boost and bomb buttons' radial cool-down fills: 1 = ready, 0 = just used.
  float boostFillAmount = 1;
  float bombFillAmount = 1;
  // The player's boost cool-down has `remaining` seconds left: fill = 1 - remaining / 2.5.
  void CheckBoostButtonImageFill(float remaining);
  // The player's bomb cool-down has `remaining` seconds left: fill = 1 - remaining / 5.
  void CheckBombButtonImageFill(float remaining);

  // Sets the HUD up for a match (StartGame, RestartGame), after the HUD object is activated.
  void Initialize();
  // Sets the scoreboard up for the mode (mode set-up).
  void InitScoreBoard();
  // Refreshes the player's score text.
  void CheckScoreText();
  // The HUD's side of the end of a life.
  void EndGame();
  void ShowBreakTimeNotification(float time);
  void HideBreakTimeNotification();
  void ShowBreakTimePanel();
  void HideBreakTimePanel();
  // Starts the arena-closing countdown.
  void CloseArena();
  // The kill and tag-end banner; a kill is not announced while the break-time warning shows.
  // For now it records the last banner (the animation comes with the HUD work).
  void ShowCustomNotification(NotificationType type, const std::string& name, TagModeColor color);
  int customNotificationCount = 0;
  NotificationType lastNotificationType = NotificationType::CustomNotification;
  std::string lastNotificationName;
  TagModeColor lastNotificationColor = TagModeColor::Blue;

  // Battle royale minimap and alive count. For now they keep what the minimap and the alive text
  // would show (the drawing comes with the HUD work).
  // Sets the minimap up for a new battle royale whose area shrinks towards (pivotX, pivotY), in
  // the arena's units (-0.5 .. 0.5 from its centre).
  void InitBattleRoyaleMap(float pivotX, float pivotY);
  // The safe area changed its stage: the minimap redraws the next area's outline.
  void CheckBattleRoyaleMapSize();
  // The number of monsters still alive changed: the alive text shows the game manager's count.
  void CheckBattleRoyaleAlivePlayers();
  float battleRoyaleMapPivotX = 0, battleRoyaleMapPivotY = 0;
  int battleRoyaleMapInits = 0;
  int battleRoyaleMapSizeChecks = 0;
  int battleRoyaleAlivePlayersShown = 0;

 private:
  Routine ClosingArena();
  RoutineHandle closingRoutine_;
};

}  // namespace mu
