#include "meta/tutorial_panel_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"

namespace mu {

TutorialPanelView::TutorialPanelView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  card = MenuWidgets::Card(parent, "TutorialPanel", {0, 0}, {1100, 720});
  root = card;
  m.texts.Bind(MenuWidgets::CardHeader(card, MenuColors::blue), "HOW TO PLAY");
  // Where the tutorial clips play.
  UIImage* screen = UIFactory::Panel(card, "ClipScreen", {0, 30}, {720, 300}, {0.10f, 0.14f, 0.30f, 1}, 0.5f, 0.5f,
                                     false);
  clipScreen = screen;
  UIImage* play = UIFactory::Image(screen, "Play", sprites::kPlay, {0, 0}, {120, 120}, {1, 1, 1, 0.85f});
  play->preserveAspect = true;
  UIText* tips = MenuWidgets::Body(card, "Tips", 36, MenuColors::ink, {0, -200}, {960, 150});
  m.texts.Bind(tips, "Steer with the joystick, eat food and smaller monsters, and keep away from bigger ones!");
  closeButton = MenuWidgets::CloseButton(card, [&m] { m.ClickExitButton(static_cast<int>(MenuUIManager::ExitType::TutorialPanel)); });
  card->scale = {0, 0};
  card->SetActive(false);
}

}  // namespace mu
