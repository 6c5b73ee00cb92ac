/*
 * Draws the skins menu, and a page of item cards that also has a mode for fonts. Build creates a
 * fixed set of card slots, arrows, dots and a buy button once; Sync then runs each frame the menu
 * is shown and copies the manager's current state into them. Data flows one way: taps call the
 * manager or the item, and their effect appears at the next Sync. Because Sync repeats constantly,
 * costly steps such as binding text, restarting a blink or setting up particles first compare with
 * what the slot already shows.
 */
#include "meta/skins_menu_view.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/game_manager.h"
#include "meta/item_in_shop.h"
#include "meta/menu_skin_fx.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/render_particles.h"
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
  // The elapsed time is ignored, since the sync copies state and does not advance anything.
  void Tick(float) override {
    if (sync_) sync_();
  }

 private:
  std::function<void()> sync_;
};

// Maps by comparing names in order, so if two configured icons shared a name the earlier one would
// win. A name that matches none of the four gets the heart.
std::string TagIcon(const MenuUIManager& m, const std::string& sprite) {
  // The card state names the menu's configured icons; the shipped atlas has these.
  if (sprite == m.coinSpriteSkinsMenu) return sprites::kCoin;
  if (sprite == m.gemSpriteSkinsMenu) return sprites::kGem;
  if (sprite == m.videoAdsSpriteSkinsMenu) return sprites::kVideo;
  if (sprite == m.shopSpriteSkinsMenu) return sprites::kCart;
  return sprites::kHeart;  // the social badges
}

// The tabs' phrases, by SkinType (the catalogue names its type panels the same).
const char* const kSkinTypeKeys[8] = {"CLASSIC", "MOVING", "PREMIUM", "GLASSES", "SPECIAL", "MASK", "ELITE", "COUNTRY"};

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Registers a catalogue font with the UI fonts the first time it is shown (it lives beside the
// shipped defaults).
void UseFont(UIText* text, const FontAsset& f) {
  // The file is looked up in the folder of the regular font: with that one at fonts/a.ttf, a
  // catalogue file b.ttf is registered as fonts/b.ttf. Fonts already known, or without a file,
  // skip this.
  if (!UIFonts::Has(f.name) && !f.file.empty())
    UIFonts::Register(f.name, (std::filesystem::path(UIFonts::FileOf("regular")).parent_path() / f.file).string());
  // Asks again because the registration may not have happened or worked; in that case the text
  // keeps the face it had.
  if (UIFonts::Has(f.name)) text->font = f.name;
}

// The phrase a price display shows: a number (no words), the social badge's call or the shop's.
const char* PriceKey(ItemData::PurchaseType type, bool badge) {
  // The badge is tested first, so it wins over the shop. The "{0}" phrase is just the argument,
  // which is how a plain price goes through the same binding as words do.
  if (badge) return "FOLLOW";
  return type == ItemData::PurchaseType::Shop ? "SHOP" : "{0}";
}

}  // namespace

void BoundText::Show(MenuUIManager& m, const char* k, const std::string& a) {
  // Called every frame with mostly the same values, so an unchanged key and argument return before
  // the text is bound again.
  if (!text || (key == k && arg == a)) return;
  key = k;
  arg = a;
  // A key without a placeholder needs no argument and is bound by itself; the argument is still
  // remembered for the comparison above.
  if (key.find('{') == std::string::npos) {
    m.texts.Bind(text, key);
  } else {
    // The binding keeps its own copy of the value, so it does not depend on this object, which
    // sits inside a slot that moves as the slot list grows.
    const std::string value = arg;
    m.texts.Bind(text, key, [value] { return std::vector<std::string>{value}; });
  }
}

