#pragma once
// The tutorial panel: how to play, page by page. The clip screen plays one short clip at a time
// (steering, boosting, bombing, ghosts: TutorialClip), its tip under it, page dots, the previous
// and next arrows and the close button. Paths: Menus/Panels/TutorialPanel/ClipScreen/Clip0..3,
// .../PreviousArrow, .../NextArrow, .../Tip0..3, .../CloseButton.
#include <vector>

#include "meta/menu_view.h"

namespace mu {

class TutorialClip;

class TutorialPanelView : public MenuView {
 public:
  TutorialPanelView(MenuUIManager& menus, UIRect* parent);
  // Shows the tip and the page dot of the clip at `index`.
  void ShowPage(int index, int count);

  UIImage* card = nullptr;
  UIRect* clipScreen = nullptr;
  UIButton* closeButton = nullptr;
  UIButton* previousArrow = nullptr;
  UIButton* nextArrow = nullptr;
  std::vector<TutorialClip*> clips;
  std::vector<UIText*> tips;
  std::vector<UIImage*> pageDots;
};

}  // namespace mu
