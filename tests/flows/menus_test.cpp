// The menus on the whole game: the views under a canvas, driven by taps through the canvas's
// hit-test where a player would tap, and by the handlers where a later menu would call them.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "flows/game_flow.h"
#include "support/tap.h"
#include "meta/connecting_menu_view.h"
#include "meta/currency_bar_view.h"
#include "meta/end_menu_view.h"
#include "meta/flying_currencies.h"
#include "meta/fonts_menu_view.h"
#include "meta/game_mode_menu_view.h"
#include "meta/item_in_shop.h"
#include "meta/main_menu_view.h"
#include "meta/menu_skin_fx.h"
#include "meta/monster_preview_view.h"
#include "meta/not_enough_panel_view.h"
#include "meta/end_menu.h"
#include "meta/level_up_menu.h"
#include "meta/level_up_menu_view.h"
#include "meta/quest_manager.h"
#include "meta/quest_menu.h"
#include "meta/quest_menu_view.h"
#include "meta/reward_panel_view.h"
#include "meta/skins_menu_view.h"
#include "platform/device/fake_ads_sdk.h"
#include "platform/localization.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_text.h"

namespace mu::testing {
namespace {

using Menu = MenuUIManager::MenuType;
using Earn = MenuUIManager::EarnType;
using Exit = MenuUIManager::ExitType;

// The fixture for the tests below. The views are built in the constructor, before a test calls
// Boot(), so a test can still write prefs first and have the game start from them, as the quest
// banner test at the end does. The menus hold the addresses of this fixture's localization and
// canvas, so both have to live as long as the menus use them.
class MenusTest : public GameFlow {
 protected:
  // The language and the screen size are set before BuildViews, so the views are built against an
  // English, 1920x1080 canvas. Both localization pointers get the same object: a language change
  // made through the menus is then visible in `localization`, which the tests compare the shown
  // texts with.
  MenusTest() : localization(DefaultDataDir()) {
    localization.SetLanguage("English");
    canvas.SetScreenSize(1920, 1080);
    world.menus->localization = &localization;
    world.menus->mutableLocalization = &localization;
    world.menus->BuildViews(&canvas);
  }

  MenuUIManager& menus() { return *world.menus; }
  // Goes through the canvas's hit-test, so a tap on a widget covered by the blocker or by an open
  // panel does not count as a tap on that widget. This is why the tests wait for panels to grow
  // before tapping them.
  void Tap(UIRect* w) { TapThroughHitTest(canvas, w); }
  // Gives null for an unknown path and also for a node that is not a UIRect, so a renamed widget
  // shows up here as a null pointer.
  UIRect* Find(const std::string& path) { return dynamic_cast<UIRect*>(canvas.Find(path)); }
  bool InMatch() { return gm().currentGameState == GameManager::GameState::Game; }
  // Steps until the match has started or `seconds` passed; the seconds it took.
  double StepUntilMatch(double seconds) {
    // Returns 0 when the match is already running. On a timeout the result is about `seconds`,
    // which looks like a late start, so callers check InMatch() afterwards.
    double t = 0;
    while (!InMatch() && t < seconds) {
      StepFrames(1);
      t += kFrame;
    }
    return t;
  }
  // Without this key the first choice of a game mode opens the tutorial instead of the connecting
  // screen. Tests that want to get straight to a match set it first.
  void SetFirstPlayDone() { prefs.SetInt("FirstPlay", 1); }

