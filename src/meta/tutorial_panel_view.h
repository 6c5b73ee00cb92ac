#pragma once
// The tutorial panel: how to play, with the clip screen the tutorial clips play in (the settings
// work fills it with its clips) and the close button. Path: Menus/Panels/TutorialPanel.
#include "meta/menu_view.h"

namespace mu {

class TutorialPanelView : public MenuView {
 public:
  TutorialPanelView(MenuUIManager& menus, UIRect* parent);

  UIImage* card = nullptr;
  UIRect* clipScreen = nullptr;
  UIButton* closeButton = nullptr;
};

}  // namespace mu
