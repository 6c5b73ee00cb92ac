#pragma once
// The skins menu: eight type tabs on the left, the current page of item cards on the right with
// its page arrows, and under the monster preview the big buy button or the colour panel. The view
// mirrors the menu manager's state (cards, arrows, buy button) every frame it is shown.
// Paths: Menus/SafeArea/SkinsMenu/Tab<k>, Grid/Card<i>, LeftArrow, RightArrow, BuyButton,
// ColorPanel/LeftArrow, ColorPanel/RightArrow, BackButton.
#include <array>
#include <vector>

#include "meta/menu_view.h"

namespace mu {

class ItemInShop;
struct ItemCardSlot;

// One card slot of a page (shared by the skins and fonts menus).
struct ItemCardSlot {
  UIButton* button = nullptr;
  UIImage* glow = nullptr;
  UIImage* body = nullptr;      // the body silhouette (skins)
  UIImage* picture = nullptr;   // the skin picture (skins)
  UIText* sample = nullptr;     // the font sample (fonts)
  UIImage* tag = nullptr;       // the price tag
  UIImage* tagIcon = nullptr;
  UIText* tagText = nullptr;
  UIImage* lock = nullptr;      // the level lock
  UIText* lockText = nullptr;
  ItemInShop* item = nullptr;
};

// The page grid, arrows and big buy button both menus share.
class ItemPageView {
 public:
  void Build(MenuUIManager& m, UIRect* root, int slots, int columns, Vec2 cardSize, bool fonts);
  void Sync(MenuUIManager& m, bool fonts);
  std::vector<ItemCardSlot> slots;
  UIButton* leftArrow = nullptr;
  UIButton* rightArrow = nullptr;
  UIButton* buyButton = nullptr;
  UIImage* buyIcon = nullptr;
  UIText* buyText = nullptr;
  UIImage* buyUnavailable = nullptr;
};

class SkinsMenuView : public MenuView {
 public:
  SkinsMenuView(MenuUIManager& menus, UIRect* parent);
  void Sync();

  std::array<UIButton*, 8> skinTypeButtonsSkinsMenu{};
  ItemPageView page;
  UIImage* colorPanelSkinsMenu = nullptr;
  UIButton* colorPanelLeftArrowButtonSkinsMenu = nullptr;
  UIButton* colorPanelRightArrowButtonSkinsMenu = nullptr;
  UIImage* colorPanelColorPreviewSkinsMenu = nullptr;
};

}  // namespace mu
