// Item cards: ownership, level locks, prices, skin colours and the purchase tail.
#include "meta/item_in_shop.h"

#include "core/game_manager.h"
#include "meta/menu_ui_manager.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/localization.h"
#include "platform/prefs.h"

namespace mu {

namespace {

// The empty static keeps the returned reference valid when there is no game manager; callers must
// cope with an empty palette.
const std::vector<Color32>& RegularPalette() {
  static const std::vector<Color32> none;
  return GameManager::instance ? GameManager::instance->playerColors : none;
}
const std::vector<Color32>& ElitePalette() {
  static const std::vector<Color32> none;
  return GameManager::instance ? GameManager::instance->playerEliteColors : none;
}
// An index out of range is clamped to the nearest entry: in a palette of 10, index 12 gives entry
// 9 and -1 gives entry 0. An empty palette gives white.
Color PaletteColor(const std::vector<Color32>& palette, int index) {
  if (palette.empty()) return Color::White();
  if (index < 0) index = 0;
  if (index >= static_cast<int>(palette.size())) index = static_cast<int>(palette.size()) - 1;
  return palette[static_cast<size_t>(index)].ToColor();
}
// The tolerance is half of one 8-bit step, so a colour slightly changed by float conversion still
// matches its entry, while colours a full step apart stay different.
bool SameColor(Color a, Color b) {
  auto near = [](float x, float y) { return x - y < 0.5f / 255.f && y - x < 0.5f / 255.f; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

}  // namespace

// Copies only the fields that fit the item's type; the others keep their defaults. The skin or
// font type comes from the group, not from the entry.
ItemInShop::ItemInShop(MenuUIManager& menus, ItemType type, const ItemDatas& group, const ItemData& entry)
    : itemType(type), menus_(menus) {
  itemData.itemName = entry.itemName;
  itemData.itemPrice = entry.itemPrice;
  itemData.itemRequiredLevel = entry.itemRequiredLevel;
  itemData.itemPurchaseType = entry.itemPurchaseType;
  if (type == ItemType::Font) {
    fontType = group.fontType;
    itemData.itemFontValue = entry.itemFontValue;
  } else {
    skinType = group.skinType;
    itemData.itemSkinSprite = entry.itemSkinSprite;
    itemData.itemColorIndex = entry.itemColorIndex;
    itemData.eyeMask = entry.eyeMask;
    itemData.flagIndex = entry.flagIndex;
  }
}

int ItemInShop::VideoAdsCount() const { return menus_.prefs ? menus_.prefs->GetInt(name() + "VideoAdsCount") : 0; }

// Works out the card's state afresh from the profile and the player's level, so it can run again
// after either changes. An owned item skips the level check, so it stays usable whatever level it
// requires.
void ItemInShop::Initialize() {
  display.interactable = true;
  display.levelLockShown = false;
  const bool owned = menus_.prefs && menus_.prefs->GetInt(name()) != 0;
  if (owned) {
    isLocked = false;
    CheckBuyButton(false);
  } else {
    isLocked = true;
    // The comparison uses a level one above GetPlayerLevel(): when that returns 4, an item
    // requiring 5 is for sale and one requiring 6 is locked.
    const int displayedLevel = (GameManager::instance ? GameManager::instance->GetPlayerLevel() : 0) + 1;
    if (displayedLevel < itemData.itemRequiredLevel) {
      display.levelLockShown = true;
      display.levelLockText =
          Localization::FillPlaceholders(menus_.levelTextFormat, {std::to_string(itemData.itemRequiredLevel)});
      CheckBuyButton(false);
      display.outlineColor = menus_.levelBackgroundColorSkinsMenu;
    } else {
      CheckBuyButton(true);
    }
  }
  if (itemType == ItemType::Skin) {
    currentColorIndex = GetCurrentColorIndex();
    CheckSkinColor();
  }
  // Runs last because the outline depends on `isLocked`, set above. Passing the current glow keeps
  // a selected card selected.
  SetSelected(display.selectedGlow);
}

// The three price displays are cleared first, since a card can go from for sale to owned. Texts,
// sprites and colours keep their old values, so views must go by the shown flags.
void ItemInShop::CheckBuyButton(bool pValue) {
  display.buyPanelShown = display.customBuyPanelShown = display.sliderShown = false;
  if (!pValue) return;
  const MenuUIManager& m = menus_;
  switch (itemData.itemPurchaseType) {
    case PurchaseType::Coin:
    case PurchaseType::Gem: {
      const bool gem = itemData.itemPurchaseType == PurchaseType::Gem;
      display.buyPanelShown = true;
      display.buyPanelColor = display.outlineColor = gem ? m.gemBackgroundColorSkinsMenu : m.coinBackgroundColorSkinsMenu;
      display.buyImageSprite = gem ? m.gemSpriteSkinsMenu : m.coinSpriteSkinsMenu;
      display.buyValueText = FormatN0(static_cast<long long>(itemData.itemPrice));
      break;
    }
    case PurchaseType::VideoAds: {
      // For a video item the price is a number of videos: with a price of 5 and 2 watched, the
      // slider stands at 2 of 5.
      const int watched = VideoAdsCount();
      display.buyPanelShown = display.sliderShown = true;
      display.buyPanelColor = display.outlineColor = m.videoAdsBackgroundColorSkinsMenu;
      display.buyImageSprite = m.videoAdsSpriteSkinsMenu;
      display.buyValueText = Localization::FillPlaceholders(
          m.skinVideoAdsTextFormat, {std::to_string(watched), std::to_string(itemData.itemPrice)});
      display.sliderMax = static_cast<float>(itemData.itemPrice);
      display.sliderValue = static_cast<float>(watched);
      break;
    }
    case PurchaseType::Facebook:
      display.customBuyPanelShown = true;
      display.buyImageSprite = m.facebookSprite;
      display.outlineColor = m.facebookBackgroundColorSkinsMenu;
      break;
    case PurchaseType::Instagram:
      display.customBuyPanelShown = true;
      display.buyImageSprite = m.instagramSprite;
      display.outlineColor = m.instagramBackgroundColorSkinsMenu;
      break;
    case PurchaseType::Youtube:
      display.customBuyPanelShown = true;
      display.buyImageSprite = m.youtubeSprite;
      display.outlineColor = m.youtubeBackgroundColorSkinsMenu;
      break;
    case PurchaseType::Shop:
      display.buyPanelShown = true;
      display.buyPanelColor = display.outlineColor = m.shopBackgroundColorSkinsMenu;
      display.buyImageSprite = m.shopSpriteSkinsMenu;
      display.buyValueText = m.shopTextFormat;
      break;
  }
}

// This also writes: an item with no stored colour gets one here, saved to the profile so that
// later calls find the same. Color::Clear() is the mark for nothing stored.
int32_t ItemInShop::GetCurrentColorIndex() {
  const bool elite = skinType == SkinType::Elite;
  const std::vector<Color32>& regular = RegularPalette();
  const std::string key = name() + "Color";
  Color stored = menus_.prefs ? menus_.prefs->GetColor(key) : Color::Clear();
  if (stored == Color::Clear()) {
    if (elite) {
      stored = PaletteColor(ElitePalette(), itemData.itemColorIndex);
    } else if (!regular.empty()) {
      // One generator in the manager serves all cards and is seeded once from the engine's seed.
      // The same seed and order of calls give the same colours, and the engine's own random
      // sequence is not advanced by them.
      if (!menus_.itemColorRandomSeeded) {
        menus_.itemColorRandom.Seed(menus_.engine().random.seed() ^ 0x9E3779B97F4A7C15ull);
        menus_.itemColorRandomSeeded = true;
      }
      const int pick = menus_.itemColorRandom.Range(0, static_cast<int>(regular.size()));
      stored = regular[static_cast<size_t>(pick)].ToColor();
    }
    if (menus_.prefs && stored != Color::Clear()) menus_.prefs->SetColor(key, stored);
  }
  // An elite skin keeps the index from its catalogue entry; the stored colour is not read back
  // into it.
  if (elite) return itemData.itemColorIndex;
  // The profile holds a colour, not an index, so the index is found by comparison. A colour no
  // longer in the palette falls back to 0.
  for (size_t i = 0; i < regular.size(); ++i)
    if (SameColor(regular[i].ToColor(), stored)) return static_cast<int32_t>(i);
  return 0;
}

Color ItemInShop::GetCurrentSkinColor() const {
  return PaletteColor(skinType == SkinType::Elite ? ElitePalette() : RegularPalette(), currentColorIndex);
}

void ItemInShop::CheckSkinColor() { display.bodyColor = GetCurrentSkinColor(); }

void ItemInShop::SetSkinColorPrefs() {
  if (menus_.prefs) menus_.prefs->SetColor(name() + "Color", GetCurrentSkinColor());
}

// Steps through the regular palette and stops at the ends instead of wrapping. The lower limit is
// applied last, so an empty palette, where `last` is -1, still gives index 0.
void ItemInShop::ClickColorArrow(int pValue) {
  const int last = static_cast<int>(RegularPalette().size()) - 1;
  int next = currentColorIndex + pValue;
  if (next > last) next = last;
  if (next < 0) next = 0;
  // The index must change before the calls below, which save and show the colour it points to.
  currentColorIndex = next;
  SetSkinColorPrefs();
  CheckSkinColor();
  CheckPremiumParticleColor();
  CheckSpecialParticleColor();
  if (skinType == SkinType::Special && active) display.specialParticle = true;  // restarted
}

void ItemInShop::CheckPremiumParticleColor() {
  display.premiumParticleColor = GameManager::GetPremiumParticleColor(PaletteColor(RegularPalette(), currentColorIndex));
}

void ItemInShop::CheckSpecialParticleColor() {
  display.specialParticleColor = GameManager::GetSpecialParticleColor(PaletteColor(RegularPalette(), currentColorIndex));
}

// The glow replaces both outline and shadow. The result depends on `isLocked`, so call this again
// after ownership changes.
void ItemInShop::SetSelected(bool pValue) {
  display.selectedGlow = pValue;
  display.outlineEnabled = !pValue && isLocked;  // an owned card never shows its outline
  display.shadowEnabled = !pValue;
}

void ItemInShop::ClickItemButton() {
  // The choice is stored before the menu hears of the tap, so whatever it reads from the profile
  // is already current. A locked card is only selected, not worn.
  if (!isLocked && menus_.prefs) menus_.prefs->SetString(itemType == ItemType::Skin ? "UsedSkin" : "UsedFont", name());
  menus_.ClickItemButton(this);
}

// Counts one watched video and unlocks the item at the required number. With a price of 3, the
// first two videos refresh the tag and select the card again; the third unlocks it and counts the
// purchase. Without a profile nothing is counted.
void ItemInShop::SuccessSkinVideoAds() {
  if (!menus_.prefs) return;
  const int count = VideoAdsCount() + 1;
  menus_.prefs->SetInt(name() + "VideoAdsCount", count);
  if (count < itemData.itemPrice) {
    CheckBuyButton(true);
    ClickItemButton();
    return;
  }
  menus_.UnlockItem(*this);
  menus_.CountItemPurchase(itemType);
}

// The flag is kept for fonts too, but only skins have effects to switch. Turning a card off clears
// all four effects, whatever its skin type.
void ItemInShop::SetActive(bool value) {
  active = value;
  if (itemType != ItemType::Skin) return;
  if (value) {
    display.premiumParticle = display.specialParticle = false;
    switch (skinType) {
      case SkinType::Moving: display.blinking = true; break;
      case SkinType::Premium:
        display.premiumParticle = true;
        CheckPremiumParticleColor();
        break;
      case SkinType::Special:
        display.specialParticle = true;
        CheckSpecialParticleColor();
        break;
      case SkinType::Country: display.countryParticle = true; break;
      default: break;
    }
  } else {
    display.blinking = display.premiumParticle = display.specialParticle = display.countryParticle = false;
  }
}

// `itemType` and `itemData` must be filled in before this call. A font sets only its file and
// leaves the skin fields untouched.
void UnlockedItem::Initialize(const MenuUIManager& menus) {
  if (itemType == ItemType::Font) {
    fontText = itemData.itemFontValue.file;
    return;
  }
  skinImage = itemData.itemSkinSprite.name;
  skinImageScale = 0.16f;
  CheckSkinColor(menus);
}

// Reads the colour under the same key the shop card writes, but picks none itself: without a
// profile the result is Color::Clear().
void UnlockedItem::CheckSkinColor(const MenuUIManager& menus) {
  playerBodyColor = menus.prefs ? menus.prefs->GetColor(itemData.itemName + "Color") : Color::Clear();
}

}  // namespace mu
