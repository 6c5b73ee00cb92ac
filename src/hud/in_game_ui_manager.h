#pragma once
// The in-match HUD. For now the flags and panels the match lifecycle reads and writes (extra life,
// exit, break time, the arena-closing countdown) and the calls it receives; the score texts,
// scoreboard, controls and minimap come with the HUD work.
#include <string>

#include "actor/monster_types.h"
#include "core/match_seams.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace mu {

class VirtualJoystick;

class InGameUIManager : public SceneObject, public MatchHud {
 public:
  using NotificationType = MatchHud::NotificationType;

  explicit InGameUIManager(std::string name = "InGameUIManager", SceneObject* parent = nullptr);
  ~InGameUIManager() override;
  static InGameUIManager* instance;

  bool debugEnabled = false;
  // isLife, isExit, the break-time flags, isPauseButtonInteractable, isClickedMoveJoystick and
  // moveJoystick are the match's side of the HUD (core/match_seams.h).
  float breakTimeNotificationValue = 0;
  bool isClosingArenaPanelShown = false;
  int closingArenaRemaining = 0;   // the number the closing countdown shows
  int initializeCount = 0;
  int scoreBoardInits = 0;
  int scoreTextRefreshes = 0;

  // The boost and bomb buttons' radial cool-down fills: 1 = ready, 0 = just used.
  float boostFillAmount = 1;
  float bombFillAmount = 1;
  // The player's boost cool-down has `remaining` seconds left: fill = 1 - remaining / 2.5.
  void CheckBoostButtonImageFill(float remaining) override;
  // The player's bomb cool-down has `remaining` seconds left: fill = 1 - remaining / 5.
  void CheckBombButtonImageFill(float remaining) override;

  // Sets the HUD up for a match (StartGame, RestartGame), after the HUD object is activated.
  void SetShown(bool shown) override { SetActive(shown); }
  void Initialize() override;
  // Sets the scoreboard up for the mode (mode set-up).
  void InitScoreBoard() override;
  // Refreshes the player's score text.
  void CheckScoreText() override;
  // The HUD's side of the end of a life.
  void EndGame() override;
  void ShowBreakTimeNotification(float time) override;
  void HideBreakTimeNotification() override;
  void ShowBreakTimePanel() override;
  void HideBreakTimePanel() override;
  // Starts the arena-closing countdown.
  void CloseArena() override;
  // The kill and tag-end banner; a kill is not announced while the break-time warning shows.
  // For now it records the last banner (the animation comes with the HUD work).
  void ShowCustomNotification(NotificationType type, const std::string& name, TagModeColor color) override;
  int customNotificationCount = 0;
  NotificationType lastNotificationType = NotificationType::CustomNotification;
  std::string lastNotificationName;
  TagModeColor lastNotificationColor = TagModeColor::Blue;

  // Battle royale minimap and alive count. For now they keep what the minimap and the alive text
  // would show (the drawing comes with the HUD work).
  // Sets the minimap up for a new battle royale whose area shrinks towards (pivotX, pivotY), in
  // the arena's units (-0.5 .. 0.5 from its centre).
  void InitBattleRoyaleMap(float pivotX, float pivotY) override;
  // The safe area changed its stage: the minimap redraws the next area's outline.
  void CheckBattleRoyaleMapSize() override;
  // The number of monsters still alive changed: the alive text shows the game manager's count.
  void CheckBattleRoyaleAlivePlayers() override;
  float battleRoyaleMapPivotX = 0, battleRoyaleMapPivotY = 0;
  int battleRoyaleMapInits = 0;
  int battleRoyaleMapSizeChecks = 0;
  int battleRoyaleAlivePlayersShown = 0;

 private:
  Routine ClosingArena();
  RoutineHandle closingRoutine_;
};

}  // namespace mu
