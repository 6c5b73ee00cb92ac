#pragma once
// The connecting screen between the mode choice and the match: "CONNECTING...", the chosen mode,
// a ring of dots lighting in turn, and the start-bigger offer (a rewarded video). Paths:
// Menus/SafeArea/ConnectingMenu/StartBiggerButton, .../ModeText.
#include "meta/menu_view.h"

namespace mu {

class ConnectingMenuView : public MenuView {
 public:
  ConnectingMenuView(MenuUIManager& menus, UIRect* parent);
  // Shows the mode's name and starts the dots.
  void Play(int gameMode);

  UIText* title = nullptr;
  UIText* modeText = nullptr;
  UIButton* startBiggerButton = nullptr;
  UIImage* dots[8] = {};
};

}  // namespace mu
