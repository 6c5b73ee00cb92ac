#pragma once
// The shop menu: a horizontally scrolling row of coin-pack cards, each with its name, a pile of
// coins that grows with the pack, the coins it pays ("N0"/"de") and a gem button with its price
// (plain digits). Paths: Menus/SafeArea/ShopMenu/Cards/Content/Pack0 ... (children Title,
// ValueText, BuyButton/Label), .../BackButton.
#include <vector>

#include "meta/menu_view.h"
#include "meta/meta_menu_tables.h"

namespace mu {

class UIScrollView;

class ShopMenuView : public MenuView {
 public:
  ShopMenuView(MenuUIManager& menus, UIRect* parent);
  // The cards of the packs and their two texts (once, at the first initialisation).
  void BuildCards(const std::vector<ShopItems>& items);
  // Back to the first cards (horizontal normalized position 0).
  void ScrollToStart();
  // How far the row is scrolled: 0 at the start, 1 at the end.
  float HorizontalNormalizedPosition() const;

  struct Card {
    UIImage* card = nullptr;
    UIText* itemValueText = nullptr;
    UIText* itemPriceText = nullptr;
    UIButton* buyButton = nullptr;
  };
  std::vector<Card> cards;
  UIText* title = nullptr;
  UIScrollView* shopScrollRectShopMenu = nullptr;
  UIButton* backButton = nullptr;
};

}  // namespace mu
