// The results of a finished match: coins, XP and trophies with the battle-royale place bonus, the
// level table, the rate-us rule, best score and total kills, and the leaderboard reports.
#include "core/core_world.h"
#include "platform/device/fake_game_services.h"

namespace mu::testing {
namespace {

using GameMode = GameManager::GameMode;

// Checks what a finished match pays and records. The formula tests call the CalculateEarn methods
// directly, while the panel tests fill the last-match fields through Finished and let
// CalculatePlayerStatisticPanel read them, credit the profile and hand the numbers to the
// recording menus. The stored profile is shared state: coins and trophies are added by the
// calculation itself, whereas XP is just returned, so the level set by AtLevel holds until a test
// changes it. The last tests follow the stored totals to the leaderboards.
class Results : public CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    Boot();
  }
  // The stored XP that puts the player at the start of level index `level`.
  void AtLevel(int level) { prefs.SetInt("XP", gm().levelXPValues.at(static_cast<size_t>(level))); }
  // The record of a finished match the end menu reads.
  void Finished(int score, int kills, float timeAlive, int place = 0, int mass = 0) {
    // These fields are the panel's input, so a test can skip playing a match. They keep their
    // values until the next call, and place 0 stands for no place.
    gm().lastPlayerMaxScore = score;
    gm().lastPlayerTotalKill = kills;
    gm().lastPlayerTimeAlive = timeAlive;
    gm().lastBattleRoyalePos = place;
    gm().lastPlayerMass = mass;
  }
};

TEST_F(Results, CoinsXpAndTrophiesOfAMatchOutsideBattleRoyale) {
  gm().currentGameMode = GameMode::FFA;
  // Score 4800, 2 kills, 100 s: coins 1000 + 180 + 300, trophies R(17.14) + 16 + 10.
  EXPECT_EQ(gm().CalculateEarnCoin(4800, 2, 1, 100.f), 1480);  // a place outside battle royale pays nothing
  // The score gives 4800 / 280 = 17.14, so 17; each kill adds 8 and every ten seconds alive adds
  // 1.
  EXPECT_EQ(gm().CalculateEarnTrophies(4800, 2, 1, 100.f), 43);
  // The calculation has already stored its result. A second call would credit the same match
  // again.
  EXPECT_EQ(prefs.GetInt("Coin"), 1480);
  EXPECT_EQ(prefs.GetInt("Trophy"), 43);

  struct Case {
    int levelIndex;
    int xp;
  };
  // The parts are score, time and kills. Up to level index 8 they are 4800 / 6, 5 a second and 100
  // a kill; from index 9 they are 4800 / 3, 16 a second and the higher kill rate.
  const Case cases[] = {
      {0, 800 + 500 + 200},     // level 1
      {3, 800 + 500 + 200},     // level 4
      {8, 800 + 500 + 200},     // level 9: still the first formula
      {9, 1600 + 1600 + 420},   // level 10: 210 per kill
      {28, 1600 + 1600 + 420},  // level 29
      {29, 1600 + 1600 + 430},  // level 30: 215 per kill
  };
  for (const Case& c : cases) {
    AtLevel(c.levelIndex);
    // Confirms the stored XP landed on the intended level, so a wrong threshold table is not
    // mistaken for a wrong formula.
    ASSERT_EQ(gm().GetPlayerLevel(), c.levelIndex);
    EXPECT_EQ(gm().CalculateEarnXP(4800, 2, 100.f, 1), c.xp) << "level index " << c.levelIndex;
  }
  EXPECT_EQ(prefs.GetInt("XP"), gm().levelXPValues[29]) << "the XP is the end menu's to store";
}

