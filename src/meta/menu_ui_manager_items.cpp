// The skins and fonts menus: the cards and their pages, the selection, the big buy button and the
// colour panel, buying and unlocking, and the monster preview's dressing.
#include <algorithm>
#include <filesystem>

#include "core/game_manager.h"
#include "meta/item_in_shop.h"
#include "meta/menu_skin_fx.h"
#include "meta/menu_ui_manager.h"
#include "meta/menu_widgets.h"
#include "meta/monster_preview_view.h"
#include "platform/device/links.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render_particles.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"

namespace mu {

namespace {
using Menu = MenuUIManager::MenuType;
using Purchase = ItemData::PurchaseType;
constexpr const char* kSkinVideoCheck = "CheckBuyButtonVideoAdsSkinsMenu";
constexpr const char* kFontVideoCheck = "CheckBuyButtonVideoAdsFontsMenu";

// Rebuilds one menu's cards from its catalogue. spawned owns the cards, and panels holds plain
// pointers to them, one inner list per catalogue group in the group's own order. The page methods
// index panels with the item type cast to a number, so the groups must stand in the order of the
// type enum. With no catalogue both lists end up empty and the lookups find nothing.
void Build(MenuUIManager& m, const Items* items, ItemType type, std::vector<std::unique_ptr<ItemInShop>>& spawned,
           std::vector<std::vector<ItemInShop*>>& panels) {
  for (auto& c : spawned) c->bounce.Kill();  // its tween writes into the card
  spawned.clear();
  panels.clear();
  if (!items) return;
  // Sized for all groups at once, so a group without entries still has its empty list and the
  // numbers of later groups do not shift.
  panels.resize(items->items.size());
  for (size_t k = 0; k < items->items.size(); ++k) {
    const ItemDatas& group = items->items[k];
    for (const ItemData& entry : group.itemDatas) {
      auto card = std::make_unique<ItemInShop>(m, type, group, entry);
      card->Initialize();
      card->SetActive(false);
      // The pointer is taken before the move. Moving the unique_ptr leaves the card at its
      // address, so the pointer holds for as long as spawned keeps the card.
      panels[k].push_back(card.get());
      spawned.push_back(std::move(card));
    }
  }
}
}  // namespace

void MenuUIManager::InitSkinItems() { Build(*this, skinItems, ItemType::Skin, spawnedSkinItems, panelTypeContentsSkinsMenu); }
void MenuUIManager::InitFontItems() { Build(*this, fontItems, ItemType::Font, spawnedFontItems, panelTypeContentsFontsMenu); }

ItemInShop* MenuUIManager::FindSkinCard(const std::string& itemName) const {
  for (const auto& c : spawnedSkinItems)
    if (c->name() == itemName) return c.get();
  return nullptr;
}
ItemInShop* MenuUIManager::FindFontCard(const std::string& itemName) const {
  for (const auto& c : spawnedFontItems)
    if (c->name() == itemName) return c.get();
  return nullptr;
}

// --- Opening and browsing ---

void MenuUIManager::ClickSkinsButton() {
  // The cards are initialised again before a tab opens. ClickSkinPanelType then reads UsedSkin
  // itself to find the page and the card to tap.
  PlayClick();
  ShowMenu(Menu::SkinsMenu);
  HideMenu(Menu::MainMenu);
  InitItemPanelContent(ItemType::Skin);
  const std::string used = prefs ? prefs->GetString("UsedSkin") : "Skin0";
  ClickSkinPanelType(static_cast<int>(GameManager::GetSkinType(used)));
}

void MenuUIManager::ClickFontsButton() {
  PlayClick();
  const std::string used = prefs ? prefs->GetString("UsedFont") : "Font0";
  ItemInShop* worn = FindFontCard(used);
  currentTypePanelFontsMenu = worn ? static_cast<int>(worn->fontType) : 0;
  ShowMenu(Menu::FontsMenu);
  HideMenu(Menu::MainMenu);
  InitItemPanelContent(ItemType::Font);
  // The page number has to be set before CheckItemPanelContent, which reads it. The tap comes
  // last, so that the worn card is already among the shown ones.
  showingCurrentIndexFontsMenu = GetItemPanelShowingIndex(ItemType::Font, used);
  CheckItemPanel(ItemType::Font);
  CheckItemPanelContent(ItemType::Font);
  if (worn) worn->ClickItemButton();
}

// Opens a skin tab and chooses its page. The worn skin's page wins if that skin belongs to this
// tab, then the page of the card last selected, and otherwise the first page. The tap is put off
// until the page has been built.
void MenuUIManager::ClickSkinPanelType(int index) {
  PlayClick();
  currentTypePanelSkinsMenu = index;
  CheckItemPanel(ItemType::Skin);
  const std::string used = prefs ? prefs->GetString("UsedSkin") : "Skin0";
  ItemInShop* worn = FindSkinCard(used);
  ItemInShop* tap = nullptr;
  if (worn && static_cast<int>(worn->skinType) == index) {
    showingCurrentIndexSkinsMenu = GetItemPanelShowingIndex(ItemType::Skin, used);
    tap = worn;
  } else if (currentItemSkinsMenu && static_cast<int>(currentItemSkinsMenu->skinType) == index) {
    showingCurrentIndexSkinsMenu = GetItemPanelShowingIndex(ItemType::Skin, currentItemSkinsMenu->name());
    tap = currentItemSkinsMenu;
  } else {
    showingCurrentIndexSkinsMenu = 0;
  }
  CheckItemPanelContent(ItemType::Skin);
  CheckSkinTypeButton();
  if (tap) tap->ClickItemButton();
  // Needed for the case without a tap too: the cards now on show then lose any glow, as none of
  // them is the current item.
  CheckItemSelectedGlow(ItemType::Skin);
}

void MenuUIManager::ClickSkinsPanelArrow(int direction) {
  PlayClick();
  if (direction == 1 || direction == -1) showingCurrentIndexSkinsMenu += direction;
  CheckItemPanelContent(ItemType::Skin);
  CheckItemSelectedGlow(ItemType::Skin);
}

void MenuUIManager::ClickFontsPanelArrow(int direction) {
  PlayClick();
  if (direction == 1 || direction == -1) showingCurrentIndexFontsMenu += direction;
  CheckItemPanelContent(ItemType::Font);
  CheckItemSelectedGlow(ItemType::Font);
}

// --- Page arithmetic ---

int MenuUIManager::GetItemPanelShowingIndex(ItemType pItemType, const std::string& pUsedItemName) const {
  // Turns an item's name into the page it stands on: its position in the type's list divided by
  // the cards per page, rounded down. With 6 cards a page, position 13 gives 13 / 6 = 2, the third
  // page. An unknown type or name gives page 0.
  const bool skin = pItemType == ItemType::Skin;
  const auto& panels = skin ? panelTypeContentsSkinsMenu : panelTypeContentsFontsMenu;
  const int n = std::max(1, skin ? itemCountOnViewSkinsMenu : itemCountOnViewFontsMenu);
  const size_t type =
      skin ? static_cast<size_t>(GameManager::GetSkinType(pUsedItemName)) : static_cast<size_t>(GameManager::GetFontType(pUsedItemName));
  if (type >= panels.size()) return 0;
  const auto& cards = panels[type];
  for (size_t p = 0; p < cards.size(); ++p)
    if (cards[p]->name() == pUsedItemName) return static_cast<int>(p) / n;
  return 0;
}

// Returns the number of pages rather than the last index. With 6 cards a page, 13 cards give (13 +
// 5) / 6 = 3 pages, numbered 0 to 2, and an empty tab gives 5 / 6 = 0.
int MenuUIManager::GetMaxShowingIndex(ItemType pItemType) const {
  const bool skin = pItemType == ItemType::Skin;
  const auto& panels = skin ? panelTypeContentsSkinsMenu : panelTypeContentsFontsMenu;
  const int n = std::max(1, skin ? itemCountOnViewSkinsMenu : itemCountOnViewFontsMenu);
  const size_t type = static_cast<size_t>(skin ? currentTypePanelSkinsMenu : currentTypePanelFontsMenu);
  if (type >= panels.size()) return 0;
  const int children = static_cast<int>(panels[type].size());
  return (children + n - 1) / n;
}

void MenuUIManager::CheckItemPanel(ItemType pItemType) {
  // Only the current type panel's cards can be active; CheckItemPanelContent picks the page.
  const bool skin = pItemType == ItemType::Skin;
  const auto& panels = skin ? panelTypeContentsSkinsMenu : panelTypeContentsFontsMenu;
  const size_t current = static_cast<size_t>(skin ? currentTypePanelSkinsMenu : currentTypePanelFontsMenu);
  for (size_t k = 0; k < panels.size(); ++k)
    if (k != current)
      for (ItemInShop* c : panels[k]) c->SetActive(false);
}

// Shows one page of the open tab: sets the arrows, switches each card on or off and collects the
// shown ones in currentShowingItems, which CheckItemSelectedGlow works on. Tab and page must be
// set beforehand.
void MenuUIManager::CheckItemPanelContent(ItemType pItemType) {
  const bool skin = pItemType == ItemType::Skin;
  const auto& panels = skin ? panelTypeContentsSkinsMenu : panelTypeContentsFontsMenu;
  ItemsMenuState& state = skin ? skinsMenuState : fontsMenuState;
  const int n = std::max(1, skin ? itemCountOnViewSkinsMenu : itemCountOnViewFontsMenu);
  const int page = skin ? showingCurrentIndexSkinsMenu : showingCurrentIndexFontsMenu;
  const int pages = GetMaxShowingIndex(pItemType);
  state.leftArrowShown = page > 0;
  state.rightArrowShown = page < pages - 1 || (!skin && page == 0);
  currentShowingItems.clear();
  const size_t type = static_cast<size_t>(skin ? currentTypePanelSkinsMenu : currentTypePanelFontsMenu);
  if (type >= panels.size()) return;
  const auto& cards = panels[type];
  // The last page may be short: with 13 cards and 6 a page, page 2 runs from 12 to min(18, 13) =
  // 13 and shows one card.
  const int from = page * n, to = std::min(page * n + n, static_cast<int>(cards.size()));
  for (int p = 0; p < static_cast<int>(cards.size()); ++p) {
    const bool on = p >= from && p < to;
    if (on != cards[static_cast<size_t>(p)]->active || !on) cards[static_cast<size_t>(p)]->SetActive(on);
    if (on) currentShowingItems.push_back(cards[static_cast<size_t>(p)]);
  }
}

void MenuUIManager::InitItemPanelContent(ItemType pItemType) {
  for (auto& c : pItemType == ItemType::Skin ? spawnedSkinItems : spawnedFontItems) c->Initialize();
}

void MenuUIManager::CheckItemSelectedGlow(ItemType pItemType) {
  const ItemInShop* current = pItemType == ItemType::Skin ? currentItemSkinsMenu : currentItemFontsMenu;
  // Both menus fill the same list, so cards of the other kind are passed over.
  for (ItemInShop* c : currentShowingItems)
    if (c->itemType == pItemType) c->SetSelected(c == current);
}

// Brings the page back to the current item after an unlock. Skins go through the whole tab opening
// again, which looks up the newly worn skin; fonts only move the page, and only if the selected
// font belongs to the open tab.
void MenuUIManager::CheckCurrentItemPanelType(ItemType pItemType) {
  if (pItemType == ItemType::Skin) {
    ClickSkinPanelType(currentTypePanelSkinsMenu);
    return;
  }
  if (currentItemFontsMenu && static_cast<int>(currentItemFontsMenu->fontType) == currentTypePanelFontsMenu) {
    showingCurrentIndexFontsMenu = GetItemPanelShowingIndex(ItemType::Font, currentItemFontsMenu->name());
    CheckItemPanelContent(ItemType::Font);
  }
}

void MenuUIManager::CheckSkinTypeButton() {
  // The tabs' pictures follow currentTypePanelSkinsMenu (the skins view draws them).
}

// --- Selection ---

void MenuUIManager::ClickItemButton(ItemInShop* pItem) {
  // Makes a card the current item: bounces it, decides what the buy button and colour panel show,
  // and dresses the preview. The three cases are tested in this order: a card locked by level
  // offers no purchase, one locked otherwise shows the filled buy button, and an owned one needs
  // no button.
  if (!pItem) return;
  PlayClick();
  // The card bounces: from 0.3 back to full size over half a second, overshooting a little.
  pItem->bounce.Kill();
  // Set after the old tween is killed, or that tween could write its own value over it on a quick
  // second tap.
  pItem->display.scale = 0.3f;
  pItem->bounce =
      engine().tweens().ToFloat(this, &pItem->display.scale, 1.f, 0.5f).SetEase(Ease::OutBack).SetUpdate(true);
  if (pItem->itemType == ItemType::Font) {
    currentItemFontsMenu = pItem;
    BuyButtonState& b = fontsMenuState.buyButton;
    if (pItem->IsLevelLocked()) {
      b.shown = false;
    } else if (pItem->isLocked) {
      b.shown = true;
      CheckBuyButtonFontsMenu(pItem);
    } else {
      b.shown = false;
    }
    SetNicknameMonsterPreview(pItem->name());
  } else {
    currentItemSkinsMenu = pItem;
    BuyButtonState& b = skinsMenuState.buyButton;
    if (pItem->IsLevelLocked()) {
      b.shown = false;
      skinsMenuState.colorPanelShown = false;
    } else if (pItem->isLocked) {
      b.shown = true;
      skinsMenuState.colorPanelShown = false;
      CheckBuyButtonSkinsMenu(pItem);
    } else {
      b.shown = false;
      skinsMenuState.colorPanelShown = pItem->skinType != SkinType::Elite;
      CheckColorPanelSkinsMenu();
    }
    SetSkinMonsterPreviewSkinsMenu(pItem->itemData.itemSkinSprite, pItem->itemData.eyeMask);
    SetColorMonsterPreviewSkinsMenu(pItem->name());
  }
  CheckItemSelectedGlow(pItem->itemType);
}

// --- Big buy button and colour panel ---

void MenuUIManager::FillBuyButton(BuyButtonState& b, const ItemInShop& item, bool fontsMenu) {
  // Fills one menu's button from an item's way of purchase. Everything is reset first, because
  // each branch sets only its own parts: a slider left from a video item would otherwise stay
  // under a coin price.
  b.buyPanelShown = b.customBuyPanelShown = b.sliderShown = false;
  b.unAvailable = false;
  b.interactable = true;
  // The check of the card chosen before must stop here. It keeps writing unAvailable and
  // interactable, and could block the button of a coin item.
  CancelInvoke(fontsMenu ? kFontVideoCheck : kSkinVideoCheck);
  const ItemData& d = item.itemData;
  switch (d.itemPurchaseType) {
    case Purchase::Coin:
    case Purchase::Gem: {
      const bool gem = d.itemPurchaseType == Purchase::Gem;
      b.buyPanelShown = true;
      b.buyPanelColor = gem ? gemBackgroundColorSkinsMenu : coinBackgroundColorSkinsMenu;
      b.sprite = gem ? gemSpriteSkinsMenu : coinSpriteSkinsMenu;
      b.valueText = FormatN0(static_cast<long long>(d.itemPrice));
      break;
    }
    case Purchase::VideoAds: {
      // For video items itemPrice counts videos, not money. With a price of 5 and 2 watched, the
      // text gets 2 and 5, and the slider stands at 2 of 5.
      const int watched = item.VideoAdsCount();
      b.buyPanelShown = b.sliderShown = true;
      b.buyPanelColor = videoAdsBackgroundColorSkinsMenu;
      b.sprite = videoAdsSpriteSkinsMenu;
      b.valueText = Localization::FillPlaceholders(skinVideoAdsTextFormat,
                                                   {std::to_string(watched), std::to_string(d.itemPrice)});
      b.sliderMax = static_cast<float>(d.itemPrice);
      b.sliderValue = static_cast<float>(watched);
      // The repeated check keeps a reference to b and runs after this method has returned, so b
      // has to be a member, as both callers pass.
      auto check = [&b] {
        const bool ready = AdsManager::instance && AdsManager::instance->CheckRewardedVideo();
        b.unAvailable = !ready;
        b.interactable = ready;
      };
      InvokeRepeating(fontsMenu ? kFontVideoCheck : kSkinVideoCheck, 0.f, 1.f, check);
      // Also run directly, so the button is right on return and does not depend on when the first
      // repeat comes.
      check();
      break;
    }
    case Purchase::Facebook:
    case Purchase::Instagram:
    case Purchase::Youtube:
      b.customBuyPanelShown = true;
      b.sprite = d.itemPurchaseType == Purchase::Facebook    ? facebookSprite
                 : d.itemPurchaseType == Purchase::Instagram ? instagramSprite
                                                             : youtubeSprite;
      break;
    case Purchase::Shop:
      if (fontsMenu) break;  // a font cannot be bought in the shop: nothing shows
      b.buyPanelShown = true;
      b.buyPanelColor = shopBackgroundColorSkinsMenu;
      b.sprite = shopSpriteSkinsMenu;
      b.valueText = shopTextFormat;
      break;
  }
}

void MenuUIManager::CheckBuyButtonSkinsMenu(ItemInShop* pItem) {
  if (pItem) FillBuyButton(skinsMenuState.buyButton, *pItem, false);
}
void MenuUIManager::CheckBuyButtonFontsMenu(ItemInShop* pItem) {
  if (pItem) FillBuyButton(fontsMenuState.buyButton, *pItem, true);
}

// Shows the selected skin's colour and the arrows that lead to its neighbours. With 5 colours,
// index 0 hides the left arrow, index 4 the right one, and those between show both.
void MenuUIManager::CheckColorPanelSkinsMenu() {
  if (!currentItemSkinsMenu) return;
  const auto* gm = GameManager::instance;
  const int count = gm ? static_cast<int>(gm->playerColors.size()) : 0;
  const int index = currentItemSkinsMenu->GetCurrentColorIndex();
  if (index >= 0 && index < count) skinsMenuState.colorPreview = gm->playerColors[static_cast<size_t>(index)].ToColor();
  skinsMenuState.colorLeftArrowShown = skinsMenuState.colorRightArrowShown = true;
  if (index < 1)
    skinsMenuState.colorLeftArrowShown = false;
  else if (index >= count - 1)
    skinsMenuState.colorRightArrowShown = false;
}

// The card takes the step first. The panel then asks it for its colour index, and the preview
// reads the colour stored under the skin's name.
void MenuUIManager::ClickSkinColorPanelArrow(int pValue) {
  PlayClick();
  if (!currentItemSkinsMenu) return;
  currentItemSkinsMenu->ClickColorArrow(pValue);
  CheckColorPanelSkinsMenu();
  SetColorMonsterPreviewSkinsMenu(currentItemSkinsMenu->name());
}

// --- Buying ---

void MenuUIManager::ClickSkinBuyButton() {
  PlayClick();
  if (currentItemSkinsMenu) BuyItem(*currentItemSkinsMenu);
}

void MenuUIManager::ClickFontBuyButton() {
  PlayClick();
  if (currentItemFontsMenu) BuyItem(*currentItemFontsMenu);
}

// Carries out what the button offered. An item that is no longer locked is refused, so it is not
// charged for twice. Coin, gem and follow items unlock here at once; a video item only has its ad
// requested, and a shop skin just leads to the shop menu.
void MenuUIManager::BuyItem(ItemInShop& item) {
  if (!prefs || !item.isLocked) return;
  const bool skin = item.itemType == ItemType::Skin;
  const Menu from = skin ? Menu::SkinsMenu : Menu::FontsMenu;
  const int price = item.itemData.itemPrice;
  switch (item.itemData.itemPurchaseType) {
    case Purchase::Coin:
    case Purchase::Gem: {
      const bool gem = item.itemData.itemPurchaseType == Purchase::Gem;
      const char* key = gem ? "Gem" : "Coin";
      // A balance equal to the price is enough: 300 coins buy an item for 300 and leave 0.
      if (prefs->GetInt(key) < price) {
        ShowNotEnoughPanel(gem ? EarnType::Gem : EarnType::Coin, from);
        return;
      }
      prefs->SetInt(key, prefs->GetInt(key) - price);
      if (gem) UpdateGemTextInfoPanel(); else UpdateCoinTextInfoPanel();
      CountItemPurchase(item.itemType);
      UnlockItem(item);
      return;
    }
    case Purchase::VideoAds:
      // Asked again at the tap, since the button's own flag is refreshed only once a second.
      if (AdsManager::instance && AdsManager::instance->CheckRewardedVideo()) RequestItemVideo(item);
      return;
    case Purchase::Facebook:
    case Purchase::Instagram:
    case Purchase::Youtube: {
      const Purchase p = item.itemData.itemPurchaseType;
      const std::string& url = p == Purchase::Facebook ? facebookUrl : p == Purchase::Instagram ? instagramUrl : youtubeURL;
      if (links) links->OpenUrl(url);
      UnlockItem(item);
      return;
    }
    case Purchase::Shop:
      if (!skin) return;
      HideMenu(Menu::SkinsMenu);
      ShowMenu(Menu::ShopMenu);
      return;
  }
}

bool MenuUIManager::RequestItemVideo(ItemInShop& item) {
  AdsManager* ads = AdsManager::instance;
  if (!ads) return false;
  ++itemVideoRequests;
  ItemInShop* card = &item;
  if (!ads->CheckRewardedVideo()) return false;
  // The callback holds a plain pointer to the card, so the cards must not be rebuilt while the
  // video runs.
  ads->ShowRewardedVideoAds(AdsManager::VideoAdType::Skin, 0, item.itemData.itemName,
                            [card] { card->SuccessSkinVideoAds(); });
  return true;
}

// Stores the item as owned and worn, then brings the card, the selection and the page up to date.
// The stored name has to come first: ClickSkinPanelType, reached through
// CheckCurrentItemPanelType, reads UsedSkin to choose the page.
void MenuUIManager::UnlockItem(ItemInShop& item) {
  if (prefs) {
    prefs->SetInt(item.name(), 1);
    prefs->SetString(item.itemType == ItemType::Skin ? "UsedSkin" : "UsedFont", item.name());
  }
  item.Initialize();
  item.ClickItemButton();
  CheckCurrentItemPanelType(item.itemType);
  PlaySound(static_cast<int>(AudioManager::SoundType::Purchase));
}

// The game manager keeps the stored counter and sends the new count.
void MenuUIManager::CountItemPurchase(ItemType type) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (type == ItemType::Skin)
    gm->CountUnlockedSkin();
  else
    gm->CountUnlockedFont();
}

