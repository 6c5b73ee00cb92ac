#pragma once
// The skins menu: eight type tabs down the left edge, the current page of item cards at the right
// edge with its page arrows and dots under it, and in between the monster preview with the big buy
// button or the colour panel under it. The view mirrors the menu manager's state (cards, arrows,
// buy button) every frame it is shown; the cards show each skin's picture, colour, particles and
// blink, and bounce when tapped.
// Paths: Menus/SafeArea/SkinsMenu/Tab<k>, Grid/Card<i>, LeftArrow, RightArrow, BuyButton,
// ColorPanel/LeftArrow, ColorPanel/RightArrow, BackButton.
#include <array>
#include <vector>

#include "meta/menu_view.h"
#include "platform/tween.h"

namespace mu {

class ItemInShop;
class UIParticles;
struct ItemCardSlot;

// Where the skins and fonts menus put things (canvas units): the preview's column sits between
// the tabs at the left edge (two columns from kTabsLeft, under the back button) and the cards at the
// right edge at every screen shape.
struct ItemMenuLayout {
  static constexpr float kTabsLeft = 30, kTabsTop = 236;
  static constexpr Vec2 kTabSize{172, 100};
  static constexpr float kPreviewX = -188;  // the preview, its buy button and colour panel
  static constexpr float kBuyY = -330;
  static constexpr float kEdge = 24;  // the cards' margin at the right edge
};

// A text bound to a phrase that changes with what it shows (a price, a badge, a lock).
struct BoundText {
  UIText* text = nullptr;
  std::string key, arg;
  // Binds `key` filled with `arg` when either changed (a language change applies it again).
  void Show(MenuUIManager& m, const char* key, const std::string& arg);
};

// One card slot of a page (shared by the skins and fonts menus).
struct ItemCardSlot {
  UIButton* button = nullptr;
  UIImage* glow = nullptr;
  UIImage* body = nullptr;      // the body silhouette (skins)
  UIImage* picture = nullptr;   // the skin picture (skins)
  UIText* sample = nullptr;     // the font sample (fonts)
  UIImage* tag = nullptr;       // the price tag
  UIImage* tagIcon = nullptr;
  BoundText tagText;
  UIImage* lock = nullptr;      // the level lock
  BoundText lockText;
  UIParticles* backParticles = nullptr;   // the special aura (skins)
  UIParticles* frontParticles = nullptr;  // premium stars or country confetti (skins)
  int frontKind = -1;                     // SkinParticleKind the front system is set up as
  Sequence blink;                         // the moving skins' blink of the picture
  bool blinking = false;
  ItemInShop* item = nullptr;
};

// The page grid, arrows and big buy button both menus share.
class ItemPageView {
 public:
  void Build(MenuUIManager& m, UIRect* root, int slots, int columns, Vec2 cardSize, bool fonts);
  void Sync(MenuUIManager& m, bool fonts);
  std::vector<ItemCardSlot> slots;
  UIRect* grid = nullptr;
  UIButton* leftArrow = nullptr;
  UIButton* rightArrow = nullptr;
  std::vector<UIImage*> pageDots;
  UIButton* buyButton = nullptr;
  UIImage* buyIcon = nullptr;
  BoundText buyText;
  UIImage* buyUnavailable = nullptr;

 private:
  void SyncSkin(MenuUIManager& m, ItemCardSlot& s, const ItemInShop& it);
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