TEST_F(Results, HalvesRoundToEven) {
  gm().currentGameMode = GameMode::FFA;
  // 12 / 4.8 = 2.5 -> 2; 0.5 s x 3 = 1.5 -> 2; 140 / 280 = 0.5 -> 0; 2.5 s -> 2 and 0.25 -> 0.
  EXPECT_EQ(gm().CalculateEarnCoin(12, 0, 0, 0.5f), 2 + 2);
  // Both parts are halves: 140 / 280 for the score and 5 / 10 for the time.
  EXPECT_EQ(gm().CalculateEarnTrophies(140, 0, 0, 5.f), 0 + 0);   // 0.5 -> 0
  EXPECT_EQ(gm().CalculateEarnTrophies(420, 0, 0, 15.f), 2 + 2);  // 1.5 -> 2 twice
  AtLevel(0);
  // The score part is 15 / 6 = 2.5. The seconds are rounded before the factor 5 is applied: 2.5 s
  // counts as 2 and pays 10, not 12.
  EXPECT_EQ(gm().CalculateEarnXP(15, 0, 2.5f, 0), 2 + 5 * 2);  // 2.5 -> 2 twice
}

TEST_F(Results, BattleRoyalePlaceBonus) {
  gm().currentGameMode = GameMode::BattleRoyale;
  AtLevel(0);
  // The same match as in the test outside battle royale, so whatever exceeds these amounts is the
  // place bonus.
  const int baseCoin = 1480, baseXp = 1500, baseTrophy = 43;
  struct Case {
    int place, coin, xp, trophy;
  };
  // Places 4 to 9 share one bonus and place 10 is the first without any. Place 0, meaning no
  // place, must not be taken for a win.
  const Case cases[] = {
      {1, 2600, 3000, 25}, {2, 1800, 2000, 15}, {3, 1000, 1000, 10}, {4, 500, 500, 5},
      {9, 500, 500, 5},    {10, 0, 0, 0},       {19, 0, 0, 0},       {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The calls add to the profile and the cases run on one profile, so the stored amounts are
    // compared as differences.
    int coinBefore = prefs.GetInt("Coin"), trophyBefore = prefs.GetInt("Trophy");
    EXPECT_EQ(gm().CalculateEarnCoin(4800, 2, c.place, 100.f), baseCoin + c.coin) << "place " << c.place;
    EXPECT_EQ(gm().CalculateEarnXP(4800, 2, 100.f, c.place), baseXp + c.xp) << "place " << c.place;
    EXPECT_EQ(gm().CalculateEarnTrophies(4800, 2, c.place, 100.f), baseTrophy + c.trophy) << "place " << c.place;
    EXPECT_EQ(prefs.GetInt("Coin") - coinBefore, baseCoin + c.coin);
    EXPECT_EQ(prefs.GetInt("Trophy") - trophyBefore, baseTrophy + c.trophy);
  }
}

TEST_F(Results, LevelFromTheStoredXp) {
  const std::vector<int32_t>& t = gm().levelXPValues;
  const int last = static_cast<int>(t.size()) - 1;
  struct Case {
    int xp, level;
  };
  // A threshold belongs to the level it opens: one XP less is still the level below. Negative XP
  // falls back to level 0 instead of an index below the table.
  const Case cases[] = {
      {0, 0},
      {t[1] - 1, 0},
      {t[1], 1},
      {t[5] - 1, 4},
      {t[5], 5},
      {t[5] + 1, 5},
      {t[last] - 1, last - 1},
      {t[last], last},
      {t[last] + 100000, last},  // a league reward may pass the top: the level stays
      {-5, 0},
  };
  for (const Case& c : cases) {
    prefs.SetInt("XP", c.xp);
    EXPECT_EQ(gm().GetPlayerLevel(), c.level) << "XP " << c.xp;
  }
}

TEST_F(Results, RateUsIsDueAfterALongLifeWithAScoreOverTheBar) {
  struct Case {
    float timeAlive;
    int score, declined, rated;
    bool due;
  };
  // Both bars are exclusive: more than 60 s alive, and a score over 1000, 2000, 4000 or 6000 for a
  // PopupCount of 0, 1, 2 or 3. A nonzero PopupRated overrules everything else.
  const Case cases[] = {
      {60.f, 100000, 0, 0, false},                                // exactly 60 s is not enough
      {70.f, 1001, 0, 0, true},    {60.f, 1001, 0, 0, false},     // a first good match of 70 s
      {60.5f, 1001, 0, 0, true},   {61.f, 1000, 0, 0, false},     // the bar is exclusive
      {61.f, 2000, 1, 0, false},   {61.f, 2001, 1, 0, true},      // declined once: 2000
      {61.f, 4000, 2, 0, false},   {61.f, 4001, 2, 0, true},      // twice: 4000
      {61.f, 6000, 3, 0, false},   {61.f, 6001, 3, 0, true},      // the fourth request: over 6000
      {600.f, 100000, 0, 1, false},                               // rated: never again
  };
  for (const Case& c : cases) {
    // Cleared for each case, or a request from the case before would look like a new one.
    menus.isShowRateUsPanel = false;
    prefs.SetInt("PopupCount", c.declined);
    prefs.SetInt("PopupRated", c.rated);
    Finished(c.score, 0, c.timeAlive);
    gm().CalculatePlayerStatisticPanel();
    EXPECT_EQ(menus.isShowRateUsPanel, c.due)
        << c.timeAlive << " s, score " << c.score << ", declined " << c.declined << ", rated " << c.rated;
  }
}

TEST_F(Results, TheStatisticPanelCreditsStoresAndShowsTheMatch) {
  // A started match supplies the mode for the place bonus and the two repeating checks that the
  // panel must cancel.
  world.StartMatch(GameMode::BattleRoyale);
  AtLevel(3);
  prefs.SetInt("Coin", 100);
  prefs.SetInt("Trophy", 7);
  // Equal to the score about to be recorded, to test the tie.
  prefs.SetInt("BestScore", 4800);
  prefs.SetInt("TotalKills", 11);
  // Both checks must be running here, otherwise finding them stopped at the end would prove
  // nothing.
  ASSERT_TRUE(gm().IsInvoking("CheckPlayersSort"));
  ASSERT_TRUE(gm().IsInvoking("CheckInternetConnectionInGame"));

  Finished(4800, 2, 100.f, 1, 3210);
  gm().CalculatePlayerStatisticPanel();

  ASSERT_EQ(menus.statisticPanels, 1);
  const RecordingMenus::Panel& p = menus.lastPanel;
  EXPECT_EQ(p.score, 4800);
  EXPECT_EQ(p.totalKills, 2);
  EXPECT_FLOAT_EQ(p.timeAlive, 100.f);
  EXPECT_EQ(p.earnedCoin, 1480 + 2600);
  EXPECT_EQ(p.lastMass, 3210);
  EXPECT_EQ(p.earnedXP, 1500 + 3000);
  EXPECT_EQ(p.battleRoyalePos, 1);
  EXPECT_EQ(p.earnedTrophies, 43 + 25);

  // The place bonus is credited along with the base: 1480 + 2600 coins and 43 + 25 trophies.
  EXPECT_EQ(prefs.GetInt("Coin"), 100 + 4080);
  EXPECT_EQ(prefs.GetInt("Trophy"), 7 + 68);
  EXPECT_EQ(prefs.GetInt("XP"), gm().levelXPValues[3]) << "the end menu adds the XP";
  EXPECT_EQ(prefs.GetInt("BestScore"), 4800) << "an equal score is no new best";
  EXPECT_EQ(prefs.GetInt("TotalKills"), 13);
  EXPECT_FALSE(gm().IsInvoking("CheckPlayersSort"));
  EXPECT_FALSE(gm().IsInvoking("CheckInternetConnectionInGame"));

  // A second match with a score one above the best, no kills, and a place too low for a bonus.
  Finished(4801, 0, 10.f, 12);
  gm().CalculatePlayerStatisticPanel();
  EXPECT_EQ(prefs.GetInt("BestScore"), 4801);
  EXPECT_EQ(prefs.GetInt("TotalKills"), 13);
}

TEST_F(Results, LeaderboardsGetTheThreeTotalsOnlyWhenSignedIn) {
  FakeGameServices& gs = *fakes.gameServices;
  gm().currentGameMode = GameMode::FFA;
  prefs.SetInt("Trophy", 100);
  prefs.SetInt("BestScore", 9000);
  prefs.SetInt("TotalKills", 5);

  // The match is still credited while signed out, which is why its 2 kills appear in the later
  // total.
  gs.signedIn = false;
  Finished(4800, 2, 100.f);
  gm().CalculatePlayerStatisticPanel();
  EXPECT_TRUE(gs.reported.empty());

  gs.signedIn = true;
  // Beats the stored best of 9000, so the report must carry the new best and not the old one.
  Finished(12000, 1, 100.f);
  gm().CalculatePlayerStatisticPanel();
  // Read after the panel ran, because the match itself adds trophies and the report has to include
  // them.
  int trophies = prefs.GetInt("Trophy");
  ASSERT_EQ(gs.reported.size(), 3u);
  EXPECT_EQ(gs.reported[0], std::make_pair(gm().trophyLeaderboardId, int64_t{trophies}));
  EXPECT_EQ(gs.reported[1], std::make_pair(gm().bestScoreLeaderboardId, int64_t{12000}));
  // The stored 5, the 2 kills made while signed out, and the 1 from this match.
  EXPECT_EQ(gs.reported[2], std::make_pair(gm().totalKillsLeaderboardId, int64_t{5 + 2 + 1}));
  // Distinct ids make the comparisons above able to notice two boards being swapped.
  EXPECT_NE(gm().trophyLeaderboardId, gm().bestScoreLeaderboardId);

  // The sign-in path reports the same totals again without a match.
  gm().ReportScoresLeaderboard();
  // Three more on top of the first three; repeated totals are not filtered out.
  EXPECT_EQ(gs.reported.size(), 6u);
}

TEST_F(Results, ASuccessfulSignInReportsTheProfileTotals) {
  FakeGameServices& gs = *fakes.gameServices;
  prefs.SetInt("Trophy", 42);
  prefs.SetInt("BestScore", 7000);
  prefs.SetInt("TotalKills", 9);
  struct Case {
    const char* name;
    SignInStatus answer;
    bool fromRanking;
    size_t reports;
  };
  // The silent sign-in after consent and a ranking tab's sign-in both report once signed in; a
  // failed one reports nothing.
  const Case cases[] = {{"silent, signed in", SignInStatus::Success, false, 3},
                        {"ranking tab, signed in", SignInStatus::Success, true, 3},
                        {"silent, not available", SignInStatus::NotAvailable, false, 0},
                        {"ranking tab, canceled", SignInStatus::Canceled, true, 0}};
  // Without this wait the start-up answer could arrive during the first case and add its own
  // reports.
  StepFrames(3);  // the start-up's own silent sign-in answered first
  for (const Case& c : cases) {
    gs.SignOut();
    gs.reported.clear();
    // Both kinds of sign-in get the same answer, so the case decides the outcome whichever one is
    // asked.
    gs.silentResult = c.answer;
    gs.interactiveResult = c.answer;
    // Reset so that an earlier case's sign-in attempt cannot influence this one.
    gm().isCanAttemptManualSignIn = false;
    if (c.fromRanking)
      gm().InitGameServices(1, [](bool) {});
    else
      gm().InitGameServices(0, nullptr);
    // The answer arrives some frames after the request, so the reports cannot be checked right
    // away.
    StepFrames(3);
    ASSERT_EQ(gs.reported.size(), c.reports) << c.name;
    // With no reports expected the list is empty and must not be indexed below.
    if (c.reports == 0) continue;
    EXPECT_EQ(gs.reported[0], std::make_pair(gm().trophyLeaderboardId, int64_t{42})) << c.name;
    EXPECT_EQ(gs.reported[1], std::make_pair(gm().bestScoreLeaderboardId, int64_t{7000})) << c.name;
    EXPECT_EQ(gs.reported[2], std::make_pair(gm().totalKillsLeaderboardId, int64_t{9})) << c.name;
  }
}

}  // namespace
}  // namespace mu::testing
