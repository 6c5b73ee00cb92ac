// The end-of-match menu behind CheckEndMenu: the statistics panel's texts, the new record, the XP
// bar across levels, the level-up payments one second apart, the XP cap, the double-coin offer and
// its payment, the quest reports and the text naming how the match ended.
#include "meta/end_menu.h"
#include "core/core_world.h"
#include "meta/level_up_menu.h"
#include "meta/menu_ui_manager.h"
#include "meta/quest_manager.h"
#include "platform/device/fake_ads_sdk.h"
#include "platform/device/fake_game_analytics.h"
#include "platform/format.h"

namespace mu::testing {
namespace {

using GameMode = GameManager::GameMode;
using MenuType = MenuUIManager::MenuType;
using Reason = GameManager::EndReason;

// Runs the real end and level-up menus with a real quest manager on a booted CoreWorld. A test
// writes the record of a finished match through EndMatch, which opens the end menu, then steps
// frames while the XP bar fills, the level-ups are paid and the buttons appear. Rewards go to the
// prefs at once and the animation only shows them, so balances can be read before any frame has
// passed. XP, Coin, Gem and BestScore stay in the shared prefs between the matches of one test,
// and a test that needs a known start sets them itself.
class EndMenuTest : public CoreWorld {
 protected:
  EndMenuTest() {
    menuUi.prefs = &prefs;
    menuUi.isFirstInit = false;  // as after the loading sequence
    menuUi.skinItems = &world.catalogue.skinItems;
    menuUi.fontItems = &world.catalogue.fontItems;
    qm.prefs = &prefs;
    gm().menus = &menuUi;
    gm().quests = &qm;
  }
  // menuUi and qm are destroyed before the CoreWorld base, so the game manager is pointed back at
  // the base's own menus and quests, which outlive them.
  ~EndMenuTest() override {
    gm().menus = &menus;
    gm().quests = &quests;
  }
  // The constructor has already wired menuUi and qm, so booting and starting the match run with
  // them in place.
  void SetUp() override {
    CoreWorld::SetUp();
    Boot();
    world.StartMatch(GameMode::FFA);
    menuUi.SetShown(true);
  }

  // The match record the end menu reads, then the end menu as the dead-camera sequence opens it.
  void EndMatch(int score, int kills, float timeAlive, int place = 0) {
    gm().lastPlayerMaxScore = score;
    gm().lastPlayerTotalKill = kills;
    gm().lastPlayerTimeAlive = timeAlive;
    gm().lastBattleRoyalePos = place;
    // The rewards are worked out and saved inside this call, so the record above must be complete
    // before it.
    menuUi.CheckEndMenu(timeAlive);
  }
  // Steps frames until the XP has been counted (the buttons show).
  void FinishXp() {
    // Waits for at most 1200 frames, 20 s at 60 frames a second, so an XP count that never ends
    // fails the test and does not hang it.
    for (int i = 0; i < 60 * 20 && !end().buttonsPanelShown; ++i) StepFrames(1);
    // An assertion that fails here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(end().buttonsPanelShown);
  }
  EndMenu& end() { return *menuUi.endMenu; }
  LevelUpMenu& levelUp() { return *menuUi.levelUpMenu; }
  // A rewarded video loaded in the advertising SDK's double, or not.
  void SetVideoReady(bool ready) { fakes.ads->SetLoaded(AdUnit::RewardedVideo, ready); }

