/*
 * Holds the league ladder: its names, built-in thresholds and rewards, a loader that can replace
 * them from a config file, and the test whether a league can be claimed. A league's position in
 * the list is its LeagueType value, and the name tables, the loader and the claim test all rely on
 * that. LoadLeagues builds a separate list and hands it over only when the whole file has passed
 * its checks.
 */
#include "meta/ranking_menu.h"

#include <filesystem>

#include "core/item_data.h"
#include "platform/config.h"

namespace mu {

namespace {
// Display names, indexed by LeagueType, so the order must follow the enum.
constexpr const char* kLeagueNames[kLeagueCount] = {"BRONZE", "SILVER", "GOLD",   "DIAMOND",    "LEGEND",
                                                    "VETERAN", "MASTER", "GRAND MASTER", "CHALLENGER"};
// Keys as the config file spells them, in the same order; LoadLeagues compares each entry's
// "league" with the key at its position.
constexpr const char* kLeagueKeys[kLeagueCount] = {"Bronze", "Silver", "Gold",   "Diamond",    "Legend",
                                                   "Veteran", "Master", "GrandMaster", "Challenger"};

bool SkinExists(const Items& skins, const std::string& name) {
  for (const ItemDatas& type : skins.items)
    for (const ItemData& item : type.itemDatas)
      if (item.itemName == name) return true;
  return false;
}
}  // namespace

// A value outside the ladder gives an empty string; a negative one turns into a huge index and
// fails the same comparison.
const char* LeagueName(LeagueType type) {
  const auto i = static_cast<size_t>(type);
  return i < std::size(kLeagueNames) ? kLeagueNames[i] : "";
}

const char* LeagueKey(LeagueType type) {
  const auto i = static_cast<size_t>(type);
  return i < std::size(kLeagueKeys) ? kLeagueKeys[i] : "";
}

// Each reward is type, amount, skin name: a skin carries a name and amount 0, the others an amount
// and no name. Thresholds must not fall from one league to the next, the rule LoadLeagues also
// enforces.
std::vector<LeagueItem> DefaultLeagues() {
  using R = LeagueRewardType;
  using L = LeagueType;
  return {
      {L::Bronze, 50, {{R::Coin, 500, ""}}},
      {L::Silver, 200, {{R::Coin, 1000, ""}, {R::Gem, 10, ""}}},
      {L::Gold, 500, {{R::Coin, 2000, ""}, {R::Skin, 0, "EliteBronze"}}},
      {L::Diamond, 1000, {{R::Gem, 25, ""}, {R::XP, 1500, ""}}},
      {L::Legend, 2000, {{R::Coin, 5000, ""}, {R::Skin, 0, "EliteSilver"}}},
      {L::Veteran, 3500, {{R::Gem, 50, ""}, {R::XP, 3000, ""}}},
      {L::Master, 5500, {{R::Coin, 10000, ""}, {R::Gem, 75, ""}}},
      {L::GrandMaster, 8000, {{R::Skin, 0, "EliteGold"}, {R::XP, 6000, ""}}},
      {L::Challenger, 12000, {{R::Coin, 25000, ""}, {R::Gem, 150, ""}, {R::Skin, 0, "EliteDiamond"}}},
  };
}

bool LoadLeagues(const std::string& path, const Items* skins, std::vector<LeagueItem>& leagues, std::string& error) {
  std::error_code ec;
  // An absent file counts as success and leaves leagues as the caller filled it. An error during
  // the check itself also ends up here, since exists then returns false.
  if (!std::filesystem::exists(path, ec)) return true;
  ConfigReader r = ConfigReader::Load(path);
  std::vector<LeagueItem> out;
  // Exactly kLeagueCount entries are demanded, because the position i picks both the LeagueType
  // and the expected key.
  std::vector<ConfigReader> entries = r.Array("leagues", {.minSize = kLeagueCount, .maxSize = kLeagueCount});
  for (size_t i = 0; i < entries.size(); ++i) {
    ConfigReader& e = entries[i];
    LeagueItem item;
    item.leagueType = static_cast<LeagueType>(i);
    if (e.String("league") != kLeagueKeys[i])
      e.Fail("league", std::string("expected \"") + kLeagueKeys[i] + "\" (the leagues in ladder order)");
    item.requiredTrophy = e.Int("requiredTrophy", {.min = 0});
    // Equal thresholds pass: after 200, another 200 is accepted and 199 is refused.
    if (!out.empty() && item.requiredTrophy < out.back().requiredTrophy)
      e.Fail("requiredTrophy", "expected at least the previous league's threshold");
    for (ConfigReader& w : e.Array("rewards", {.minSize = 1})) {
      LeagueReward reward;
      const std::string type = w.String("rewardType");
      if (type == "Coin") reward.rewardType = LeagueRewardType::Coin;
      else if (type == "Gem") reward.rewardType = LeagueRewardType::Gem;
      else if (type == "XP") reward.rewardType = LeagueRewardType::XP;
      else if (type == "Skin") reward.rewardType = LeagueRewardType::Skin;
      else w.Fail("rewardType", "expected \"Coin\", \"Gem\", \"XP\" or \"Skin\"");
      if (reward.rewardType == LeagueRewardType::Skin) {
        reward.valueName = w.String("valueName", {.nonEmpty = true});
        // The catalogue is consulted only when one was given and the reader has no failure so far,
        // so a missing name is not also reported as an unknown skin.
        if (skins && w.ok() && !SkinExists(*skins, reward.valueName))
          w.Fail("valueName", "expected a skin of the catalogue, not \"" + reward.valueName + "\"");
      } else {
        reward.value = w.Int("value", {.min = 1});
      }
      item.rewards.push_back(std::move(reward));
    }
    out.push_back(std::move(item));
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  // The caller's list is replaced only here, so a failed load leaves it untouched.
  leagues = std::move(out);
  return true;
}

// The threshold itself is enough: with the built-in ladder, league 1 needs 200 trophies, so 200 is
// claimable and 199 is not. An index past the last league, or past a shorter list, is not
// claimable.
bool IsLeagueClaimable(const std::vector<LeagueItem>& leagues, int trophies, int currentLeague) {
  if (currentLeague < 0 || currentLeague >= kLeagueCount || currentLeague >= static_cast<int>(leagues.size())) return false;
  return trophies >= leagues[static_cast<size_t>(currentLeague)].requiredTrophy;
}

}  // namespace mu