// --- Monster preview ---

void MenuUIManager::CheckMonsterPreviewUsedFeature() {
  // Dresses the preview in the stored skin, colour and font; the league claim uses it too after
  // paying out a skin. If no card has the stored skin's name, the previous picture stays.
  if (!prefs) return;
  const std::string skin = prefs->GetString("UsedSkin"), font = prefs->GetString("UsedFont");
  preview.bodyColor = prefs->GetColor(skin + "Color");
  if (const ItemInShop* card = FindSkinCard(skin)) SetSkinMonsterPreviewSkinsMenu(card->itemData.itemSkinSprite, card->itemData.eyeMask);
  SetColorMonsterPreviewSkinsMenu(skin);
  SetNicknameMonsterPreview(font);
  CheckMonsterPreviewNickNameText();
}

// Decides where the picture goes by the type read from the sprite's name, not the item's. Mask
// skins cover the face, and so do Country skins with pEyeMask set; for other types that flag has
// no effect and the picture goes on the eyes.
void MenuUIManager::SetSkinMonsterPreviewSkinsMenu(const Sprite& pSkinSprite, bool pEyeMask) {
  const SkinType type = GameManager::GetSkinType(pSkinSprite.name);
  preview.skinSprite = pSkinSprite.name;
  const bool mask = type == SkinType::Mask || (type == SkinType::Country && pEyeMask);
  preview.eyeMaskShown = mask;
  preview.eyeShown = !mask;
  DressMonsterPreview();
}