  MenuUIManager menuUi;
  QuestManager qm;
};

// 3725.4 s are 1 h, 2 min and 5 s, with the fraction dropped. The quest and exit buttons stay
// hidden until FinishXp has let the XP count run out.
TEST_F(EndMenuTest, TheStatisticsPanelShowsTheMatch) {
  EndMatch(12345, 3, 3725.4f);
  EXPECT_TRUE(menuUi.IsMenuShown(MenuType::EndMenu));
  EXPECT_TRUE(end().playerStatisticPanelShown);
  EXPECT_EQ(end().highestScoreValueTextEndMenu, "12.345");
  EXPECT_EQ(end().totalKillsValueTextEndMenu, "3");
  EXPECT_EQ(end().timeAliveValueTextEndMenu, "01:02:05");
  EXPECT_EQ(end().earnedCoinValueTextEndMenu, FormatN0(gm().lastRewards.coins));
  EXPECT_EQ(end().earnedTrophyValueTextEndMenu, FormatN0(gm().lastRewards.trophies));
  EXPECT_FALSE(end().battleRoyalePositionTextShown);
  EXPECT_EQ(end().statisticPanelLayoutSpacing, 0);
  EXPECT_FALSE(end().buttonsPanelShown) << "nobody leaves while the XP is counted";
  EXPECT_FALSE(end().questButtonShown);
  FinishXp();
  EXPECT_TRUE(end().questButtonShown);

  struct Case {
    float seconds;
    const char* text;
  };
  // Seconds are cut and not rounded, so 59.9 stays 59. Whole days drop out as well: 90061 s are 25
  // h, 1 min and 1 s and read 01:01:01.
  const Case times[] = {{59.9f, "00:00:59"}, {0.f, "00:00:00"}, {3600.f, "01:00:00"}, {90061.f, "01:01:01"}};
  for (const Case& c : times) EXPECT_EQ(EndMenu::TimeAliveText(c.seconds), c.text) << c.seconds;
}

TEST_F(EndMenuTest, ABattleRoyaleWinShowsThePlaceAndAdvancesTheWinQuest) {
  qm.questSlots = {{{QuestManager::Quest{0, QuestType::WinBattleRoyale, GameMode::BattleRoyale,
                                         QuestManager::QuestRewardType::Gem, "Win {0}", 2, 0, 10, false, false}}},
                   {{QuestManager::Quest{0, QuestType::EarnCoin, GameMode::FFA, QuestManager::QuestRewardType::Gem,
                                         "Earn {0}", 100000, 0, 10, false, false}}}};
  // Initialize builds currentQuests from the slots, so it has to follow their assignment.
  qm.Initialize();
  gm().currentGameMode = GameMode::BattleRoyale;
  EndMatch(4800, 2, 100.f, 1);
  EXPECT_TRUE(end().battleRoyalePositionTextShown);
  EXPECT_EQ(end().battleRoyalePositionTextEndMenu, "# 1");
  EXPECT_EQ(end().statisticPanelLayoutSpacing, -30);
  EXPECT_EQ(qm.currentQuests[0].currentReachValue, 1);
  EXPECT_EQ(qm.currentQuests[1].currentReachValue, 1480 + 2600) << "the earned coins";
  // Slot 1 holds the coin quest: 1480 + 2600 = 4080, already in the prefs when EndMatch returns.
  EXPECT_EQ(prefs.GetInt("Slot1QuestValue0"), 4080) << "saved at the end of the match";

  gm().currentGameMode = GameMode::BattleRoyale;
  EndMatch(4800, 2, 100.f, 2);
  EXPECT_EQ(end().battleRoyalePositionTextEndMenu, "# 2");
  // Second place adds nothing, so the value is still the 1 from the win before.
  EXPECT_EQ(qm.currentQuests[0].currentReachValue, 1);
}

// An equal score is no record. The second match is compared with the stored 5000, and 5001
// replaces it.
TEST_F(EndMenuTest, OnlyAScoreAboveTheBestIsANewRecord) {
  prefs.SetInt("BestScore", 5000);
  EndMatch(5000, 0, 10.f);
  EXPECT_FALSE(end().newRecordTextShown);
  EXPECT_EQ(prefs.GetInt("BestScore"), 5000);
  EndMatch(5001, 0, 10.f);
  EXPECT_TRUE(end().newRecordTextShown);
  EXPECT_EQ(prefs.GetInt("BestScore"), 5001);
}

TEST_F(EndMenuTest, TwoLevelsFillTheBarTwiceAndArePaidOneSecondApart) {
  const auto& t = gm().levelXPValues;
  // Level n begins at t[n - 1], so t[1] is the start of level 2. lastPlayerLevel counts from 0, so
  // level 2 is stored as 1, and the same match must leave it at 3 for level 4.
  prefs.SetInt("XP", t[1]);  // level 2
  gm().lastPlayerLevel = 1;
  prefs.SetInt("Coin", 0);
  prefs.SetInt("Gem", 0);
  // XP: 6000 / 6 + 5 x 20 + 100 = 1200, to t[1] + 1200 (past t[3] = 1500).
  EndMatch(6000, 1, 20.f);
  // These three checks tie the example to the threshold table. The final XP must lie from t[3] up
  // to but not including t[4], which is level 4 and so exactly two levels gained.
  ASSERT_EQ(gm().lastRewards.xp, 1200);
  ASSERT_GE(t[1] + 1200, t[3]);
  ASSERT_LT(t[1] + 1200, t[4]);
  EXPECT_EQ(prefs.GetInt("XP"), t[1] + 1200);
  EXPECT_EQ(end().rewardLevelValueTextEndMenu, "2");
  EXPECT_FLOAT_EQ(end().rewardLevelXPSliderEndMenu.minValue, float(t[1]));
  EXPECT_FLOAT_EQ(end().rewardLevelXPSliderEndMenu.maxValue, float(t[2] + 2));
  EXPECT_FLOAT_EQ(end().rewardLevelXPSliderEndMenu.value, float(t[1] + 2));
  // Taken after the match coins are paid, so the later difference holds the level-up coins alone.
  const int coinsAfterMatch = prefs.GetInt("Coin");

  // The bar: the level text steps 2 -> 3 -> 4, each new bar starting from its threshold.
  std::vector<std::string> levels{end().rewardLevelValueTextEndMenu};
  std::vector<float> minimums{end().rewardLevelXPSliderEndMenu.minValue};
  int frames = 0;
  // Steps one frame at a time and notes a level or a minimum only when it changes, so a skipped or
  // repeated bar would show in the lists. The frame limit ends the loop if the level-up menu does
  // not open.
  while (!menuUi.IsMenuShown(MenuType::LevelUPMenu) && frames++ < 60 * 10) {
    StepFrames(1);
    if (end().rewardLevelValueTextEndMenu != levels.back()) levels.push_back(end().rewardLevelValueTextEndMenu);
    if (end().rewardLevelXPSliderEndMenu.minValue != minimums.back())
      minimums.push_back(end().rewardLevelXPSliderEndMenu.minValue);
  }
  EXPECT_EQ(levels, (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(minimums, (std::vector<float>{float(t[1]), float(t[2]), float(t[3])}));
  // 78 frames for the coins and 48 for one fill make 126, the least the sequence may take.
  EXPECT_GT(frames, 60 * 1.3 + 60 * 0.8) << "the coins fly first, then at least one fill";

  // The level-up menu replaces the end menu and pays level 3 at once, level 4 a second later.
  ASSERT_TRUE(menuUi.IsMenuShown(MenuType::LevelUPMenu));
  EXPECT_FALSE(menuUi.IsMenuShown(MenuType::EndMenu));
  // Each level pays 70 coins times its number and as many gems as its number: level 3 gives 210
  // and 3, level 4 gives 280 and 4.
  EXPECT_EQ(levelUp().paidLevels, std::vector<int>{3});
  EXPECT_EQ(levelUp().levelValueTextLevelUPMenu, "3");
  EXPECT_EQ(levelUp().rewardCoinValueTextLevelUPMenu, "210");
  EXPECT_EQ(levelUp().rewardGemValueTextLevelUPMenu, "3");
  EXPECT_FALSE(levelUp().continueButtonShown);
  // 0.95 s and then 0.1 s step across the one-second gap between the two payments.
  StepSeconds(0.95);
  EXPECT_EQ(levelUp().paidLevels.size(), 1u);
  StepSeconds(0.1);
  EXPECT_EQ(levelUp().paidLevels, (std::vector<int>{3, 4}));
  EXPECT_EQ(levelUp().rewardCoinValueTextLevelUPMenu, "280");
  EXPECT_FALSE(levelUp().continueButtonShown) << "continue waits for the second after the last level";
  StepSeconds(1.0);
  EXPECT_TRUE(levelUp().continueButtonShown);
  EXPECT_EQ(prefs.GetInt("Coin") - coinsAfterMatch, 3 * 70 + 4 * 70);
  // Each level paid is sent to the analytics as it shows.
  std::vector<std::string> levelEvents;
  for (const auto& e : fakes.gameAnalytics->events)
    if (e.eventId.rfind("PlayerLevel:", 0) == 0) levelEvents.push_back(e.eventId);
  EXPECT_EQ(levelEvents, (std::vector<std::string>{"PlayerLevel:3", "PlayerLevel:4"}));
  EXPECT_EQ(prefs.GetInt("Gem"), 3 + 4);
  // The stored level has moved up with the payments, and this is what keeps the repeated checks
  // below from paying levels 3 and 4 again.
  EXPECT_EQ(gm().lastPlayerLevel, 3);

  levelUp().ClickContinueButtonLevelUPMenu();
  EXPECT_FALSE(menuUi.IsMenuShown(MenuType::LevelUPMenu));
  EXPECT_TRUE(menuUi.IsMenuShown(MenuType::EndMenu));
  EXPECT_TRUE(end().buttonsPanelShown);

  // A level is paid once, even when the check runs again, also while one is paying.
  levelUp().StartCheckLevelUp(MenuType::EndMenu);
  StepSeconds(2.0);
  EXPECT_EQ(levelUp().paidLevels.size(), 2u);
  EXPECT_EQ(prefs.GetInt("Gem"), 7);
  // t[5] is the start of level 6, so levels 5 and 6 are owed on top of the 4 already paid.
  prefs.SetInt("XP", t[5]);  // an XP reward of two more levels
  levelUp().StartCheckLevelUp(MenuType::MainMenu);
  // This second call arrives while the first is still paying. The list must gain 5 and 6 once
  // each, not twice.
  levelUp().StartCheckLevelUp(MenuType::MainMenu);
  // Level 5 is paid at once, level 6 after 1 s and the continue button comes after 2 s, so 3 s
  // cover the whole run. paidLevels keeps growing across checks.
  StepSeconds(3.0);
  EXPECT_EQ(levelUp().paidLevels, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(prefs.GetInt("Gem"), 7 + 5 + 6);
  EXPECT_TRUE(levelUp().continueButtonShown);
}

TEST_F(EndMenuTest, TheLevelUpListsTheItemsOfTheNewLevel) {
  // Any level that unlocks something in the catalogue.
  int level = 0;
  // Keeps the first required level above 1 that it meets, so the test does not depend on
  // particular catalogue entries.
  for (const ItemDatas& g : world.catalogue.skinItems.items)
    for (const ItemData& d : g.itemDatas)
      if (d.itemRequiredLevel > 1 && level == 0) level = d.itemRequiredLevel;
  ASSERT_GT(level, 0) << "the catalogue has no skin unlocked by a level";
  levelUp().CheckUnlockedSkinItemsLevelUPMenu(level);
  int shown = 0;
  for (const ItemData* d : levelUp().unlockedSkinSlots)
    if (d) {
      EXPECT_EQ(d->itemRequiredLevel, level) << d->itemName;
      ++shown;
    }
  EXPECT_GE(shown, 1);
  // A level that unlocks nothing must empty the slots, or the items of the previous level would
  // stay on show.
  levelUp().CheckUnlockedSkinItemsLevelUPMenu(100000);
  for (const ItemData* d : levelUp().unlockedSkinSlots) EXPECT_EQ(d, nullptr);
}

// With XP already at the last threshold the match adds none, the bar stays full and no level-up
// opens. The level shown is the number of thresholds, one more than the stored index.
TEST_F(EndMenuTest, XpStopsAtTheTopThreshold) {
  const auto& t = gm().levelXPValues;
  prefs.SetInt("XP", t.back());
  gm().lastPlayerLevel = static_cast<int>(t.size()) - 1;
  EndMatch(60000, 10, 300.f);
  EXPECT_EQ(prefs.GetInt("XP"), t.back());
  FinishXp();
  EXPECT_FLOAT_EQ(end().rewardLevelXPSliderEndMenu.value, end().rewardLevelXPSliderEndMenu.maxValue)
      << "the bar stays full";
  EXPECT_EQ(end().rewardLevelValueTextEndMenu, std::to_string(t.size()));
  EXPECT_FALSE(menuUi.IsMenuShown(MenuType::LevelUPMenu));

  // Just below the top: the XP is cut at the threshold.
  prefs.SetInt("XP", t.back() - 10);
  // The score alone is worth 6000 / 6 = 1000 XP, far more than the 10 missing, so the sum has to
  // be cut.
  EndMatch(6000, 0, 0.f);
  EXPECT_EQ(prefs.GetInt("XP"), t.back());
}

TEST_F(EndMenuTest, ADueRateUsPromptOpensAfterTheLevelUpsOfAnEndMenu) {
  const auto& t = gm().levelXPValues;
  int opened = 0;
  // Stands in for opening the prompt and counts the calls, so a prompt opened twice would fail as
  // well.
  end().openRateUs = [&] { ++opened; };
  struct Case {
    const char* name;
    int score;
    float seconds;
    bool levelUp;
    int opens;
  };
  // Due after more than 60 s alive with a score over 1000 (never rated, never declined); it opens
  // once the level-ups are paid, or after the XP count when none was gained.
  const Case cases[] = {{"due, no level", 1200, 61.f, false, 1},
                        {"due, after a level-up", 1200, 61.f, true, 1},
                        {"60 s exactly", 1200, 60.f, false, 0},
                        {"score at the bar", 1000, 100.f, true, 0}};
  // The prompt's flag and its stored answers are cleared for each case, so one already shown does
  // not hold back the next.
  for (const Case& c : cases) {
    opened = 0;
    menuUi.isShowRateUsPanel = false;
    prefs.SetInt("PopupRated", 0);
    prefs.SetInt("PopupCount", 0);
    // At the top level no match gains one.
    prefs.SetInt("XP", c.levelUp ? t[1] - 1 : t.back());
    gm().lastPlayerLevel = c.levelUp ? 0 : static_cast<int>(t.size()) - 1;
    EndMatch(c.score, 0, c.seconds);
    for (int i = 0; i < 60 * 10 && !end().buttonsPanelShown; ++i) StepFrames(1);
    // Two further frames let whatever follows the XP count come up, either the prompt or the
    // level-up menu.
    StepFrames(2);
    if (c.levelUp) {
      for (int i = 0; i < 60 * 5 && !levelUp().continueButtonShown; ++i) StepFrames(1);
      EXPECT_TRUE(levelUp().continueButtonShown) << c.name;
      // After a level-up the prompt waits for this click; without it the due case would count no
      // opening.
      levelUp().ClickContinueButtonLevelUPMenu();
    }
    EXPECT_EQ(menuUi.isShowRateUsPanel, c.opens > 0) << c.name;
    EXPECT_EQ(opened, c.opens) << c.name;
    menuUi.ClickHomeButtonEndMenu();
    gm().ChangeGameState(GameManager::GameState::Game);
  }
}

// No kills and no time alive, so the coins come from the score alone. 14395 / 4.8 rounds to 2999
// and is offered, while 14400 / 4.8 is exactly 3000 and is not. The third case has the coins but
// no video.
TEST_F(EndMenuTest, DoubleCoinIsOfferedBelow3000AndPaysTheCoinsAgain) {
  struct Case {
    int score;
    bool ready;
    bool offered;
  };
  // Coins R(score / 4.8): 14395 -> 2999, 14400 -> 3000.
  const Case cases[] = {{14395, true, true}, {14400, true, false}, {14395, false, false}};
  for (const Case& c : cases) {
    SetVideoReady(c.ready);
    EndMatch(c.score, 0, 0.f);
    EXPECT_FALSE(end().doubleCoinButtonShown) << "shown only after the XP animation";
    FinishXp();
    EXPECT_EQ(end().doubleCoinButtonShown, c.offered) << c.score << (c.ready ? " ready" : " no video");
    EXPECT_EQ(end().rewardedPanelLayoutSpacing, c.offered ? -30 : 0);
    menuUi.ClickHomeButtonEndMenu();
    gm().ChangeGameState(GameManager::GameState::Game);
  }

  qm.questSlots = {{{QuestManager::Quest{0, QuestType::EarnCoin, GameMode::FFA, QuestManager::QuestRewardType::Gem,
                                         "Earn {0}", 100000, 0, 10, false, false}}}};
  qm.Initialize();
  SetVideoReady(true);
  int requested = -1;
  std::function<void()> pay;
  // Keeps the payment callback without calling it, so the test can look at the balance between the
  // request and the reward.
  end().requestRewardedVideo = [&](int coins, std::function<void()> paid) {
    requested = coins;
    pay = std::move(paid);
  };
  EndMatch(14395, 0, 0.f);
  FinishXp();
  int coins = prefs.GetInt("Coin");
  end().ClickGetDoubleButtonEndMenu();
  EXPECT_EQ(requested, 2999);
  EXPECT_EQ(prefs.GetInt("Coin"), coins) << "nothing until the video has paid";
  ASSERT_TRUE(pay);
  pay();
  EXPECT_EQ(prefs.GetInt("Coin"), coins + 2999);
  // The panel shows the sum, 2999 + 2999 = 5998, while the balance grows by the second 2999 only.
  // The coin quest counts both halves.
  EXPECT_EQ(end().earnedCoinValueTextEndMenu, "5.998");
  EXPECT_FALSE(end().doubleCoinButtonShown);
  EXPECT_EQ(end().rewardedPanelLayoutSpacing, 0);
  EXPECT_EQ(qm.currentQuests[0].currentReachValue, 2999 + 2999);
  pay();  // a second success pays nothing more
  EXPECT_EQ(prefs.GetInt("Coin"), coins + 2999);
}

// The killer's name matters only for Eaten, and a blank name counts as none, so a single space
// gives the same text as an empty one.
TEST_F(EndMenuTest, TheEndTextNamesHowTheMatchEnded) {
  struct Case {
    Reason reason;
    const char* killer;
    const char* text;
  };
  const Case cases[] = {
      {Reason::Eaten, "Munchy", "EATEN BY Munchy!"},  {Reason::Eaten, " ", "YOU WERE EATEN!"},
      {Reason::Eaten, "", "YOU WERE EATEN!"},         {Reason::DangerZone, "", "THE DANGER ZONE GOT YOU!"},
      {Reason::ArenaClosed, "", "THE ARENA CLOSED!"}, {Reason::Won, "", "YOU WON!"},
      {Reason::Exit, "", "YOU LEFT THE MATCH"},       {Reason::ConnectionLost, "", "CONNECTION LOST"},
  };
  for (const Case& c : cases) {
    gm().lastEndReason = c.reason;
    gm().lastKillerName = c.killer;
    EXPECT_EQ(end().EndText(), c.text);
  }
}

// The cases fix which cause wins when several apply. A killer comes before a closing arena, and
// first place in a closing battle royale is a win where third place is a closed arena. Without a
// killer, an exit or a closing, battle royale means the danger zone, and in Tag the reason left is
// a lost connection.
TEST_F(EndMenuTest, TheEndReasonFollowsTheDeath) {
  PlayerController* bot = gm().playerList[3];
  bot->playerName = "Chomper";
  struct Case {
    GameMode mode;
    bool killer, exit, closing;
    int place;
    Reason reason;
  };
  const Case cases[] = {
      {GameMode::FFA, true, false, false, 0, Reason::Eaten},
      {GameMode::BattleRoyale, true, false, true, 4, Reason::Eaten},
      {GameMode::FFA, false, true, false, 0, Reason::Exit},
      {GameMode::BattleRoyale, false, false, true, 1, Reason::Won},
      {GameMode::BattleRoyale, false, false, true, 3, Reason::ArenaClosed},
      {GameMode::Teams, false, false, true, 0, Reason::ArenaClosed},
      {GameMode::BattleRoyale, false, false, false, 7, Reason::DangerZone},
      {GameMode::Tag, false, false, false, 0, Reason::ConnectionLost},
  };
  for (const Case& c : cases) {
    gm().currentGameMode = c.mode;
    gm().isClosingArena = c.closing;
    hud.isExit = c.exit;
    GameManager::EndGameInfo info;
    info.killerAI = c.killer ? bot : nullptr;
    info.battleRoyalePos = c.place;
    gm().RecordEndReason(info);
    EXPECT_EQ(gm().lastEndReason, c.reason)
        << static_cast<int>(c.mode) << " killer " << c.killer << " place " << c.place;
    // Without a killer the name must be empty again, so the Chomper of an earlier case does not
    // stay in the record.
    EXPECT_EQ(gm().lastKillerName, c.killer ? "Chomper" : "");
  }
  // The flags are put back so the fixture is torn down without an exit or a closing still pending.
  hud.isExit = false;
  gm().isClosingArena = false;
}

}  // namespace
}  // namespace mu::testing
