#pragma once
// What the match tells the screens. The match (core, actor, ai) never includes the HUD or the
// menus; it calls these three small interfaces, which the HUD (src/hud), the menus and the quests
// (src/meta) implement and the game world wires into the game manager. Without that wiring (rule
// tests, benchmarks) the game manager's own do-nothing implementations answer, so a call from the
// match always has a target.
#include <cstdint>
#include <string>

#include "actor/monster_types.h"

namespace mu {

class VirtualJoystick;

// The quest kinds a match reports progress for (re-exported as QuestManager::QuestType).
enum class QuestType : int32_t {
  PlayGame = 0, PlayGameMode = 1, ReachScore = 2, ReachPlace = 3, EatFruit = 4, EatJunkFood = 5,
  EatMonster = 6, EatMonsterWithGhost = 7, EatMonsterBattleRoyale = 8, SurviveTime = 9, UseBomb = 10,
  UseBoost = 11, GhostSlow = 12, CollectGhostBonus = 13, WinBattleRoyale = 14, EarnCoin = 15, Last = 16
};

// The in-match HUD as the match sees it: the flags both sides read and write, and the calls the
// game manager and the monsters make.
class MatchHud {
 public:
  enum class NotificationType : int32_t { KillNotification = 0, TagModeEndNotification = 1, CustomNotification = 2 };

  virtual ~MatchHud() = default;

  bool isLife = true;   // the extra life of this match is still available
  bool isExit = false;  // the player left through the exit panel
  bool isBreakTimeNotificationShown = false;
  bool isBreakTimePanelShown = false;
  bool isPauseButtonInteractable = true;
  bool isClickedMoveJoystick = false;
  // The move joystick the player's monster steers by (none until the HUD builds its controls).
  VirtualJoystick* moveJoystick = nullptr;

  // Switches the HUD on (a match starts or goes on) or off (the end of a life).
  virtual void SetShown(bool shown) = 0;
  // Sets the HUD up for a match (StartGame, RestartGame), after it is shown.
  virtual void Initialize() = 0;
  // Sets the scoreboard up for the mode (mode set-up).
  virtual void InitScoreBoard() = 0;
  // Refreshes the player's score text.
  virtual void CheckScoreText() = 0;
  // The HUD's side of the end of a life.
  virtual void EndGame() = 0;
  virtual void ShowBreakTimeNotification(float time) = 0;
  virtual void HideBreakTimeNotification() = 0;
  virtual void ShowBreakTimePanel() = 0;
  virtual void HideBreakTimePanel() = 0;
  // Starts the arena-closing countdown.
  virtual void CloseArena() = 0;
  // The kill and tag-end banners.
  virtual void ShowCustomNotification(NotificationType type, const std::string& name, TagModeColor color) = 0;
  // The battle-royale minimap: set up for an area shrinking towards (pivotX, pivotY) in arena
  // units (-0.5 .. 0.5 from the centre), a new stage's outline, a new alive count.
  virtual void InitBattleRoyaleMap(float pivotX, float pivotY) = 0;
  virtual void CheckBattleRoyaleMapSize() = 0;
  virtual void CheckBattleRoyaleAlivePlayers() = 0;
  // The player's boost and bomb cool-downs with `remaining` seconds left.
  virtual void CheckBoostButtonImageFill(float remaining) = 0;
  virtual void CheckBombButtonImageFill(float remaining) = 0;
  // What the player's own name plate says while the player has no nickname yet (the HUD's
  // localised "YOU").
  virtual std::string OwnNameLabel() const { return "YOU"; }

 protected:
  // What every HUD clears when a match is set up.
  void ResetMatchFlags() {
    isLife = true;
    isPauseButtonInteractable = true;
    isBreakTimeNotificationShown = false;
    isBreakTimePanelShown = false;
  }
};

// The menus as the match sees them: start-up, shown or hidden around a match, and the two ways a
// finished life goes on.
class MenuFlow {
 public:
  virtual ~MenuFlow() = default;
  // Start-up: the first call builds the menus and starts the loading sequence.
  virtual void Initialize() = 0;
  virtual void SetShown(bool shown) = 0;
  // The extra-life offer after the dead-camera sequence.
  virtual void ShowExtraLifeMenu() = 0;
  // The end-menu sequence of a finished match.
  virtual void CheckEndMenu(float timeAlive) = 0;
  // A sign-in asked for by a ranking-menu tab succeeded: the menus open that tab.
  virtual void ClickPanelButtonRankingMenu(int panel) = 0;
  // The statistics panel of the match just ended, with what it paid (the game manager has
  // credited the coins and trophies; the panel adds the XP).
  virtual void ShowPlayerStatisticPanelEndMenu(int score, int totalKills, float timeAlive, int earnedCoin, int lastMass,
                                               int earnedXP, int battleRoyalePos, int earnedTrophies) = 0;

  // Set by the game manager's results when the rate-us prompt is due; the menus open it later.
  bool isShowRateUsPanel = false;

  // Set by the game manager's consent check: the consent question must be asked.
  bool isShowGDRP = false;
};

// Quest progress as the match reports it.
class QuestProgress {
 public:
  virtual ~QuestProgress() = default;
  // Loads the quest slots (start-up).
  virtual void Initialize() = 0;
  // One step of progress of a quest type, with the mode played and a value (coins, score...).
  virtual void ProgressQuest(QuestType type, GameMode mode, int value) = 0;
};

// The do-nothing implementations the game manager answers with when no screens are wired.
class NoMatchHud final : public MatchHud {
 public:
  void SetShown(bool) override {}
  void Initialize() override { ResetMatchFlags(); }
  void InitScoreBoard() override {}
  void CheckScoreText() override {}
  void EndGame() override {}
  void ShowBreakTimeNotification(float) override { isBreakTimeNotificationShown = true; }
  void HideBreakTimeNotification() override { isBreakTimeNotificationShown = false; }
  void ShowBreakTimePanel() override { isBreakTimePanelShown = true; }
  void HideBreakTimePanel() override { isBreakTimePanelShown = false; }
  void CloseArena() override {}
  void ShowCustomNotification(NotificationType, const std::string&, TagModeColor) override {}
  void InitBattleRoyaleMap(float, float) override {}
  void CheckBattleRoyaleMapSize() override {}
  void CheckBattleRoyaleAlivePlayers() override {}
  void CheckBoostButtonImageFill(float) override {}
  void CheckBombButtonImageFill(float) override {}
};

class NoMenuFlow final : public MenuFlow {
 public:
  void Initialize() override {}
  void SetShown(bool) override {}
  void ShowExtraLifeMenu() override {}
  void CheckEndMenu(float) override {}
  void ClickPanelButtonRankingMenu(int) override {}
  void ShowPlayerStatisticPanelEndMenu(int, int, float, int, int, int, int, int) override {}
};

class NoQuestProgress final : public QuestProgress {
 public:
  void Initialize() override {}
  void ProgressQuest(QuestType, GameMode, int) override {}
};

}  // namespace mu
