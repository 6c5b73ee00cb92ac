#pragma once
// The rate-us panel: a question, five stars (a tap lights that many), SUBMIT (greyed until a star
// is tapped) and NOT NOW. Paths: Menus/Panels/RateUsPanel/Stars/Star0..4,
// Menus/Panels/RateUsPanel/SubmitButton, Menus/Panels/RateUsPanel/NotNowButton.
#include "meta/menu_view.h"

namespace mu {

class RateUsPanelView : public MenuView {
 public:
  RateUsPanelView(MenuUIManager& menus, UIRect* parent);
  // The stars just lit bounce in turn.
  void ShowStars(int lit);

  UIImage* card = nullptr;
  UIImage* monster = nullptr;
  UIButton* submitButton = nullptr;
  UIButton* notNowButton = nullptr;
};

}  // namespace mu
