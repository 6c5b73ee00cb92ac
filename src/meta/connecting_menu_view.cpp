/*
 * Builds the waiting screen once in its constructor, then leaves the changing parts to Play, which
 * rebinds the mode line and restarts the dots' looping fade.
 */
#include "meta/connecting_menu_view.h"

#include <cmath>

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/engine.h"
#include "platform/ui/ui_tweens.h"

namespace mu {

namespace {
// Indexed by the gameMode given to Play, so the order is fixed and the bound of 4 there must match
// the length.
const char* const kModeKeys[] = {"CLASSICS", "TEAM", "TAG", "BATTLE ROYALE"};
}

ConnectingMenuView::ConnectingMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  MakeRoot(parent, "ConnectingMenu");
  title = MenuWidgets::Title(root, "Title", 96, {0, 250}, {1100, 130});
  m.texts.Bind(title, "CONNECTING...");
  modeText = MenuWidgets::Title(root, "ModeText", 60, {0, 150}, {900, 90});
  modeText->color = MenuColors::gold;
  UIRect* ring = root->Add<UIRect>("Dots");
  ring->Place(0.5f, 0.5f, {0, -20}, {240, 240});
  for (int i = 0; i < 8; ++i) {
    // Eighths of a turn from the top, clockwise: i = 0 gives {0, 92}, i = 2 gives {92, 0}.
    float a = i * 3.14159265f / 4;
    dots[i] = UIFactory::Image(ring, "Dot" + std::to_string(i), sprites::kCircle,
                               {std::sin(a) * 92, std::cos(a) * 92}, {44, 44}, Color::White());
  }
  startBiggerButton = MenuWidgets::Button(root, "StartBiggerButton", {0, 140}, {560, 150}, MenuColors::play,
                                          [&m] { m.ClickStartBiggerButton(); }, sprites::kVideo, 0.5f, 0);
  m.texts.Bind(static_cast<UIText*>(startBiggerButton->Find("Label")), "START BIGGER");
  startBiggerButton->SetActive(false);
}

void ConnectingMenuView::Play(int gameMode) {
  if (gameMode >= 0 && gameMode < 4) menus_.texts.Bind(modeText, kModeKeys[gameMode]);
  for (int i = 0; i < 8; ++i) {
    dots[i]->color.a = 0.25f;
    // Ends the endless fade of an earlier Play, which would otherwise keep running beside the new
    // one on the same dot.
    dots[i]->engine().tweens().KillOwner(dots[i]);
    DOFade(dots[i], 1, 0.4f).SetDelay(i * 0.1f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
}

}  // namespace mu