  // The menus are handed the addresses of these two in the constructor; the fixture stays their
  // owner.
  Localization localization;
  UICanvas canvas{"Canvas"};
};

// Types each name the way a player would and follows it to three places: the stored pref, the
// field itself and the name over the preview monster. Only the preview replaces a name made of
// spaces with the game's name; the pref and the field keep what was typed.
TEST_F(MenusTest, NicknameOfSpacesShowsTheGameNameAndIsStoredAsTyped) {
  Boot();
  UIInputField* field = menus().mainMenuView->nickNameInputMainMenu;
  struct Case {
    const char* typed;
    const char* shown;
  };
  // " Big Bob " keeps its outer spaces in the preview too, which shows that a name with some
  // visible letter is not trimmed. It comes last because the restart check after the loop expects
  // it as the stored name.
  for (const Case& c : {Case{"   ", "Munchora 3D"}, Case{"Zed", "Zed"}, Case{" Big Bob ", " Big Bob "}}) {
    Tap(field);
    // An ASSERT, because the loop below ends only when Backspace has emptied the field; it must
    // not run on a field that did not take the focus. The loop is needed since the field still
    // holds the name of the round before, to which the new text would be added.
    ASSERT_TRUE(field->focused());
    while (!field->text.empty()) field->Backspace();
    canvas.TextInput(c.typed);
    // Return ends the editing: the field gives up the focus, and the stored name is checked only
    // after this key.
    canvas.KeyDown("Return");
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(prefs.GetString("PlayerNickname"), c.typed) << "stored as typed";
    EXPECT_EQ(field->text, c.typed);
    EXPECT_EQ(menus().PreviewNickname(), c.shown);
    // The fonts menu's preview writes the nickname above the monster.
    menus().SetMonsterTransform(Menu::FontsMenu);
    EXPECT_TRUE(menus().monsterPreview->monsterPreviewNicknameText->activeSelf());
    EXPECT_EQ(menus().monsterPreview->monsterPreviewNicknameText->text, c.shown);
  }
  // The stored nickname comes back into the field at the next start.
  menus().mainMenuView->nickNameInputMainMenu->SetTextWithoutNotify("");
  // Clearing the field without a notification leaves the stored name alone, so the name of the
  // last round is still there to be read back.
  menus().UpdateNicknameTextMainMenu();
  EXPECT_EQ(field->text, " Big Bob ");
}

// Uses the play and game mode handlers directly and times the way from the connecting screen to
// the match.
TEST_F(MenusTest, StartBiggerIsHiddenInBattleRoyaleAndTheConnectingScreenLastsOneSecond) {
  Boot();
  SetFirstPlayDone();
  // With a video ready the ad side gives no reason to hide the button, so its absence below comes
  // from the battle royale mode. The next test sees the button offered in FFA under the same
  // condition.
  fakes.ads->SetLoaded(AdUnit::RewardedVideo, true);
  menus().ClickPlayButton();
  menus().ClickGameModeButton(static_cast<int>(GameManager::GameMode::BattleRoyale));
  StepFrames(2);
  EXPECT_TRUE(menus().IsMenuShown(Menu::ConnectingMenu));
  EXPECT_FALSE(menus().connectingMenuView->startBiggerButton->activeSelf());
  // The two frames stepped above are not part of `took`, so it can come out slightly under the
  // full second; the tolerance of 0.1 leaves room for that.
  double took = StepUntilMatch(3);
  ASSERT_TRUE(InMatch());
  EXPECT_NEAR(took, 1.0, 0.1);
}

// Plays two rounds in one game. The first watches the video to its end and must start bigger; the
// second closes it early and must start at the normal size while the button stays on offer.
TEST_F(MenusTest, TheMatchWaitsForTheStartBiggerVideoAndStartsBiggerOnlyWhenItPaid) {
  for (bool earned : {true, false}) {
    SCOPED_TRACE(earned ? "watched to the end" : "closed early");
    // Only the first round boots. The second goes on in the same game, which is why the first has
    // to find its way back to the menus at its end.
    if (earned) Boot();
    SetFirstPlayDone();
    fakes.ads->SetLoaded(AdUnit::RewardedVideo, true);  // the video runs until the test ends it
    // The first round leaves this flag true, so it is cleared here; otherwise the second round
    // would read the old value and not the outcome of its own video.
    gm().isStartBigger = false;
    menus().ClickPlayButton();
    menus().ClickGameModeButton(static_cast<int>(GameManager::GameMode::FFA));
    StepFrames(2);
    UIButton* button = menus().connectingMenuView->startBiggerButton;
    ASSERT_TRUE(button->activeSelf()) << "offered with a video ready";
    Tap(button);
    EXPECT_TRUE(menus().isClickStartBiggerButton);
    EXPECT_EQ(world.ads->currentVideoAdType, AdsManager::VideoAdType::StartBigger);
    // Five seconds is far beyond the one second the connecting screen lasts without a video, so a
    // match that did not wait would have started by now.
    StepSeconds(5);
    EXPECT_FALSE(InMatch()) << "the match waits for the video";
    ASSERT_TRUE(fakes.ads->FinishAdvert(earned));
    // A few frames let the video's result reach the menus before the flags and the button are
    // looked at.
    StepFrames(3);
    EXPECT_FALSE(menus().isClickStartBiggerButton);
    EXPECT_EQ(gm().isStartBigger, earned);
    EXPECT_EQ(button->activeSelf(), !earned) << "the button goes once it has paid";
    StepUntilMatch(2.5);  // the connecting screen looks again once a second
    ASSERT_TRUE(InMatch());
    if (earned) {
      // Back to the menus for the second round.
      player().Death(player().currentMass, player().currentMass, gm().playerList[1]);
      // The way to the end menu can lead through the extra-life offer, which is declined whenever
      // it shows. The limit of 900 frames turns an end menu that never comes into a failed assert
      // below instead of an endless loop.
      for (int i = 0; i < 900 && !menus().IsMenuShown(Menu::EndMenu); ++i) {
        if (menus().IsMenuShown(Menu::ExtraLifeMenu)) menus().ClickNoThanksButtonExtraLifeMenu();
        StepFrames(1);
      }
      ASSERT_TRUE(menus().IsMenuShown(Menu::EndMenu));
      // Leaving through the home button puts the game outside a match again, which the next round
      // needs before it can press play.
      menus().ClickHomeButtonEndMenu();
      StepFrames(2);
      ASSERT_FALSE(InMatch());
    }
  }
}

// Here FirstPlay is deliberately not set, so the tap on a mode meets a new player's state. The
// mode chosen before the tutorial has to survive it: teams is tapped, and teams is what starts
// after the close button.
TEST_F(MenusTest, TheFirstGameModeTapOpensTheTutorialAndItsCloseStartsTheMatch) {
  Boot();
  ASSERT_TRUE(menus().IsMenuShown(Menu::MainMenu));
  // The buttons enter with a tween; half a second lets it end, so the tap lands on a button at its
  // final place and size.
  StepSeconds(0.5);
  Tap(menus().mainMenuView->playButton);
  StepSeconds(0.5);
  ASSERT_TRUE(menus().IsMenuShown(Menu::GameModeMenu));
  Tap(menus().gameModeMenuView->modeButtons[1]);  // teams
  EXPECT_TRUE(menus().isPlayingTutorial);
  EXPECT_TRUE(menus().IsPanelShown(menus().tutorialPanel));
  EXPECT_FALSE(menus().IsMenuShown(Menu::ConnectingMenu)) << "the tutorial comes first";
  // The key is already written when the tutorial opens and not first when it closes.
  EXPECT_TRUE(prefs.HasKey("FirstPlay"));
  // Three times the usual length of the connecting screen, so a match started behind the tutorial
  // would be noticed.
  StepSeconds(3);
  EXPECT_FALSE(InMatch());
  Tap(Find("Menus/Panels/TutorialPanel/CloseButton"));
  EXPECT_FALSE(menus().isPlayingTutorial);
  EXPECT_TRUE(menus().IsMenuShown(Menu::ConnectingMenu));
  StepUntilMatch(2);
  ASSERT_TRUE(InMatch());
  EXPECT_EQ(gm().currentGameMode, GameManager::GameMode::Teams);
  // The panel shrinks away after the tap. It counts as inactive only once that has ended, so the
  // check waits for it.
  StepSeconds(0.3);
  EXPECT_FALSE(menus().tutorialPanel->activeSelf());

  // Every later choice goes straight to the connecting screen.
  menus().SetShown(true);
  // The match is not played out; the state is simply set back so that the game mode menu can be
  // used a second time, now with FirstPlay stored.
  gm().ChangeGameState(GameManager::GameState::Menu);
  menus().ShowMenu(Menu::GameModeMenu);
  menus().ClickGameModeButton(static_cast<int>(GameManager::GameMode::Tag));
  EXPECT_FALSE(menus().IsPanelShown(menus().tutorialPanel));
  EXPECT_TRUE(menus().IsMenuShown(Menu::ConnectingMenu));
}

// Follows a failed connection from the connecting screen to the error panel and back, then shows
// that the failure leaves nothing behind that would keep the next try from starting.
TEST_F(MenusTest, ANetworkErrorShowsThePanelAndItsCloseReturnsToTheGameModeMenu) {
  Boot();
  SetFirstPlayDone();
  SetOnline(false);
  menus().ClickPlayButton();
  menus().ClickGameModeButton(static_cast<int>(GameManager::GameMode::FFA));
  // The connecting screen needs about a second before the error shows, and a panel has grown after
  // 0.45 s at the latest. That makes 1.45 s, so at 1.6 s the blocker is gone and the OK button can
  // take the tap.
  StepSeconds(1.6);
  EXPECT_FALSE(InMatch());
  ASSERT_TRUE(menus().IsPanelShown(menus().errorNetworkPanel));
  EXPECT_TRUE(menus().IsMenuShown(Menu::ConnectingMenu)) << "the panel floats over the connecting screen";
  Tap(Find("Menus/Panels/ErrorNetworkPanel/OkButton"));
  EXPECT_TRUE(menus().IsMenuShown(Menu::GameModeMenu));
  EXPECT_FALSE(menus().IsMenuShown(Menu::ConnectingMenu));
  // Time for the panel to shrink and the backdrop to fade. A blocker or backdrop left active would
  // swallow the tap on the mode button further down.
  StepSeconds(0.4);
  EXPECT_FALSE(menus().errorNetworkPanel->activeSelf());
  EXPECT_FALSE(menus().ignoreRaycastPanel->activeSelf());
  EXPECT_FALSE(menus().dimedBackground->activeSelf());
  // Online again, the next try plays.
  SetOnline(true);
  Tap(menus().gameModeMenuView->modeButtons[0]);
  StepUntilMatch(2);
  EXPECT_TRUE(InMatch());
}

// Guards the state shared by the panels: the blocker that covers everything while a panel grows,
// the dimmed backdrop behind it and the panel's own scale. Opening twice must not start two
// animations or pay out two bursts.
TEST_F(MenusTest, APanelOpenedTwiceInOneFrameShowsOnceAndClosesWithOneTap) {
  Boot();
  menus().ShowRewardPanel(Earn::Coin, 100);
  menus().ShowRewardPanel(Earn::Coin, 100);
  // While it grows the blocker keeps taps away from everything.
  canvas.Layout();
  // Aims at the play button of the main menu, which lies underneath, and expects the blocker to
  // answer for that point.
  UIRect* hit = canvas.HitTest(menus().mainMenuView->playButton->canvasRect().Center());
  EXPECT_EQ(hit, menus().ignoreRaycastPanel);
  StepSeconds(0.45);
  EXPECT_FALSE(menus().ignoreRaycastPanel->activeSelf()) << "the blocker goes when the panel has grown";
  EXPECT_NEAR(menus().rewardPanel->scale.x, 1.f, 1e-4f);
  // The dimmed backdrop takes the taps that miss the panel.
  hit = canvas.HitTest(menus().mainMenuView->playButton->canvasRect().Center() + Vec2{0, -60});
  // With the blocker gone, a point beside the panel must still not reach the main menu, so the
  // backdrop answers instead.
  EXPECT_EQ(hit, menus().dimedBackground);
  Tap(Find("Menus/Panels/RewardPanel/CollectButton"));
  EXPECT_EQ(menus().flyingCurrencies->Flying(), FlyingCurrencies::kCount) << "one burst, not two";
  StepSeconds(0.3);
  EXPECT_FALSE(menus().rewardPanel->activeSelf());
  EXPECT_FALSE(menus().dimedBackground->activeSelf());
  EXPECT_FALSE(menus().ignoreRaycastPanel->activeSelf());
  // And it opens again from nothing, growing from zero.
  menus().ShowRewardPanel(Earn::Gem, 3);
  // Read before any frame is stepped, so this is the scale at the start of the growth. A scale of
  // 1 kept from the first opening would fail here.
  EXPECT_LT(menus().rewardPanel->scale.x, 0.01f);
  StepSeconds(0.45);
  EXPECT_NEAR(menus().rewardPanel->scale.x, 1.f, 1e-4f);
}

// Calls the back handler for each menu in the table and compares both the request and what is
// shown. The quest menu is the special one: its way back depends on the menu it was opened from,
// so it is tried with the end menu and the main menu.
TEST_F(MenusTest, TheBackButtonOfEveryMenuLeadsWhereItShould) {
  Boot();
  int endMarkRefreshes = 0;
  // Replaces the hook with a counter, so that the test sees how often the end menu's quest mark
  // would be refreshed.
  menus().refreshEndMenuQuestMark = [&] { ++endMarkRefreshes; };
  struct Case {
    Menu leaving;
    Menu to;  // Last: nothing more is shown
  };
  // Menu::Last is one past the real menus and stands for "no menu asked for". The rows leading to
  // it only hide their menu; where the player goes next is not the back button's business there.
  const Case cases[] = {
      {Menu::SkinsMenu, Menu::MainMenu},    {Menu::FontsMenu, Menu::MainMenu},   {Menu::SettingsMenu, Menu::MainMenu},
      {Menu::GameModeMenu, Menu::MainMenu}, {Menu::SpinWheelMenu, Menu::MainMenu}, {Menu::ShopMenu, Menu::MainMenu},
      {Menu::RankingMenu, Menu::MainMenu},  {Menu::QuestMenu, Menu::EndMenu},    {Menu::EndMenu, Menu::Last},
      {Menu::LevelUPMenu, Menu::Last},      {Menu::DailyBonusMenu, Menu::Last},  {Menu::ConnectingMenu, Menu::Last},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MenuUIManager::MenuName(c.leaving));
    // Starts with nothing shown, so that a menu found open after the back button was opened by it
    // and not left over from the row before.
    for (int m = 0; m < static_cast<int>(Menu::Last); ++m) menus().HideMenu(static_cast<Menu>(m));
    menus().lastMenuTypeQuestMenu = Menu::EndMenu;
    menus().ShowMenu(c.leaving);
    // Reset only after ShowMenu, so that a value found later was put there by the back button
    // alone.
    menus().lastRequestedMenu = Menu::Last;
    menus().ClickBackButton(static_cast<int>(c.leaving));
    EXPECT_FALSE(menus().IsMenuShown(c.leaving));
    EXPECT_EQ(menus().lastRequestedMenu, c.to);
    if (c.to != Menu::Last) {
      EXPECT_TRUE(menus().IsMenuShown(c.to));
    }
  }
  // One row of the table goes from the quests to the end menu, so one refresh is expected; a
  // larger number would mean that other rows refresh the mark too.
  EXPECT_EQ(endMarkRefreshes, 1) << "back from the quests into the end menu refreshes its mark";
  // The quest menu opened from the main menu goes back there.
  menus().lastMenuTypeQuestMenu = Menu::MainMenu;
  menus().ClickBackButton(static_cast<int>(Menu::QuestMenu));
  EXPECT_EQ(menus().lastRequestedMenu, Menu::MainMenu);
  // The game-mode menu's own back button, tapped.
  menus().ShowMenu(Menu::GameModeMenu);
  menus().HideMenu(Menu::MainMenu);
  Tap(menus().gameModeMenuView->backButton);
  EXPECT_TRUE(menus().IsMenuShown(Menu::MainMenu));
  EXPECT_FALSE(menus().IsMenuShown(Menu::GameModeMenu));
}

// Taps each button and accepts two outcomes, depending on whether the menu has a view. Either way
// the request is recorded in lastRequestedMenu, even when there is nothing to open.
TEST_F(MenusTest, EveryMainMenuButtonAsksForItsMenuAndAMenuWithoutAViewLeavesTheMainMenuAsItIs) {
  Boot();
  StepSeconds(0.5);
  MainMenuView& v = *menus().mainMenuView;
  const std::pair<UIButton*, Menu> buttons[] = {
      {v.questButton, Menu::QuestMenu},         {v.rankingButton, Menu::RankingMenu},
      {v.shopButton, Menu::ShopMenu},           {v.dailyBonusButton, Menu::DailyBonusMenu},
      {v.spinWheelButton, Menu::SpinWheelMenu}, {v.settingsButton, Menu::SettingsMenu}};
  for (const auto& [button, menu] : buttons) {
    SCOPED_TRACE(MenuUIManager::MenuName(menu));
    // Cleared before each tap, so that the request of the button before cannot pass for this
    // one's.
    menus().lastRequestedMenu = Menu::Last;
    Tap(button);
    EXPECT_EQ(menus().lastRequestedMenu, menu);
    // Asking the menus instead of listing the menus with a view keeps the test valid when a view
    // is added: the row then moves from the second outcome to the first.
    if (menus().HasView(menu)) {
      // A menu with its view opens in place of the main menu; back (or away) returns.
      EXPECT_TRUE(menus().IsMenuShown(menu));
      EXPECT_FALSE(menus().IsMenuShown(Menu::MainMenu));
      EXPECT_EQ(menus().currentMenuType, menu);
      menus().HideMenu(menu);
      menus().ShowMenu(Menu::MainMenu);
      // The main menu enters again, and its buttons have to come to rest before the next one is
      // tapped.
      StepSeconds(0.5);
      continue;
    }
    EXPECT_TRUE(menus().IsMenuShown(Menu::MainMenu)) << "no view yet: the main menu stays";
    EXPECT_EQ(menus().currentMenuType, Menu::MainMenu);
    // The missing view is noted for this menu in a table indexed by the menu's number.
    EXPECT_TRUE(menus().missingViewLogged[static_cast<size_t>(menu)]);
  }
}

// Walks through both menus by taps alone. Tab and card names count from 0, so Tab5 is the sixth
// tab and Card1 the second card, which is why the font found behind Card1 is called Font1.
TEST_F(MenusTest, TheSkinsAndFontsButtonsOpenTheirMenusWhereCardsAreTappedAndBackReturns) {
  Boot();
  StepSeconds(0.5);
  MainMenuView& v = *menus().mainMenuView;
  Tap(v.skinsButton);
  StepSeconds(0.5);
  ASSERT_TRUE(menus().IsMenuShown(Menu::SkinsMenu));
  EXPECT_FALSE(menus().IsMenuShown(Menu::MainMenu));
  Tap(Find("Menus/SafeArea/SkinsMenu/Tab5"));
  StepFrames(2);
  // The tab's number is also the skin type of its page: the card tapped next reports
  // SkinType::Mask.
  EXPECT_EQ(menus().currentTypePanelSkinsMenu, 5);
  Tap(Find("Menus/SafeArea/SkinsMenu/Grid/Card1"));
  // An ASSERT, since the next line reads through this pointer and it stays null when no card took
  // the tap.
  ASSERT_TRUE(menus().currentItemSkinsMenu);
  EXPECT_EQ(menus().currentItemSkinsMenu->skinType, SkinType::Mask);
  Tap(Find("Menus/SafeArea/SkinsMenu/BackButton"));
  StepSeconds(0.5);
  EXPECT_TRUE(menus().IsMenuShown(Menu::MainMenu));
  Tap(v.fontsButton);
  StepSeconds(0.5);
  ASSERT_TRUE(menus().IsMenuShown(Menu::FontsMenu));
  Tap(Find("Menus/SafeArea/FontsMenu/Grid/Card1"));
  ASSERT_TRUE(menus().currentItemFontsMenu);
  EXPECT_EQ(menus().currentItemFontsMenu->name(), "Font1");
  StepFrames(1);  // the view mirrors the menu's state each frame
  EXPECT_TRUE(Find("Menus/SafeArea/FontsMenu/BuyButton")->activeSelf()) << "Font1 is for sale at level 1";
}

// Shows one menu after the other and compares the shared parts with a table: whether the currency
// bar and the common background are visible, and where the level bar stands.
TEST_F(MenusTest, ShowMenuPutsTheLevelBarLeftOnTheMainMenuAndRightElsewhereWithTheTablesBarAndBackground) {
  Boot();
  struct Case {
    Menu menu;
    bool bar, background;
    float levelBarX;
  };
  // Reads as menu, bar, background, level bar position. The extra-life offer is the row with
  // neither bar nor background. A menu without the bar still moves the level bar to -590, so 270
  // belongs to the main menu.
  for (const Case& c : {Case{Menu::MainMenu, true, true, 270}, Case{Menu::GameModeMenu, true, true, -590},
                        Case{Menu::LoadingMenu, false, true, -590}, Case{Menu::ConnectingMenu, false, true, -590},
                        Case{Menu::ExtraLifeMenu, false, false, -590}, Case{Menu::EndMenu, true, true, -590}}) {
    SCOPED_TRACE(MenuUIManager::MenuName(c.menu));
    menus().ShowMenu(c.menu);
    EXPECT_EQ(menus().currentMenuType, c.menu);
    EXPECT_EQ(menus().infoPanel->activeSelf(), c.bar);
    EXPECT_EQ(menus().backgroundCommon->activeSelf(), c.background);
    EXPECT_EQ(menus().currencyBar->levelBarPanelInfoPanel->anchoredPosition.x, c.levelBarX);
    EXPECT_TRUE(menus().dimedBackground->activeSelf()) << "every change fades from the backdrop";
    menus().HideMenu(c.menu);
  }
  // The backdrop that each change switches on fades out by itself, without a tap.
  StepSeconds(0.45);
  EXPECT_FALSE(menus().dimedBackground->activeSelf());
}

// Follows a reward from the panel to the bar. The sum is credited before the panel opens, so the
// flying icons are only for show: the bar reads the new total as soon as the button is tapped,
// while the icons are still on their way.
TEST_F(MenusTest, RewardPanelFliesEightIconsIntoTheBarWhichShowsTheNewTotalAtOnce) {
  Boot();
  int levelUpChecks = 0;
  // Takes the place of the real level-up check, so that the experience reward at the end is only
  // counted and opens nothing.
  menus().checkLevelUp = [&](Menu) { ++levelUpChecks; };
  struct Case {
    Earn type;
    const char* key;
    int before, paid;
    const char* shown;
  };
  // 1000 + 250 gives 1250, shown as "1.250" with a dot between the thousands; 7 + 5 gives 12,
  // which needs none.
  for (const Case& c : {Case{Earn::Coin, "Coin", 1000, 250, "1.250"}, Case{Earn::Gem, "Gem", 7, 5, "12"}}) {
    prefs.SetInt(c.key, c.before + c.paid);  // the caller credits first
    menus().ShowRewardPanel(c.type, c.paid);
    std::string announced(1, '+');
    announced += std::to_string(c.paid);
    EXPECT_EQ(menus().rewardPanelView->earnTextRewardPanel->text, announced);
    StepSeconds(0.45);
    // The landings are a running count over the whole game, so the number before the burst is kept
    // and only the difference is compared.
    int landings = menus().currencyLandings;
    Tap(Find("Menus/Panels/RewardPanel/CollectButton"));
    UIText* value = c.type == Earn::Coin ? menus().currencyBar->coinValueTextInfoPanel : menus().currencyBar->gemValueTextInfoPanel;
    EXPECT_EQ(value->text, c.shown) << "the bar shows the new total at once";
    EXPECT_EQ(menus().flyingCurrencies->Flying(), 8);
    EXPECT_TRUE(menus().flyingCurrencies->animatedCurrenciesPanel->activeSelf());
    for (UIImage* icon : menus().flyingCurrencies->animatedCurrencies)
      EXPECT_EQ(icon->sprite, c.type == Earn::Coin ? sprites::kCoin : sprites::kGem);
    StepSeconds(2.0);
    EXPECT_EQ(menus().currencyLandings - landings, 8) << "each landing vibrates";
    EXPECT_EQ(menus().flyingCurrencies->Flying(), 0);
    EXPECT_FALSE(menus().flyingCurrencies->animatedCurrenciesPanel->activeSelf()) << "the holder hides after the last";
    // Every icon landed on the bar's icon.
    UIImage* target = c.type == Earn::Coin ? menus().currencyBar->coinImageInfoPanel : menus().currencyBar->gemImageInfoPanel;
    // The target's rectangle is up to date only after a layout, and the icons' positions are
    // compared with its centre in canvas units.
    canvas.Layout();
    for (UIImage* icon : menus().flyingCurrencies->animatedCurrencies)
      EXPECT_LT(Vec2::Distance(icon->anchoredPosition, target->canvasRect().Center()), 1.f);
  }
  // An experience reward refreshes the level bar and starts the level-up check; nothing flies.
  prefs.SetInt("XP", 450);
  menus().ShowRewardPanel(Earn::XP, 450);
  StepSeconds(0.45);
  // The close button is used here, not the collect button: closing the panel also has to hand over
  // the reward.
  Tap(Find("Menus/Panels/RewardPanel/CloseButton"));
  EXPECT_EQ(levelUpChecks, 1);
  EXPECT_EQ(menus().flyingCurrencies->Flying(), 0);
  // The stored level counts from 0 and the bar shows it from 1, hence the added 1.
  EXPECT_EQ(menus().currencyBar->levelValueTextInfoPanel->text, std::to_string(gm().GetPlayerLevel() + 1));
}

// The icons are shared by all bursts, so a second burst has to take them back from the first while
// they are still flying.
TEST_F(MenusTest, ASecondBurstBeforeTheFirstLandsRestartsIt) {
  Boot();
  Vec2 a{400, 400}, target{1700, 1000};
  menus().AnimatedCurrienciesTween(a, target, Earn::Coin);
  StepSeconds(0.5);
  // Some icons of the first burst may have landed by now. They are counted here, so the difference
  // at the end holds the second burst's landings plus any the first would wrongly still add.
  int landed = menus().currencyLandings;
  menus().AnimatedCurrienciesTween(a, target, Earn::Gem);
  EXPECT_EQ(menus().flyingCurrencies->Flying(), 8);
  for (UIImage* icon : menus().flyingCurrencies->animatedCurrencies) {
    EXPECT_EQ(icon->sprite, sprites::kGem);
    // Start and target lie about 1430 units apart, so being within 100 of the start means the icon
    // was put back and did not just change its picture in flight.
    EXPECT_LT(Vec2::Distance(icon->anchoredPosition, a), 100.f) << "back at the start";
  }
  StepSeconds(2.0);
  EXPECT_EQ(menus().currencyLandings - landed, 8) << "only the second burst lands";
}

// The bar shows the step between two neighbouring thresholds of levelXPValues. The test stands
// exactly on a threshold and then far beyond the last one, where there is no next threshold to aim
// for.
TEST_F(MenusTest, LevelBarShowsTheStepOfTheLevelAndTheLastStepAtTheLastLevel) {
  Boot();
  const std::vector<int32_t>& T = gm().levelXPValues;
  // The checks below read T[1] and T[2], and later the last two entries.
  ASSERT_GE(T.size(), 3u);
  UISlider& s = *menus().currencyBar->xpSliderInfoPanel;
  // At a level's threshold the bar shows a small fill, not an empty bar.
  prefs.SetInt("XP", T[1]);
  menus().UpdateLevelBarInfoPanel();
  EXPECT_EQ(menus().currencyBar->xpValueTextInfoPanel->text, std::to_string(T[1]) + " / " + std::to_string(T[2]));
  EXPECT_EQ(s.minValue, T[1]);
  EXPECT_EQ(s.maxValue, T[2] + 2);
  // The XP equals the slider's minimum here, so a fill above 0 means the slider's value is set a
  // little higher than the plain XP.
  EXPECT_GT(s.normalizedValue(), 0.f);
  // Far beyond the last threshold: the last step stays the target.
  prefs.SetInt("XP", T.back() + 100000);
  menus().UpdateLevelBarInfoPanel();
  EXPECT_EQ(menus().currencyBar->xpValueTextInfoPanel->text,
            std::to_string(T.back() + 100000) + " / " + std::to_string(T.back()));
  // Past the end the bar keeps the last pair of thresholds. The text still shows the true XP,
  // which is then larger than the target beside it.
  EXPECT_EQ(s.minValue, T[T.size() - 2]);
}

// Opens the panel twice for each currency, because each opening can be left by one button only:
// the free one leads to the spin wheel, the other to the shop.
TEST_F(MenusTest, NotEnoughOffersTheFreeSpinOrTheShopForCoinsAndForGems) {
  Boot();
  struct Case {
    Earn type;
    const char* header;
    const char* free;
    const char* icon;
  };
  for (const Case& c : {Case{Earn::Coin, "NOT ENOUGH COIN", "FREE COIN", sprites::kCoin},
                        Case{Earn::Gem, "NOT ENOUGH GEM", "FREE GEM", sprites::kGem}}) {
    SCOPED_TRACE(c.header);
    for (bool free : {true, false}) {
      // Remembered before the opening; the sound must play once for each time the panel shows.
      int notEnough = world.audio->soundCounts[static_cast<size_t>(AudioManager::SoundType::NotEnough)];
      menus().ShowNotEnoughPanel(c.type, Menu::MainMenu);
      EXPECT_EQ(menus().currentItemsMenuType, Menu::MainMenu);
      NotEnoughPanelView& v = *menus().notEnoughPanelView;
      EXPECT_EQ(v.headerTextNotEnoughPanel->text, c.header);
      EXPECT_EQ(v.freeButtonTextNotEnoughPanel->text, c.free);
      EXPECT_EQ(v.freeButtonImageNotEnoughPanel->sprite, c.icon);
      EXPECT_EQ(world.audio->soundCounts[static_cast<size_t>(AudioManager::SoundType::NotEnough)], notEnough + 1);
      // The blocker takes the taps until the panel has grown.
      StepSeconds(0.45);
      menus().lastRequestedMenu = Menu::Last;
      Tap(free ? static_cast<UIRect*>(v.freeButton) : static_cast<UIRect*>(v.shopButton));
      EXPECT_EQ(menus().lastRequestedMenu, free ? Menu::SpinWheelMenu : Menu::ShopMenu);
      StepSeconds(0.3);
      EXPECT_FALSE(menus().notEnoughPanel->activeSelf());
    }
  }
  // Another kind keeps the texts of the last opening.
  menus().ShowNotEnoughPanel(Earn::XP, Menu::MainMenu);
  // The gem case ran last, so its header is the one that stays when the panel is opened for
  // experience.
  EXPECT_EQ(menus().notEnoughPanelView->headerTextNotEnoughPanel->text, "NOT ENOUGH GEM");
}

// Every text a player sees in the menus: shown widgets only.
void ForEachShownText(UIRect* node, const std::function<void(UIText*)>& f) {
  // Stops at a hidden node and with it skips everything below, so a text that is active itself but
  // sits in a hidden menu is not visited.
  if (!node->activeSelf()) return;
  if (auto* t = dynamic_cast<UIText*>(node)) f(t);
  for (UIRect* c : node->childRects()) ForEachShownText(c, f);
}

bool IsNumberText(const std::string& s) {
  // True for texts such as "1.250", "450 / 900" or "+250", which are the same in every language.
  // An empty string passes as well, since it holds no other character.
  return s.find_first_not_of("0123456789./+:- ") == std::string::npos;
}

// Relies on the menus' register of texts: KeyOf gives the phrase a text was made from, and the
// shown text has to be that phrase in the current language. A text written past the register has
// no key and fails, even if it happens to look right.
TEST_F(MenusTest, ALanguageChangeRerendersEveryVisibleText) {
  Boot();
  // Every screen the menus have, each checked in English, Japanese and English again.
  // (The extra-life offer is the HUD work's card, tested there.)
  const Menu screens[] = {Menu::MainMenu, Menu::GameModeMenu, Menu::ConnectingMenu, Menu::EndMenu, Menu::LoadingMenu};
  for (Menu screen : screens) {
    SCOPED_TRACE(MenuUIManager::MenuName(screen));
    for (int m = 0; m < static_cast<int>(Menu::Last); ++m) menus().HideMenu(static_cast<Menu>(m));
    menus().ShowMenu(screen);
    if (screen == Menu::ConnectingMenu) menus().connectingMenuView->Play(1);
    // English comes last, so the texts also have to find their way back after two other languages.
    for (const char* language : {"Japanese", "German", "English"}) {
      menus().ChangeCurrentLanguage(language);
      int checked = 0;
      ForEachShownText(menus().menusRoot, [&](UIText* t) {
        // The player's own name and bare numbers have no phrase to be translated from.
        if (t->text.empty() || IsNumberText(t->text) || t == menus().mainMenuView->nickNameInputMainMenu->textComponent)
          return;
        std::string key = menus().texts.KeyOf(t);
        // Inside the lambda a failed ASSERT leaves only this call, so the walk goes on and reports
        // the other texts too.
        ASSERT_FALSE(key.empty()) << t->Path() << " shows \"" << t->text << "\" without a phrase";
        // A phrase with a placeholder, such as "LEVEL {0}", is shown with a value filled in and
        // cannot be compared as it stands; for these, having a key is enough.
        if (key.find('{') == std::string::npos) {
          EXPECT_EQ(t->text, localization.Get(key)) << t->Path() << " in " << language;
        }
        ++checked;
      });
      // Keeps the check from passing on a screen where no text was visited.
      EXPECT_GT(checked, 0);
    }
  }
  // The panels' texts too.
  menus().ChangeCurrentLanguage("Korean");
  menus().ShowNotEnoughPanel(Earn::Coin, Menu::MainMenu);
  EXPECT_EQ(menus().notEnoughPanelView->headerTextNotEnoughPanel->text, localization.Get("NOT ENOUGH COIN"));
  // Makes sure Korean really has its own wording. If a missing phrase fell back to its key, the
  // comparison above could hold without any translation.
  EXPECT_NE(menus().notEnoughPanelView->headerTextNotEnoughPanel->text, "NOT ENOUGH COIN");
  menus().ChangeCurrentLanguage("French");
  // The panel is not opened again after the change to French, so its text must be rewritten while
  // it is on screen.
  EXPECT_EQ(menus().notEnoughPanelView->headerTextNotEnoughPanel->text, localization.Get("NOT ENOUGH COIN"));
  EXPECT_EQ(menus().notEnoughCoinTextFormat, localization.Get("NOT ENOUGH COIN"));
}

// Needs no Boot(): the constructor has already built the views, and with them the register of
// phrases. The phrases are collected in a set, so one used by several widgets is looked up once
// for each language.
TEST_F(MenusTest, EveryMenuPhraseHasATranslationInEveryLanguage) {
  std::set<std::string> keys;
  menus().texts.ForEach([&](UIText*, const std::string& key) { keys.insert(key); });
  // Phrases the menus choose while running, which the freshly built views need not have
  // registered.
  for (const char* k : {"Day {0}", "FREE SPIN", "LEVEL {0}", "NOT ENOUGH COIN", "NOT ENOUGH GEM", "FREE COIN",
                        "FREE GEM", "SHOP", "CLASSICS", "TEAM", "TAG", "BATTLE ROYALE"})
    keys.insert(k);
  // The end menu's texts naming how a match ended and its XP line, and every quest's text.
  for (const char* k : {"EATEN BY {0}!", "YOU WERE EATEN!", "THE DANGER ZONE GOT YOU!", "THE ARENA CLOSED!", "YOU WON!",
                        "YOU LEFT THE MATCH", "CONNECTION LOST", "+{0} XP", "In One Game"})
    keys.insert(k);
  // Goes through the quests of all slots and not just the current ones, since any of them can come
  // up later.
  for (const QuestManager::QuestSlot& slot : world.quests->questSlots)
    for (const QuestManager::Quest& q : slot.quests) keys.insert(q.questNameFormat);
  ASSERT_GT(keys.size(), 30u);
  for (std::string_view language : Localization::kLanguages) {
    // A separate object for each language, so the fixture's own stays in English.
    Localization l(DefaultDataDir());
    ASSERT_TRUE(l.SetLanguage(language)) << l.error();
    for (const std::string& key : keys) EXPECT_TRUE(l.Has(key)) << language << " lacks \"" << key << "\"";
  }
}

// Whether a widget's rectangle lies inside the canvas (a unit of slack for rounding).
bool Inside(const UIBox& r, const UIBox& canvas) {
  // With the slack, a left edge at -0.5 still counts as inside a canvas that starts at 0, while
  // -1.5 does not. The second box can be any frame: the panels' parts are checked against their
  // panel with it.
  return r.x >= canvas.x - 1 && r.y >= canvas.y - 1 && r.x + r.w <= canvas.x + canvas.w + 1 &&
         r.y + r.h <= canvas.y + canvas.h + 1;
}

// Forces the menus into their fullest state first, then lays out each screen at each shape and
// compares the rectangles: inside the canvas, large enough to tap and not on top of each other.
// The state has to be set up in that order, because running the menus for a while would change the
// forced flags again.
TEST_F(MenusTest, EveryScreenFitsTheCanvasWithoutOverlapsAtEveryShape) {
  Boot();
  struct Shape {
    int w, h;
  };
  // Two sizes of 16:9, a wide 20:9 and a narrow 4:3.
  const Shape shapes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
  const Menu screens[] = {Menu::MainMenu, Menu::GameModeMenu, Menu::ConnectingMenu, Menu::EndMenu,
                          Menu::LoadingMenu, Menu::LevelUPMenu, Menu::QuestMenu};
  menus().connectingMenuView->startBiggerButton->SetActive(true);
  // The end, level-up and quest menus with everything they can show at once: the place row, the
  // new record, the double-coin offer and the buttons; four skins and four fonts unlocked; a
  // claim button on every quest.
  EndMenu& end = *menus().endMenu;
  // The mode and the score have to be in place before CheckEndMenu, which builds the end menu's
  // content from the match just played.
  gm().currentGameMode = GameManager::GameMode::BattleRoyale;
  gm().lastPlayerMaxScore = 14000;
  menus().CheckEndMenu(90.f);
  // The XP counted and any level-up paid and continued from, before everything is forced on.
  StepFrames(60 * 12);
  if (menus().levelUpMenu->continueButtonShown) menus().levelUpMenu->ClickContinueButtonLevelUPMenu();
  end.newRecordTextShown = end.buttonsPanelShown = end.questButtonShown = end.doubleCoinButtonShown = true;
  end.questButtonNotificationShown = true;
  LevelUpMenu& levelUp = *menus().levelUpMenu;
  levelUp.continueButtonShown = true;
  for (size_t i = 0; i < LevelUpMenu::kUnlockedSlots; ++i) {
    // The slots point into the catalogue's own entries; nothing is copied, so the catalogue must
    // outlive them.
    levelUp.unlockedSkinSlots[i] = &world.catalogue.skinItems.items[0].itemDatas[i];
    levelUp.unlockedFontSlots[i] = &world.catalogue.fontItems.items[0].itemDatas[i];
  }
  for (QuestManager::Quest& q : world.quests->currentQuests) q.isCompleted = true;
  // Lets the quest menu take note of the quests marked as completed just above, which is what
  // gives each one its claim button.
  menus().questMenu->CheckQuestItems();
  // Brings the forced state onto the widgets of the screen being shown. The other screens need
  // nothing of the kind and fall through.
  auto sync = [&](Menu screen) {
    if (screen == Menu::EndMenu) menus().endMenuView->Sync(10);
    if (screen == Menu::LevelUPMenu) menus().levelUpMenuView->Sync(10);
    if (screen == Menu::QuestMenu) menus().questMenuView->Sync(10);
  };
  for (const Shape& shape : shapes) {
    canvas.SetScreenSize(shape.w, shape.h);
    // Taken after the size is set, since the canvas's own rectangle changes with the shape of the
    // screen.
    const UIBox bounds = canvas.canvasRect();
    for (Menu screen : screens) {
      SCOPED_TRACE(std::string(MenuUIManager::MenuName(screen)) + " at " + std::to_string(shape.w) + "x" +
                   std::to_string(shape.h));
      for (int m = 0; m < static_cast<int>(Menu::Last); ++m) menus().HideMenu(static_cast<Menu>(m));
      menus().ShowMenu(screen);
      sync(screen);
      StepFrames(40);  // the buttons' entrance tweens end
      canvas.Layout();
      // Every button fits, is big enough for a thumb, and no two shown buttons overlap.
      std::vector<UIButton*> buttons;
      // A std::function rather than a plain lambda, because it calls itself. Hidden nodes end the
      // walk, so only buttons a player can see are compared.
      std::function<void(UIRect*)> walk = [&](UIRect* n) {
        if (!n->activeSelf()) return;
        if (auto* b = dynamic_cast<UIButton*>(n)) buttons.push_back(b);
        for (UIRect* c : n->childRects()) walk(c);
      };
      walk(menus().safeAreaPanel);
      // The loading screen may be without buttons; on the others an empty list would make the
      // checks below pass for nothing.
      if (screen != Menu::LoadingMenu) {
        ASSERT_FALSE(buttons.empty());
      }
      for (UIButton* b : buttons) {
        EXPECT_TRUE(Inside(b->canvasRect(), bounds)) << b->Path();
        // The shorter side counts, in canvas units: a button of 300 by 80 would fail.
        EXPECT_GE(std::min(b->canvasRect().w, b->canvasRect().h), 96.f) << b->Path() << " is too small to tap";
      }
      for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          // Two boxes overlap only where the intersection has both a width and a height, so
          // buttons that merely touch are accepted.
          UIBox o = buttons[i]->canvasRect().Intersect(buttons[j]->canvasRect());
          EXPECT_TRUE(o.w <= 0 || o.h <= 0) << buttons[i]->Path() << " overlaps " << buttons[j]->Path();
        }
      // The big parts of the end, level-up and quest menus: inside the screen and apart.
      std::vector<UIRect*> big;
      if (screen == Menu::EndMenu) {
        EndMenuView& v = *menus().endMenuView;
        big = {v.endText, v.card, v.buttonsPanel, menus().currencyBar->levelBarPanelInfoPanel};
      } else if (screen == Menu::LevelUPMenu) {
        LevelUpMenuView& v = *menus().levelUpMenuView;
        // The coin amount is a text inside a holder; two steps up lies the whole reward row, which
        // is the part that must keep clear of the others.
        big = {v.star, v.ribbon, v.coinValue->parentRect()->parentRect(), v.unlocked, v.continueButton};
      } else if (screen == Menu::QuestMenu) {
        QuestMenuView& v = *menus().questMenuView;
        big = {static_cast<UIRect*>(v.root->Find("Title")), menus().currencyBar->levelBarPanelInfoPanel};
        for (const QuestMenuView::Row& r : v.rowViews) big.push_back(r.card);
      }
      for (size_t i = 0; i < big.size(); ++i) {
        // Checks for null and for visibility first, as a hidden part would make the comparison say
        // nothing about what the player sees.
        ASSERT_TRUE(big[i] && big[i]->activeInHierarchy());
        EXPECT_TRUE(Inside(big[i]->canvasRect(), bounds)) << big[i]->Path();
        for (size_t j = i + 1; j < big.size(); ++j) {
          UIBox o = big[i]->canvasRect().Intersect(big[j]->canvasRect());
          EXPECT_TRUE(o.w <= 1 || o.h <= 1) << big[i]->Path() << " overlaps " << big[j]->Path();
        }
      }
      // Titles and the main menu's parts do not run into each other.
      if (screen == Menu::MainMenu) {
        MainMenuView& v = *menus().mainMenuView;
        UIRect* parts[] = {v.logo, v.nickNameInputMainMenu, menus().monsterPreview->body, v.playButton,
                           menus().currencyBar->levelBarPanelInfoPanel};
        for (size_t i = 0; i < std::size(parts); ++i) {
          EXPECT_TRUE(Inside(parts[i]->canvasRect(), bounds)) << parts[i]->Path();
          for (size_t j = i + 1; j < std::size(parts); ++j) {
            UIBox o = parts[i]->canvasRect().Intersect(parts[j]->canvasRect());
            EXPECT_TRUE(o.w <= 1 || o.h <= 1) << parts[i]->Path() << " overlaps " << parts[j]->Path();
          }
        }
      }
    }
    // The currency bar's pieces side by side in both layouts.
    for (Menu screen : {Menu::MainMenu, Menu::GameModeMenu}) {
      menus().ShowMenu(screen);
      canvas.Layout();
      CurrencyBarView& bar = *menus().currencyBar;
      UIBox level = bar.levelBarPanelInfoPanel->canvasRect();
      UIBox coin = bar.coinValueTextInfoPanel->parentRect()->canvasRect();
      UIBox gem = bar.gemValueTextInfoPanel->parentRect()->canvasRect();
      UIBox coinIcon = bar.coinImageInfoPanel->canvasRect();
      UIBox gemIcon = bar.gemImageInfoPanel->canvasRect();
      EXPECT_LT(level.x + level.w, coinIcon.x) << MenuUIManager::MenuName(screen);
      // The gem icon sticks out over the edge of its own field, so the coin field may reach up to
      // 12 units past the icon's left side.
      EXPECT_LE(coin.x + coin.w, gemIcon.x + 12) << MenuUIManager::MenuName(screen);
      EXPECT_TRUE(Inside(gem, bounds));
      menus().HideMenu(screen);
    }
  }
  // The panels at the smallest canvas height (20:9): inside the screen, and their parts (header,
  // pictures, texts, buttons; the parts of a holder such as the reward's amount) apart.
  canvas.SetScreenSize(2400, 1080);
  menus().ShowMenu(Menu::EndMenu);
  for (UIRect* panel : {menus().tutorialPanel, menus().errorNetworkPanel, menus().rewardPanel, menus().notEnoughPanel,
                        static_cast<UIRect*>(menus().endMenuView->root->Find("Card"))}) {
    ASSERT_TRUE(panel);
    // Switched on by hand at full size, so there is no growing to wait for and the rectangles are
    // the final ones.
    panel->SetActive(true);
    panel->scale = {1, 1};
    canvas.Layout();
    EXPECT_TRUE(Inside(panel->canvasRect(), canvas.canvasRect())) << panel->Path();
    std::vector<UIRect*> parts;
    for (UIRect* c : panel->childRects()) {
      // These lie over or around the other parts by design and would be reported as overlaps.
      if (!c->activeSelf() || c->name == "Border" || c->name == "Glow" || c->name == "CloseButton") continue;
      // A plain holder is replaced by its visible children, one level down, so its contents are
      // compared with each other and with the rest. Turned into a std::string, the kind is
      // compared by its letters and not by its address.
      if (std::string(c->Kind()) == "Rect") {
        for (UIRect* g : c->childRects())
          if (g->activeSelf()) parts.push_back(g);
      } else {
        parts.push_back(c);
      }
    }
    EXPECT_GE(parts.size(), 3u) << panel->Path();
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(Inside(parts[i]->canvasRect(), panel->canvasRect())) << parts[i]->Path();
      for (size_t j = i + 1; j < parts.size(); ++j) {
        UIBox o = parts[i]->canvasRect().Intersect(parts[j]->canvasRect());
        EXPECT_TRUE(o.w <= 0 || o.h <= 0) << parts[i]->Path() << " overlaps " << parts[j]->Path();
      }
    }
    // Hidden again, so each panel is laid out and measured without the one before.
    panel->SetActive(false);
  }
}

}  // namespace
}  // namespace mu::testing

