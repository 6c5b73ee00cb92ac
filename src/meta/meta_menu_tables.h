#pragma once
// The authored tables of the daily bonus, the spin wheel and the shop (data/meta_menus.json):
// the seven days' prices, the wheel's sectors and jackpot tiers, and the shop's coin packs.
// The defaults below are the shipped values; the data file may change them.
#include <cstdint>
#include <string>
#include <vector>

namespace mu {

class MenuUIManager;

// --- Daily bonus ---
enum class DailyBonusItemType : int32_t { Coin = 0, Gem = 1 };
struct DailyBonusPrice {
  DailyBonusItemType itemType = DailyBonusItemType::Coin;
  int32_t price = 0;
};

// --- Spin wheel ---
// What a sector (or a jackpot's draw) pays.
enum class SpinWheelPrizeType : int32_t { XP = 0, Coin = 1, Gem = 2, Jackpot = 3 };
// One sector of the wheel: the final wheel angles (degrees, 0 <= z < 360) from `fromAngle` up to
// `toAngle`, both open ends; the sector holding 0 degrees wraps (fromAngle > toAngle). An angle
// exactly on an inner boundary is paid by the sector whose `fromAngle` it is, i.e. the one that
// starts there (56 pays coins, 124 gems, 170 XP, 215 coins, 260 the jackpot, 280 15 gems,
// 348 1500 XP): every whole-degree angle pays something.
struct SpinWheelSector {
  float fromAngle = 0, toAngle = 0;
  SpinWheelPrizeType type = SpinWheelPrizeType::XP;
  int32_t amount = 0;  // unused by the jackpot
  uint32_t color = 0xFFFFFFFF;  // RGBA of the wheel's wedge
};
// One jackpot tier, drawn with probability from the previous tier's `upTo` to its own (the last
// tier takes the rest); then the kind by the thresholds below.
struct SpinWheelJackpotTier {
  float upTo = 1;
  int32_t xp = 0, coins = 0, gems = 0;
};

// --- Shop ---
enum class ShopItemType : int32_t { CoinPack = 0 };
enum class ShopItemPurchaseType : int32_t { Gem = 0 };
enum class ShopItemValueType : int32_t { Gem = 0, Coin = 1, Skin = 2 };
struct ShopItemValues {
  ShopItemValueType valueType = ShopItemValueType::Coin;
  int32_t value = 0;
  std::string valueName;  // a coin pack does not read it
};
struct ShopItems {
  ShopItemType itemType = ShopItemType::CoinPack;
  std::vector<ShopItemValues> itemValues;
  ShopItemPurchaseType itemPurchaseType = ShopItemPurchaseType::Gem;
  int32_t itemPrice = 0;
  std::string title;  // the card's phrase key ("SMALL PACK"...)
};

struct MetaMenuTables {
  std::vector<DailyBonusPrice> dailyBonusPrices;
  std::vector<SpinWheelSector> spinWheelSectors;
  std::vector<SpinWheelJackpotTier> jackpotTiers;
  float jackpotXpUpTo = 0.35f, jackpotGemsUpTo = 0.65f;  // w < 0.35 XP, < 0.65 gems, else coins
  std::vector<ShopItems> shopItems;
  static MetaMenuTables Defaults();
};

// Reads the tables from `path` into `tables`. False with one line naming the file, the key and the
// expectation on a bad file (a missing file keeps the defaults and is no error).
bool LoadMetaMenuTables(const std::string& path, MetaMenuTables& tables, std::string& error);

// The sector that pays a final wheel angle (any angle: it is wrapped into 0..360 first); null only
// when the table leaves a gap there.
const SpinWheelSector* SectorAtAngle(const std::vector<SpinWheelSector>& sectors, float angle);

}  // namespace mu
