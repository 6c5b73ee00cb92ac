// The daily bonus, the spin wheel and the shop on the whole game, with the device clock in the
// test's hands: the streak over days, gaps and a clock set back; the free spin's countdown, the
// sectors and the jackpot; the packs for gems.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "flows/game_flow.h"
#include "support/tap.h"
#include "meta/currency_bar_view.h"
#include "meta/daily_bonus_menu_view.h"
#include "meta/flying_currencies.h"
#include "meta/main_menu_view.h"
#include "meta/meta_menu_tables.h"
#include "meta/not_enough_panel_view.h"
#include "meta/reward_panel_view.h"
#include "meta/shop_menu_view.h"
#include "meta/spin_wheel_menu_view.h"
#include "platform/format.h"
#include "platform/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_text.h"

namespace mu::testing {
namespace {

using Menu = MenuUIManager::MenuType;
using Earn = MenuUIManager::EarnType;
// Plays the daily bonus, the spin wheel and the shop through the real menus and checks the stored
// profile, the texts and the layout. Two times run side by side: unixNow is the device clock that
// the streak and the free spin measure, and it moves when a test moves it, while StepSeconds
// advances the game's frames, animations and repeating checks. A typical test boots, shifts the
// clock, reopens the home menus so the bonus check runs, taps a button and reads the profile.
// Rewarded videos are finished by hand, which shows what is paid before and after.
constexpr double kHour = 3600;

// The views are built in the constructor, before a test calls Boot, and Boot is left to each test
// so that it can prepare the profile first.
class DailyWheelShopTest : public GameFlow {
 protected:
  DailyWheelShopTest() : localization(DefaultDataDir()) {
    localization.SetLanguage("English");
    canvas.SetScreenSize(1920, 1080);
    world.menus->localization = &localization;
    world.menus->mutableLocalization = &localization;
    world.menus->BuildViews(&canvas);
    // The device clock stands still unless the test moves it; a day at 10:00:00 local time.
    services->clock->source = [this] { return unixNow; };
    // The clock source is installed by now, so this reads the fixed start time as local time. The
    // shift below then gives 10:00:00 in whatever time zone the test runs: a start at 13:20:00
    // moves by 36000 - 48000 = -12000 seconds.
    const DateTime d = DateTime::Now();
    unixNow += 10 * kHour - (d.hour * kHour + d.minute * 60 + d.second);
  }
  void SetUp() override {
    GameFlow::SetUp();
    prefs.DeleteKey("Last_PlayedTime");  // a fresh profile: no claim yet
  }
  MenuUIManager& menus() { return *world.menus; }
  void Tap(UIRect* w) { TapThroughHitTest(canvas, w); }
  // The menus come back home as from the end menu: the daily-bonus check runs.
  void ComeBackHome() {
    // Last is the end marker of the menu types and not a menu, so the loop stops before it.
    for (int m = 0; m < static_cast<int>(Menu::Last); ++m) menus().HideMenu(static_cast<Menu>(m));
    menus().InitMainMenu();
  }
  // Negative hours set the clock back. No frames are run, so a label on screen keeps its old text
  // until the test steps.
  void Later(double hours) { unixNow += hours * kHour; }
  // Marks of the tiles: 'F' framed, 'C' collected, '.' neither.
  std::string Marks() {
    std::string s;
    const DailyBonusMenuView& v = *menus().dailyBonusMenuView;
    for (size_t d = 0; d < menus().spawnedItemsDailyBonusMenu.size(); ++d) {
      const auto& t = menus().spawnedItemsDailyBonusMenu[d];
      EXPECT_EQ(v.tiles[d].frame->activeSelf(), t.frame);
      EXPECT_EQ(v.tiles[d].clearDayPanel->activeSelf(), t.clearDay);
      s += t.frame ? 'F' : t.clearDay ? 'C' : '.';
    }
    return s;
  }
  bool DailyShown() { return menus().IsMenuShown(Menu::DailyBonusMenu); }
  void Claim() {
    StepSeconds(0.5);
    Tap(menus().dailyBonusMenuView->claimButtonDailyBonusMenu);
  }

