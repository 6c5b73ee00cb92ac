#include "meta/loading_menu_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/engine.h"
#include "platform/ui/ui_tweens.h"

namespace mu {

namespace {
constexpr float kTrackWidth = 760;
constexpr float kMinFill = 40;  // a pill as wide as it is high
}  // namespace

LoadingMenuView::LoadingMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  MakeRoot(parent, "LoadingMenu");
  logo = MenuWidgets::Title(root, "Logo", 180, {0, 130}, {1100, 190});
  logo->shadowOffset = {0, -10};
  m.texts.Bind(logo, "MUNCHORA 3D");
  UIImage* track = UIFactory::Image(root, "Bar", sprites::kPill, {0, -150}, {kTrackWidth, 56}, MenuColors::pillDark);
  track->type = UIImage::Type::Sliced;
  // The fill is a pill whose right end follows the progress (its round ends stay round).
  barFill = UIFactory::Image(track, "Fill", sprites::kPill, {0, 0}, {0, 0}, MenuColors::gold);
  barFill->type = UIImage::Type::Sliced;
  barFill->SetAnchors({0, 0}, {0, 1});
  barFill->pivot = {0, 0.5f};
  barFill->anchoredPosition = {8, 0};
  barFill->sizeDelta = {kMinFill, -16};
  loadingText = MenuWidgets::Title(root, "LoadingText", 52, {0, -240}, {800, 80});
  m.texts.Bind(loadingText, "LOADING...");
}

void LoadingMenuView::Play(float seconds) {
  barFill->sizeDelta.x = kMinFill;
  barFill->engine().tweens().ToFloat(barFill, &barFill->sizeDelta.x, kTrackWidth - 16, seconds).SetEase(Ease::OutQuad);
}

}  // namespace mu