// --- The skins and fonts menus on screen ---

namespace mu::testing {
namespace {

class ItemMenusTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    Boot();
    // Level index 6 is displayed as 7. It is written after Boot(), and the menus opened later read
    // it from the prefs.
    prefs.SetInt("XP", gm().levelXPValues.at(6));  // displayed level 7: prices, videos and level locks
    // The client's renderer answers for its atlas; here every catalogue picture is "in" it.
    for (const auto& c : menus().spawnedSkinItems) pictures.insert(c->itemData.itemSkinSprite.name);
    // The function reads this fixture's set each time it is asked, so the set has to stay alive
    // while the menus can call it.
    menus().hasSprite = [this](const std::string& n) { return pictures.count(n) > 0; };
    StepSeconds(0.5);
  }
  // Shows a frame: the views mirror the menus' state and the canvas lays them out.
  void Show(double seconds = 1.0 / 60) {
    // The layout comes after the step: the views move widgets during the frame, and taps as well
    // as rectangles would otherwise work with the old places.
    StepSeconds(seconds);
    canvas.Layout();
  }
  // A running count; the tests compare the numbers before and after a tap.
  int Clicks() const { return world.audio->soundCounts[static_cast<size_t>(AudioManager::SoundType::Click)]; }
  std::set<std::string> pictures;
};

