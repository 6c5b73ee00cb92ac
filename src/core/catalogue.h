#pragma once
// The skin and font catalogue (data/catalogue.json): the skin groups, one per SkinType in enum
// order, the font groups, the country flags and the two skin palettes. Loaded and checked once at
// start-up; item names are unique and every skin name carries its type word.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/item_data.h"
#include "platform/math.h"

namespace mu {

class Catalogue {
 public:
  Catalogue() = default;
  // The name index points into the groups, so a catalogue is never copied.
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  Items skinItems;   // items[k] holds the skins of SkinType k
  Items fontItems;   // items[0] holds the fonts of FontType Classic
  std::vector<Sprite> flags;           // country flags shown beside bot nicknames
  std::vector<Color32> palette;        // the colours a skin (and a bot) can wear
  std::vector<Color32> elitePalette;   // the fixed colours of Elite skins

  // Reads and checks the file. On failure returns false with one line in `error` naming the file,
  // the key and what was expected.
  bool Load(const std::string& path, std::string& error);

  // The skin or font of that exact name; null when there is none.
  const ItemData* FindSkin(const std::string& name) const;
  const ItemData* FindFont(const std::string& name) const;
  // Entries of one skin type and of the first font group; index past the end gives null.
  int SkinCount(SkinType type) const;
  const ItemData* SkinEntry(SkinType type, int index) const;
  int FontCount() const;
  const ItemData* FontEntry(int index) const;

 private:
  void Index();
  std::unordered_map<std::string, const ItemData*> skinsByName_;
  std::unordered_map<std::string, const ItemData*> fontsByName_;
};

}  // namespace mu
