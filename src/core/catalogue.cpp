/*
 * Reads the catalogue file into skin groups, font groups, palettes and flags, checks them against
 * each other, then serves lookups by name or by position. Palettes and flags are read before the
 * skins because skin entries hold indices into them. The name maps hold pointers into the group
 * vectors, so they are built only once those vectors are complete.
 */
#include "core/catalogue.h"

#include <set>

#include "core/game_manager.h"
#include "platform/config.h"

namespace mu {

namespace {

// Position is the SkinType value: Load compares group k with entry k, so a new type must be added
// here and to the count at the same place.
const char* const kSkinTypeNames[] = {"Classic", "Moving", "Premium", "Glasses", "Special", "Mask", "Elite", "Country"};
constexpr int kSkinTypeCount = 8;

// ParsePurchase casts the position to PurchaseType, so the order must follow that enum.
const char* const kPurchaseNames[] = {"Coin", "VideoAds", "Facebook", "Instagram", "Youtube", "Gem", "Shop"};

// The purchase type named by the text; false when it names none.
bool ParsePurchase(const std::string& text, ItemData::PurchaseType& out) {
  for (int i = 0; i < 7; ++i)
    if (text == kPurchaseNames[i]) {
      out = static_cast<ItemData::PurchaseType>(i);
      return true;
    }
  return false;
}

// The fields every item has.
ItemData ReadItem(ConfigReader& r) {
  ItemData d;
  d.itemName = r.String("name", {.nonEmpty = true});
  d.itemPrice = r.Int("price", {.min = 0});
  d.itemRequiredLevel = r.Int("requiredLevel", {.min = 0});
  std::string purchase = r.String("purchase", {.nonEmpty = true}, "Coin");
  // The purchase word is looked up only after a clean read, and an absent key has already become
  // "Coin".
  if (r.ok() && !ParsePurchase(purchase, d.itemPurchaseType))
    r.Fail("purchase", "expected one of Coin, VideoAds, Facebook, Instagram, Youtube, Gem, Shop");
  return d;
}

}  // namespace

bool Catalogue::Load(const std::string& path, std::string& error) {
  ConfigReader r = ConfigReader::Load(path);
  palette.clear();
  elitePalette.clear();
  flags.clear();
  for (const char* key : {"palette", "elitePalette"}) {
    std::vector<std::string> texts = r.StringArray(key, {.minSize = 1});
    std::vector<Color32>& out = std::string(key) == "palette" ? palette : elitePalette;
    // The string array supplies the count; each colour is then parsed through its own path, such
    // as "palette[0]".
    for (size_t i = 0; i < texts.size(); ++i) out.push_back(r.Color(std::string(key) + "[" + std::to_string(i) + "]"));
  }
  for (const std::string& f : r.StringArray("flags", {.minSize = 1})) flags.push_back({f});

  // Shared by skins and fonts, so a font cannot take a skin's name either.
  std::set<std::string> names;
  skinItems = {ItemType::Skin, {}};
  std::vector<ConfigReader> groups = r.Array("skins", {.minSize = kSkinTypeCount, .maxSize = kSkinTypeCount});
  for (size_t k = 0; k < groups.size() && r.ok(); ++k) {
    ConfigReader& g = groups[k];
    ItemDatas group;
    group.skinType = static_cast<SkinType>(k);
    group.itemTypeName = g.String("typeName", {.nonEmpty = true});
    std::string type = g.String("type", {.nonEmpty = true});
    // The file states the type as a cross-check on position: the third group (k = 2) must say
    // "Premium".
    if (g.ok() && type != kSkinTypeNames[k])
      g.Fail("type", std::string("expected \"") + kSkinTypeNames[k] + "\" (skin groups follow the SkinType order)");
    for (ConfigReader& it : g.Array("items", {.minSize = 1})) {
      ItemData d = ReadItem(it);
      d.itemSkinSprite.name = it.String("sprite", {.nonEmpty = true});
      // Optional per type: Mask skins are always eye masks, colour and flag indices belong to
      // Elite and Country skins.
      d.eyeMask = it.Has("eyeMask") ? it.Bool("eyeMask") : group.skinType == SkinType::Mask;
      d.itemColorIndex = it.Has("colorIndex") ? it.Int("colorIndex", {.min = 0}) : 0;
      // The -1 default makes a Country skin without a flag fail the range check below, whereas an
      // Elite skin without a colour index takes colour 0.
      d.flagIndex = it.Has("flagIndex") ? it.Int("flagIndex", {.min = -1}) : -1;
      if (!it.ok()) break;
      // The name, the picture name and the group must agree on the type, as judged by the game
      // manager's own name rule. The chain reports the first broken rule only, and the name is
      // recorded as used once the others have passed.
      if (GameManager::GetSkinType(d.itemName) != group.skinType)
        it.Fail("name", std::string("expected a name whose type word gives ") + kSkinTypeNames[k]);
      else if (GameManager::GetSkinType(d.itemSkinSprite.name) != group.skinType)
        it.Fail("sprite", std::string("expected a picture name whose type word gives ") + kSkinTypeNames[k]);
      else if (group.skinType == SkinType::Elite && d.itemColorIndex >= static_cast<int>(elitePalette.size()))
        it.Fail("colorIndex", "expected an index into elitePalette");
      else if (group.skinType == SkinType::Country && (d.flagIndex < 0 || d.flagIndex >= static_cast<int>(flags.size())))
        it.Fail("flagIndex", "expected an index into flags");
      else if (!names.insert(d.itemName).second)
        it.Fail("name", "expected a unique item name, \"" + d.itemName + "\" is used twice");
      group.itemDatas.push_back(std::move(d));
    }
    skinItems.items.push_back(std::move(group));
  }

  fontItems = {ItemType::Font, {}};
  // Exactly one group is accepted, which is why FontCount and FontEntry look at items[0] alone.
  std::vector<ConfigReader> fontGroups = r.Array("fonts", {.minSize = 1, .maxSize = 1});
  for (ConfigReader& g : fontGroups) {
    ItemDatas group;
    group.fontType = FontType::Classic;
    group.itemTypeName = g.String("typeName", {.nonEmpty = true});
    for (ConfigReader& it : g.Array("items", {.minSize = 1})) {
      ItemData d = ReadItem(it);
      d.itemFontValue.name = it.String("font", {.nonEmpty = true});
      d.itemFontValue.file = it.String("file", {.nonEmpty = true});
      if (!it.ok()) break;
      if (!names.insert(d.itemName).second)
        it.Fail("name", "expected a unique item name, \"" + d.itemName + "\" is used twice");
      group.itemDatas.push_back(std::move(d));
    }
    fontItems.items.push_back(std::move(group));
  }

  if (r.ok()) {
    // Runs after the last push_back, since growing a group would move its items and leave the maps
    // pointing at old memory. The default lookups below need the maps.
    Index();
    if (!FindSkin("Skin0")) r.Fail("skins", "expected the default skin \"Skin0\"");
    else if (!FindFont("Font0")) r.Fail("fonts", "expected the default font \"Font0\"");
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  return true;
}

// Must be run again after any change to the groups, because the maps keep addresses and not
// copies.
void Catalogue::Index() {
  skinsByName_.clear();
  fontsByName_.clear();
  for (const ItemDatas& g : skinItems.items)
    for (const ItemData& d : g.itemDatas) skinsByName_[d.itemName] = &d;
  for (const ItemDatas& g : fontItems.items)
    for (const ItemData& d : g.itemDatas) fontsByName_[d.itemName] = &d;
}

const ItemData* Catalogue::FindSkin(const std::string& name) const {
  auto it = skinsByName_.find(name);
  return it == skinsByName_.end() ? nullptr : it->second;
}

const ItemData* Catalogue::FindFont(const std::string& name) const {
  auto it = fontsByName_.find(name);
  return it == fontsByName_.end() ? nullptr : it->second;
}

int Catalogue::SkinCount(SkinType type) const {
  auto k = static_cast<size_t>(type);
  // The type's value is the group index; before a load there are no groups and the count is 0.
  return k < skinItems.items.size() ? static_cast<int>(skinItems.items[k].itemDatas.size()) : 0;
}

const ItemData* Catalogue::SkinEntry(SkinType type, int index) const {
  auto k = static_cast<size_t>(type);
  // A negative index is turned away here, before the cast to size_t would make it a huge number.
  if (k >= skinItems.items.size() || index < 0) return nullptr;
  const auto& list = skinItems.items[k].itemDatas;
  return static_cast<size_t>(index) < list.size() ? &list[index] : nullptr;
}

int Catalogue::FontCount() const {
  return fontItems.items.empty() ? 0 : static_cast<int>(fontItems.items[0].itemDatas.size());
}

const ItemData* Catalogue::FontEntry(int index) const {
  // With no group loaded there is no items[0] to read, so this test has to come first.
  if (fontItems.items.empty() || index < 0) return nullptr;
  const auto& list = fontItems.items[0].itemDatas;
  return static_cast<size_t>(index) < list.size() ? &list[index] : nullptr;
}

}  // namespace mu