// Goes through the pages of each tab and compares each card with its item, then taps the first
// card and compares the preview with it. The fonts menu follows in the same way, with the typeface
// in place of picture and colour.
TEST_F(ItemMenusTest, EveryCardAndThePreviewWearTheSkinsPictureColourAndFont) {
  menus().ClickSkinsButton();
  const MonsterPreviewView& p = *menus().monsterPreview;
  for (int tab = 0; tab < 8; ++tab) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    Tap(Find("Menus/SafeArea/SkinsMenu/Tab" + std::to_string(tab)));
    // The number of pages belongs to the tab just tapped, so it is asked for after the tap. A tab
    // opens on its first page, which is why the arrow is tapped only from the second on.
    for (int page = 0; page < menus().GetMaxShowingIndex(ItemType::Skin); ++page) {
      if (page > 0) Tap(Find("Menus/SafeArea/SkinsMenu/RightArrow"));
      Show();
      ASSERT_FALSE(menus().currentShowingItems.empty());
      for (size_t i = 0; i < menus().currentShowingItems.size(); ++i) {
        const ItemInShop& item = *menus().currentShowingItems[i];
        const ItemCardSlot& slot = menus().skinsMenuView->page.slots.at(i);
        EXPECT_EQ(slot.item, &item);
        EXPECT_TRUE(slot.picture->activeInHierarchy()) << item.name();
        EXPECT_EQ(slot.picture->sprite, item.itemData.itemSkinSprite.name);
        // A skin's colour is kept in the prefs under its name followed by "Color", and both the
        // card and the preview take it from there.
        EXPECT_EQ(slot.body->color, prefs.GetColor(item.name() + "Color")) << item.name();
      }
      // The preview wears the card tapped: its picture on the eyes or over the face, its colour.
      Tap(Find("Menus/SafeArea/SkinsMenu/Grid/Card0"));
      Show();
      const ItemInShop& tapped = *menus().currentShowingItems.at(0);
      // Masks go over the face and other skins onto the eyes. Country skins come in both kinds, so
      // for them the item's own eyeMask flag decides.
      const bool mask =
          tapped.skinType == SkinType::Mask || (tapped.skinType == SkinType::Country && tapped.itemData.eyeMask);
      UIImage* shown = mask ? p.monsterPreviewEyeMaskRenderer : p.monsterPreviewEyeRenderer;
      UIImage* hidden = mask ? p.monsterPreviewEyeRenderer : p.monsterPreviewEyeMaskRenderer;
      EXPECT_TRUE(shown->activeInHierarchy()) << tapped.name();
      EXPECT_FALSE(hidden->activeSelf()) << tapped.name();
      EXPECT_EQ(shown->sprite, tapped.itemData.itemSkinSprite.name);
      EXPECT_FALSE(p.eyes->activeSelf()) << "the drawn eyes give way to the picture";
      EXPECT_FALSE(p.mouth->activeSelf());
      EXPECT_EQ(p.body->color, prefs.GetColor(tapped.name() + "Color"));
    }
  }
  // Without the picture (no renderer) the preview keeps its drawn face.
  menus().hasSprite = nullptr;
  // An empty hasSprite means there is no renderer to ask. Choosing a tab dresses the preview anew,
  // and it must then go back to the drawn eyes instead of showing an empty picture.
  menus().ClickSkinPanelType(0);
  EXPECT_TRUE(p.eyes->activeSelf());
  EXPECT_FALSE(p.monsterPreviewEyeRenderer->activeSelf());
  // Fonts: each card writes in its face, the preview's nickname in the chosen one.
  menus().ClickFontsButton();
  Show();
  for (size_t i = 0; i < menus().currentShowingItems.size(); ++i)
    EXPECT_EQ(menus().fontsMenuView->page.slots.at(i).sample->font,
              menus().currentShowingItems[i]->itemData.itemFontValue.name);
  Tap(Find("Menus/SafeArea/FontsMenu/Grid/Card3"));
  EXPECT_EQ(p.monsterPreviewNicknameText->font, menus().currentShowingItems.at(3)->itemData.itemFontValue.name);
}