void ItemPageView::Build(MenuUIManager& m, UIRect* root, int count, int columns, Vec2 cardSize, bool fonts) {
  constexpr float kGap = 16;
  // Rounds up, so a partly filled last row counts: 8 cards in 4 columns make 2 rows, 9 make 3. The
  // column count must be at least 1.
  const int rows = (count + columns - 1) / columns;
  // Each cell includes one gap. Skin cards of 168 by 200 in 4 columns and 2 rows give 736 by 432,
  // with half a gap left around the edge.
  const Vec2 gridSize{columns * (cardSize.x + kGap), rows * (cardSize.y + kGap)};
  const float gridY = 40;
  // The cards hold the right edge; the preview's column keeps the rest (ItemMenuLayout).
  grid = root->Add<UIRect>("Grid");
  grid->Place(1, 0.5f, {-ItemMenuLayout::kEdge, gridY}, gridSize);
  for (int i = 0; i < count; ++i) {
    ItemCardSlot s;
    const int col = i % columns, row = i / columns;
    // Centres the cells on the grid. Four columns of pitch 184 fall at -276, -92, 92 and 276; two
    // rows of pitch 216 fall at 108 and -108, the first row on top.
    const Vec2 pos{(col - (columns - 1) * 0.5f) * (cardSize.x + kGap), ((rows - 1) * 0.5f - row) * (cardSize.y + kGap)};
    // Added before the card so that it lies behind it; being 22 larger, it shows as a rim of 11 on
    // each side.
    s.glow = UIFactory::Image(grid, "Glow" + std::to_string(i), sprites::kPanel, pos, cardSize + Vec2{22, 22}, MenuColors::gold);
    // Looks the item up at the moment of the tap, because Sync puts different items into the same
    // slot as pages change. An empty slot ignores the tap. The handler holds the address of this
    // page, so the page must not be moved once built.
    s.button = UIFactory::Button(grid, "Card" + std::to_string(i), "", pos, cardSize, Color::White(), [this, i] {
      if (ItemInShop* it = slots[static_cast<size_t>(i)].item) it->ClickItemButton();
    });
    s.button->sprite = sprites::kPanel;
    s.button->type = UIImage::Type::Sliced;
    s.glow->type = UIImage::Type::Sliced;
    s.button->shadow = true;
    s.button->shadowSprite = sprites::kShadow;
    s.button->shadowColor = {0.05f, 0.08f, 0.25f, 0.35f};
    s.button->shadowOffset = {0, -8};
    // A slot gets either a font sample or a skin body, and the pointer left null later tells Sync
    // which kind it is dealing with.
    if (fonts) {
      s.sample = MenuWidgets::Body(s.button, "Sample", 64, MenuColors::ink, {0, 12}, {cardSize.x - 20, 90});
      s.sample->text = "Aa";  // a specimen of the face, the same in every language
    } else {
      // The skin as it looks on the monster: the aura behind the body, the picture on it, stars or
      // confetti in front. The particles' unit is a body of radius 2.5.
      const float bodySide = 104;
      s.backParticles = s.button->Add<UIParticles>("Aura", 24);
      s.backParticles->anchoredPosition = {0, 16};
      SetUpSkinParticles(*s.backParticles, SkinParticleKind::Special, bodySide * 0.5f);
      s.backParticles->SetActive(false);
      s.body = UIFactory::Image(s.button, "Body", sprites::kCircle, {0, 16}, {bodySide, bodySide}, MenuColors::blue);
      s.body->raycastTarget = false;
      s.picture = UIFactory::Image(s.body, "Picture", "", {0, 3}, {bodySide * 0.93f, bodySide * 0.93f}, Color::White());
      s.picture->preserveAspect = true;
      s.picture->raycastTarget = false;
      // Unlike the aura, these particles are not set up here: whether they are the premium or the
      // country kind depends on the item, so SyncSkin does it.
      s.frontParticles = s.button->Add<UIParticles>("Sparkles", 24);
      s.frontParticles->anchoredPosition = {0, 16};
      s.frontParticles->SetActive(false);
    }
    // Sits along the bottom of the card: for a height of 200 its centre is at -74, and its 42 of
    // height ends 5 above the edge.
    s.tag = UIFactory::Image(s.button, "Tag", sprites::kPill, {0, -cardSize.y * 0.5f + 26}, {cardSize.x - 20, 42},
                             MenuColors::gold);
    s.tag->type = UIImage::Type::Sliced;
    s.tagIcon = UIFactory::Image(s.tag, "Icon", sprites::kCoin, {-(cardSize.x - 20) * 0.5f + 22, 0}, {32, 32});
    s.tagIcon->preserveAspect = true;
    s.tagText.text = MenuWidgets::Body(s.tag, "Value", 26, Color::White(), {14, 0}, {cardSize.x - 70, 40});
    s.tagText.text->font = "bold";
    // Covers the whole card and is added after the tag, so a locked card is dimmed together with
    // its price. The level text takes the same height as the tag.
    s.lock = UIFactory::Image(s.button, "Lock", sprites::kPanel, {0, 0}, cardSize, {0.1f, 0.12f, 0.25f, 0.42f});
    s.lock->type = UIImage::Type::Sliced;
    UIImage* lockIcon = UIFactory::Image(s.lock, "Icon", sprites::kLock, {cardSize.x * 0.5f - 30, cardSize.y * 0.5f - 30}, {40, 40});
    lockIcon->preserveAspect = true;
    s.lockText.text =
        MenuWidgets::Body(s.lock, "Level", 26, Color::White(), {0, -cardSize.y * 0.5f + 26}, {cardSize.x - 10, 36});
    s.lockText.text->shadow = true;
    s.lockText.text->shadowColor = {0, 0, 0, 0.4f};
    s.lockText.text->font = "bold";
    slots.push_back(std::move(s));
  }
  // The page arrows under the cards, at their two ends, and a dot per page between them.
  const float arrowY = gridY - gridSize.y * 0.5f - 70;
  // Positions count from the right edge. For a grid 736 wide, the arrow's right side lies 636
  // beyond the margin, and its own 100 of width brings its left side level with the grid's.
  leftArrow = MenuWidgets::IconButton(
      root, "LeftArrow", sprites::kArrowLeft, {-(ItemMenuLayout::kEdge + gridSize.x - 100), arrowY}, 100,
      MenuColors::blue,
      [&m, fonts] {
        // The flag is copied into the handler at build time and decides which menu's page is
        // turned.
        if (fonts)
          m.ClickFontsPanelArrow(-1);
        else
          m.ClickSkinsPanelArrow(-1);
      },
      1, 0.5f);
  rightArrow = MenuWidgets::IconButton(
      root, "RightArrow", sprites::kArrowRight, {-ItemMenuLayout::kEdge, arrowY}, 100, MenuColors::blue,
      [&m, fonts] {
        if (fonts)
          m.ClickFontsPanelArrow(1);
        else
          m.ClickSkinsPanelArrow(1);
      },
      1, 0.5f);
  UIRect* dots = root->Add<UIRect>("PageDots");
  // Inset by 120 at both ends, which clears the 100 wide arrows by 20.
  dots->Place(1, 0.5f, {-ItemMenuLayout::kEdge - 120, arrowY}, {gridSize.x - 240, 30});
  // Four dots are made in advance; Sync shows as many of them as there are pages and places them.
  for (int i = 0; i < 4; ++i) {
    UIImage* d = UIFactory::Image(dots, "Dot" + std::to_string(i), sprites::kCircle, {0, 0}, {22, 22}, Color::White());
    d->raycastTarget = false;
    pageDots.push_back(d);
  }
  buyButton = MenuWidgets::Button(root, "BuyButton", {ItemMenuLayout::kPreviewX, ItemMenuLayout::kBuyY}, {340, 110},
                                  MenuColors::play, [&m, fonts] {
                                    if (fonts)
                                      m.ClickFontBuyButton();
                                    else
                                      m.ClickSkinBuyButton();
                                  });
  // The button's own caption is switched off because an icon and a separately bound value take its
  // place.
  if (UIRect* label = dynamic_cast<UIRect*>(buyButton->Find("Label"))) label->SetActive(false);
  buyIcon = UIFactory::Image(buyButton, "Icon", sprites::kCoin, {-110, 4}, {64, 64});
  buyIcon->preserveAspect = true;
  buyText.text = MenuWidgets::Body(buyButton, "Value", 46, Color::White(), {30, 4}, {220, 70});
  buyText.text->font = "bold";
  buyText.text->shadow = true;
  buyText.text->shadowColor = {0, 0, 0, 0.3f};
  // Added last so that the veil dims the icon and the price along with the button.
  buyUnavailable = UIFactory::Image(buyButton, "UnAvailable", sprites::kPanel, {0, 0}, {340, 110}, {0.2f, 0.2f, 0.28f, 0.6f});
  buyUnavailable->type = UIImage::Type::Sliced;
}

