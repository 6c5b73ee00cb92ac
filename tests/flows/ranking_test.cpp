// The ranking menu on the whole game: the league ladder (focus, claim rule, the claims' reward
// panels in turn, skins and experience), the main menu's mark, and the leaderboard and friends
// lists over the game-services double (sign-in, the per-visit cache, medals, the pinned bar and
// its visibility, late pictures, the loading and fail panels), and the layout at every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "flows/game_flow.h"
#include "support/tap.h"
#include "meta/currency_bar_view.h"
#include "meta/level_up_menu.h"
#include "meta/main_menu_view.h"
#include "meta/ranking_menu_view.h"
#include "meta/reward_panel_view.h"
#include "platform/device/fake_game_services.h"
#include "platform/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_pictures.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_text.h"
#include "services/default_prefs.h"

namespace mu::testing {
namespace {

// Texts built by appending (GCC 12 sees false overlaps in "literal" + string, -Wrestrict).
std::string Cat(std::initializer_list<std::string> parts) {
  std::string s;
  for (const std::string& p : parts) s += p;
  return s;
}
// Pads to two digits, so Id(7) is "p07" and Id(12) is "p12"; the ids then sort in the same order
// as the numbers up to 99.
std::string Id(int i) { return Cat({"p", i < 10 ? "0" : "", std::to_string(i)}); }

using Menu = MenuUIManager::MenuType;
using Earn = MenuUIManager::EarnType;
using Tab = RankingMenuPanels;
using Board = LeaderboardRankingType;

// Fixture for the tests below. The constructor builds the views but does not boot the game, so a
// test can first store its trophies, league and scores and then call Boot() and OpenRanking(). The
// tests follow that order.
class RankingTest : public GameFlow {
 protected:
  RankingTest() : localization(DefaultDataDir()) {
    localization.SetLanguage("English");
    canvas.SetScreenSize(1920, 1080);
    // The menus receive the plain addresses of this fixture's own localization and canvas, so both
    // must stay in place for as long as the menus are used.
    world.menus->localization = &localization;
    world.menus->mutableLocalization = &localization;
    world.menus->BuildViews(&canvas);
  }
  MenuUIManager& menus() { return *world.menus; }
  RankingMenuView& view() { return *world.menus->rankingMenuView; }
  FakeGameServices& services_() { return *fakes.gameServices; }

  void Tap(UIRect* w) { TapThroughHitTest(canvas, w); }
  // From the main menu into the ranking menu, as a player does.
  void OpenRanking() {
    StepSeconds(0.5);
    Tap(menus().mainMenuView->rankingButton);
    StepSeconds(0.5);
    // A fatal assertion inside a helper returns from the helper alone. The calling test carries
    // on, so after a failure here the later messages are follow-ups of this one.
    ASSERT_TRUE(menus().IsMenuShown(Menu::RankingMenu));
  }
  void Back() {
    Tap(view().backButton);
    StepSeconds(0.5);
  }
  void OpenTab(Tab tab) {
    // The tab's enum value doubles as the index of its button, so the enum and the button list
    // must keep the same order.
    Tap(view().leftMenuButtonsRankingMenu[static_cast<size_t>(tab)]);
    StepSeconds(0.1);
  }
  LeagueCardView& Card(int i) { return view().leagueCards[static_cast<size_t>(i)]; }
  bool RewardPanelUp() { return menus().rewardPanel->activeSelf(); }
  // Closes the reward panel on screen and waits until the next one can come.
  void CloseRewardPanel() {
    StepSeconds(0.5);  // its scale-in
    Tap(menus().rewardPanelView->closeButton);
    StepSeconds(0.4);
  }
  // Call it with the ranking menu open: it goes back, reads the mark on the main menu and opens
  // the ranking menu again. This starts a new visit, so it would upset a test that counts fetches
  // or sign-in attempts within one visit.
  bool MainMenuMark() {
    Back();
    const bool on = menus().mainMenuView->rankingButtonNotificationMainMenu->activeSelf();
    OpenRanking();
    return on;
  }
  // Which cards show their focus frame, their claim button (E enabled, D disabled) and the
  // claimed and locked marks: "F" focused, "E"/"D" button, "C" claimed, "L" locked, one group a card.
  std::string Ladder() {
    std::string s;
    for (size_t i = 0; i < view().leagueCards.size(); ++i) {
      const LeagueCardView& c = view().leagueCards[i];
      std::string g;
      if (c.focusFrame->activeSelf()) g += 'F';
      // An inactive button adds no letter at all, which keeps a card without a button apart from
      // one whose button is shown but disabled.
      if (c.claimButton->activeSelf()) g += c.claimButton->interactable ? 'E' : 'D';
      if (c.claimedMark->activeSelf()) g += 'C';
      if (c.lockedMark->activeSelf()) g += 'L';
      // A card that shows none of these marks becomes "." rather than an empty group, so the
      // groups still line up with the cards. With the first league claimable the string starts "FE
      // L L".
      s += g.empty() ? std::string(".") : g;
      if (i + 1 < view().leagueCards.size()) s += ' ';
    }
    return s;
  }