// Particles and the blink change from frame to frame, so one look proves little. For each skin
// type the test watches the preview for 90 frames and keeps the extremes: the most particles drawn
// at once and the smallest height of the eye.
TEST_F(ItemMenusTest, ThePreviewAndTheCardsPlayTheSkinsParticlesAndTheMovingBlink) {
  menus().ClickSkinsButton();
  MonsterPreviewView& p = *menus().monsterPreview;
  struct Case {
    SkinType type;
    UIParticles* preview;  // the preview's particles that play (none: none do)
  };
  // Premium, special and country skins each have their own particles on the preview; the other
  // types listed must leave all three off.
  const Case cases[] = {{SkinType::Classic, nullptr},
                        {SkinType::Moving, nullptr},
                        {SkinType::Premium, p.premiumParticleMonsterPreview},
                        {SkinType::Special, p.specialParticleMonsterPreview},
                        {SkinType::Country, p.countryParticleMonsterPreview},
                        {SkinType::Mask, nullptr}};
  UIParticles* all[] = {p.premiumParticleMonsterPreview, p.specialParticleMonsterPreview,
                        p.countryParticleMonsterPreview};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)));
    Tap(Find("Menus/SafeArea/SkinsMenu/Tab" + std::to_string(static_cast<int>(c.type))));
    Show();
    Tap(Find("Menus/SafeArea/SkinsMenu/Grid/Card1"));
    // Watch the preview for a second and a half: what it draws, and how far the eye closes.
    float smallestEye = 1;
    int drawn[3] = {0, 0, 0};
    for (int f = 0; f < 90; ++f) {
      Show();
      smallestEye = std::min(smallestEye, p.monsterPreviewEyeRenderer->scale.y);
      for (int k = 0; k < 3; ++k) drawn[k] = std::max(drawn[k], all[k]->shownCount());
    }
    for (int k = 0; k < 3; ++k) {
      if (all[k] == c.preview) {
        // More than three at once shows a running effect and not just a first particle.
        EXPECT_GT(drawn[k], 3) << all[k]->name << " plays";
      } else {
        EXPECT_EQ(drawn[k], 0) << all[k]->name << " stays off";
      }
    }
    if (c.type == SkinType::Moving) {
      // The eye closes by shrinking in height, so a scale near 0 at some frame is a blink; a skin
      // that does not move stays at exactly 1 throughout.
      EXPECT_LT(smallestEye, 0.05f) << "the moving skin blinks";
    } else {
      EXPECT_FLOAT_EQ(smallestEye, 1) << "only moving skins blink";
    }
    // The cards on the page show the same.
    for (const ItemCardSlot& s : menus().skinsMenuView->page.slots) {
      // A page that is not full leaves slots without an item.
      if (!s.item) continue;
      // Special skins play behind the picture, premium and country skins in front of it.
      EXPECT_EQ(s.backParticles->activeSelf(), c.type == SkinType::Special) << s.item->name();
      EXPECT_EQ(s.frontParticles->activeSelf(), c.type == SkinType::Premium || c.type == SkinType::Country)
          << s.item->name();
      EXPECT_EQ(s.blinking, c.type == SkinType::Moving) << s.item->name();
    }
  }
  // Leaving for the main menu dresses the preview in the worn skin again (a classic one: nothing plays).
  menus().ClickSkinPanelType(static_cast<int>(SkinType::Premium));
  // The premium card is only tapped and not bought, so it is on the preview but not worn. Going
  // back has to drop it again together with its particles.
  menus().currentShowingItems.at(0)->ClickItemButton();
  Tap(Find("Menus/SafeArea/SkinsMenu/BackButton"));
  Show(0.5);
  for (UIParticles* ps : all) EXPECT_FALSE(ps->activeSelf()) << ps->name;
}

