#pragma once
// The end of a match as far as the routes go: the title, the match's score and kills, and the two
// ways on (play again in the same mode, home to the main menu). The statistics panel, the
// experience animation and the double-coin offer build on this root. Paths:
// Menus/SafeArea/EndMenu/PlayAgainButton, .../HomeButton, .../ScoreText.
#include "meta/menu_view.h"

namespace mu {

class EndMenuView : public MenuView {
 public:
  EndMenuView(MenuUIManager& menus, UIRect* parent);
  // Shows the finished match's numbers.
  void Show(int score, int kills);

  UIText* title = nullptr;
  UIText* scoreText = nullptr;
  UIText* killsText = nullptr;
  UIButton* playAgainButton = nullptr;
  UIButton* homeButton = nullptr;
  int score = 0, kills = 0;
};

}  // namespace mu