// The colour key is the skin's name plus Color, as in Skin0Color. It is read before the particle
// check, which derives the particle colour from bodyColor. That check ends by dressing the
// preview, so no call is needed here.
void MenuUIManager::SetColorMonsterPreviewSkinsMenu(const std::string& pSkinName) {
  if (prefs) preview.bodyColor = prefs->GetColor(pSkinName + "Color");
  CheckMonsterPreviewParticle(FindSkinCard(pSkinName));
}

void MenuUIManager::SetNicknameMonsterPreview(const std::string& pFontName) {
  if (const ItemInShop* card = FindFontCard(pFontName)) preview.font = card->itemData.itemFontValue;
  DressMonsterPreview();
}

void MenuUIManager::CheckMonsterPreviewParticle(const ItemInShop* pSkinItem) {
  preview.blinking = preview.premiumParticle = preview.specialParticle = preview.countryParticle = false;
  // A new dressing starts its particles afresh (a premium skin bursts as it is chosen).
  if (monsterPreview) {
    PlaySkinParticles(*monsterPreview->premiumParticleMonsterPreview, false);
    PlaySkinParticles(*monsterPreview->specialParticleMonsterPreview, false);
    PlaySkinParticles(*monsterPreview->countryParticleMonsterPreview, false);
  }
  if (pSkinItem) {
    switch (pSkinItem->skinType) {
      case SkinType::Moving: preview.blinking = true; break;
      case SkinType::Premium:
        preview.premiumParticle = true;
        preview.particleColor = GameManager::GetPremiumParticleColor(preview.bodyColor);
        break;
      case SkinType::Special:
        preview.specialParticle = true;
        preview.particleColor = GameManager::GetSpecialParticleColor(preview.bodyColor);
        break;
      case SkinType::Country: preview.countryParticle = true; break;
      default: break;
    }
  }
  DressMonsterPreview();
}

}  // namespace mu