// Opening a menu or a tab can select the worn card through the same path as a tap, which would add
// a second click sound. The test counts the sounds around each tap and then follows the bounce of
// a tapped card.
TEST_F(ItemMenusTest, ATappedCardClicksOnceAndBouncesBackWithAnOvershoot) {
  int before = Clicks();
  Tap(menus().mainMenuView->skinsButton);
  EXPECT_EQ(Clicks() - before, 1) << "opening the menu (which selects the worn card) is one click";
  Show(0.6);
  before = Clicks();
  Tap(Find("Menus/SafeArea/SkinsMenu/Grid/Card2"));
  EXPECT_EQ(Clicks() - before, 1);
  ItemInShop& card = *menus().currentItemSkinsMenu;
  UIButton* button = menus().skinsMenuView->page.slots.at(2).button;
  // Read before the next frame: the bounce starts from 0.3 as soon as the card is tapped.
  EXPECT_FLOAT_EQ(card.display.scale, 0.3f);
  float largest = 0;
  // 27 frames are 0.45 s, enough to catch the peak above 1. After a further 0.1 s the card must be
  // back at exactly 1.
  for (int f = 0; f < 27; ++f) {
    Show();
    largest = std::max(largest, button->scale.x);
  }
  EXPECT_GT(largest, 1.02f) << "the bounce overshoots";
  Show(0.1);
  EXPECT_FLOAT_EQ(button->scale.x, 1);
  // A tab holding the worn skin selects it: still one click.
  Tap(Find("Menus/SafeArea/SkinsMenu/Tab3"));
  Show();
  // Counted only after the move to another tab, so the click of that tap is left out and coming
  // back is measured alone.
  before = Clicks();
  Tap(Find("Menus/SafeArea/SkinsMenu/Tab0"));
  EXPECT_EQ(Clicks() - before, 1);
}