  // --- Leaderboards on the double ---
  // `others` players p00, p01... with falling scores 10000, 9900... on `board`, and the player
  // placed at `myRank` (0: no score of the player's own).
  void Players(const std::string& board, int others, int myRank, int friendsCount = 0) {
    FakeGameServices& g = services_();
    for (int i = 0; i < others; ++i) {
      const std::string id = Id(i);
      // The friends are the first `friendsCount` players, and therefore the ones with the highest
      // scores among the others.
      g.AddUser(id, Cat({"Player", std::to_string(i)}), i < friendsCount);
      g.SetScore(board, id, 10000 - i * 100);
    }
    // The extra 50 puts the player halfway between two neighbours, so there are no ties. For rank
    // 2 the score is 10000 - 100 + 50 = 9950, below p00's 10000 and above p01's 9900. The rank
    // holds only if `others` is at least myRank - 1.
    if (myRank > 0) g.SetScore(board, g.localId, 10000 - (myRank - 1) * 100 + 50);
  }
  int Fetches() {
    const auto& c = services_().calls;
    // rfind with position 0 is a prefix test, so a fetch counts whatever board or arguments follow
    // the colon. The count runs over the double's whole call log, so the tests compare totals.
    return static_cast<int>(std::count_if(c.begin(), c.end(), [](const std::string& s) { return s.rfind("LoadScores:", 0) == 0; }));
  }
  int Calls(const char* what) {
    const auto& c = services_().calls;
    // Compares the whole entry, unlike Fetches(), so `what` must be the exact text the double
    // logs.
    return static_cast<int>(std::count(c.begin(), c.end(), what));
  }
  int ShownRows(const RankingListView& v) {
    int n = 0;
    // The rows are a fixed set that is switched on and off, so v.rows.size() says nothing about
    // how many are in use; the active flag of a row's image does.
    for (const RankingListItem& r : v.rows) n += r.itemImage->activeSelf() ? 1 : 0;
    return n;
  }
  // Scrolls the list by canvas units (positive: further down the list) and lets the menu notice.
  void Scroll(RankingListView& v, float dy) {
    v.scroll->ScrollBy({0, dy});
    StepFrames(2);
    // The layout is brought up to date between the frames, so that the last frame judges which
    // rows are in sight from their new places.
    canvas.Layout();
    StepFrames(1);
  }
  const std::string& Trophies() { return gm().trophyLeaderboardId; }
  const std::string& BestScores() { return gm().bestScoreLeaderboardId; }