void ItemPageView::SyncSkin(MenuUIManager& m, ItemCardSlot& s, const ItemInShop& it) {
  const ItemInShop::Display& d = it.display;
  s.body->color = d.bodyColor;
  // The sprite check is a callback that may be unset, so it is tested before the call. Without art
  // the picture is hidden and the plain coloured body remains.
  const bool art = m.hasSprite && m.hasSprite(it.itemData.itemSkinSprite.name);
  s.picture->sprite = it.itemData.itemSkinSprite.name;
  s.picture->SetActive(art);
  // Masks cover a little more of the body than faces do.
  const float side = s.body->sizeDelta.x * (it.itemData.eyeMask || it.skinType == SkinType::Mask ? 0.97f : 0.93f);
  s.picture->sizeDelta = {side, side};
  const bool blink = art && d.blinking;
  // An active blink that still matches is left alone, so the frame-by-frame sync does not keep
  // restarting it. A changed state, or a blink that is no longer active, goes through SetBlinking
  // again.
  if (blink != s.blinking || !s.blink.IsActive()) {
    SetBlinking(s.blink, s.picture, 1, blink);
    s.blinking = blink;
  }
  // The aura was set up once in Build, so here just its colour and whether it plays follow the
  // item.
  s.backParticles->system().startColor = d.specialParticleColor;
  PlaySkinParticles(*s.backParticles, d.specialParticle);
  // The two kinds share one emitter, and premium wins if an item has both; -1 stands for neither.
  const int kind = d.premiumParticle   ? static_cast<int>(SkinParticleKind::Premium)
                   : d.countryParticle ? static_cast<int>(SkinParticleKind::Country)
                                       : -1;
  // Setting up happens only when the kind changes. The old effect is stopped first, so it does not
  // play on with the settings of the new one.
  if (kind != s.frontKind) {
    PlaySkinParticles(*s.frontParticles, false);
    if (kind >= 0)
      SetUpSkinParticles(*s.frontParticles, static_cast<SkinParticleKind>(kind), s.body->sizeDelta.x * 0.5f);
    s.frontKind = kind;
  }
  // The premium colour belongs to the item, and two premium skins can follow each other in a slot
  // without a change of kind, so it is refreshed outside the block above.
  if (kind == static_cast<int>(SkinParticleKind::Premium))
    s.frontParticles->system().startColor = d.premiumParticleColor;
  PlaySkinParticles(*s.frontParticles, kind >= 0);
}

