/*
 * Shows the coin packs as a scrolling row of cards. The constructor makes the empty row,
 * BuildCards fills it from the pack table, and each buy button reports its pack's index to the
 * menu manager. The two scroll methods work on the content's x offset, which is 0 at the start and
 * grows negative towards the end.
 */
#include "meta/shop_menu_view.h"

#include <algorithm>

#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "platform/format.h"
#include "platform/ui/ui_scroll_view.h"

namespace mu {

namespace {
constexpr Vec2 kCard{380, 560};
constexpr float kSpacing = 44;
}  // namespace

ShopMenuView::ShopMenuView(MenuUIManager& m, UIRect* parent) : MenuView(m) {
  MakeRoot(parent, "ShopMenu");
  title = MenuWidgets::Title(root, "Title", 92, {0, -150}, {800, 110}, 0.5f, 1);
  m.texts.Bind(title, "SHOP");
  shopScrollRectShopMenu = UIFactory::HorizontalScroll(root, "Cards", {0, -95}, {1760, kCard.y + 70}, kCard, kSpacing);
  // As wide as the screen allows, a margin on each side.
  shopScrollRectShopMenu->SetAnchors({0, 0.5f}, {1, 0.5f});
  // With the anchors stretched across the parent, this width is an addition to the parent's: 2000
  // wide gives a row of 1880. It replaces the 1760 passed above.
  shopScrollRectShopMenu->sizeDelta = {-120, kCard.y + 70};
  shopScrollRectShopMenu->color = {0, 0, 0, 0};
  shopScrollRectShopMenu->clipChildren = true;
  backButton = MenuWidgets::BackButton(root, [&m] { m.ClickBackButton(static_cast<int>(MenuUIManager::MenuType::ShopMenu)); });
}

void ShopMenuView::BuildCards(const std::vector<ShopItems>& items) {
  // A second call does nothing, even with different packs, so cards are not duplicated.
  if (!cards.empty()) return;
  UIRect* content = shopScrollRectShopMenu->content;
  for (size_t i = 0; i < items.size(); ++i) {
    const ShopItems& item = items[i];
    Card c;
    c.card = MenuWidgets::Card(content, "Pack" + std::to_string(i), {0, 0}, kCard);
    c.card->shadowSpread = 10;
    UIText* name = MenuWidgets::CardHeader(c.card, MenuColors::gold, 92);
    name->sizeDelta = {-24, -8};
    menus_.texts.Bind(name, item.title);
    // The pile: more coins for a bigger pack (one to five), fanned out over a warm glow.
    UIImage* glow = UIFactory::Image(c.card, "Glow", sprites::kSparkle, {0, 70}, {310, 310}, {1.f, 0.85f, 0.3f, 0.6f});
    glow->raycastTarget = false;
    const int coins = std::min<int>(5, static_cast<int>(i) + 1);
    for (int k = 0; k < coins; ++k) {
      // Spreads the coins evenly from -75 to 75: five land at -75, -37.5, 0, 37.5 and 75. A single
      // coin is handled apart because coins - 1 would be a division by zero.
      const float spread = coins == 1 ? 0 : (static_cast<float>(k) / (coins - 1) - 0.5f) * 150;
      // Raises every second coin by 22 so that the pile looks uneven.
      const float lift = k % 2 ? 22.f : 0.f;
      UIImage* coin = UIFactory::Image(c.card, "Coin" + std::to_string(k), sprites::kCoin, {spread, 62 + lift},
                                       {coins == 1 ? 170.f : 120.f, coins == 1 ? 170.f : 120.f});
      coin->preserveAspect = true;
    }
    // The card shows the first value of the pack, or 0 when it has none.
    const int value = item.itemValues.empty() ? 0 : item.itemValues.front().value;
    c.itemValueText = MenuWidgets::Title(c.card, "ValueText", 72, {0, -72}, {kCard.x - 40, 84});
    c.itemValueText->color = MenuColors::gold;
    c.itemValueText->shadowColor = {0.45f, 0.25f, 0.0f, 0.9f};
    c.itemValueText->text = FormatN0(value);
    // Copied into the click handler, as it must still hold this pack's position after the loop has
    // moved on.
    const int index = static_cast<int>(i);
    MenuUIManager& m = menus_;
    c.buyButton = MenuWidgets::Button(c.card, "BuyButton", {0, 30}, {300, 120}, MenuColors::gem,
                                      [&m, index] { m.ClickItemButtonShopMenu(index); }, sprites::kGem, 0.5f, 0);
    c.itemPriceText = static_cast<UIText*>(c.buyButton->Find("Label"));
    c.itemPriceText->text = std::to_string(item.itemPrice);
    cards.push_back(c);
  }
}

void ShopMenuView::ScrollToStart() {
  // Stops a fling still in progress, which could otherwise carry the row away from the start
  // again.
  shopScrollRectShopMenu->velocity = {0, 0};
  shopScrollRectShopMenu->content->anchoredPosition.x = 0;
}

float ShopMenuView::HorizontalNormalizedPosition() const {
  const UIRect* content = shopScrollRectShopMenu->content;
  // The distance the content can travel. With 3000 of content in a row of 1880 it is 1120, so an
  // offset of -280 gives 0.25. Content that fits has nowhere to go and counts as 0, which also
  // avoids the division; the clamp covers a row dragged past its ends.
  const float overflow = content->size().x - shopScrollRectShopMenu->size().x;
  if (overflow <= 0) return 0;
  return std::clamp(-content->anchoredPosition.x / overflow, 0.f, 1.f);
}

}  // namespace mu