  Localization localization;
  UICanvas canvas{"Canvas"};
};

// --- The ladder ---

TEST_F(RankingTest, ANewPlayerSeesBronzeFocusedWithADisabledButtonAndNoMarkUnlessBronzeNeedsNothing) {
  // With a threshold of 50 a new player cannot claim Bronze; with 0 the same player can at once.
  // Both passes run in one game, so the stored values are set again at the top of each.
  for (int threshold : {50, 0}) {
    SCOPED_TRACE(threshold);
    prefs.SetInt(keys::kTrophy, 0);
    prefs.SetInt(keys::kCurrentLeague, 0);
    menus().leagueItems[0].requiredTrophy = threshold;
    if (!menus().isLoadingDone) Boot();
    // The second pass does not boot again. Hiding and showing the main menu makes it work out the
    // mark anew for the changed threshold.
    menus().HideMenu(Menu::MainMenu);
    menus().ShowMenu(Menu::MainMenu);
    EXPECT_EQ(menus().mainMenuView->rankingButtonNotificationMainMenu->activeSelf(), threshold == 0);
    OpenRanking();
    EXPECT_EQ(Ladder(), threshold == 0 ? "FE L L L L L L L L" : "FD L L L L L L L L");
    EXPECT_EQ(view().trophyPanelValueTextRankingMenu->text, "0");
    // The league tab is the chosen one; Bronze is scrolled into the ladder's view and bounces in.
    EXPECT_FALSE(view().leftMenuButtonsRankingMenu[0]->interactable);
    EXPECT_TRUE(view().leftMenuButtonsRankingMenu[1]->interactable);
    canvas.Layout();
    EXPECT_TRUE(view().leaguePanelScrollRectRankingMenu->canvasRect().Contains(Card(0).itemTransform->canvasRect().Center()));
    Tap(Card(0).claimButton);  // disabled: nothing; enabled: Bronze is paid
    StepSeconds(0.1);
    // The stored league is the index of the next league to claim, so paying Bronze moves it from 0
    // to 1 and a tap on the disabled button leaves it at 0.
    EXPECT_EQ(prefs.GetInt(keys::kCurrentLeague), threshold == 0 ? 1 : 0);
    EXPECT_EQ(RewardPanelUp(), threshold == 0);
    if (threshold == 0) CloseRewardPanel();
    Back();
  }
}

TEST_F(RankingTest, TheCurrentCardBouncesInAndALaterCardIsScrolledToTheMiddle) {
  // The trophies equal Legend's threshold exactly, which must already be enough to claim. A stored
  // league of 4 means cards 0 to 3 are claimed, hence "C C C C FE".
  prefs.SetInt(keys::kTrophy, menus().leagueItems[4].requiredTrophy);
  prefs.SetInt(keys::kCurrentLeague, 4);
  Boot();
  OpenRanking();
  EXPECT_EQ(Ladder(), "C C C C FE L L L L");
  canvas.Layout();
  const UIBox ladder = view().leaguePanelScrollRectRankingMenu->canvasRect();
  StepSeconds(0.6);
  canvas.Layout();
  const Vec2 card = Card(4).itemTransform->canvasRect().Center();
  EXPECT_NEAR(card.x, ladder.Center().x, 2.f) << "Legend sits in the middle of the ladder";
  // The first card being out of view proves that the ladder really scrolled, and that Legend is
  // not centred merely because the whole ladder fits.
  EXPECT_FALSE(ladder.Contains(Card(0).itemTransform->canvasRect().Center()));
  // Re-opening the tab bounces the card from 0.7 back to full size.
  OpenTab(Tab::LeaderBoard);
  OpenTab(Tab::League);
  // The bounce scales the parent of the card's transform, so the scale is read there. OpenTab has
  // stepped just 0.1 s, so the bounce is still under way at the first check.
  UIRect* holder = Card(4).itemTransform->parentRect();
  EXPECT_LT(holder->scale.x, 0.9f);
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(holder->scale.x, 1.f);
}

TEST_F(RankingTest, ThreeClaimableLeaguesAreClaimedInOrderAndTheMarkStaysUntilTheLast) {
  const std::vector<LeagueItem>& L = menus().leagueItems;
  prefs.SetInt(keys::kTrophy, L[2].requiredTrophy);
  prefs.SetInt(keys::kCurrentLeague, 0);
  // The expected balances start from the stored ones and grow by the amounts in the league table,
  // so the test follows a change of the reward values.
  int coins = prefs.GetInt(keys::kCoin), gems = prefs.GetInt(keys::kGem);
  Boot();
  OpenRanking();
  // Silver waits for Bronze even though its threshold is passed.
  menus().ClickClaimButtonLeagueRankingMenu(1);
  // Silver's card shows just its lock here, with no button to tap, so the click handler was called
  // directly. The claim rule itself has to refuse, not merely the missing button.
  EXPECT_EQ(prefs.GetInt(keys::kCurrentLeague), 0);
  const char* ladders[] = {"FE L L L L L L L L", "C FE L L L L L L L", "C C FE L L L L L L", "C C C FD L L L L L"};
  // The trophies match the third threshold, so leagues 0, 1 and 2 can be claimed one after
  // another. After claim k the stored league is k + 1, and the focus moves one card on until
  // Diamond shows a disabled button.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Ladder(), ladders[k]);
    // The mark is read before each claim, and the round trip also reopens the menu, so the next
    // claim works from the stored league and not from what the view still remembered.
    EXPECT_TRUE(MainMenuMark());
    Tap(Card(k).claimButton);
    EXPECT_EQ(prefs.GetInt(keys::kCurrentLeague), k + 1);
    for (const LeagueReward& r : L[static_cast<size_t>(k)].rewards) {
      // One panel is expected for each reward, whatever its type. Together with the check after
      // the loop, this fails on a panel too few as well as on one too many.
      ASSERT_TRUE(RewardPanelUp());
      coins += r.rewardType == LeagueRewardType::Coin ? r.value : 0;
      gems += r.rewardType == LeagueRewardType::Gem ? r.value : 0;
      CloseRewardPanel();
    }
    EXPECT_FALSE(RewardPanelUp());
  }
  EXPECT_EQ(Ladder(), ladders[3]);
  EXPECT_EQ(prefs.GetInt(keys::kCoin), coins);
  EXPECT_EQ(prefs.GetInt(keys::kGem), gems);
  EXPECT_FALSE(MainMenuMark()) << "Diamond needs more trophies";
}

TEST_F(RankingTest, AfterChallengerItsCardStaysFocusedWithoutAButtonAndTheMarkNeverShowsAgain) {
  prefs.SetInt(keys::kTrophy, menus().leagueItems[8].requiredTrophy);
  prefs.SetInt(keys::kCurrentLeague, 8);
  Boot();
  OpenRanking();
  EXPECT_EQ(Ladder(), "C C C C C C C C FE");
  Tap(Card(8).claimButton);
  for (size_t i = 0; i < menus().leagueItems[8].rewards.size(); ++i) CloseRewardPanel();
  // 9 is one past the last index: nothing is left to claim. Code that uses the stored league as an
  // index must allow for this value, and the ladder does so by keeping the focus on card 8.
  EXPECT_EQ(prefs.GetInt(keys::kCurrentLeague), 9);
  EXPECT_EQ(Ladder(), "C C C C C C C C FC");
  menus().ClickClaimButtonLeagueRankingMenu(8);  // nothing more to claim
  EXPECT_EQ(prefs.GetInt(keys::kCurrentLeague), 9);
  EXPECT_FALSE(RewardPanelUp());
  // A huge trophy count would pass any threshold in the table, so a mark shown here could only
  // come from reading past the last league.
  prefs.SetInt(keys::kTrophy, 1000000);
  EXPECT_FALSE(MainMenuMark());
  EXPECT_EQ(Ladder(), "C C C C C C C C FC");
}

TEST_F(RankingTest, TwoRewardsShowTwoPanelsInTurnWhileTheTabsAreHidden) {
  const LeagueItem& silver = menus().leagueItems[1];
  ASSERT_EQ(silver.rewards.size(), 2u);
  prefs.SetInt(keys::kTrophy, silver.requiredTrophy);
  prefs.SetInt(keys::kCurrentLeague, 1);
  Boot();
  OpenRanking();
  Tap(Card(1).claimButton);
  // Checks the panel on screen for its type and its text, where an amount carries a plus sign and
  // the number format of FormatN0.
  auto shows = [&](Earn type, int value) {
    EXPECT_TRUE(RewardPanelUp());
    EXPECT_EQ(menus().currentEarnedTypeRewardPanel, type);
    EXPECT_EQ(menus().rewardPanelView->earnTextRewardPanel->text, Cat({"+", FormatN0(value)}));
  };
  shows(Earn::Coin, silver.rewards[0].value);
  for (UIButton* tab : view().leftMenuButtonsRankingMenu) EXPECT_FALSE(tab->activeSelf());
  StepSeconds(3);  // the second waits for the first to be closed
  shows(Earn::Coin, silver.rewards[0].value);
  CloseRewardPanel();
  shows(Earn::Gem, silver.rewards[1].value);
  for (UIButton* tab : view().leftMenuButtonsRankingMenu) EXPECT_FALSE(tab->activeSelf());
  CloseRewardPanel();
  EXPECT_FALSE(RewardPanelUp());
  for (UIButton* tab : view().leftMenuButtonsRankingMenu) EXPECT_TRUE(tab->activeSelf());
  // Silver's threshold is not enough for Gold, so the focus moves to Gold with a disabled button.
  EXPECT_EQ(Ladder(), "C C FD L L L L L L");
}

TEST_F(RankingTest, ASkinRewardIsOwnedAndWornAtOnce) {
  const LeagueItem& gold = menus().leagueItems[2];
  std::string skin;
  // The skin's name is taken from the league table, so another skin for Gold needs no change here.
  // The assertions below stop the test if Gold grants no skin or the game has no data for it.
  for (const LeagueReward& r : gold.rewards)
    if (r.rewardType == LeagueRewardType::Skin) skin = r.valueName;
  ASSERT_FALSE(skin.empty());
  ASSERT_NE(gm().GetSkinData(skin), nullptr);
  prefs.SetInt(keys::kTrophy, gold.requiredTrophy);
  prefs.SetInt(keys::kCurrentLeague, 2);
  Boot();
  OpenRanking();
  // The skin's name is itself the key under which ownership is stored: 0 before the claim, 1 after
  // it.
  EXPECT_EQ(prefs.GetInt(skin), 0);
  // The card shows the skin on its body.
  bool shown = false;
  for (const LeagueRewardItem& item : Card(2).rewardItems)
    if (item.currentRewardType == LeagueRewardType::Skin) {
      shown = item.skinPanel->activeSelf() && !item.currencyPanel->activeSelf() && item.itemData &&
              item.itemData->itemName == skin && item.skinImage->sprite == gm().GetSkinData(skin)->itemSkinSprite.name;
    }
  EXPECT_TRUE(shown);
  Tap(Card(2).claimButton);
  // Ownership and the worn skin are checked while the first reward's panel is still up. The grant
  // therefore belongs to the claim and does not wait for the skin's own panel, which comes second.
  EXPECT_EQ(prefs.GetInt(skin), 1);
  EXPECT_EQ(prefs.GetString(keys::kUsedSkin), skin);
  CloseRewardPanel();
  ASSERT_TRUE(RewardPanelUp());
  EXPECT_EQ(menus().currentEarnedTypeRewardPanel, Earn::Skin);
  EXPECT_EQ(menus().rewardPanelView->unlockedSkinText->text, skin);
  EXPECT_EQ(menus().preview.skinSprite, gm().GetSkinData(skin)->itemSkinSprite.name);
  CloseRewardPanel();
  // The next match's monster wears it too.
  Back();
  ASSERT_TRUE(world.PlayFromMenus(GameManager::GameMode::FFA));
  EXPECT_EQ(player().GetSkinName(), skin);
}

TEST_F(RankingTest, AnXpRewardIsPaidInFullPastTheLastLevelThreshold) {
  const LeagueItem& diamond = menus().leagueItems[3];
  int xpReward = 0;
  for (const LeagueReward& r : diamond.rewards) xpReward += r.rewardType == LeagueRewardType::XP ? r.value : 0;
  ASSERT_GT(xpReward, 0);
  const std::vector<int32_t>& T = gm().levelXPValues;
  // Starting 100 below the top threshold makes the reward cross it, which would expose a payment
  // that is cut at that value.
  const int start = gm().MaxPlayerXP() - 100;
  prefs.SetInt(keys::kXP, start);
  prefs.SetInt(keys::kTrophy, diamond.requiredTrophy);
  prefs.SetInt(keys::kCurrentLeague, 3);
  Boot();
  OpenRanking();
  Tap(Card(3).claimButton);
  EXPECT_EQ(prefs.GetInt(keys::kXP), start + xpReward) << "not cut at the top threshold " << gm().MaxPlayerXP();
  for (size_t i = 0; i < diamond.rewards.size(); ++i) CloseRewardPanel();
  // This holds only while Diamond's XP reward is more than 100, the distance left to the top
  // threshold at the start.
  EXPECT_GT(prefs.GetInt(keys::kXP), gm().MaxPlayerXP());
  // Levels count from 0, so XP beyond the table stays at its last index. The currency bar, checked
  // at the end, shows the level counted from 1 and so equals the size of the table.
  EXPECT_EQ(gm().GetPlayerLevel(), static_cast<int>(T.size()) - 1);
  // The XP panel's close ran the level-up check for the ranking menu: the last level is paid.
  EXPECT_TRUE(menus().IsMenuShown(Menu::LevelUPMenu));
  StepSeconds(3);
  ASSERT_TRUE(menus().levelUpMenu->continueButtonShown);
  menus().levelUpMenu->ClickContinueButtonLevelUPMenu();
  StepSeconds(0.5);
  // Leaving the level-up menu must lead back to the ranking menu with the league page and the tabs
  // restored, since the reward panels had hidden those tabs.
  EXPECT_TRUE(menus().IsMenuShown(Menu::RankingMenu));
  EXPECT_TRUE(view().leaguePanelRankingMenu->activeInHierarchy());
  EXPECT_EQ(Ladder(), "C C C C FD L L L L");
  for (UIButton* tab : view().leftMenuButtonsRankingMenu) EXPECT_TRUE(tab->activeSelf());
  EXPECT_EQ(menus().currencyBar->levelValueTextInfoPanel->text, std::to_string(T.size()));
}

// --- The lists ---

TEST_F(RankingTest, RankedSecondTheBarShowsSilverAndGivesWayWhenTheOwnRowIsInSight) {
  services_().signedIn = true;
  // The player scores 9950 and comes second, which is row index 1. With 61 scores on the board the
  // page is full, so the list is long enough to scroll that row out of sight.
  Players(Trophies(), 60, 2);
  Boot();
  OpenRanking();
  OpenTab(Tab::LeaderBoard);
  RankingListView& v = view().leaderboard;
  EXPECT_TRUE(v.loadingPanel->activeSelf());
  StepSeconds(1.2);
  EXPECT_FALSE(v.loadingPanel->activeSelf());
  EXPECT_EQ(ShownRows(v), menus().rankingListCountRankingMenu);
  EXPECT_EQ(menus().leaderboardRankingMenu.playerRow, 1);
  // The player's row: light, yellow; the others dark and white; rows carry their positions.
  EXPECT_EQ(v.rows[1].nicknameText->text, services_().localName);
  EXPECT_EQ(v.rows[1].itemImage->color, menus().rankingListLightColorRankingMenu);
  EXPECT_EQ(v.rows[0].itemImage->color, menus().rankingListDarkColorRankingMenu);
  EXPECT_EQ(v.rows[0].nicknameText->color, Color::White());
  EXPECT_NE(v.rows[1].nicknameText->color, Color::White());
  EXPECT_TRUE(v.rows[1].medalImage->activeSelf());
  EXPECT_FALSE(v.rows[1].orderText->activeSelf());
  EXPECT_EQ(v.rows[9].orderText->text, "10");
  EXPECT_EQ(v.rows[0].typeValueText->text, "10.000");
  // The bar holds the silver medal and the player's score; the row is in sight, so it is hidden.
  EXPECT_TRUE(v.playerBar.medalImage->activeSelf());
  EXPECT_FALSE(v.playerBar.orderText->activeSelf());
  // The bar's medal is compared with the rows' medals by colour: the same as the player's own row
  // and different from first place.
  EXPECT_EQ(v.playerBar.medalImage->color, v.rows[1].medalImage->color);
  EXPECT_NE(v.playerBar.medalImage->color, v.rows[0].medalImage->color);
  EXPECT_EQ(v.playerBar.typeValueText->text, "9.950");
  EXPECT_FALSE(v.playerBarPanel->activeSelf());
  Scroll(v, 1500);
  EXPECT_TRUE(v.playerBarPanel->activeSelf()) << "the own row went out of sight";
  // The way back is twice the way down, so the list is pushed against its top. If the overshoot
  // were kept, the next 1500 would merely return to the start, where the row is in sight and the
  // bar hidden.
  Scroll(v, -3000);
  EXPECT_FALSE(v.playerBarPanel->activeSelf());
  Scroll(v, 1500);
  EXPECT_TRUE(v.playerBarPanel->activeSelf());
}

TEST_F(RankingTest, Ranked57thOnA50RowPageHasNoOwnRowAndTheBarShows57WithoutAMedal) {
  services_().signedIn = true;
  // The player's score is 10000 - 5600 + 50 = 4450, just under p55's 4500, so 56 players are ahead
  // and the page of 50 ends before the player's row.
  Players(Trophies(), 60, 57);
  Boot();
  OpenRanking();
  OpenTab(Tab::LeaderBoard);
  StepSeconds(1.2);
  RankingListView& v = view().leaderboard;
  EXPECT_EQ(ShownRows(v), 50);
  // -1 stands for a page without the player's row. The bar then has to take rank and score from
  // the player's own entry, not from a row.
  EXPECT_EQ(menus().leaderboardRankingMenu.playerRow, -1);
  for (const RankingListItem& r : v.rows) EXPECT_EQ(r.itemImage->color, menus().rankingListDarkColorRankingMenu);
  EXPECT_TRUE(v.playerBarPanel->activeSelf());
  EXPECT_TRUE(v.playerBar.orderText->activeSelf());
  EXPECT_EQ(v.playerBar.orderText->text, "57");
  EXPECT_FALSE(v.playerBar.medalImage->activeSelf());
  EXPECT_EQ(v.playerBar.nicknameText->text, services_().localName);
  Scroll(v, 800);
  EXPECT_TRUE(v.playerBarPanel->activeSelf()) << "without an own row the bar stays";
}

TEST_F(RankingTest, AMedalOnOneBoardThenRank12OnAnotherShowsTheNumber) {
  services_().signedIn = true;
  // First place on the trophies board gives the bar a medal, which the switch to the second board
  // has to clear again.
  Players(Trophies(), 20, 1);
  for (int i = 0; i < 20; ++i)
    services_().SetScore(BestScores(), Id(i), 5000 - i * 10);
  // The score is 4895, between p10's 4900 and p11's 4890, so eleven players are ahead and the row
  // index is 11.
  services_().SetScore(BestScores(), services_().localId, 5000 - 11 * 10 + 5);  // 12th
  Boot();
  OpenRanking();
  OpenTab(Tab::LeaderBoard);
  StepSeconds(1.2);
  RankingListView& v = view().leaderboard;
  EXPECT_TRUE(v.playerBar.medalImage->activeSelf());
  EXPECT_FALSE(v.playerBar.orderText->activeSelf());
  Tap(v.headerButtons[static_cast<size_t>(Board::BestScore)]);
  StepSeconds(1.2);
  EXPECT_EQ(menus().leaderboardRankingMenu.playerRow, 11);
  EXPECT_FALSE(v.playerBar.medalImage->activeSelf());
  EXPECT_TRUE(v.playerBar.orderText->activeSelf());
  EXPECT_EQ(v.playerBar.orderText->text, "12");
  // The bar's score icon must change with the board as well, so it is compared with the icon in
  // the rows.
  EXPECT_EQ(v.playerBar.typeImage->sprite, v.rows[0].typeImage->sprite);
}

TEST_F(RankingTest, SwitchingBoardsReusesTheVisitsPagesAndLeavingTheMenuFetchesAgain) {
  services_().signedIn = true;
  Players(Trophies(), 30, 5);
  for (int i = 0; i < 30; ++i)
    services_().SetScore(BestScores(), Id(i), 777 + i);
  // The scores on this board rise with the index, so the top row is p29's 777 + 29 = 806. That
  // figure tells the two pages apart, as the trophies page starts at 10.000.
  services_().SetScore(BestScores(), services_().localId, 1);
  prefs.SetInt(keys::kTrophy, 321);
  prefs.SetInt(keys::kBestScore, 500);
  prefs.SetInt(keys::kTotalKills, 89);
  Boot();
  // Cleared after Boot so that the list holds just what opening the menu reports. The comparison
  // below covers the order and the number of the reports too.
  services_().reported.clear();
  OpenRanking();
  // Opening the menu reports the profile's three figures (a board keeps each player's best).
  const std::vector<std::pair<std::string, int64_t>> reports = {
      {Trophies(), 321}, {BestScores(), 500}, {gm().totalKillsLeaderboardId, 89}};
  EXPECT_EQ(services_().reported, reports);
  OpenTab(Tab::LeaderBoard);
  StepSeconds(1.2);
  RankingListView& v = view().leaderboard;
  EXPECT_EQ(Fetches(), 1);
  EXPECT_EQ(v.rows[0].typeValueText->text, "10.000");
  Tap(v.headerButtons[static_cast<size_t>(Board::BestScore)]);
  EXPECT_TRUE(v.loadingPanel->activeSelf());
  EXPECT_EQ(ShownRows(v), 0) << "nothing of the trophies page while the best scores load";
  StepSeconds(1.2);
  EXPECT_EQ(Fetches(), 2);
  EXPECT_EQ(v.rows[0].typeValueText->text, "806");
  Tap(v.headerButtons[static_cast<size_t>(Board::Trophies)]);
  // No time is stepped between the tap's result and this check: a cached page has to be there at
  // once, without the loading panel.
  EXPECT_FALSE(v.loadingPanel->activeSelf());
  EXPECT_EQ(Fetches(), 2) << "the cached trophies page";
  EXPECT_EQ(v.rows[0].typeValueText->text, "10.000");
  // Another tab and back, within the visit: still cached.
  OpenTab(Tab::League);
  OpenTab(Tab::LeaderBoard);
  // The wait matters although the page is cached: it gives an unwanted fetch the time to start
  // before the count is read.
  StepSeconds(1.2);
  EXPECT_EQ(Fetches(), 2);
  // A new visit fetches again.
  Back();
  OpenRanking();
  OpenTab(Tab::LeaderBoard);
  StepSeconds(1.2);
  EXPECT_EQ(Fetches(), 3);
  // Thirty others and the player, fewer than a full page.
  EXPECT_EQ(ShownRows(v), 31);
}

TEST_F(RankingTest, FriendsShowOnlyFriendsAndThePlayerAndNeedTheirAccessWhenHidden) {
  services_().signedIn = true;
  // The player has 9450 and the five friends 10000 down to 9600. The player is 7th on the board,
  // as p05 with 9500 is ahead, but 6th among friends because p05 is not one.
  Players(Trophies(), 40, 7, 5);  // p00..p04 are friends
  Boot();
  struct Case {
    bool visible, granted, listed;
  } const cases[] = {{true, true, true}, {false, true, true}, {false, false, false}};
  // The list must open when the friends are visible, or when they are hidden but access is
  // granted; hidden and refused gives the fail panel. Each case ends with Back(), so the next one
  // is a new visit and does not reuse the cached page.
  for (const Case& c : cases) {
    SCOPED_TRACE(Cat({std::to_string(c.visible), std::to_string(c.granted)}));
    services_().friendsVisible = c.visible;
    services_().friendsAccessGranted = c.granted;
    OpenRanking();
    OpenTab(Tab::Friends);
    StepSeconds(1.5);
    RankingListView& v = view().friends;
    EXPECT_EQ(v.failPanel->activeSelf(), !c.listed);
    EXPECT_FALSE(v.loadingPanel->activeSelf());
    if (c.listed) {
      // Five friends and the player, who is 6th among them; the other rows stay hidden.
      EXPECT_EQ(ShownRows(v), 6);
      EXPECT_EQ(menus().friendsRankingMenu.playerRow, 5);
      EXPECT_EQ(v.rows[5].nicknameText->text, services_().localName);
      EXPECT_EQ(v.rows[0].nicknameText->text, "Player0");
      // Medals go to the first three rows, so index 2 still has one and index 3 is the first to
      // show its number.
      EXPECT_TRUE(v.rows[2].medalImage->activeSelf());
      EXPECT_FALSE(v.rows[3].medalImage->activeSelf());
      EXPECT_TRUE(v.rows[3].orderText->activeSelf());
      EXPECT_EQ(v.rows[4].orderText->text, "5");
    } else {
      EXPECT_FALSE(v.signInButton->activeSelf()) << "signed in: signing in again would not help";
    }
    Back();
  }
}

TEST_F(RankingTest, APlayerWithoutAScoreOnTheBoardSeesTheFailPanel) {
  services_().signedIn = true;
  Players(Trophies(), 10, 0);
  Boot();
  OpenRanking();
  // The opening's report did not reach the board.
  services_().table.boards[Trophies()].erase(services_().localId);
  // The erase has to sit between opening the menu and opening this tab. Earlier, the opening's
  // report would put the player back on the board; later, the page would already have been fetched
  // with the score.
  OpenTab(Tab::LeaderBoard);
  StepSeconds(2.5);
  RankingListView& v = view().leaderboard;
  EXPECT_TRUE(v.failPanel->activeSelf());
  EXPECT_FALSE(v.loadingPanel->activeSelf());
  EXPECT_FALSE(v.playerBarPanel->activeSelf());
  EXPECT_EQ(ShownRows(v), 0);
}

TEST_F(RankingTest, PicturesThatArriveLateReplaceThePlaceholders) {
  services_().signedIn = true;
  // The double keeps the pictures back until DeliverPictures(), so the list is first filled
  // without them and the placeholder can be seen.
  services_().holdPictures = true;
  Players(Trophies(), 8, 3);
  Boot();
  OpenRanking();
  OpenTab(Tab::LeaderBoard);
  StepSeconds(1.2);
  RankingListView& v = view().leaderboard;
  ASSERT_EQ(ShownRows(v), 9);
  EXPECT_EQ(v.rows[0].profileImage->sprite, sprites::kCircle);
  services_().DeliverPictures();
  StepSeconds(0.2);
  EXPECT_EQ(v.rows[0].profileImage->sprite, "picture/p00");
  ASSERT_NE(UIPictures::Find("picture/p00"), nullptr);
  EXPECT_TRUE(UIPictures::Find("picture/p00")->ready());
  // The player is third with 9850, so row 2 and the pinned bar show the same picture and both have
  // to be updated when it arrives.
  EXPECT_EQ(v.rows[2].profileImage->sprite, Cat({"picture/", services_().localId}));
  EXPECT_EQ(v.playerBar.profileImage->sprite, Cat({"picture/", services_().localId}));
}

TEST_F(RankingTest, AFailedSignInFromTheRankingMenuRetriesOnceByItselfPerVisit) {
  FakeGameServices& g = services_();
  g.silentResult = SignInStatus::Canceled;
  g.interactiveResult = SignInStatus::Canceled;
  Players(Trophies(), 10, 4);
  Boot();
  // Boot may try a silent sign-in of its own, so the count is taken after it and the later checks
  // are relative to it.
  const int silentAtStart = Calls("SignInSilently");
  OpenRanking();
  OpenTab(Tab::LeaderBoard);
  StepSeconds(0.5);
  RankingListView& v = view().leaderboard;
  EXPECT_TRUE(v.failPanel->activeSelf());
  EXPECT_FALSE(v.loadingPanel->activeSelf());
  EXPECT_TRUE(v.signInButton->activeSelf());
  EXPECT_EQ(Calls("SignInSilently"), silentAtStart + 1);
  EXPECT_EQ(Calls("SignInInteractive"), 1) << "the one manual attempt of this visit";
  // The other list in the same visit: the automatic attempt only.
  OpenTab(Tab::Friends);
  StepSeconds(0.5);
  EXPECT_TRUE(view().friends.failPanel->activeSelf());
  // The second list makes its own silent attempt, but the automatic interactive one is counted for
  // the visit and not for each list, so that total stays at 1.
  EXPECT_EQ(Calls("SignInSilently"), silentAtStart + 2);
  EXPECT_EQ(Calls("SignInInteractive"), 1);
  // The sign-in button asks again whenever it is tapped.
  Tap(view().friends.signInButton);
  StepSeconds(0.5);
  EXPECT_EQ(Calls("SignInInteractive"), 2);
  // A new visit allows one more attempt by itself; this one succeeds and opens the list.
  Back();
  OpenRanking();
  // The answer is changed before the tab opens, so the new visit's single automatic attempt is the
  // one that succeeds and goes on to load the list.
  g.interactiveResult = SignInStatus::Success;
  OpenTab(Tab::LeaderBoard);
  StepSeconds(0.3);
  EXPECT_EQ(Calls("SignInInteractive"), 3);
  StepSeconds(1.5);
  EXPECT_FALSE(v.failPanel->activeSelf());
  EXPECT_EQ(ShownRows(v), 11);
  EXPECT_EQ(v.playerBar.orderText->text, "4");
}

TEST_F(RankingTest, ASignInThatSucceedsAfterThePlayerLeftOpensNothing) {
  FakeGameServices& g = services_();
  g.silentResult = SignInStatus::Success;
  Players(Trophies(), 10, 4);
  Boot();
  // Cleared after Boot, so that the tab finds the player signed out even if the start has signed
  // in already, and has to ask again.
  g.signedIn = false;
  OpenRanking();
  // The tab and straight back, before the sign-in answers.
  menus().ClickPanelButtonRankingMenu(static_cast<int>(Tab::LeaderBoard));
  // Both handlers are called directly, with no frame between them. OpenTab() would step 0.1 s, in
  // which the sign-in could answer before the player has left.
  menus().ClickBackButton(static_cast<int>(Menu::RankingMenu));
  StepSeconds(2);
  EXPECT_TRUE(menus().IsMenuShown(Menu::MainMenu));
  EXPECT_FALSE(menus().IsMenuShown(Menu::RankingMenu));
  EXPECT_EQ(Fetches(), 0);
}

// --- Layout ---

bool Inside(const UIBox& r, const UIBox& box) {
  // Allows one unit on each side, so that rounding in the layout does not count as sticking out.
  return r.x >= box.x - 1 && r.y >= box.y - 1 && r.x + r.w <= box.x + box.w + 1 && r.y + r.h <= box.y + box.h + 1;
}

TEST_F(RankingTest, EveryTabFitsTheScreenAtEveryShapeWithThumbSizedButtonsApart) {
  services_().signedIn = true;
  Players(Trophies(), 60, 20);
  prefs.SetInt(keys::kTrophy, 600);
  prefs.SetInt(keys::kCurrentLeague, 2);
  Boot();
  OpenRanking();
  struct Shape {
    int w, h;
  } const shapes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
  for (const Shape& shape : shapes) {
    // The size changes while the menu is open, so the layout has to adapt in place; the views are
    // built just once, at 1920x1080.
    canvas.SetScreenSize(shape.w, shape.h);
    for (Tab tab : {Tab::League, Tab::LeaderBoard, Tab::Friends}) {
      SCOPED_TRACE(Cat({std::to_string(static_cast<int>(tab)), " at ", std::to_string(shape.w), "x", std::to_string(shape.h)}));
      menus().ClickPanelButtonRankingMenu(static_cast<int>(tab));
      StepSeconds(1.5);
      canvas.Layout();
      const UIBox bounds = canvas.canvasRect();
      std::vector<UIButton*> buttons;
      // A std::function, since the lambda calls itself by name. It stops at an inactive node, so
      // buttons below a hidden panel are left out even if their own flag is on.
      std::function<void(UIRect*)> walk = [&](UIRect* n) {
        if (!n->activeSelf()) return;
        if (auto* b = dynamic_cast<UIButton*>(n)) buttons.push_back(b);
        for (UIRect* c : n->childRects()) walk(c);
      };
      walk(view().root);
      // The back button and the three tabs are expected on each page. Without this check an empty
      // walk would let the loops below pass without testing anything.
      ASSERT_GE(buttons.size(), 4u);
      for (UIButton* b : buttons) {
        UIBox room = bounds;
        // A button inside a scroll view is measured against that view, others against the screen.
        // The loop climbs to the root without stopping, so with nested scroll views the outermost
        // one counts.
        for (UIRect* p = b->parentRect(); p; p = p->parentRect())
          if (auto* s = dynamic_cast<UIScrollView*>(p)) room = s->canvasRect();
        EXPECT_TRUE(Inside(b->canvasRect(), room)) << b->Path();
        EXPECT_GE(std::min(b->canvasRect().w, b->canvasRect().h), 96.f) << b->Path();
      }
      for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          // Starting j at i + 1 visits each pair once. Boxes that merely touch have an
          // intersection without width or height and pass.
          UIBox o = buttons[i]->canvasRect().Intersect(buttons[j]->canvasRect());
          EXPECT_TRUE(o.w <= 0 || o.h <= 0) << buttons[i]->Path() << " overlaps " << buttons[j]->Path();
        }
      // The column, the page and the currency bar keep apart.
      UIRect* page = tab == Tab::League ? view().leaguePanelRankingMenu
                     : tab == Tab::LeaderBoard ? view().leaderboard.page
                                               : view().friends.page;
      UIRect* parts[] = {view().trophyPanelValueTextRankingMenu->parentRect(), view().leftMenuButtonsRankingMenu[2],
                         page, menus().currencyBar->levelBarPanelInfoPanel};
      for (size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_TRUE(Inside(parts[i]->canvasRect(), bounds)) << parts[i]->Path();
        for (size_t j = i + 1; j < std::size(parts); ++j) {
          UIBox o = parts[i]->canvasRect().Intersect(parts[j]->canvasRect());
          EXPECT_TRUE(o.w <= 1 || o.h <= 1) << parts[i]->Path() << " overlaps " << parts[j]->Path();
        }
      }
      if (tab == Tab::League) {
        // The stored league is 2, so card 2 is the current one. Having its centre in view is not
        // enough here: the whole card must fit inside the ladder at each of the four shapes.
        const UIBox card = Card(2).itemTransform->canvasRect();
        EXPECT_TRUE(Inside(card, view().leaguePanelScrollRectRankingMenu->canvasRect())) << "the current card in full";
      }
    }
  }
}

}  // namespace
}  // namespace mu::testing