void ItemPageView::Sync(MenuUIManager& m, bool fonts) {
  const MenuUIManager::ItemsMenuState& st = fonts ? m.fontsMenuState : m.skinsMenuState;
  leftArrow->SetActive(st.leftArrowShown);
  rightArrow->SetActive(st.rightArrowShown);
  // A dot per page (the fonts menu's always-there second page counts), the current one solid.
  const int page = fonts ? m.showingCurrentIndexFontsMenu : m.showingCurrentIndexSkinsMenu;
  // Takes the largest of three counts so that the dots agree with the arrows. On page 0 with a
  // maximum of 1 and the right arrow showing, that is max(1, 1, 2) = 2.
  const int pages = std::max(
      {m.GetMaxShowingIndex(fonts ? ItemType::Font : ItemType::Skin), page + 1, st.rightArrowShown ? page + 2 : 1});
  for (size_t i = 0; i < pageDots.size(); ++i) {
    const int n = static_cast<int>(i);
    // A single page shows no dots. Two pages put them at -19 and 19, keeping the row centred
    // whatever the count.
    pageDots[i]->SetActive(n < pages && pages > 1);
    pageDots[i]->anchoredPosition = {(n - (pages - 1) * 0.5f) * 38, 0};
    pageDots[i]->color = n == page ? Color::White() : Color{1, 1, 1, 0.35f};
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    ItemCardSlot& s = slots[i];
    // Slots past the end of the list become empty, which happens on a page that is not full.
    ItemInShop* it = i < m.currentShowingItems.size() ? m.currentShowingItems[i] : nullptr;
    // Both menus read the same list of showing items, so one that belongs to the other menu is
    // treated as an empty slot.
    if (it && it->itemType != (fonts ? ItemType::Font : ItemType::Skin)) it = nullptr;
    // Stored even when null, as the tap handler reads it and must not find the item of an earlier
    // page.
    s.item = it;
    s.button->SetActive(it != nullptr);
    s.glow->SetActive(it && it->display.selectedGlow);
    if (!it) continue;
    const ItemInShop::Display& d = it->display;
    // The bounce of a tapped card (the menu tweens the card's scale).
    s.button->scale = {d.scale, d.scale};
    // The glow is a sibling of the card and not its child, so it does not inherit the bounce.
    s.glow->scale = s.button->scale;
    // Moves white 22 percent towards the outline colour, so a channel of 0 there gives 0.78. A
    // locked card stays white under its dark cover.
    s.button->color = d.outlineEnabled && !d.levelLockShown ? Color::Lerp(Color::White(), d.outlineColor, 0.22f) : Color::White();
    if (s.body) SyncSkin(m, s, *it);
    if (s.sample) UseFont(s.sample, it->itemData.itemFontValue);
    s.tag->SetActive(d.buyPanelShown || d.customBuyPanelShown);
    // The custom panel takes precedence if both are shown, and borrows the outline's colour.
    s.tag->color = d.customBuyPanelShown ? d.outlineColor : d.buyPanelColor;
    s.tagIcon->sprite = TagIcon(m, d.buyImageSprite);
    s.tagText.Show(m, PriceKey(it->itemData.itemPurchaseType, d.customBuyPanelShown), d.buyValueText);
    s.lock->SetActive(d.levelLockShown);
    // The level is the argument of the phrase, so the word around it can be translated. It is left
    // as it was while the lock is hidden.
    if (d.levelLockShown) s.lockText.Show(m, "LEVEL {0}", std::to_string(it->itemData.itemRequiredLevel));
  }
  const MenuUIManager::BuyButtonState& b = st.buyButton;
  buyButton->SetActive(b.shown);
  buyButton->interactable = b.interactable;
  buyButton->color = b.customBuyPanelShown ? MenuColors::blue : b.buyPanelColor;
  buyButton->shadowColor = Darker(buyButton->color, 0.66f);  // the lip follows the price's colour
  buyIcon->sprite = TagIcon(m, b.sprite);
  const ItemInShop* current = fonts ? m.currentItemFontsMenu : m.currentItemSkinsMenu;
  // The wording depends on the purchase type of the selected item, so with none selected the
  // earlier text stays.
  if (b.shown && current)
    buyText.Show(m, PriceKey(current->itemData.itemPurchaseType, b.customBuyPanelShown), b.valueText);
  buyUnavailable->SetActive(b.unAvailable);
}

