#pragma once
// One item card of the skins or fonts menu (ItemInShop) and the small display of an unlocked item
// in the level-up menu and the reward panel (UnlockedItem).
//
// A card keeps its own copy of its catalogue entry and works out from the profile whether it is
// owned, level-locked or for sale, and how its price shows. Everything it shows is kept as plain
// display state (`display`), which the menu views copy onto their widgets; the rules run the same
// with or without a screen.
#include <cstdint>
#include <string>

#include "core/item_data.h"
#include "platform/math.h"
#include "platform/tween.h"

namespace mu {

class MenuUIManager;

class ItemInShop {
 public:
  using PurchaseType = ItemData::PurchaseType;

  // What the card shows (the views mirror it onto the card's widgets).
  struct Display {
    bool interactable = true;
    bool levelLockShown = false;
    std::string levelLockText;
    bool buyPanelShown = false;        // the price tag
    bool customBuyPanelShown = false;  // the social-network badge
    bool sliderShown = false;          // videos watched of the required number
    float sliderValue = 0, sliderMax = 1;
    Color buyPanelColor = Color::White();
    Color outlineColor = Color::White();
    std::string buyImageSprite;        // currency icon on the tag, or the badge picture
    std::string buyValueText;
    bool selectedGlow = false;
    bool outlineEnabled = true, shadowEnabled = true;
    Color bodyColor = Color::White();  // the body silhouette's tint (skins)
    Color premiumParticleColor = Color::White(), specialParticleColor = Color::White();
    bool blinking = false;             // the Moving skin's blink plays
    bool premiumParticle = false, specialParticle = false, countryParticle = false;
    float scale = 1;                   // the bounce of a tapped card
  };

  ItemInShop(MenuUIManager& menus, ItemType type, const ItemDatas& group, const ItemData& entry);

  int32_t currentColorIndex = 0;
  bool isLocked = true;
  ItemType itemType = ItemType::Skin;
  ItemData itemData;
  SkinType skinType = SkinType::Classic;
  FontType fontType = FontType::Classic;
  float startEyeYScale = 1;
  bool active = false;  // shown on the current page
  Display display;
  Tween bounce;  // display.scale back to 1 after a tap

  const std::string& name() const { return itemData.itemName; }
  bool IsLevelLocked() const { return display.levelLockShown; }

  // Ownership, level lock and price display, and (skins) the colour.
  void Initialize();
  // Hides the price display; with `pValue` shows it for the item's purchase type.
  void CheckBuyButton(bool pValue);
  int32_t GetCurrentColorIndex();
  Color GetCurrentSkinColor() const;
  void CheckSkinColor();
  void SetSkinColorPrefs();
  void ClickColorArrow(int pValue);
  void CheckPremiumParticleColor();
  void CheckSpecialParticleColor();
  void SetSelected(bool pValue);
  // The card's tap: an owned card is worn at once; then the menu selects it.
  void ClickItemButton();
  // A rewarded video requested for this card paid.
  void SuccessSkinVideoAds();
  // The card shown on or taken off its page (particles and blink of skins).
  void SetActive(bool value);

  // The stored count of videos watched towards this item.
  int VideoAdsCount() const;

 private:
  MenuUIManager& menus_;
};

// An item announced in the level-up menu or the reward panel.
class UnlockedItem {
 public:
  ItemType itemType = ItemType::Skin;
  ItemData itemData;
  // What it shows.
  std::string fontText;      // the font's file (fonts)
  std::string skinImage;     // the picture's name (skins)
  float skinImageScale = 0;  // the picture's native size scaled by 0.16
  Color playerBodyColor = Color::White();

  void Initialize(const MenuUIManager& menus);
  void CheckSkinColor(const MenuUIManager& menus);
};

}  // namespace mu