  // Read by the clock source through the captured fixture, so assigning it takes effect at once
  // for every later time query.
  double unixNow = 1'800'000'000;
  Localization localization;
  UICanvas canvas{"Canvas"};
};

TEST_F(DailyWheelShopTest, TheStreakGoesOnAfterOneWholeDayAndStartsAgainAfterTwo) {
  Boot();
  // First launch: day 1 framed, the rest plain.
  ASSERT_TRUE(DailyShown());
  EXPECT_FALSE(menus().IsMenuShown(Menu::MainMenu));
  EXPECT_EQ(Marks(), "F......");
  EXPECT_EQ(menus().dailyBonusMenuView->tiles[0].dayText->text, "Day 1");
  EXPECT_EQ(menus().dailyBonusMenuView->tiles[0].valueText->text, "500");
  Claim();
  EXPECT_FALSE(DailyShown());
  EXPECT_TRUE(menus().IsMenuShown(Menu::MainMenu));
  EXPECT_EQ(prefs.GetInt("Coin"), 500);
  // The profile holds the day to claim next, not the day just claimed.
  EXPECT_EQ(prefs.GetInt("CurrentDayValue"), 2);
  EXPECT_EQ(prefs.GetString("Last_PlayedTime"), FormatDateEnUS(DateTime::Now())) << "en-US text of the claim";
  EXPECT_EQ(prefs.GetString("Last_PlayedTime").find("10:00:00 AM") != std::string::npos, true);
  EXPECT_EQ(menus().flyingCurrencies->Flying(), 8) << "coins fly from the tile into the bar";
  EXPECT_EQ(menus().currencyBar->coinValueTextInfoPanel->text, "500");

  struct Step {
    double hoursAfterClaim;
    bool offered;
    const char* marks;
  };
  // After the claim at 10:00: 23 h nothing, 25 h day 2 (day 1 collected).
  for (const Step& s : {Step{23, false, ""}, Step{25, true, "CF....."}}) {
    SCOPED_TRACE(s.hoursAfterClaim);
    // Both steps are measured from the same claim. Nothing is claimed inside the loop, so putting
    // the clock back is enough to undo a step.
    const double at = unixNow;
    Later(s.hoursAfterClaim);
    ComeBackHome();
    EXPECT_EQ(DailyShown(), s.offered);
    // Home and the bonus menu exclude each other: the offer takes the place of the main menu.
    EXPECT_EQ(menus().IsMenuShown(Menu::MainMenu), !s.offered);
    if (s.offered) {
      EXPECT_EQ(Marks(), s.marks);
    }
    // Back to the time of the claim, so the next offset does not add to this one.
    unixNow = at;
  }
  // 49 h after the claim: the streak starts again, day 1 framed and nothing collected.
  Later(49);
  ComeBackHome();
  ASSERT_TRUE(DailyShown());
  EXPECT_EQ(Marks(), "F......");
  // The restart is stored as soon as the menus open, before anything is claimed.
  EXPECT_EQ(prefs.GetInt("CurrentDayValue"), 1);
  Claim();
  EXPECT_EQ(prefs.GetInt("Coin"), 1000) << "day 1 pays again";
}

TEST_F(DailyWheelShopTest, AfterTheLastDayTheLastTilePaysEveryDay) {
  Boot();
  const auto& prices = menus().dailyBonusPricesDailyBonusMenu;
  ASSERT_EQ(prices.size(), 7u);
  // Gems start from whatever the profile holds, coins from zero; each day adds to one of the two.
  int coins = 0, gems = prefs.GetInt("Gem");
  for (int day = 1; day <= 10; ++day) {
    SCOPED_TRACE(day);
    if (day > 1) {
      // Just over one whole day, so the bonus is due and the streak holds. Over the ten days the
      // claim time drifts by 4.5 hours, which does no harm because the time since the last claim
      // is what counts.
      Later(24.5);
      ComeBackHome();
    }
    ASSERT_TRUE(DailyShown());
    // From day 7 on the index stays at 6: day 9 gives min(9, 7) - 1 = 6.
    const size_t tile = static_cast<size_t>(std::min(day, 7) - 1);
    EXPECT_TRUE(menus().spawnedItemsDailyBonusMenu[tile].frame);
    Claim();
    (prices[tile].itemType == DailyBonusItemType::Gem ? gems : coins) += prices[tile].price;
    EXPECT_EQ(prefs.GetInt("Coin"), coins);
    EXPECT_EQ(prefs.GetInt("Gem"), gems);
    // Both currencies are checked along with the stored day, so a tile paid in the wrong currency
    // fails as well.
    EXPECT_EQ(prefs.GetInt("CurrentDayValue"), day + 1) << "the stored day grows without limit";
  }
  EXPECT_EQ(menus().GetCurrentDayValue(), 7) << "readers cap it at the last day";
}

TEST_F(DailyWheelShopTest, ADoubledClaimPaysTwiceAndTheNextPaysSingle) {
  // Day 7 pays 50 gems; the streak is on its last day.
  Boot();
  ASSERT_EQ(menus().dailyBonusPricesDailyBonusMenu[6].itemType, DailyBonusItemType::Gem);
  ASSERT_EQ(menus().dailyBonusPricesDailyBonusMenu[6].price, 50);
  // A real claim leaves a valid date in the profile, which the jump to day 7 below needs to count
  // as a streak.
  Claim();  // day 1
  // Skips the days between by writing the stored day directly.
  prefs.SetInt("CurrentDayValue", 7);
  prefs.SetInt("Gem", 0);
  SetRewardedVideoReady(true);
  Later(24.5);
  ComeBackHome();
  ASSERT_TRUE(DailyShown());
  StepSeconds(0.6);
  DailyBonusMenuView& v = *menus().dailyBonusMenuView;
  EXPECT_TRUE(v.doubleButtonDailyBonusMenu->interactable);
  EXPECT_FALSE(v.doubleButtonUnAvailablePanelDailyBonusMenu->activeSelf());
  Tap(v.doubleButtonDailyBonusMenu);
  // The tap starts a video of this type; the claim itself waits until the video has finished.
  EXPECT_EQ(world.ads->currentVideoAdType, AdsManager::VideoAdType::DoubleDailyBonus);
  EXPECT_EQ(prefs.GetInt("Gem"), 0) << "nothing before the video pays";
  FinishVideo(true);
  // Twice the 50 gems of day 7.
  EXPECT_EQ(prefs.GetInt("Gem"), 100);
  // Left set, the flag would double the next ordinary claim too.
  EXPECT_FALSE(menus().isDoubleDailyBonus);
  EXPECT_TRUE(menus().IsMenuShown(Menu::MainMenu));
  Later(24.5);
  ComeBackHome();
  ASSERT_TRUE(DailyShown());
  Claim();
  // 100 from the doubled claim plus a single 50; the stored day is past 7 by now and still pays
  // the last tile.
  EXPECT_EQ(prefs.GetInt("Gem"), 150) << "the next claim pays single";
  // Without a video the double button is off with its mark.
  SetRewardedVideoReady(false);
  Later(24.5);
  ComeBackHome();
  StepSeconds(0.6);
  // The button and its mark are checked as a pair, since one could change without the other.
  EXPECT_FALSE(v.doubleButtonDailyBonusMenu->interactable);
  EXPECT_TRUE(v.doubleButtonUnAvailablePanelDailyBonusMenu->activeSelf());
}

TEST_F(DailyWheelShopTest, AClockSetBackADayRestartsTheStreakAndBy23HoursChangesNothing) {
  Boot();
  Claim();
  Later(25);
  ComeBackHome();
  Claim();  // day 2 taken
  // Two claims made, so day 3 is next. A value other than 1 lets a restart be told apart from no
  // change.
  ASSERT_EQ(prefs.GetInt("CurrentDayValue"), 3);
  struct Case {
    double hoursBack;
    bool restarts;
  };
  // One whole day back is the limit: 23 hours are tolerated and leave the streak alone, 24 already
  // restart it.
  for (const Case& c : {Case{23, false}, Case{24, true}, Case{72, true}}) {
    SCOPED_TRACE(c.hoursBack);
    const double at = unixNow;
    // Kept with the clock because a restart rewrites the stored streak, and every case must begin
    // from the same claim.
    const std::string stored = prefs.GetString("Last_PlayedTime");
    Later(-c.hoursBack);
    ComeBackHome();
    EXPECT_EQ(DailyShown(), c.restarts);
    EXPECT_EQ(prefs.GetInt("CurrentDayValue"), c.restarts ? 1 : 3);
    if (c.restarts) {
      EXPECT_EQ(Marks(), "F......");
    }
    // Undo for the next case.
    prefs.SetInt("CurrentDayValue", 3);
    prefs.SetString("Last_PlayedTime", stored);
    unixNow = at;
  }
  // A stored date that does not read (a damaged profile) restarts the streak instead of failing.
  for (const char* bad : {"garbage", "13/45/2026 9:00:00 AM", "2026-12-24T10:00:00"}) {
    SCOPED_TRACE(bad);
    // The clock is back at the moment of the last claim, when a readable date would offer nothing.
    // The menu therefore appears because of the bad text alone.
    prefs.SetString("Last_PlayedTime", bad);
    // Any day but 1 would do; it makes the reset visible.
    prefs.SetInt("CurrentDayValue", 4);
    ComeBackHome();
    EXPECT_TRUE(DailyShown());
    EXPECT_EQ(prefs.GetInt("CurrentDayValue"), 1);
  }
}

TEST_F(DailyWheelShopTest, AClaimSchedulesTheDailyReminderAndTheGiftTileShowsTheTimeToTheNext) {
  Boot();
  Claim();
  EXPECT_EQ(menus().requestedReminders, std::vector<int>{static_cast<int>(GameManager::LocalNotifType::DailyBonus)});
  // The gift tile after today's claim: the streak, no claim, the time left, a way back.
  Later(1.5);
  StepSeconds(0.5);
  Tap(menus().mainMenuView->dailyBonusButton);
  ASSERT_TRUE(DailyShown());
  DailyBonusMenuView& v = *menus().dailyBonusMenuView;
  EXPECT_FALSE(v.claimButtonDailyBonusMenu->activeSelf());
  EXPECT_EQ(Marks(), "CF.....");
  // The claim was at 10:00 and it is 11:30 now, so 24:00 - 1:30 remains.
  EXPECT_EQ(v.nextTimeText->text, "NEXT BONUS IN 22:30:00");
  // One second on the device clock. The frames stepped next give the label time to refresh, but do
  // not change the time left.
  Later(1.0 / 3600);
  StepSeconds(1.05);
  EXPECT_EQ(v.nextTimeText->text, "NEXT BONUS IN 22:29:59");
  const int coins = prefs.GetInt("Coin");
  // Calls the handler directly, because the button is hidden and cannot be tapped. The handler has
  // to refuse by itself.
  menus().ClickClaimButtonDailyBonusMenu();
  EXPECT_EQ(prefs.GetInt("Coin"), coins) << "nothing to claim from the streak view";
  StepSeconds(0.5);
  Tap(v.backButton);
  EXPECT_TRUE(menus().IsMenuShown(Menu::MainMenu));
  // Still the one reminder from the claim; opening the streak view and the refused claim ask for
  // no other.
  EXPECT_EQ(menus().requestedReminders.size(), 1u);
}

// --- Spin wheel ---

TEST_F(DailyWheelShopTest, TheFreeSpinCountsDownEightHoursAndAVideoSpinLeavesItAlone) {
  Boot();
  // Goes to the main menu without claiming, so the reminder list below holds nothing but the
  // wheel's.
  menus().HideMenu(Menu::DailyBonusMenu);
  menus().ShowMenu(Menu::MainMenu);
  // 12:00:00.
  Later(2);
  StepSeconds(0.5);
  Tap(menus().mainMenuView->spinWheelButton);
  ASSERT_TRUE(menus().IsMenuShown(Menu::SpinWheelMenu));
  SpinWheelMenuView& v = *menus().spinWheelMenuView;
  EXPECT_EQ(v.freeSpinButtonValueTextSpinWheelMenu->text, "FREE SPIN") << "the first launch";
  EXPECT_TRUE(v.freeSpinButtonSpinWheelMenu->interactable);
  StepSeconds(0.5);
  // The free spin's eight hours count from here, and the end of the test sets the clock relative
  // to it.
  const double spinAt = unixNow;
  Tap(v.freeSpinButtonSpinWheelMenu);
  EXPECT_TRUE(menus().isSpinningSpinWheel);
  EXPECT_EQ(prefs.GetInt("GA_SpinWheelCounter"), 1);
  EXPECT_EQ(menus().sentSpinCounters, std::vector<std::string>{"1"});
  EXPECT_EQ(menus().requestedReminders, std::vector<int>{static_cast<int>(GameManager::LocalNotifType::SpinWheel)});
  // The time is stored when the spin starts, not when it ends.
  EXPECT_TRUE(prefs.GetString("LastTime_SpinWheel").find("12:00:00 PM") != std::string::npos);
  // 12:00:01: 07:59:58 and disabled.
  Later(1.0 / 3600);
  StepSeconds(1.05);
  // The label runs one second under the time left: after one second 07:59:59 remain and it shows
  // 07:59:58. This is also why it reads 00:00:00 for the last second of waiting.
  EXPECT_EQ(v.freeSpinButtonValueTextSpinWheelMenu->text, "07:59:58");
  EXPECT_FALSE(v.freeSpinButtonSpinWheelMenu->interactable);
  // While spinning: no back, no spin buttons.
  EXPECT_FALSE(v.backButtonSpinWheelMenu->interactable);
  EXPECT_FALSE(v.buttonsPanelSpinWheelMenu->activeSelf());
  // A spin lasts at most 8.5 s after a start delay of 0.5 s, so 9.1 s is enough for any draw.
  StepSeconds(9.1);
  EXPECT_FALSE(menus().isSpinningSpinWheel);
  EXPECT_TRUE(menus().IsPanelShown(menus().rewardPanel));
  EXPECT_TRUE(v.buttonsPanelSpinWheelMenu->activeSelf());
  StepSeconds(0.5);
  Tap(menus().rewardPanelView->collectButton);
  StepSeconds(2);
  // A video spin: the free timer keeps its time.
  SetRewardedVideoReady(true);
  StepSeconds(0.6);
  // Taken before the video spin, to show that this kind of spin does not write the free spin's
  // start time.
  const std::string stored = prefs.GetString("LastTime_SpinWheel");
  Tap(v.videoAdsButtonSpinWheelMenu);
  EXPECT_EQ(world.ads->currentVideoAdType, AdsManager::VideoAdType::SpinWheel);
  // Tapping must not turn the wheel yet, as an abandoned video would otherwise still give a prize.
  EXPECT_FALSE(menus().isSpinningSpinWheel) << "the spin waits for the video";
  FinishVideo(true);
  EXPECT_TRUE(menus().isSpinningSpinWheel);
  EXPECT_EQ(prefs.GetString("LastTime_SpinWheel"), stored);
  EXPECT_EQ(prefs.GetInt("GA_SpinWheelCounter"), 1) << "only free spins count";
  StepSeconds(9.1);
  // 19:59:59 still waits (00:00:00 left); 20:00:00 is free again.
  unixNow = spinAt + 8 * kHour - 1;
  StepSeconds(1.05);
  EXPECT_EQ(v.freeSpinButtonValueTextSpinWheelMenu->text, "00:00:00");
  EXPECT_FALSE(v.freeSpinButtonSpinWheelMenu->interactable);
  unixNow = spinAt + 8 * kHour;
  StepSeconds(1.05);
  EXPECT_EQ(v.freeSpinButtonValueTextSpinWheelMenu->text, "FREE SPIN");
  EXPECT_TRUE(v.freeSpinButtonSpinWheelMenu->interactable);
  EXPECT_NE(FormatDateEnUS(DateTime::Now()).find("8:00:00 PM"), std::string::npos) << FormatDateEnUS(DateTime::Now());
  // Leaving the menu stops both checks.
  menus().ClickBackButton(static_cast<int>(Menu::SpinWheelMenu));
  EXPECT_FALSE(menus().IsInvoking("CheckSpinWheelRealTime"));
  EXPECT_FALSE(menus().IsInvoking("CheckSpinWheelVideoAds"));
}

TEST_F(DailyWheelShopTest, EveryAnglePaysItsSectorWithBoundariesToTheSectorThatStartsThere) {
  Boot();
  struct Case {
    float z;
    SpinWheelPrizeType type;
    int amount;
  };
  using P = SpinWheelPrizeType;
  // A sector holds its first angle but not its last: 56 already pays coins and 124 gems. The first
  // XP sector runs through zero, from 348 round to 56, so 0 and 360 must both find it.
  const Case cases[] = {{10, P::XP, 1500},   {350, P::XP, 1500},   {0, P::XP, 1500},     {348, P::XP, 1500},
                        {55.5f, P::XP, 1500}, {56, P::Coin, 1500},  {100, P::Coin, 1500}, {124, P::Gem, 30},
                        {169, P::Gem, 30},   {170, P::XP, 3000},   {214, P::XP, 3000},   {215, P::Coin, 3000},
                        {259, P::Coin, 3000}, {260, P::Jackpot, 0}, {270, P::Jackpot, 0}, {279, P::Jackpot, 0},
                        {280, P::Gem, 15},   {300, P::Gem, 15},    {347, P::Gem, 15},    {360, P::XP, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    const SpinWheelSector* s = SectorAtAngle(menus().spinWheelSectors, c.z);
    // Stops the test before a null sector is read.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->type, c.type);
    // The jackpot has no fixed amount in the table; it is drawn when it is paid.
    if (c.type != P::Jackpot) {
      EXPECT_EQ(s->amount, c.amount);
    }
  }
  // Paying: coins and gems to the profile and the reward panel; XP capped at the last threshold.
  prefs.SetInt("Coin", 0);
  prefs.SetInt("Gem", 0);
  prefs.SetInt("XP", 0);
  menus().SpinWheelPrize(300);
  EXPECT_EQ(prefs.GetInt("Gem"), 15);
  EXPECT_EQ(menus().currentEarnedTypeRewardPanel, Earn::Gem);
  EXPECT_EQ(menus().rewardPanelView->earnTextRewardPanel->text, "+15");
  menus().SpinWheelPrize(10);
  EXPECT_EQ(prefs.GetInt("XP"), 1500);
  EXPECT_EQ(menus().currentEarnedTypeRewardPanel, Earn::XP);
  const int top = gm().levelXPValues.back();
  // Starting at the top or 100 below it, a full 1500 would go past the last threshold. The cap has
  // to shorten the prize in one case and drop it in the other.
  for (int start : {top, top - 100}) {
    prefs.SetInt("XP", start);
    menus().SpinWheelPrize(350);
    EXPECT_EQ(prefs.GetInt("XP"), top) << "never above the last level's threshold";
  }
  // Closing an XP reward runs the level-up check for the wheel's menu.
  std::vector<Menu> checked;
  // Replaces the hook with a recorder, so the test sees which menu the check is asked for.
  menus().checkLevelUp = [&](Menu m) { checked.push_back(m); };
  // The wheel's menu has to be open, because the check is told which menu the reward came from.
  menus().ShowMenu(Menu::SpinWheelMenu);
  menus().SpinWheelPrize(10);
  StepSeconds(0.5);
  Tap(menus().rewardPanelView->collectButton);
  EXPECT_EQ(checked, std::vector<Menu>{Menu::SpinWheelMenu});
}

TEST_F(DailyWheelShopTest, TheJackpotPaysEveryTierAndKindAtTheTablesOdds) {
  Boot();
  // 600 jackpots: each of the nine (tier, kind) outcomes near its probability.
  std::map<std::pair<int, int>, int> seen;  // (kind, amount)
  const int n = 600;
  prefs.SetInt("XP", 0);
  for (int i = 0; i < n; ++i) {
    const int coins = prefs.GetInt("Coin"), gems = prefs.GetInt("Gem");
    // XP starts from zero each round, which keeps it away from the cap and makes the stored value
    // equal to the prize.
    prefs.SetInt("XP", 0);
    menus().SpinWheelPrize(270);
    // The currency that changed tells the kind. If neither coins nor gems moved, the prize must
    // have been XP.
    if (prefs.GetInt("Coin") != coins) ++seen[{1, prefs.GetInt("Coin") - coins}];
    else if (prefs.GetInt("Gem") != gems) ++seen[{2, prefs.GetInt("Gem") - gems}];
    else ++seen[{0, prefs.GetInt("XP")}];
  }
  const double tier[3] = {0.65, 0.25, 0.10};
  const int amounts[3][3] = {{6000, 10000, 15000}, {6000, 10000, 15000}, {60, 100, 150}};  // [kind][tier]
  const double kindOdds[3] = {0.35, 0.35, 0.30};  // XP w < .35, coins w >= .65, gems between
  int total = 0;
  for (int k = 0; k < 3; ++k)
    for (int t = 0; t < 3; ++t) {
      // An outcome that never came up reads as zero here instead of failing the lookup.
      const int count = seen[{k, amounts[k][t]}];
      total += count;
      // Tier and kind are drawn independently, so their odds multiply: 600 x 0.65 x 0.35 = 136.5
      // for the small XP prize.
      const double expected = n * tier[t] * kindOdds[k];
      // The tolerance follows the spread of a random count: 4 x sqrt(136.5) + 5 is about 52. The
      // extra 5 leaves room for the rare outcomes.
      EXPECT_NEAR(count, expected, 4 * std::sqrt(expected) + 5) << "kind " << k << " tier " << t;
    }
  // An amount outside the table is counted in the map but not in this sum, so it would make the
  // total fall short.
  EXPECT_EQ(total, n) << "nothing else is ever paid";
}

TEST_F(DailyWheelShopTest, ASpinTurnsOneThousandToFourteenNinetyDegreesAndPaysTheSectorUnderThePointer) {
  Boot();
  menus().HideMenu(Menu::DailyBonusMenu);
  menus().ShowMenu(Menu::MainMenu);
  menus().ClickSpinWheelButton();
  SpinWheelMenuView& v = *menus().spinWheelMenuView;
  std::set<int> starts;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    // With all three at zero, their sum after the spin is exactly what this spin paid.
    prefs.SetInt("Coin", 0);
    prefs.SetInt("Gem", 0);
    prefs.SetInt("XP", 0);
    // Called directly, so twelve spins in a row need neither the free timer nor a video.
    menus().RotateSpinWheel();
    // Read before any frame is stepped, while the wheel still stands at its random start angle.
    const float start = v.WheelAngle();
    starts.insert(static_cast<int>(start));
    EXPECT_EQ(start, std::floor(start)) << "a whole-degree start";
    EXPECT_GE(menus().lastSpinDegreesSpinWheel, 1000);
    EXPECT_LE(menus().lastSpinDegreesSpinWheel, 1490);
    // The turn is a multiple of ten degrees; with a whole-degree start the wheel also stops on a
    // whole degree.
    EXPECT_EQ(menus().lastSpinDegreesSpinWheel % 10, 0);
    EXPECT_GE(menus().lastSpinSecondsSpinWheel, 6.f);
    EXPECT_LE(menus().lastSpinSecondsSpinWheel, 8.5f);
    // Out-exponential: most of the turn in the first second of motion; the pointer shakes meanwhile.
    StepSeconds(0.5 + 1.0);
    EXPECT_NE(v.spinArrowSpinWheelMenu->transform.localEulerAngles().z, 0.f);
    // The rest of the turn and a little more: one second of it has passed, the start delay not
    // included.
    StepSeconds(menus().lastSpinSecondsSpinWheel - 1.0 + 0.1);
    EXPECT_FALSE(menus().isSpinningSpinWheel);
    const float end = v.WheelAngle();
    // The full turns drop out: 120 + 1490 = 1610, less four turns, leaves 170. The tolerance
    // covers float error in the rotation.
    EXPECT_NEAR(end, std::fmod(start + static_cast<float>(menus().lastSpinDegreesSpinWheel), 360.f), 0.02f);
    const SpinWheelSector* s = SectorAtAngle(menus().spinWheelSectors, end);
    ASSERT_TRUE(s);
    const int paid = prefs.GetInt("Coin") + prefs.GetInt("Gem") + prefs.GetInt("XP");
    if (s->type != SpinWheelPrizeType::Jackpot) {
      EXPECT_EQ(paid, s->amount);
    } else {
      // The smallest jackpot is 60 gems; the kind and tier odds have their own test.
      EXPECT_GE(paid, 60);
    }
    EXPECT_EQ(v.spinArrowSpinWheelMenu->transform.localEulerAngles().z, 0.f) << "the pointer settles";
    // Hidden without tapping collect, so the next spin starts without the panel in the way.
    menus().HidePanel(menus().rewardPanel);
    StepSeconds(0.3);
  }
  // The starts are random, so repeats are allowed; more than six different ones in twelve spins
  // rules out a fixed start.
  EXPECT_GT(starts.size(), 6u) << "random starts";
}

TEST_F(DailyWheelShopTest, TheWheelsArtPutsEachSectorUnderThePointerAtItsAngles) {
  Boot();
  SpinWheelMenuView& v = *menus().spinWheelMenuView;
  const auto& sectors = menus().spinWheelSectors;
  // Wedge i is drawn for sector i, so the comparison by index below needs equal counts.
  ASSERT_EQ(v.wedges.size(), sectors.size());
  // A wedge covers `fillAmount` of the circle clockwise from the top, turned counter-clockwise by its
  // rotation; with the wheel turned by z, the pointer (at the top) sees the wheel's clockwise angle z.
  for (int z = 0; z < 360; ++z) {
    int under = -1;
    for (size_t i = 0; i < v.wedges.size(); ++i) {
      // Turns the counter-clockwise rotation into a clockwise start angle: a rotation of 304
      // begins at 56. The outer fmod turns 360 into 0 for an unrotated wedge.
      const float begin = std::fmod(360.f - v.wedges[i]->transform.localEulerAngles().z, 360.f);
      const float len = v.wedges[i]->fillAmount * 360.f;
      // How far the pointer is into the wedge. Adding 720 keeps the value positive before fmod: z
      // = 10 in a wedge from 348 gives 382, which is 22.
      const float rel = std::fmod(static_cast<float>(z) - begin + 720.f, 360.f);
      // The small margin gives a shared edge to the wedge that starts there, as the sector table
      // does, despite float error.
      if (rel + 0.01f >= 0 && rel < len - 0.01f) under = static_cast<int>(i);
    }
    ASSERT_GE(under, 0) << z;
    // Compares addresses, since two sectors could pay alike and still be different entries.
    EXPECT_EQ(&sectors[static_cast<size_t>(under)], SectorAtAngle(sectors, static_cast<float>(z))) << z;
  }
}

// --- Shop ---

TEST_F(DailyWheelShopTest, APackCostsItsGemsAndPaysItsCoinsThroughTheRewardPanel) {
  Boot();
  menus().HideMenu(Menu::DailyBonusMenu);
  menus().ShowMenu(Menu::MainMenu);
  StepSeconds(0.5);
  Tap(menus().mainMenuView->shopButton);
  ASSERT_TRUE(menus().IsMenuShown(Menu::ShopMenu));
  ShopMenuView& v = *menus().shopMenuView;
  // Guards the fixed card indexes used below.
  ASSERT_EQ(v.cards.size(), menus().shopItemsShopMenu.size());
  EXPECT_EQ(v.cards[0].itemValueText->text, "5.000");
  EXPECT_EQ(v.cards[0].itemPriceText->text, "50");
  EXPECT_EQ(v.cards[4].itemValueText->text, "160.000");
  EXPECT_EQ(v.cards[4].itemPriceText->text, "900") << "prices in plain digits";
  // Exactly the price: the purchase leaves 0 gems; 5.000 coins in the panel, the bar at once.
  prefs.SetInt("Gem", 50);
  prefs.SetInt("Coin", 1234);
  // Earlier sounds may have been counted already, so the purchase is checked as one more than
  // this.
  const int purchases = world.audio->soundCounts[static_cast<size_t>(AudioManager::SoundType::Purchase)];
  StepSeconds(0.5);
  Tap(v.cards[0].buyButton);
  EXPECT_EQ(prefs.GetInt("Gem"), 0);
  EXPECT_EQ(menus().currencyBar->gemValueTextInfoPanel->text, "0");
  // The 1234 already owned plus the pack's 5000. The coins are stored at the purchase, before the
  // reward is collected.
  EXPECT_EQ(prefs.GetInt("Coin"), 6234);
  EXPECT_EQ(world.audio->soundCounts[static_cast<size_t>(AudioManager::SoundType::Purchase)], purchases + 1);
  EXPECT_TRUE(menus().IsPanelShown(menus().rewardPanel));
  EXPECT_EQ(menus().rewardPanelView->earnTextRewardPanel->text, "+5.000");
  StepSeconds(0.5);
  Tap(menus().rewardPanelView->collectButton);
  EXPECT_EQ(menus().currencyBar->coinValueTextInfoPanel->text, "6.234");
  EXPECT_EQ(menus().flyingCurrencies->Flying(), 8);
  StepSeconds(2);
  // One gem short: the not-enough panel for gems, nothing spent.
  prefs.SetInt("Gem", 99);
  Tap(v.cards[1].buyButton);
  EXPECT_EQ(prefs.GetInt("Gem"), 99);
  EXPECT_EQ(prefs.GetInt("Coin"), 6234);
  EXPECT_TRUE(menus().IsPanelShown(menus().notEnoughPanel));
  EXPECT_EQ(menus().notEnoughPanelView->headerTextNotEnoughPanel->text, "NOT ENOUGH GEM");
  // The panel keeps the menu it was opened from.
  EXPECT_EQ(menus().currentItemsMenuType, Menu::ShopMenu);
  // Its free button leads from the shop to the wheel.
  StepSeconds(0.5);
  Tap(menus().notEnoughPanelView->freeButton);
  EXPECT_TRUE(menus().IsMenuShown(Menu::SpinWheelMenu));
  EXPECT_FALSE(menus().IsMenuShown(Menu::ShopMenu));
}

TEST_F(DailyWheelShopTest, OpeningTheShopShowsTheFirstCardsWhereverTheLastVisitLeftIt) {
  Boot();
  menus().HideMenu(Menu::DailyBonusMenu);
  menus().ShowMenu(Menu::MainMenu);
  menus().ClickShopButton();
  ShopMenuView& v = *menus().shopMenuView;
  canvas.SetScreenSize(1280, 720);
  // The sizes have to be worked out for the new screen before the scroll, since the scroll range
  // depends on them.
  canvas.Layout();
  // Far more than the row's length, so the position ends up at the row's limit whatever the width
  // of the cards.
  v.shopScrollRectShopMenu->ScrollBy({-5000, 0});
  canvas.Layout();
  EXPECT_GT(v.HorizontalNormalizedPosition(), 0.9f) << "scrolled to the end";
  menus().ClickBackButton(static_cast<int>(Menu::ShopMenu));
  // From the not-enough panel's shop button this time.
  menus().ShowNotEnoughPanel(Earn::Gem, Menu::MainMenu);
  StepSeconds(0.5);
  Tap(menus().notEnoughPanelView->shopButton);
  ASSERT_TRUE(menus().IsMenuShown(Menu::ShopMenu));
  canvas.Layout();
  // Exactly the start and not merely near it, because the position is reset and not scrolled back.
  EXPECT_EQ(v.HorizontalNormalizedPosition(), 0.f);
}

// --- Layout ---

bool Inside(const UIBox& r, const UIBox& c) {
  // One unit of slack on each side, so rounding in the layout does not count as sticking out.
  return r.x >= c.x - 1 && r.y >= c.y - 1 && r.x + r.w <= c.x + c.w + 1 && r.y + r.h <= c.y + c.h + 1;
}

TEST_F(DailyWheelShopTest, TheThreeMenusFitEveryShapeWithoutOverlaps) {
  Boot();
  SetRewardedVideoReady(true);
  // From 4:3 to 20:9, with 16:9 in two sizes to tell apart problems of shape and of scale.
  for (const auto& [w, h] : {std::pair{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}}) {
    canvas.SetScreenSize(w, h);
    for (Menu menu : {Menu::DailyBonusMenu, Menu::SpinWheelMenu, Menu::ShopMenu}) {
      SCOPED_TRACE(std::string(MenuUIManager::MenuName(menu)) + " at " + std::to_string(w) + "x" + std::to_string(h));
      // Everything else is hidden, or widgets of the menu tested before would be collected too.
      for (int m = 0; m < static_cast<int>(Menu::Last); ++m) menus().HideMenu(static_cast<Menu>(m));
      menus().ShowMenu(menu);
      // Brings up the claim state, in which the claim and double buttons listed below are in use.
      if (menu == Menu::DailyBonusMenu) menus().dailyBonusMenuView->ShowClaimable(true);
      // The boxes are read right after this; without it they would belong to the previous size or
      // menu.
      canvas.Layout();
      const UIBox bounds = canvas.canvasRect();
      std::vector<UIRect*> parts;
      // A std::function, because the walk has to call itself for the children.
      std::function<void(UIRect*)> walk = [&](UIRect* n) {
        // An inactive widget hides its whole subtree, so its children are not visited either.
        if (!n->activeSelf()) return;
        if (dynamic_cast<UIButton*>(n)) parts.push_back(n);
        for (UIRect* c : n->childRects()) walk(c);
      };
      walk(menus().safeAreaPanel);
      for (UIRect* b : parts) {
        // The shorter side decides: a wide but flat button is still hard to hit.
        EXPECT_GE(std::min(b->canvasRect().w, b->canvasRect().h), 96.f) << b->Path() << " is too small to tap";
        // Shop cards may run past the row's edge: they scroll.
        if (menu != Menu::ShopMenu) {
          EXPECT_TRUE(Inside(b->canvasRect(), bounds)) << b->Path();
        }
      }
      // The big pieces: inside the screen and apart from each other and from the currency bar.
      std::vector<UIRect*> big;
      if (menu == Menu::DailyBonusMenu) {
        DailyBonusMenuView& v = *menus().dailyBonusMenuView;
        big = {v.title, v.contentDailyBonusMenu, v.contentDailyBonusSevenMenu, v.claimButtonDailyBonusMenu,
               v.doubleButtonDailyBonusMenu};
      } else if (menu == Menu::SpinWheelMenu) {
        SpinWheelMenuView& v = *menus().spinWheelMenuView;
        big = {v.spinImageSpinWheelMenu, v.title, v.freeSpinButtonSpinWheelMenu, v.videoAdsButtonSpinWheelMenu,
               v.backButtonSpinWheelMenu, menus().currencyBar->levelBarPanelInfoPanel};
      } else {
        ShopMenuView& v = *menus().shopMenuView;
        big = {v.title, v.shopScrollRectShopMenu, v.backButton, menus().currencyBar->levelBarPanelInfoPanel};
      }
      for (size_t i = 0; i < big.size(); ++i) {
        EXPECT_TRUE(Inside(big[i]->canvasRect(), bounds))
            << big[i]->Path() << " at " << big[i]->canvasRect().x << "," << big[i]->canvasRect().y << " "
            << big[i]->canvasRect().w << "x" << big[i]->canvasRect().h;
        // Starts behind i, so each pair is compared once and no piece with itself.
        for (size_t j = i + 1; j < big.size(); ++j) {
          UIBox o = big[i]->canvasRect().Intersect(big[j]->canvasRect());
          // An overlap needs more than one unit in both directions. Pieces that share an edge give
          // a strip of no more than one unit and pass.
          EXPECT_TRUE(o.w <= 1 || o.h <= 1) << big[i]->Path() << " overlaps " << big[j]->Path() << " by " << o.w
                                            << "x" << o.h;
        }
      }
    }
  }
}

}  // namespace
}  // namespace mu::testing
