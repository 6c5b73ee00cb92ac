#pragma once
// Catalogue records of skins and nickname fonts. Bots and the player's monster draw their looks
// from the same catalogue (data/catalogue.json); every item is known by its unique item name.
#include <cstdint>
#include <string>
#include <vector>

#include "actor/monster_types.h"

namespace mu {

enum class ItemType : int32_t { Skin = 0, Font = 1 };
enum class FontType : int32_t { Classic = 0 };

// A picture by name (the renderer resolves the name to pixels). Skin pictures carry their
// type word in the name, like the items that use them.
struct Sprite {
  std::string name;
  bool operator==(const Sprite&) const = default;
};

// A nickname font by name and file (the file lives under assets/fonts).
struct FontAsset {
  std::string name;
  std::string file;
  bool operator==(const FontAsset&) const = default;
};

// One catalogue entry of a skin or a font.
struct ItemData {
  enum class PurchaseType : int32_t { Coin = 0, VideoAds = 1, Facebook = 2, Instagram = 3, Youtube = 4, Gem = 5, Shop = 6 };

  std::string itemName;
  int32_t itemPrice = 0;
  int32_t itemRequiredLevel = 0;
  Sprite itemSkinSprite;
  FontAsset itemFontValue;
  PurchaseType itemPurchaseType = PurchaseType::Coin;
  int32_t itemColorIndex = 0;  // Elite skins: fixed index into the elite palette
  bool eyeMask = false;        // drawn on the eye-mask surface instead of as the eye picture
  int32_t flagIndex = -1;      // Country skins: the flag shown beside a bot's nickname
};

// The items of one type panel (one SkinType or FontType), in display order.
struct ItemDatas {
  std::string itemTypeName;
  SkinType skinType = SkinType::Classic;
  FontType fontType = FontType::Classic;
  std::vector<ItemData> itemDatas;
};

// Every type panel of one item kind; index k holds the items of type k.
struct Items {
  ItemType itemType = ItemType::Skin;
  std::vector<ItemDatas> items;
};

}  // namespace mu