namespace mu {

// The one place the preview's look is set from `preview`: body colour, the skin's picture (on
// the eyes, or over the face for masks), the moving skins' blink, the skin particles and the font.
void MenuUIManager::DressMonsterPreview() {
  // Runs several times for one tap, as the setters end here, so it only carries over what the
  // preview member holds. Without a view the values simply stay there.
  if (!monsterPreview) return;
  MonsterPreviewView& p = *monsterPreview;
  // Zero alpha counts as no colour, and the monster keeps the one it has.
  if (preview.bodyColor.a > 0) p.SetColor(preview.bodyColor);
  // Without the picture in the atlas (a run without a renderer) the drawn face stays.
  const bool hasPicture = !preview.skinSprite.empty() && hasSprite && hasSprite(preview.skinSprite);
  UIImage* eye = p.monsterPreviewEyeRenderer;
  UIImage* mask = p.monsterPreviewEyeMaskRenderer;
  eye->sprite = mask->sprite = preview.skinSprite;
  eye->SetActive(hasPicture && preview.eyeShown);
  mask->SetActive(hasPicture && preview.eyeMaskShown);
  p.eyes->SetActive(!hasPicture);
  p.mouth->SetActive(!hasPicture);
  SetBlinking(p.monsterPreviewEyeSequence, eye, p.monsterPreviewStartEyeYScale, preview.blinking);
  p.premiumParticleMonsterPreview->system().startColor = preview.particleColor;
  p.specialParticleMonsterPreview->system().startColor = preview.particleColor;
  PlaySkinParticles(*p.premiumParticleMonsterPreview, preview.premiumParticle);
  PlaySkinParticles(*p.specialParticleMonsterPreview, preview.specialParticle);
  PlaySkinParticles(*p.countryParticleMonsterPreview, preview.countryParticle);
  if (!preview.font.name.empty()) {
    if (!UIFonts::Has(preview.font.name) && !preview.font.file.empty()) {
      // Catalogue fonts live beside the shipped defaults.
      const std::filesystem::path dir = std::filesystem::path(UIFonts::FileOf("regular")).parent_path();
      UIFonts::Register(preview.font.name, (dir / preview.font.file).string());
    }
    // Tested again, so a font that failed to register leaves the nickname in its old font.
    if (UIFonts::Has(preview.font.name)) p.monsterPreviewNicknameText->font = preview.font.name;
  }
}

}  // namespace mu