SkinsMenuView::SkinsMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  // The root's callback uses this view, so the view has to stay alive and in place for as long as
  // the root is ticked. Starting inactive keeps it from syncing until the menu is opened.
  root = parent->Add<SyncedRoot>("SkinsMenu", [this] { Sync(); });
  root->Stretch();
  root->SetActive(false);
  MenuWidgets::BackButton(root, [&m] { m.ClickBackButton(static_cast<int>(MenuUIManager::MenuType::SkinsMenu)); });
  UIText* title = MenuWidgets::Title(root, "Title", 72, {ItemMenuLayout::kPreviewX, -110}, {440, 100}, 0.5f, 1);
  m.texts.Bind(title, "SKINS");
  // One tab per skin type at the left edge under the back button, two by two (eight thumb-sized
  // tabs in one column would not fit the short canvas of a tall phone).
  for (int k = 0; k < 8; ++k) {
    // The remainder picks the column and the quotient the row, counted downwards: tab 5 is in the
    // second column of the third row.
    const Vec2 at{ItemMenuLayout::kTabsLeft + (k % 2) * (ItemMenuLayout::kTabSize.x + 10),
                  -ItemMenuLayout::kTabsTop - (k / 2) * (ItemMenuLayout::kTabSize.y + 10)};
    UIButton* tab = MenuWidgets::Button(
        root, "Tab" + std::to_string(k), at, ItemMenuLayout::kTabSize, MenuColors::blue,
        [&m, k] { m.ClickSkinPanelType(k); }, "", 0, 1);
    if (UIText* label = dynamic_cast<UIText*>(tab->Find("Label"))) {
      label->fontSize = 30;
      label->minFontSize = 18;
      // The tab's number, the phrase and the type sent on a tap share one index, so reordering the
      // phrases would mislabel the tabs.
      m.texts.Bind(label, kSkinTypeKeys[k]);
    }
    skinTypeButtonsSkinsMenu[static_cast<size_t>(k)] = tab;
  }
  // Half the item count as columns gives two rows for an even count, such as 4 by 2 for 8 items.
  page.Build(m, root, m.itemCountOnViewSkinsMenu, m.itemCountOnViewSkinsMenu / 2, {168, 200}, false);
  // Has the same coordinates as the buy button and is added after it, so it would lie on top if
  // the manager's state showed both.
  colorPanelSkinsMenu =
      UIFactory::Image(root, "ColorPanel", sprites::kPill, {ItemMenuLayout::kPreviewX, ItemMenuLayout::kBuyY},
                       {370, 116}, MenuColors::pillDark);
  colorPanelSkinsMenu->type = UIImage::Type::Sliced;
  colorPanelLeftArrowButtonSkinsMenu =
      MenuWidgets::IconButton(colorPanelSkinsMenu, "LeftArrow", sprites::kArrowLeft, {-128, 0}, 100, MenuColors::blue,
                              [&m] { m.ClickSkinColorPanelArrow(-1); });
  colorPanelRightArrowButtonSkinsMenu =
      MenuWidgets::IconButton(colorPanelSkinsMenu, "RightArrow", sprites::kArrowRight, {128, 0}, 100, MenuColors::blue,
                              [&m] { m.ClickSkinColorPanelArrow(1); });
  colorPanelColorPreviewSkinsMenu =
      UIFactory::Image(colorPanelSkinsMenu, "Preview", sprites::kCircle, {0, 0}, {80, 80}, Color::White());
}

// Runs from the root's tick. The shared page is synced first in its skin mode, then the parts this
// menu adds: the tabs, with the current type in orange, and the colour picker.
void SkinsMenuView::Sync() {
  MenuUIManager& m = menus_;
  page.Sync(m, false);
  for (int k = 0; k < 8; ++k) {
    UIButton* tab = skinTypeButtonsSkinsMenu[static_cast<size_t>(k)];
    tab->color = k == m.currentTypePanelSkinsMenu ? MenuColors::orange : MenuColors::blue;
    tab->shadowColor = Darker(tab->color, 0.66f);
  }
  const auto& st = m.skinsMenuState;
  colorPanelSkinsMenu->SetActive(st.colorPanelShown);
  colorPanelLeftArrowButtonSkinsMenu->SetActive(st.colorLeftArrowShown);
  colorPanelRightArrowButtonSkinsMenu->SetActive(st.colorRightArrowShown);
  colorPanelColorPreviewSkinsMenu->color = st.colorPreview;
}

}  // namespace mu
