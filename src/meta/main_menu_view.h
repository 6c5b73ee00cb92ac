#pragma once
// The main menu: the logo, the nickname field, the big PLAY button, and a tile for every meta-game
// menu (skins, fonts, quests, ranking with its trophies, shop, daily bonus, spin wheel, settings),
// with the quest and ranking notification marks. Paths: Menus/SafeArea/MainMenu/PlayButton,
// .../NicknameInput, .../SkinsButton, .../FontsButton, .../QuestButton, .../RankingButton,
// .../ShopButton, .../DailyBonusButton, .../SpinWheelButton, .../SettingsButton.
#include "meta/menu_view.h"

namespace mu {

class MainMenuView : public MenuView {
 public:
  MainMenuView(MenuUIManager& menus, UIRect* parent);

  UIText* logo = nullptr;
  UIInputField* nickNameInputMainMenu = nullptr;
  UIButton* playButton = nullptr;
  UIButton* skinsButton = nullptr;
  UIButton* fontsButton = nullptr;
  UIButton* questButton = nullptr;
  UIButton* rankingButton = nullptr;
  UIButton* shopButton = nullptr;
  UIButton* dailyBonusButton = nullptr;
  UIButton* spinWheelButton = nullptr;
  UIButton* settingsButton = nullptr;
  UIImage* questButtonNotificationMainMenu = nullptr;
  UIImage* rankingButtonNotificationMainMenu = nullptr;
  UIText* rankingButtonTrophyValueText = nullptr;
};

}  // namespace mu
