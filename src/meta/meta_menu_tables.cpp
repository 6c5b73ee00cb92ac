/*
 * Supplies the built-in prices, wheel sectors, jackpot tiers and coin packs, and lets a config
 * file replace them table by table. Loading fills a fresh copy of the defaults and hands it over
 * once the whole file has passed, so a failed load leaves the caller's tables as they were.
 * SectorAtAngle looks up the sector for a wheel angle with the same wrap-around test the loader
 * uses to check a sector list.
 */
#include "meta/meta_menu_tables.h"

#include <cmath>
#include <filesystem>

#include "platform/config.h"

namespace mu {

MetaMenuTables MetaMenuTables::Defaults() {
  MetaMenuTables t;
  using D = DailyBonusItemType;
  t.dailyBonusPrices = {{D::Coin, 500},  {D::Coin, 1000}, {D::Gem, 10},  {D::Coin, 2000},
                        {D::Gem, 25},    {D::Coin, 5000}, {D::Gem, 50}};
  using P = SpinWheelPrizeType;
  // The first sector wraps through 0: 348 to 56 covers 348..359 and 0..55, 68 degrees in all. Each
  // sector starts at the angle where the one before it ends.
  t.spinWheelSectors = {
      {348, 56, P::XP, 1500, 0x5B6BFFFF},   {56, 124, P::Coin, 1500, 0xFFBC1FFF}, {124, 170, P::Gem, 30, 0xB34DF2FF},
      {170, 215, P::XP, 3000, 0x2FC4C7FF},  {215, 260, P::Coin, 3000, 0xFF8C26FF}, {260, 280, P::Jackpot, 0, 0xFF4D5CFF},
      {280, 348, P::Gem, 15, 0x4FCB38FF},
  };
  // The upTo values add up along the list, so these tiers stand for 65, 25 and 10 percent.
  t.jackpotTiers = {{0.65f, 6000, 6000, 60}, {0.9f, 10000, 10000, 100}, {1.0f, 15000, 15000, 150}};
  auto pack = [](int coins, int gems, const char* title) {
    ShopItems s;
    s.itemValues = {{ShopItemValueType::Coin, coins, ""}};
    s.itemPrice = gems;
    s.title = title;
    return s;
  };
  t.shopItems = {pack(5000, 50, "HANDFUL OF COINS"), pack(12000, 100, "POUCH OF COINS"),
                 pack(30000, 220, "BAG OF COINS"),   pack(70000, 450, "CHEST OF COINS"),
                 pack(160000, 900, "VAULT OF COINS")};
  return t;
}

namespace {
// Red goes into the highest byte and alpha into the lowest, so {255, 188, 31, 255} becomes
// 0xFFBC1FFF. Widening before the shift keeps a red of 128 or more out of an int's sign bit.
uint32_t ToRgba(Color32 c) {
  return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | uint32_t{c.a};
}
}  // namespace

bool LoadMetaMenuTables(const std::string& path, MetaMenuTables& tables, std::string& error) {
  if (!std::filesystem::exists(path)) return true;
  ConfigReader r = ConfigReader::Load(path);
  MetaMenuTables t = MetaMenuTables::Defaults();
  if (r.Has("dailyBonusPrices")) {
    // A table named in the file replaces the default one whole; the two are not merged.
    t.dailyBonusPrices.clear();
    for (ConfigReader& d : r.Array("dailyBonusPrices", {.minSize = 1})) {
      std::string type = d.String("itemType");
      if (type != "Coin" && type != "Gem") d.Fail("itemType", "expected \"Coin\" or \"Gem\"");
      t.dailyBonusPrices.push_back({type == "Gem" ? DailyBonusItemType::Gem : DailyBonusItemType::Coin,
                                    d.Int("price", {.min = 1})});
    }
  }
  if (r.Has("spinWheelSectors")) {
    t.spinWheelSectors.clear();
    for (ConfigReader& s : r.Array("spinWheelSectors", {.minSize = 1})) {
      SpinWheelSector sector;
      sector.fromAngle = s.Float("fromAngle", {.min = 0, .max = 360});
      sector.toAngle = s.Float("toAngle", {.min = 0, .max = 360});
      std::string type = s.String("type");
      if (type == "XP") sector.type = SpinWheelPrizeType::XP;
      else if (type == "Coin") sector.type = SpinWheelPrizeType::Coin;
      else if (type == "Gem") sector.type = SpinWheelPrizeType::Gem;
      else if (type == "Jackpot") sector.type = SpinWheelPrizeType::Jackpot;
      else s.Fail("type", "expected \"XP\", \"Coin\", \"Gem\" or \"Jackpot\"");
      // The jackpot pays by its tiers, so its amount is not read and stays 0.
      if (sector.type != SpinWheelPrizeType::Jackpot) sector.amount = s.Int("amount", {.min = 1});
      sector.color = ToRgba(s.Color("color", Color32{255, 255, 255, 255}));
      t.spinWheelSectors.push_back(sector);
    }
    // Every whole degree must land in exactly one sector.
    for (int z = 0; z < 360 && r.ok(); ++z) {
      int hits = 0;
      for (const SpinWheelSector& s : t.spinWheelSectors) {
        // A wrapping sector takes angles on either side of 0: for 348 to 56, 350 passes the first
        // test and 10 the second. toAngle is excluded, so 56 counts for its neighbour alone.
        bool in = s.fromAngle <= s.toAngle ? (z >= s.fromAngle && z < s.toAngle) : (z >= s.fromAngle || z < s.toAngle);
        hits += in ? 1 : 0;
      }
      // A count of 0 is a gap and 2 or more an overlap. The failure also ends the loop, so the
      // first bad angle is the one reported.
      if (hits != 1) r.Fail("spinWheelSectors", "expected every angle 0..359 in exactly one sector, " +
                                                    std::to_string(z) + " is in " + std::to_string(hits));
    }
  }
  if (r.Has("jackpotTiers")) {
    t.jackpotTiers.clear();
    for (ConfigReader& j : r.Array("jackpotTiers", {.minSize = 1}))
      t.jackpotTiers.push_back({j.Float("upTo", {.min = 0, .max = 1}), j.Int("xp", {.min = 1}),
                                j.Int("coins", {.min = 1}), j.Int("gems", {.min = 1})});
    // The two thresholds are read together with the tiers; a file without jackpotTiers keeps the
    // defaults for both.
    t.jackpotXpUpTo = r.Float("jackpotXpUpTo", {.min = 0, .max = 1}, t.jackpotXpUpTo);
    t.jackpotGemsUpTo = r.Float("jackpotGemsUpTo", {.min = 0, .max = 1}, t.jackpotGemsUpTo);
  }
  if (r.Has("shopItems")) {
    t.shopItems.clear();
    for (ConfigReader& s : r.Array("shopItems", {.minSize = 1})) {
      ShopItems item;
      item.title = s.String("title");
      item.itemPrice = s.Int("itemPrice", {.min = 1});
      for (ConfigReader& v : s.Array("itemValues", {.minSize = 1})) {
        if (v.String("valueType") != "Coin") v.Fail("valueType", "expected \"Coin\" (the shop sells coin packs)");
        item.itemValues.push_back({ShopItemValueType::Coin, v.Int("value", {.min = 1}), ""});
      }
      t.shopItems.push_back(std::move(item));
    }
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  tables = std::move(t);
  return true;
}

const SpinWheelSector* SectorAtAngle(const std::vector<SpinWheelSector>& sectors, float angle) {
  // fmod keeps the sign of its argument, hence the added turn: 725 becomes 5, while -10 stays -10
  // and then becomes 350.
  float z = std::fmod(angle, 360.f);
  if (z < 0) z += 360.f;
  for (const SpinWheelSector& s : sectors) {
    bool in = s.fromAngle <= s.toAngle ? (z >= s.fromAngle && z < s.toAngle) : (z >= s.fromAngle || z < s.toAngle);
    if (in) return &s;
  }
  return nullptr;
}

}  // namespace mu
