#include "meta/skins_menu_view.h"

#include <filesystem>
#include <functional>

#include "core/game_manager.h"
#include "meta/item_in_shop.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mu {

namespace {

// A menu root that brings its widgets up to date every frame it is shown.
class SyncedRoot : public UIRect {
 public:
  SyncedRoot(std::string n, UIRect* parent, std::function<void()> sync) : UIRect(std::move(n), parent), sync_(std::move(sync)) {}
  void Tick(float) override {
    if (sync_) sync_();
  }

 private:
  std::function<void()> sync_;
};

std::string TagIcon(const MenuUIManager& m, const std::string& sprite) {
  // The card state names the menu's configured icons; the shipped atlas has these.
  if (sprite == m.coinSpriteSkinsMenu) return sprites::kCoin;
  if (sprite == m.gemSpriteSkinsMenu) return sprites::kGem;
  if (sprite == m.videoAdsSpriteSkinsMenu) return sprites::kVideo;
  if (sprite == m.shopSpriteSkinsMenu) return sprites::kCart;
  return sprites::kHeart;  // the social badges
}

const char* kTypeNames[8] = {"CLASSIC", "MOVING", "PREMIUM", "GLASSES", "SPECIAL", "MASK", "ELITE", "COUNTRY"};

}  // namespace

void ItemPageView::Build(MenuUIManager& m, UIRect* root, int count, int columns, Vec2 cardSize, bool fonts) {
  UIRect* grid = root->Add<UIRect>("Grid");
  grid->Place(0.5f, 0.5f, {560, 10}, {columns * (cardSize.x + 18), 2 * (cardSize.y + 18) + 0.f});
  if (fonts) grid->Place(0.5f, 0.5f, {560, 10}, {columns * (cardSize.x + 18), 3 * (cardSize.y + 18) + 0.f});
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    ItemCardSlot s;
    const int col = i % columns, row = i / columns;
    const Vec2 pos{(col - (columns - 1) * 0.5f) * (cardSize.x + 18), ((rows - 1) * 0.5f - row) * (cardSize.y + 18)};
    s.glow = UIFactory::Image(grid, "Glow" + std::to_string(i), sprites::kPanel, pos, cardSize + Vec2{22, 22}, MenuColors::gold);
    s.button = UIFactory::Button(grid, "Card" + std::to_string(i), "", pos, cardSize, Color::White(), [&m, this, i] {
      if (ItemInShop* it = slots[static_cast<size_t>(i)].item) it->ClickItemButton();
    });
    s.button->sprite = sprites::kPanel;
    s.button->type = UIImage::Type::Sliced;
    s.glow->type = UIImage::Type::Sliced;
    s.button->shadow = true;
    s.button->shadowSprite = sprites::kShadow;
    s.button->shadowColor = {0.05f, 0.08f, 0.25f, 0.35f};
    s.button->shadowOffset = {0, -8};
    if (fonts) {
      s.sample = MenuWidgets::Body(s.button, "Sample", 64, MenuColors::ink, {0, 12}, {cardSize.x - 20, 90});
      s.sample->text = "Aa";
    } else {
      s.body = UIFactory::Image(s.button, "Body", sprites::kCircle, {0, 14}, {110, 110}, MenuColors::blue);
      s.picture = UIFactory::Image(s.body, "Picture", "", {0, 8}, {90, 60}, Color::White());
      s.picture->preserveAspect = true;
    }
    s.tag = UIFactory::Image(s.button, "Tag", sprites::kPill, {0, -cardSize.y * 0.5f + 26}, {cardSize.x - 24, 42}, MenuColors::gold);
    s.tag->type = UIImage::Type::Sliced;
    s.tagIcon = UIFactory::Image(s.tag, "Icon", sprites::kCoin, {-(cardSize.x - 24) * 0.5f + 22, 0}, {32, 32});
    s.tagIcon->preserveAspect = true;
    s.tagText = MenuWidgets::Body(s.tag, "Value", 26, Color::White(), {14, 0}, {cardSize.x - 70, 40});
    s.tagText->font = "bold";
    s.lock = UIFactory::Image(s.button, "Lock", sprites::kPanel, {0, 0}, cardSize, {0.1f, 0.12f, 0.25f, 0.42f});
    s.lock->type = UIImage::Type::Sliced;
    UIImage* lockIcon = UIFactory::Image(s.lock, "Icon", sprites::kLock, {cardSize.x * 0.5f - 30, cardSize.y * 0.5f - 30}, {40, 40});
    lockIcon->preserveAspect = true;
    s.lockText = MenuWidgets::Body(s.lock, "Level", 26, Color::White(), {0, -cardSize.y * 0.5f + 26}, {cardSize.x - 10, 36});
    s.lockText->shadow = true;
    s.lockText->shadowColor = {0, 0, 0, 0.4f};
    s.lockText->font = "bold";
    slots.push_back(s);
  }
  const float half = columns * (cardSize.x + 18) * 0.5f + 50;
  leftArrow = MenuWidgets::IconButton(root, "LeftArrow", sprites::kArrowLeft, {560 - half, 10}, 84, MenuColors::blue, [&m, fonts] {
    if (fonts) m.ClickFontsPanelArrow(-1); else m.ClickSkinsPanelArrow(-1);
  });
  rightArrow = MenuWidgets::IconButton(root, "RightArrow", sprites::kArrowRight, {560 + half, 10}, 84, MenuColors::blue, [&m, fonts] {
    if (fonts) m.ClickFontsPanelArrow(1); else m.ClickSkinsPanelArrow(1);
  });
  buyButton = MenuWidgets::Button(root, "BuyButton", {0, -330}, {340, 110}, MenuColors::play, [&m, fonts] {
    if (fonts) m.ClickFontBuyButton(); else m.ClickSkinBuyButton();
  });
  if (UIRect* label = dynamic_cast<UIRect*>(buyButton->Find("Label"))) label->SetActive(false);
  buyIcon = UIFactory::Image(buyButton, "Icon", sprites::kCoin, {-110, 4}, {64, 64});
  buyIcon->preserveAspect = true;
  buyText = MenuWidgets::Body(buyButton, "Value", 46, Color::White(), {30, 4}, {220, 70});
  buyText->font = "bold";
  buyText->shadow = true;
  buyText->shadowColor = {0, 0, 0, 0.3f};
  buyUnavailable = UIFactory::Image(buyButton, "UnAvailable", sprites::kPanel, {0, 0}, {340, 110}, {0.2f, 0.2f, 0.28f, 0.6f});
  buyUnavailable->type = UIImage::Type::Sliced;
}

