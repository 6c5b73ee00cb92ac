#pragma once
// The not-enough panel: the player cannot afford something; it offers a free spin of the wheel
// (coins or gems) or the shop. Paths: Menus/Panels/NotEnoughPanel/FreeButton (children Icon,
// Label), .../ShopButton, .../CloseButton, .../Header/Title.
#include "meta/menu_view.h"

namespace mu {

class NotEnoughPanelView : public MenuView {
 public:
  NotEnoughPanelView(MenuUIManager& menus, UIRect* parent);

  UIImage* card = nullptr;
  UIText* headerTextNotEnoughPanel = nullptr;
  UIText* freeButtonTextNotEnoughPanel = nullptr;
  UIImage* freeButtonImageNotEnoughPanel = nullptr;
  UIImage* bigIcon = nullptr;
  UIButton* freeButton = nullptr;
  UIButton* shopButton = nullptr;
  UIButton* closeButton = nullptr;
};

}  // namespace mu
