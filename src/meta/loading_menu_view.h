#pragma once
// The loading screen of the first start: the logo, a bouncing monster, a progress bar that fills
// over the loading sequence and "LOADING...". Path: Menus/SafeArea/LoadingMenu.
#include "meta/menu_view.h"

namespace mu {

class LoadingMenuView : public MenuView {
 public:
  LoadingMenuView(MenuUIManager& menus, UIRect* parent);
  // Fills the bar from empty over `seconds`.
  void Play(float seconds);

  UIText* logo = nullptr;
  UIText* loadingText = nullptr;
  UIImage* barFill = nullptr;
};

}  // namespace mu