void ItemPageView::Sync(MenuUIManager& m, bool fonts) {
  const MenuUIManager::ItemsMenuState& st = fonts ? m.fontsMenuState : m.skinsMenuState;
  leftArrow->SetActive(st.leftArrowShown);
  rightArrow->SetActive(st.rightArrowShown);
  for (size_t i = 0; i < slots.size(); ++i) {
    ItemCardSlot& s = slots[i];
    ItemInShop* it = i < m.currentShowingItems.size() ? m.currentShowingItems[i] : nullptr;
    if (it && it->itemType != (fonts ? ItemType::Font : ItemType::Skin)) it = nullptr;
    s.item = it;
    s.button->SetActive(it != nullptr);
    s.glow->SetActive(it && it->display.selectedGlow);
    if (!it) continue;
    const ItemInShop::Display& d = it->display;
    // The bounce of a tapped card: back to full size over half a second.
    it->display.scale += (1 - it->display.scale) * 0.18f;
    s.button->scale = {d.scale, d.scale};
    s.button->color = d.outlineEnabled && !d.levelLockShown ? Color::Lerp(Color::White(), d.outlineColor, 0.22f) : Color::White();
    if (s.body) {
      s.body->color = d.bodyColor;
      const bool art = m.hasSprite && m.hasSprite(it->itemData.itemSkinSprite.name);
      s.picture->sprite = it->itemData.itemSkinSprite.name;
      s.picture->SetActive(art);
    }
    if (s.sample) {
      const FontAsset& f = it->itemData.itemFontValue;
      if (!UIFonts::Has(f.name) && !f.file.empty())
        UIFonts::Register(f.name, (std::filesystem::path(UIFonts::FileOf("regular")).parent_path() / f.file).string());
      if (UIFonts::Has(f.name)) s.sample->font = f.name;
    }
    s.tag->SetActive(d.buyPanelShown || d.customBuyPanelShown);
    s.tag->color = d.customBuyPanelShown ? d.outlineColor : d.buyPanelColor;
    s.tagIcon->sprite = TagIcon(m, d.buyImageSprite);
    s.tagText->text = d.customBuyPanelShown ? "FOLLOW" : d.buyValueText;
    s.lock->SetActive(d.levelLockShown);
    s.lockText->text = d.levelLockText;
  }
  const MenuUIManager::BuyButtonState& b = st.buyButton;
  buyButton->SetActive(b.shown);
  buyButton->interactable = b.interactable;
  buyButton->color = b.customBuyPanelShown ? MenuColors::blue : b.buyPanelColor;
  buyIcon->sprite = TagIcon(m, b.sprite);
  buyText->text = b.customBuyPanelShown ? "FOLLOW" : b.valueText;
  buyUnavailable->SetActive(b.unAvailable);
}

