/*
 * Builds the no-connection card once, hidden, and sends both of its buttons through one handler to
 * the menu manager, so OK and the cross leave by the same path.
 */
#include "meta/error_network_panel_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"

namespace mu {

ErrorNetworkPanelView::ErrorNetworkPanelView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  card = MenuWidgets::Card(parent, "ErrorNetworkPanel", {0, 0}, {900, 640});
  root = card;
  m.texts.Bind(MenuWidgets::CardHeader(card, MenuColors::red), "NO CONNECTION");
  UIImage* icon = UIFactory::Image(card, "Icon", sprites::kNoSignal, {0, 70}, {160, 160}, MenuColors::ink);
  icon->preserveAspect = true;
  UIText* body = MenuWidgets::Body(card, "Message", 38, MenuColors::ink, {0, -80}, {760, 100});
  m.texts.Bind(body, "Check your internet connection and try again.");
  auto close = [&m] { m.ClickExitButton(static_cast<int>(MenuUIManager::ExitType::ErrorNetworkPanel)); };
  okButton = MenuWidgets::Button(card, "OkButton", {0, 60}, {320, 120}, MenuColors::blue, close, "", 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(okButton->Find("Label")), "OK");
  closeButton = MenuWidgets::CloseButton(card, close);
  // The card is scaled to zero as well as inactive, so opening it takes both activating it and
  // bringing the scale back up.
  card->scale = {0, 0};
  card->SetActive(false);
}

}  // namespace mu
