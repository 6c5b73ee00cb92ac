/*
 * Builds the fonts page on the shared item page view and refreshes it from the root widget's own
 * tick.
 */
#include "meta/fonts_menu_view.h"

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/ui/ui_text.h"

namespace mu {

namespace {
// Calls the view's Sync on each tick through a plain pointer, so the view must live at least as
// long as this widget ticks.
class SyncedFontsRoot : public UIRect {
 public:
  SyncedFontsRoot(std::string n, UIRect* parent, FontsMenuView* view) : UIRect(std::move(n), parent), view_(view) {}
  void Tick(float) override { view_->Sync(); }

 private:
  FontsMenuView* view_;
};
}  // namespace

FontsMenuView::FontsMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  root = parent->Add<SyncedFontsRoot>("FontsMenu", this);
  root->Stretch();
  root->SetActive(false);
  MenuWidgets::BackButton(root, [&m] { m.ClickBackButton(static_cast<int>(MenuUIManager::MenuType::FontsMenu)); });
  UIText* title = MenuWidgets::Title(root, "Title", 72, {ItemMenuLayout::kPreviewX, -110}, {440, 100}, 0.5f, 1);
  m.texts.Bind(title, "FONTS");
  // The division is whole-numbered: a page count that is no multiple of three rounds down, 10
  // giving 3.
  page.Build(m, root, m.itemCountOnViewFontsMenu, m.itemCountOnViewFontsMenu / 3, {180, 160}, true);
}

void FontsMenuView::Sync() { page.Sync(menus_, true); }

}  // namespace mu