SkinsMenuView::SkinsMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  root = parent->Add<SyncedRoot>("SkinsMenu", [this] { Sync(); });
  root->Stretch();
  root->SetActive(false);
  MenuWidgets::BackButton(root, [&m] { m.ClickBackButton(static_cast<int>(MenuUIManager::MenuType::SkinsMenu)); });
  UIText* title = MenuWidgets::Title(root, "Title", 72, {0, -110}, {800, 100}, 0.5f, 1);
  m.texts.Bind(title, "SKINS");
  for (int k = 0; k < 8; ++k) {
    UIButton* tab = MenuWidgets::Button(root, "Tab" + std::to_string(k), {-760, 230 - k * 80.f}, {300, 68}, MenuColors::blue,
                                        [&m, k] { m.ClickSkinPanelType(k); });
    if (UIText* label = dynamic_cast<UIText*>(tab->Find("Label"))) {
      label->fontSize = 32;
      label->text = kTypeNames[k];
    }
    skinTypeButtonsSkinsMenu[static_cast<size_t>(k)] = tab;
  }
  page.Build(m, root, m.itemCountOnViewSkinsMenu, m.itemCountOnViewSkinsMenu / 2, {172, 206}, false);
  colorPanelSkinsMenu = UIFactory::Image(root, "ColorPanel", sprites::kPill, {0, -330}, {360, 100}, MenuColors::pillDark);
  colorPanelSkinsMenu->type = UIImage::Type::Sliced;
  colorPanelLeftArrowButtonSkinsMenu = MenuWidgets::IconButton(colorPanelSkinsMenu, "LeftArrow", sprites::kArrowLeft, {-130, 0}, 76,
                                                               MenuColors::blue, [&m] { m.ClickSkinColorPanelArrow(-1); });
  colorPanelRightArrowButtonSkinsMenu = MenuWidgets::IconButton(colorPanelSkinsMenu, "RightArrow", sprites::kArrowRight, {130, 0},
                                                                76, MenuColors::blue, [&m] { m.ClickSkinColorPanelArrow(1); });
  colorPanelColorPreviewSkinsMenu = UIFactory::Image(colorPanelSkinsMenu, "Preview", sprites::kCircle, {0, 0}, {76, 76}, Color::White());
}

void SkinsMenuView::Sync() {
  MenuUIManager& m = menus_;
  page.Sync(m, false);
  for (int k = 0; k < 8; ++k) {
    UIButton* tab = skinTypeButtonsSkinsMenu[static_cast<size_t>(k)];
    tab->color = k == m.currentTypePanelSkinsMenu ? MenuColors::orange : MenuColors::blue;
  }
  const auto& st = m.skinsMenuState;
  colorPanelSkinsMenu->SetActive(st.colorPanelShown);
  colorPanelLeftArrowButtonSkinsMenu->SetActive(st.colorLeftArrowShown);
  colorPanelRightArrowButtonSkinsMenu->SetActive(st.colorRightArrowShown);
  colorPanelColorPreviewSkinsMenu->color = st.colorPreview;
}

}  // namespace mu
