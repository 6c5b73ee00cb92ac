#pragma once
// The menus. For now the frame the match needs: which menus are open, the loading sequence of the
// first start, the path from the play button through the game-mode menu and the connecting screen
// into a match, the extra-life and end menus as far as the match lifecycle goes. The menu views,
// tweens and every meta-game menu come with the menu work.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/item_data.h"
#include "core/match_seams.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace mu {

class PlayerPrefs;

class MenuUIManager : public SceneObject, public MenuFlow {
 public:
  enum class MenuType : int32_t {
    MainMenu = 0, SkinsMenu = 1, FontsMenu = 2, SettingsMenu = 3, GameModeMenu = 4, EndMenu = 5,
    LevelUPMenu = 6, DailyBonusMenu = 7, LoadingMenu = 8, ConnectingMenu = 9, SpinWheelMenu = 10,
    ExtraLifeMenu = 11, QuestMenu = 12, ShopMenu = 13, RankingMenu = 14, Last = 15
  };

  explicit MenuUIManager(std::string name = "MenuUIManager", SceneObject* parent = nullptr);
  ~MenuUIManager() override;
  static MenuUIManager* instance;

  bool debugEnabled = false;
  PlayerPrefs* prefs = nullptr;
  // The catalogue the menus show (skins and fonts per type) and the country flags.
  const Items* skinItems = nullptr;
  const Items* fontItems = nullptr;
  const std::vector<Sprite>* flags = nullptr;

  bool isFirstInit = true;
  // isShowGDRP (the consent question must be asked) is the match's side of the menus.
  bool isClickStartBiggerButton = false;
  bool isStartBiggerButtonShown = false;
  bool isErrorNetworkPanelShown = false;
  bool isLoadingDone = false;        // the loading sequence reached the main menu
  int consentSettledCount = 0;
  std::array<bool, static_cast<size_t>(MenuType::Last)> openMenus{};

  // First call: builds the views and starts the loading sequence; later calls refresh the main menu.
  void Initialize() override;
  void SetShown(bool shown) override { SetActive(shown); }
  void ShowMenu(MenuType type);
  void HideMenu(MenuType type);
  bool IsMenuShown(MenuType type) const { return openMenus[static_cast<size_t>(type)]; }
  // The name of the one open menu the player sees ("" when none), for script dumps.
  std::string CurrentMenuName() const;

  void ClickPlayButton();
  void ClickGameModeButton(int pIndex);
  // The end menu's play-again button: the mode just played, without the mode menu.
  void ClickPlayAgainButtonEndMenu();
  // The end menu's home button: back to the menu state.
  void ClickHomeButtonEndMenu();
  // The extra-life offer (after the dead-camera sequence).
  void ShowExtraLifeMenu() override;
  // The extra-life video paid: the match goes on with the monster as it was.
  void SuccessExtraLifeVideoAds();
  // The offer declined: the end menu.
  void ClickNoThanksButtonExtraLifeMenu();
  // The end-menu sequence of a finished match.
  void CheckEndMenu(float timeAlive) override;
  // The ranking menu's tabs come with the ranking menu; until then a sign-in opens nothing.
  void ClickPanelButtonRankingMenu(int panel) override {}
  // The consent panel or, without one, the after-consent services.
  void CheckConsentPanel();

  static const char* MenuName(MenuType type);

 private:
  Routine LoadingAnimation();
  Routine ConnectionAnimation();
};

}  // namespace mu