// The same fit and language checks as for the other screens, here in three states of the item
// menus. Each state is reached through the handlers a player's taps would call, starting from all
// menus hidden.
TEST_F(ItemMenusTest, BothMenusFitEveryShapeAndShowEveryTextInTheLanguage) {
  struct Shape {
    int w, h;
  };
  const Shape shapes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
  // What each menu shows: a tab's page with a card for sale (big buy button) and with the worn
  // card (colour panel), the fonts menu's first page with a card for sale.
  struct View {
    const char* name;
    std::function<void()> open;
  };
  const View views[] = {{"skins, for sale",
                         [this] {
                           // The menu is opened first, then the tab is chosen, then a card of that
                           // tab: currentShowingItems always holds the page on screen, so the card
                           // has to be picked last.
                           menus().ClickSkinsButton();
                           menus().ClickSkinPanelType(7);
                           menus().currentShowingItems.at(2)->ClickItemButton();
                         }},
                        {"skins, colours", [this] { menus().ClickSkinsButton(); }},
                        {"fonts", [this] {
                           menus().ClickFontsButton();
                           menus().currentShowingItems.at(2)->ClickItemButton();
                         }}};
  for (const Shape& shape : shapes) {
    canvas.SetScreenSize(shape.w, shape.h);
    const UIBox bounds = canvas.canvasRect();
    for (const View& v : views) {
      SCOPED_TRACE(std::string(v.name) + " at " + std::to_string(shape.w) + "x" + std::to_string(shape.h));
      for (int m = 0; m < static_cast<int>(Menu::Last); ++m) menus().HideMenu(static_cast<Menu>(m));
      v.open();
      Show(0.6);
      std::vector<UIButton*> buttons;
      std::function<void(UIRect*)> walk = [&](UIRect* n) {
        if (!n->activeSelf()) return;
        if (auto* b = dynamic_cast<UIButton*>(n)) buttons.push_back(b);
        for (UIRect* c : n->childRects()) walk(c);
      };
      walk(menus().safeAreaPanel);
      // Arrows, tabs and cards together make more than eight; fewer would mean that the page did
      // not fill and the checks below had little to compare.
      ASSERT_GT(buttons.size(), 8u);
      for (UIButton* b : buttons) {
        EXPECT_TRUE(Inside(b->canvasRect(), bounds)) << b->Path();
        EXPECT_GE(std::min(b->canvasRect().w, b->canvasRect().h), 96.f) << b->Path() << " is too small to tap";
      }
      std::vector<UIRect*> parts(buttons.begin(), buttons.end());
      parts.push_back(menus().monsterPreview->body);
      parts.push_back(menus().monsterPreview->monsterPreviewNicknameText);
      for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
          if (!parts[i]->activeInHierarchy() || !parts[j]->activeInHierarchy()) continue;
          // A widget inside another one naturally lies on top of it, so such pairs are left out.
          if (IsUnder(parts[i], parts[j]) || IsUnder(parts[j], parts[i])) continue;
          UIBox o = parts[i]->canvasRect().Intersect(parts[j]->canvasRect());
          EXPECT_TRUE(o.w <= 1 || o.h <= 1) << parts[i]->Path() << " overlaps " << parts[j]->Path();
        }
    }
  }
  // Every text is a phrase of the language, a number, a face's specimen or the player's name.
  canvas.SetScreenSize(1920, 1080);
  for (const View& v : views) {
    for (const char* language : {"Japanese", "Russian", "German", "English"}) {
      SCOPED_TRACE(std::string(v.name) + " in " + language);
      for (int m = 0; m < static_cast<int>(Menu::Last); ++m) menus().HideMenu(static_cast<Menu>(m));
      menus().ChangeCurrentLanguage(language);
      // Opened after the language change, so the texts written on opening are checked in the new
      // language as well.
      v.open();
      Show();
      int checked = 0;
      ForEachShownText(menus().safeAreaPanel, [&](UIText* t) {
        // The samples on the font cards show a typeface and not a phrase, and both nickname texts
        // hold what the player typed.
        if (t->text.empty() || IsNumberText(t->text) || t->name == "Sample" ||
            t == menus().monsterPreview->monsterPreviewNicknameText ||
            t == menus().mainMenuView->nickNameInputMainMenu->textComponent)
          return;
        const std::string key = menus().texts.KeyOf(t);
        ASSERT_FALSE(key.empty()) << t->Path() << " shows \"" << t->text << "\" without a phrase";
        if (key.find('{') == std::string::npos) {
          EXPECT_EQ(t->text, localization.Get(key)) << t->Path();
        }
        ++checked;
      });
      EXPECT_GT(checked, 1);
    }
  }
  // The tabs name the skin types in the language.
  menus().ChangeCurrentLanguage("German");
  menus().ClickSkinsButton();
  Show();
  EXPECT_EQ(static_cast<UIText*>(Find("Menus/SafeArea/SkinsMenu/Tab5/Label"))->text, localization.Get("MASK"));
  // Shows that German has its own word here, so the comparison above cannot pass on an
  // untranslated label.
  EXPECT_NE(localization.Get("MASK"), "MASK");
}

}  // namespace
}  // namespace mu::testing


