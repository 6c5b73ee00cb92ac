/*
 * Lays out a strip pinned to the top edge, with coin and gem pills at the right and a level bar
 * that can sit at either end. The constructor creates the widgets, keeps pointers to the value
 * texts and icons, and writes no balances itself. The level bar gets its anchors, width and
 * horizontal offset from the two Place methods, and the constructor ends with the right-hand
 * layout.
 */
#include "meta/currency_bar_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/ui/ui_fonts.h"

namespace mu {

CurrencyBarView::CurrencyBarView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  root = parent->Add<UIRect>("InfoPanel");
  // Anchored to both upper corners, so the zero width in sizeDelta means the full width of the
  // parent.
  root->SetAnchors({0, 1}, {1, 1});
  root->pivot = {0.5f, 1};
  root->sizeDelta = {0, 130};
  root->anchoredPosition = {0, 0};

  UIImage* coin = MenuWidgets::Pill(root, "CoinPill", sprites::kCoin, {-215, 0}, {170, 64}, 1, 0.5f);  // right edge
  coinValueTextInfoPanel = static_cast<UIText*>(coin->Find("Value"));
  coinImageInfoPanel = static_cast<UIImage*>(coin->Find("Icon"));
  UIImage* gem = MenuWidgets::Pill(root, "GemPill", sprites::kGem, {-25, 0}, {160, 64}, 1, 0.5f);
  gemValueTextInfoPanel = static_cast<UIText*>(gem->Find("Value"));
  gemImageInfoPanel = static_cast<UIImage*>(gem->Find("Icon"));

  // The level bar: a slider track with the star badge on its left end.
  levelBarPanelInfoPanel = root->Add<UIRect>("LevelBar");
  levelBarPanelInfoPanel->sizeDelta = {300, 70};
  xpSliderInfoPanel = UIFactory::Slider(levelBarPanelInfoPanel, "XPSlider", 0, 1, 0, {0, 0}, {300, 56});
  // Stretches with the level bar, so the slider follows when a Place method changes the width
  // between 300 and 400.
  xpSliderInfoPanel->SetAnchors({0, 0.5f}, {1, 0.5f});
  xpSliderInfoPanel->sizeDelta = {0, 56};
  xpSliderInfoPanel->interactable = false;
  if (auto* bg = static_cast<UIImage*>(xpSliderInfoPanel->Find("Background"))) {
    bg->color = MenuColors::pillDark;
    bg->sizeDelta = {0, 52};
  }
  if (auto* fill = static_cast<UIImage*>(xpSliderInfoPanel->Find("Fill"))) fill->color = MenuColors::xp;
  if (auto* handle = xpSliderInfoPanel->Find("Handle")) handle->SetActive(false);
  xpSliderInfoPanel->fillRect->sizeDelta = {0, 40};
  xpValueTextInfoPanel = UIFactory::Label(levelBarPanelInfoPanel, "XPText", "", 30, Color::White(), {30, 2}, {0, 56},
                                          0.5f, 0.5f, UIFonts::kDisplay);
  xpValueTextInfoPanel->SetAnchors({0, 0.5f}, {1, 0.5f});
  // Relative to the stretched anchors: 100 less than the bar, so 200 wide at 300 and 300 wide at
  // 400.
  xpValueTextInfoPanel->sizeDelta = {-100, 56};
  xpValueTextInfoPanel->shadow = true;
  xpValueTextInfoPanel->bestFit = true;
  UIImage* star = UIFactory::Image(levelBarPanelInfoPanel, "Star", sprites::kStar, {-10, 0}, {110, 110}, Color::White(),
                                   0, 0.5f);
  levelValueTextInfoPanel = UIFactory::Label(star, "LevelText", "1", 38, Color::White(), {0, -2}, {80, 60}, 0.5f,
                                             0.5f, UIFonts::kDisplay);
  levelValueTextInfoPanel->shadow = true;
  levelValueTextInfoPanel->shadowColor = {0.55f, 0.30f, 0.0f, 0.9f};
  levelValueTextInfoPanel->bestFit = true;
  PlaceLevelBarRight();
}

// Anchors, width and x offset change together, since the offset is measured from the anchored
// edge; the height of 70 stays.
void CurrencyBarView::PlaceLevelBarLeft() {
  levelBarPanelInfoPanel->SetAnchors({0, 0.5f}, {0, 0.5f});
  levelBarPanelInfoPanel->sizeDelta.x = 400;
  levelBarPanelInfoPanel->anchoredPosition.x = 270;
}

void CurrencyBarView::PlaceLevelBarRight() {
  levelBarPanelInfoPanel->SetAnchors({1, 0.5f}, {1, 0.5f});
  levelBarPanelInfoPanel->sizeDelta.x = 300;
  levelBarPanelInfoPanel->anchoredPosition.x = -590;
}

}  // namespace mu
