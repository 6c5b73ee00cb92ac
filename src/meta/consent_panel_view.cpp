/*
 * Builds the privacy card in one pass and leaves it hidden; both buttons hand their press to the
 * menu manager, so no choice is kept here.
 */
#include "meta/consent_panel_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"

namespace mu {

ConsentPanelView::ConsentPanelView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  card = MenuWidgets::Card(parent, "ConsentPanel", {0, 0}, {1100, 720});
  // The card itself serves as the view's root, so there is no MakeRoot call and no separate holder
  // around it.
  root = card;
  m.texts.Bind(MenuWidgets::CardHeader(card, MenuColors::blue), "YOUR PRIVACY");
  UIImage* shield = UIFactory::Image(card, "Icon", sprites::kLock, {0, 150}, {130, 130}, MenuColors::blue);
  shield->preserveAspect = true;
  shield->raycastTarget = false;
  UIText* body = MenuWidgets::Body(card, "Text", 38, MenuColors::ink, {0, -10}, {960, 170});
  m.texts.Bind(body,
               "We use your device's advertising identifier to show adverts and count how the game is played. "
               "Tap ACCEPT to agree; the privacy policy tells you more.");
  privacyButton = MenuWidgets::Button(
      card, "PrivacyButton", {-240, 50}, {420, 130}, Color{0.45f, 0.52f, 0.68f, 1},
      [&m] { m.ClickPrivacyPolicyButton(); }, "", 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(privacyButton->Find("Label")), "PRIVACY POLICY");
  acceptButton = MenuWidgets::Button(
      card, "AcceptButton", {240, 50}, {420, 130}, MenuColors::play, [&m] { m.ClickGDPRAcceptButton(); },
      sprites::kCheck, 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(acceptButton->Find("Label")), "ACCEPT");
  // Starts at zero scale and inactive: whoever opens it has to activate it and also bring the
  // scale up, or nothing is seen.
  card->scale = {0, 0};
  card->SetActive(false);
  m.gdprPanel = card;
}

}  // namespace mu
