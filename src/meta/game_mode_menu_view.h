#pragma once
// The game-mode menu: one card per mode (icon, name, one line on how it plays) and the back
// button. Paths: Menus/SafeArea/GameModeMenu/FFAButton, TeamsButton, TagButton, BattleRoyaleButton,
// BackButton.
#include "meta/menu_view.h"

namespace mu {

class GameModeMenuView : public MenuView {
 public:
  GameModeMenuView(MenuUIManager& menus, UIRect* parent);

  UIText* title = nullptr;
  UIButton* modeButtons[4] = {};
  UIButton* backButton = nullptr;
};

}  // namespace mu