namespace mu::testing {
namespace {

// Starts one coin short of a quest's goal and completes it outside a match. The menus' own banner
// has to appear, not the HUD's, and go away by itself, while the mark on the quest button stays.
TEST_F(MenusTest, AQuestCompletedInTheMenusShowsTheMenusBannerForTwoSeconds) {
  // Written before Boot(), because the quests and their progress are read from the prefs when the
  // game starts.
  prefs.SetInt("QuestSlot2", 2);  // "earn 9000 coins", one coin short
  prefs.SetInt("Slot2QuestValue2", 8999);
  Boot();
  ASSERT_EQ(world.quests->currentQuests[2].questType, QuestType::EarnCoin);
  UIImage* banner = menus().questCompletedNotificationMenus;
  ASSERT_TRUE(banner);
  EXPECT_FALSE(banner->activeSelf());
  // 8999 + 5 passes the goal of 9000 by 4, so the quest must also complete when the goal is
  // overshot and not met exactly.
  world.quests->ProgressQuest(QuestType::EarnCoin, GameManager::GameMode::FFA, 5);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(menus().questCompletedNotificationTextMenus->text, "EARN 9000 COINS");
  EXPECT_FALSE(world.hud->questCompletedNotification->activeSelf()) << "not the HUD's outside a match";
  canvas.Layout();
  EXPECT_TRUE(Inside(banner->canvasRect(), canvas.canvasRect()));
  // Looks at both sides of the two seconds: still shown at 1.9 s, gone at 2.1 s.
  StepSeconds(1.9);
  EXPECT_TRUE(banner->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(banner->activeSelf());
  // The main menu's quest button carries its mark until the quest is claimed.
  EXPECT_TRUE(menus().mainMenuView->questButtonNotificationMainMenu->activeSelf());
}

}  // namespace
}  // namespace mu::testing
