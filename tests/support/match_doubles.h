/*
 * Turns calls across the match's seams into plain public fields that a test reads after driving
 * the match. Counters grow with each call, while the "last" fields and flags hold just the newest
 * value, so a test that cares about order or earlier arguments must read between steps. Two
 * optional callbacks, alivePlayers and onEndMenu, let a test feed values or behaviour back into
 * the match. Counters are not cleared by any method here, so a fresh object is the way to start
 * from zero.
 */
#pragma once
// Recording stand-ins for the screens behind the match's seams: each remembers what the match told
// it, so rule tests of the match can check the calls without building the HUD or the menus.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/match_seams.h"

namespace mu::testing {

class RecordingHud : public MatchHud {
 public:
  void SetShown(bool s) override { shown = s; }
  void Initialize() override {
    ++initializeCount;
    // Resets the inherited flags but leaves this class's counters alone, so a second Initialize
    // shows up as initializeCount 2.
    ResetMatchFlags();
  }
  void InitScoreBoard() override { ++scoreBoardInits; }
  void CheckScoreText() override { ++scoreTextRefreshes; }
  void EndGame() override { ++endGameCalls; }
  void ShowBreakTimeNotification(float time) override {
    isBreakTimeNotificationShown = true;
    breakTimeNotificationValue = time;
  }
  void HideBreakTimeNotification() override { isBreakTimeNotificationShown = false; }
  void ShowBreakTimePanel() override {
    // The panel takes the notification's place: showing it clears the notification flag, so after
    // this call just the panel's flag is set.
    isBreakTimeNotificationShown = false;
    isBreakTimePanelShown = true;
  }
  void HideBreakTimePanel() override { isBreakTimePanelShown = false; }
  void CloseArena() override { ++closeArenaCalls; }
  void ShowCustomNotification(NotificationType type, const std::string& name, TagModeColor color) override {
    ++customNotificationCount;
    lastNotificationType = type;
    lastNotificationName = name;
    lastNotificationColor = color;
  }
  void InitBattleRoyaleMap(float x, float y) override {
    ++battleRoyaleMapInits;
    battleRoyaleMapPivotX = x;
    battleRoyaleMapPivotY = y;
  }
  void CheckBattleRoyaleMapSize() override { ++battleRoyaleMapSizeChecks; }
  void CheckBattleRoyaleAlivePlayers() override {
    ++battleRoyaleAlivePlayersChecks;
    // Without a callback the check is still counted, and battleRoyaleAlivePlayersShown keeps its
    // previous value, 0 at the start.
    if (alivePlayers) battleRoyaleAlivePlayersShown = alivePlayers();
  }
  void CheckBoostButtonImageFill(float remaining) override {
    ++boostFillCalls;
    boostRemaining = remaining;
  }
  void CheckBombButtonImageFill(float remaining) override {
    ++bombFillCalls;
    bombRemaining = remaining;
  }

  bool shown = false;
  int initializeCount = 0, scoreBoardInits = 0, scoreTextRefreshes = 0, endGameCalls = 0, closeArenaCalls = 0;
  float breakTimeNotificationValue = 0;
  int customNotificationCount = 0;
  NotificationType lastNotificationType = NotificationType::CustomNotification;
  std::string lastNotificationName;
  TagModeColor lastNotificationColor = TagModeColor::Blue;
  int battleRoyaleMapInits = 0, battleRoyaleMapSizeChecks = 0, battleRoyaleAlivePlayersChecks = 0;
  float battleRoyaleMapPivotX = 0, battleRoyaleMapPivotY = 0;
  // What the alive text would show: read through this when set (the game manager's count).
  std::function<int()> alivePlayers;
  int battleRoyaleAlivePlayersShown = 0;
  int boostFillCalls = 0, bombFillCalls = 0;
  float boostRemaining = 0, bombRemaining = 0;
};

class RecordingMenus : public MenuFlow {
 public:
  void Initialize() override { ++initializeCount; }
  void SetShown(bool s) override { shown = s; }
  void ShowExtraLifeMenu() override { ++extraLifeMenus; }
  void CheckEndMenu(float timeAlive) override {
    ++endMenus;
    lastTimeAlive = timeAlive;
    // Runs after the count and time are recorded, so the callback already sees this call in
    // endMenus and lastTimeAlive.
    if (onEndMenu) onEndMenu(timeAlive);
  }

  void ClickPanelButtonRankingMenu(int panel) override { rankingPanels.push_back(panel); }
  void ShowPlayerStatisticPanelEndMenu(int score, int totalKills, float timeAlive, int earnedCoin, int lastMass,
                                       int earnedXP, int battleRoyalePos, int earnedTrophies) override {
    ++statisticPanels;
    // Filled by position: the order here must match the order of Panel's fields, or values of the
    // same type would swap silently.
    lastPanel = {score, totalKills, timeAlive, earnedCoin, lastMass, earnedXP, battleRoyalePos, earnedTrophies};
  }
  // What the last statistics panel was shown with.
  struct Panel {
    int score = 0, totalKills = 0;
    float timeAlive = 0;
    int earnedCoin = 0, lastMass = 0, earnedXP = 0, battleRoyalePos = 0, earnedTrophies = 0;
  };

  int statisticPanels = 0;
  Panel lastPanel;
  int initializeCount = 0, extraLifeMenus = 0, endMenus = 0;
  std::vector<int> rankingPanels;
  bool shown = true;
  // Starts at -1 so that an end menu shown with a time of 0 differs from one not shown yet.
  float lastTimeAlive = -1;
  // What the end menu does on the match's side, when a test needs it (statistics, skill measure).
  std::function<void(float)> onEndMenu;
};

class RecordingQuests : public QuestProgress {
 public:
  void Initialize() override { initialized = true; }
  void ProgressQuest(QuestType type, GameMode mode, int value) override {
    auto i = static_cast<size_t>(type);
    // A type of Last or beyond has no slot and is not counted, though lastMode is still updated.
    // The value argument is not recorded, so one call with value 5 counts as 1.
    if (i < progressCalls.size()) ++progressCalls[i];
    lastMode = mode;
  }
  // The type must be below Last, as the index is used unchecked.
  int Calls(QuestType type) const { return progressCalls[static_cast<size_t>(type)]; }

  bool initialized = false;
  std::array<int, static_cast<size_t>(QuestType::Last)> progressCalls{};
  GameMode lastMode = GameMode::Last;
};

}  // namespace mu::testing
