#pragma once
// The end-of-match menu: the statistics panel of the match just ended (score, place, kills, time
// alive, earned coins and trophies, the new-record moment and a text naming how the match ended),
// the level bar filling with the earned XP across levels, the level-up menu for every level gained,
// the offer to double the earned coins by a rewarded video (below 3000 coins) and the home and
// play-again buttons, which show only once the XP has been counted.
//
// The game manager has credited the coins and trophies (CalculatePlayerStatisticPanel) before the
// panel opens; this menu stores the XP (never past the top level's threshold), pays the double
// coins and reports coin earnings and a battle-royale win to the quests.
#include <cstdint>
#include <functional>
#include <string>

#include "meta/menu_ui_manager.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace mu {

class GameManager;
class PlayerPrefs;
class Localization;
class LevelUpMenu;

class EndMenu : public SceneObject {
 public:
  using MenuType = MenuUIManager::MenuType;
  static constexpr int kDoubleCoinLimit = 3000;  // earned coins below this may be doubled
  static constexpr float kCoinFlightWait = 1.3f;
  static constexpr float kFillSeconds = 0.8f;

  EndMenu(MenuUIManager& menus, LevelUpMenu& levelUp, std::string name = "EndMenu", SceneObject* parent = nullptr);

  MenuUIManager& menus;
  LevelUpMenu& levelUpMenu;
  PlayerPrefs*& prefs = menus.prefs;           // the menus' profile
  const Localization* localization = nullptr;  // phrases (keys shown without it)
  GameManager* gameManager = nullptr;          // GameManager::instance when null

  // --- What the menu shows ---
  struct Slider {
    float minValue = 0, maxValue = 1, value = 0;
  };
  bool playerStatisticPanelShown = false;
  bool battleRoyalePositionTextShown = false, newRecordTextShown = false, doubleCoinButtonShown = false;
  bool buttonsPanelShown = false, questButtonShown = false, questButtonNotificationShown = false;
  std::string endTextEndMenu;  // how the match ended
  std::string battleRoyalePositionTextEndMenu, highestScoreValueTextEndMenu, totalKillsValueTextEndMenu;
  std::string timeAliveValueTextEndMenu, earnedCoinValueTextEndMenu, earnedTrophyValueTextEndMenu;
  std::string rewardLevelValueTextEndMenu;
  // The figures behind the texts (the view rolls its counters up to them).
  int scoreValue = 0, killsValue = 0, earnedCoinValue = 0, earnedTrophyValue = 0, earnedXpValue = 0;
  float timeAliveValue = 0;
  Slider rewardLevelXPSliderEndMenu;
  float statisticPanelLayoutSpacing = 0, rewardedPanelLayoutSpacing = 0;
  int32_t currentVideoAdsCoin = 0;
  // Counters of the animations the view plays (coin flights to the currency bar).
  int coinFlights = 0;
  bool isXPAnimationRunning = false;

  // The screens around it (each optional): the currency bar's coin text, its level bar, and the
  // coins flying from the earned-coin image to the bar.
  std::function<void()> refreshCoinText;
  std::function<void()> updateLevelBar;
  std::function<void()> flyCoins;

  // The rewarded-video request of the double-coin offer: shows a video paying `coins` and calls
  // `paid` once it has earned its reward (see RequestDoubleCoinVideo).
  std::function<void(int coins, std::function<void()> paid)> requestRewardedVideo;

  // The rate-us prompt (the settings work sets it): opened once the level-ups of an end menu are
  // paid, when the match's results found it due (menus.isShowRateUsPanel).
  std::function<void()> openRateUs;

  void ShowPlayerStatisticPanelEndMenu(int score, int totalKills, float timeAlive, int earnedCoin, int lastMass,
                                       int earnedXP, int battleRoyalePos, int earnedTrophies);
  void CheckLevelBarEndMenu();
  Routine XPAnimationEndMenu(int xpToAdd, bool showDoubleCoin);
  void ClickGetDoubleButtonEndMenu();
  void SuccessDoubleCoinVideoAds();
  Routine AnimatedCurrenciesTweenWaitFrameEndMenu();
  void CheckQuestButtonNotificationEndMenu();
  // The home and play-again buttons close the panel (MenuUIManager handles the rest).
  void HidePlayerStatisticPanel();

  // The text naming how the last match ended.
  std::string EndText() const;
  // Time alive as hours:minutes:seconds, two digits each ("01:02:05").
  static std::string TimeAliveText(float seconds);

  // The advertising flow, in one place: whether a rewarded video is ready, and the request.
  bool IsDoubleCoinVideoReady() const;
  void RequestDoubleCoinVideo();

 private:
  GameManager* GM() const;
  std::string Phrase(const std::string& key) const;
  RoutineHandle xpRoutine_{};
};

}  // namespace mu
