#pragma once
// The fonts menu: the current page of font cards at the right edge (each writes "Aa" in its face),
// the page arrows and dots under them, and the big buy button under the monster preview, which
// shows the nickname in the chosen font.
// Paths: Menus/SafeArea/FontsMenu/Grid/Card<i>, LeftArrow, RightArrow, BuyButton, BackButton.
#include "meta/skins_menu_view.h"

namespace mu {

class FontsMenuView : public MenuView {
 public:
  FontsMenuView(MenuUIManager& menus, UIRect* parent);
  void Sync();
  ItemPageView page;
};

}  // namespace mu
