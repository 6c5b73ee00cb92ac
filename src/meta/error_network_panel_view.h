#pragma once
// The network-error panel of the connecting screen: no connection, try again later; its OK and
// close buttons return to the game-mode menu. Path: Menus/Panels/ErrorNetworkPanel.
#include "meta/menu_view.h"

namespace mu {

class ErrorNetworkPanelView : public MenuView {
 public:
  ErrorNetworkPanelView(MenuUIManager& menus, UIRect* parent);

  UIImage* card = nullptr;
  UIButton* okButton = nullptr;
  UIButton* closeButton = nullptr;
};

}  // namespace mu
