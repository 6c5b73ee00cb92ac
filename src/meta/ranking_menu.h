#pragma once
// The ranking menu's data: the nine leagues with their trophy thresholds and one-time rewards
// (data/leagues.json), the claim rule, and the pages of the leaderboard and friends lists with
// their per-visit cache. The menu's operations are MenuUIManager's (menu_ui_manager_ranking.cpp);
// its widgets are RankingMenuView's (ranking_menu_view.h).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/game_services.h"

namespace mu {

enum class LeagueType : int32_t {
  Bronze = 0, Silver = 1, Gold = 2, Diamond = 3, Legend = 4, Veteran = 5, Master = 6, GrandMaster = 7, Challenger = 8
};
inline constexpr int kLeagueCount = 9;
enum class LeagueRewardType : int32_t { Coin = 0, Gem = 1, XP = 2, Skin = 3 };
enum class RankingMenuPanels : int32_t { League = 0, LeaderBoard = 1, Friends = 2 };
enum class LeaderboardRankingType : int32_t { Trophies = 0, BestScore = 1, TotalKills = 2 };

struct LeagueReward {
  LeagueRewardType rewardType = LeagueRewardType::Coin;
  int32_t value = 0;       // coins, gems or experience
  std::string valueName;   // the skin's item name (Skin)
};

// One league card's data (its widgets are the view's).
struct LeagueItem {
  LeagueType leagueType = LeagueType::Bronze;
  int32_t requiredTrophy = 0;
  std::vector<LeagueReward> rewards;  // paid in this order
};

// The league's phrase key ("BRONZE"...) and its name in data and widget paths ("Bronze"...).
const char* LeagueName(LeagueType type);
const char* LeagueKey(LeagueType type);

// The shipped ladder (the data file may change it).
std::vector<LeagueItem> DefaultLeagues();

// Reads the nine leagues from `path`. False with one line naming the file, the key and the
// expectation on a bad file: not nine leagues in order, thresholds going down, a reward without
// an amount, or a skin the catalogue does not have (`skinExists`; null: not checked). A missing
// file keeps the defaults and is no error.
struct Items;
bool LoadLeagues(const std::string& path, const Items* skins, std::vector<LeagueItem>& leagues, std::string& error);

// The claim rule: with `trophies` and `currentLeague` (leagues claimed so far, the index of the
// next one), whether the next league's rewards can be claimed.
bool IsLeagueClaimable(const std::vector<LeagueItem>& leagues, int trophies, int currentLeague);

// One fetched page of a leaderboard: entry i of the three arrays is the same row.
struct RankingItemData {
  std::vector<UserProfile> users;
  std::vector<int32_t> userRanks;
  std::vector<int64_t> userValues;
  int32_t playerRank = 0;
  int64_t playerValue = 0;
};

// The leaderboard or the friends list: its cache per leaderboard type for this visit, the page
// shown and where the player's row is in it.
struct RankingListState {
  std::array<std::optional<RankingItemData>, 3> cache;
  int shownType = -1;     // the LeaderboardRankingType of the page on screen (-1: none)
  int selectedType = -1;  // the header button last chosen (its page is shown or on its way)
  int visit = 0;          // counts the menu's closings: answers of an earlier visit are dropped
  int playerRow = -1;     // the player's row in the shown page (-1: not in it)
  int fetchesStarted = 0; // fetches started so far (tests, logging)
  bool failShown = false; // the fail panel is up (also without widgets)
  bool loadingShown = false;
};

}  // namespace mu
