#pragma once
// The currency bar along the top of the menus: the level bar (a star with the level, the
// experience bar and its numbers), the coin pill and the gem pill. The main menu puts the level bar
// on the left, every other menu on the right, next to the pills. Paths: Menus/InfoPanel/CoinPill
// (child Value), .../GemPill, .../LevelBar/LevelText, .../LevelBar/XPText, .../LevelBar/XPSlider.
#include "meta/menu_view.h"

namespace mu {

class CurrencyBarView : public MenuView {
 public:
  CurrencyBarView(MenuUIManager& menus, UIRect* parent);
  // The level bar's two layouts.
  void PlaceLevelBarLeft();
  void PlaceLevelBarRight();

  UIRect* levelBarPanelInfoPanel = nullptr;
  UIText* coinValueTextInfoPanel = nullptr;
  UIText* gemValueTextInfoPanel = nullptr;
  UIText* levelValueTextInfoPanel = nullptr;
  UIText* xpValueTextInfoPanel = nullptr;
  UISlider* xpSliderInfoPanel = nullptr;
  UIImage* coinImageInfoPanel = nullptr;
  UIImage* gemImageInfoPanel = nullptr;
};

}  // namespace mu
