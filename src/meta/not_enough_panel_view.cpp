/*
 * Builds the panel's card with a header, a coin picture, two action buttons and a close button,
 * then leaves it hidden at zero scale. Clicks go straight to the MenuUIManager, which the handlers
 * hold by reference, so it must outlive the panel.
 */
#include "meta/not_enough_panel_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"

namespace mu {

NotEnoughPanelView::NotEnoughPanelView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  card = MenuWidgets::Card(parent, "NotEnoughPanel", {0, 0}, {900, 620});
  root = card;
  headerTextNotEnoughPanel = MenuWidgets::CardHeader(card, MenuColors::red);
  bigIcon = UIFactory::Image(card, "Icon", sprites::kCoin, {0, 70}, {190, 190});
  bigIcon->preserveAspect = true;
  freeButton = MenuWidgets::Button(card, "FreeButton", {-205, 60}, {380, 140}, MenuColors::gem,
                                   [&m] { m.ClickFreeButtonNotEnoughPanel(); }, sprites::kCoin, 0.5f, 0);
  // Button names its children "Label" and "Icon"; the icon exists because a sprite was passed
  // above. Renaming either child there breaks these lookups.
  freeButtonTextNotEnoughPanel = static_cast<UIText*>(freeButton->Find("Label"));
  freeButtonImageNotEnoughPanel = static_cast<UIImage*>(freeButton->Find("Icon"));
  shopButton = MenuWidgets::Button(card, "ShopButton", {205, 60}, {380, 140}, MenuColors::blue,
                                   [&m] { m.ClickShopButtonNotEnoughPanel(); }, sprites::kCart, 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(shopButton->Find("Label")), "SHOP");
  closeButton = MenuWidgets::CloseButton(card, [&m] { m.ClickExitButton(static_cast<int>(MenuUIManager::ExitType::NotEnoughPanel)); });
  card->scale = {0, 0};
  card->SetActive(false);
}

}  // namespace mu
