// The shop: coin packs for gems on a horizontal row of cards. Opening it shows the first cards;
// buying needs the pack's gems (else the not-enough panel for gems), pays every value of the pack
// with a reward panel each, and the coins fly into the bar when the panel closes.
#include "meta/menu_ui_manager.h"
#include "meta/shop_menu_view.h"
#include "platform/prefs.h"
#include "services/audio_manager.h"
#include "services/default_prefs.h"

namespace mu {

namespace {
using Menu = MenuUIManager::MenuType;
}  // namespace

void MenuUIManager::InitShopMenu() {
  if (shopMenuView) shopMenuView->BuildCards(shopItemsShopMenu);
}

void MenuUIManager::ClickShopButton() {
  PlayClick();
  ShowMenu(Menu::ShopMenu);
  HideMenu(Menu::MainMenu);
  if (shopMenuView) shopMenuView->ScrollToStart();
}

void MenuUIManager::ClickItemButtonShopMenu(int pIndex) {
  PlayClick();
  if (pIndex < 0 || pIndex >= static_cast<int>(shopItemsShopMenu.size()) || !prefs) return;
  const ShopItems& item = shopItemsShopMenu[static_cast<size_t>(pIndex)];
  if (prefs->GetInt(keys::kGem) < item.itemPrice) {
    ShowNotEnoughPanel(EarnType::Gem, Menu::ShopMenu);
    return;
  }
  prefs->SetInt(keys::kGem, prefs->GetInt(keys::kGem) - item.itemPrice);
  UpdateGemTextInfoPanel();
  CoinPackPurchasedShopMenu(item);
}

void MenuUIManager::CoinPackPurchasedShopMenu(const ShopItems& pItem) {
  PlaySound(static_cast<int>(AudioManager::SoundType::Purchase));
  for (const ShopItemValues& v : pItem.itemValues) {
    if (v.valueType != ShopItemValueType::Coin) continue;
    prefs->SetInt(keys::kCoin, prefs->GetInt(keys::kCoin) + v.value);
    ShowRewardPanel(EarnType::Coin, v.value, "");
  }
}

}  // namespace mu
