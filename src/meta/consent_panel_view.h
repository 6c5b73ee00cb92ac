#pragma once
// The consent panel, asked once where the law wants it: what the game does with data, a link to
// the privacy policy and ACCEPT, its only answer (no close button). Paths:
// Menus/Panels/ConsentPanel/AcceptButton, Menus/Panels/ConsentPanel/PrivacyButton.
#include "meta/menu_view.h"

namespace mu {

class ConsentPanelView : public MenuView {
 public:
  ConsentPanelView(MenuUIManager& menus, UIRect* parent);

  UIImage* card = nullptr;
  UIButton* acceptButton = nullptr;
  UIButton* privacyButton = nullptr;
};

}  // namespace mu
