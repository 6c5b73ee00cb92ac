// The league ladder's data file: the shipped ladder, and the files the loader refuses with one
// line naming the file, the key and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/item_data.h"
#include "meta/ranking_menu.h"
#include "platform/config.h"

namespace mu {
namespace {

// Each test process writes its ladders to its own temporary file: the process id in the name keeps
// parallel runs from overwriting one another.
class LeagueDataTest : public ::testing::Test {
 protected:
  LeagueDataTest() {
    path = (std::filesystem::temp_directory_path() / ("leagues_test_" + std::to_string(::getpid()) + ".json")).string();
    ItemDatas elite;
    // These two names are the whole skin catalogue, so "EliteGold" is a valid skin reward and
    // "EliteNone" is not.
    elite.itemDatas.resize(2);
    elite.itemDatas[0].itemName = "EliteGold";
    elite.itemDatas[1].itemName = "EliteBronze";
    skins.items.push_back(elite);
  }
  // A missing file is no error for remove, so a test that writes nothing can share this cleanup.
  ~LeagueDataTest() override { std::filesystem::remove(path); }
  // A ladder of `count` leagues in order, league `at` replaced by the text `league`.
  std::string Ladder(int at = -1, const std::string& league = "", int count = 9) {
    // Thresholds are i * 100, so the plain ladder runs 0, 100, ... 800. The default at of -1
    // matches no index and leaves each entry valid. count must not exceed the nine names, and a
    // replacement for one league should keep its threshold between the neighbours unless the
    // threshold is what is being tested.
    static const char* names[] = {"Bronze", "Silver", "Gold", "Diamond", "Legend", "Veteran", "Master", "GrandMaster", "Challenger"};
    std::string s = "{\"leagues\": [";
    for (int i = 0; i < count; ++i) {
      if (i) s += ", ";
      s += i == at ? league
                   : std::string("{\"league\": \"") + names[i] + "\", \"requiredTrophy\": " + std::to_string(i * 100) +
                         ", \"rewards\": [{\"rewardType\": \"Coin\", \"value\": 10}]}";
    }
    return s + "]}";
  }
  bool Load(const std::string& text, std::vector<LeagueItem>& out, std::string& error) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadLeagues opens it. Opening also truncates, so nothing remains of the previous
    // case's text.
    std::ofstream(path) << text;
    return LoadLeagues(path, &skins, out, error);
  }
  std::string path;
  Items skins;
};

TEST_F(LeagueDataTest, TheShippedLadderHasNineLeaguesInOrderWithRisingThresholds) {
  std::vector<LeagueItem> leagues;
  std::string error;
  // No skin catalogue is passed here, and the shipped file must load all the same.
  ASSERT_TRUE(LoadLeagues(DataPath(DefaultDataDir(), "leagues.json"), nullptr, leagues, error)) << error;
  ASSERT_EQ(leagues.size(), 9u);
  for (size_t i = 0; i < leagues.size(); ++i) {
    // The enum value doubles as the position in the ladder, so reordering either one breaks this.
    EXPECT_EQ(static_cast<size_t>(leagues[i].leagueType), i);
    EXPECT_FALSE(leagues[i].rewards.empty());
    if (i) {
      // Equal neighbouring thresholds are accepted; only a drop is an error.
      EXPECT_GE(leagues[i].requiredTrophy, leagues[i - 1].requiredTrophy);
    }
  }
  EXPECT_GT(leagues[0].requiredTrophy, 0) << "a new player has nothing to claim yet";
  // The file and the built-in ladder agree.
  const std::vector<LeagueItem> defaults = DefaultLeagues();
  for (size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ(leagues[i].requiredTrophy, defaults[i].requiredTrophy) << i;
    // A fatal check, because the loop below indexes both reward lists with the same r.
    ASSERT_EQ(leagues[i].rewards.size(), defaults[i].rewards.size()) << i;
    for (size_t r = 0; r < defaults[i].rewards.size(); ++r) {
      EXPECT_EQ(leagues[i].rewards[r].rewardType, defaults[i].rewards[r].rewardType);
      EXPECT_EQ(leagues[i].rewards[r].value, defaults[i].rewards[r].value);
      EXPECT_EQ(leagues[i].rewards[r].valueName, defaults[i].rewards[r].valueName);
    }
  }
}

TEST_F(LeagueDataTest, BadLaddersAreRefusedNamingTheKey) {
  // Each case spoils one thing in an otherwise valid ladder, and key is the text the error must
  // contain. For example, Gold at index 1 stands where Silver belongs, and a threshold of 50 at
  // index 2 falls below the 100 of league 1.
  struct Case {
    const char* what;
    std::string text;
    const char* key;
  } const cases[] = {
      {"eight leagues", Ladder(-1, "", 8), "leagues"},
      {"out of order", Ladder(1, "{\"league\": \"Gold\", \"requiredTrophy\": 100, \"rewards\": [{\"rewardType\": \"Coin\", \"value\": 1}]}"),
       "leagues[1].league"},
      {"threshold goes down", Ladder(2, "{\"league\": \"Gold\", \"requiredTrophy\": 50, \"rewards\": [{\"rewardType\": \"Coin\", \"value\": 1}]}"),
       "leagues[2].requiredTrophy"},
      {"unknown reward", Ladder(3, "{\"league\": \"Diamond\", \"requiredTrophy\": 300, \"rewards\": [{\"rewardType\": \"Hat\", \"value\": 1}]}"),
       "rewardType"},
      {"no amount", Ladder(3, "{\"league\": \"Diamond\", \"requiredTrophy\": 300, \"rewards\": [{\"rewardType\": \"XP\"}]}"),
       "value"},
      {"unknown skin", Ladder(4, "{\"league\": \"Legend\", \"requiredTrophy\": 400, \"rewards\": [{\"rewardType\": \"Skin\", \"valueName\": \"EliteNone\"}]}"),
       "valueName"},
      {"no rewards", Ladder(5, "{\"league\": \"Veteran\", \"requiredTrophy\": 500, \"rewards\": []}"), "rewards"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from a full ladder shows that a refused file neither empties nor shortens the
    // caller's list.
    std::vector<LeagueItem> leagues = DefaultLeagues();
    std::string error;
    EXPECT_FALSE(Load(c.text, leagues, error));
    EXPECT_NE(error.find(c.key), std::string::npos) << error;
    EXPECT_EQ(leagues.size(), 9u) << "the ladder is left as it was";
  }
  // A good ladder with a catalogue skin loads.
  std::vector<LeagueItem> leagues;
  std::string error;
  // The same league as in the unknown skin case, now with a name the catalogue holds, so the
  // refusal above is due to the name and not to the Skin reward itself.
  ASSERT_TRUE(Load(Ladder(4, "{\"league\": \"Legend\", \"requiredTrophy\": 400, \"rewards\": [{\"rewardType\": \"Skin\", \"valueName\": \"EliteGold\"}]}"),
                   leagues, error))
      << error;
  EXPECT_EQ(leagues[4].rewards[0].valueName, "EliteGold");
}

TEST(LeagueClaimRule, OnlyTheNextLeagueOnceItsThresholdIsReached) {
  // current is the index of the next league to claim. One trophy short of its threshold fails and
  // the exact threshold passes. Index 8 is the last of nine; 9 means none is left, and 9 and -1
  // must give false however many trophies there are, rather than index outside the list.
  const std::vector<LeagueItem> L = DefaultLeagues();
  struct Case {
    int trophies, current;
    bool claimable;
  } const cases[] = {
      {0, 0, false}, {L[0].requiredTrophy - 1, 0, false}, {L[0].requiredTrophy, 0, true}, {1000000, 0, true},
      {L[1].requiredTrophy, 1, true}, {L[1].requiredTrophy - 1, 1, false}, {1000000, 8, true}, {1000000, 9, false},
      {1000000, -1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLeagueClaimable(L, c.trophies, c.current), c.claimable) << c.trophies << " trophies, league " << c.current;
}

}  // namespace
}  // namespace mu
