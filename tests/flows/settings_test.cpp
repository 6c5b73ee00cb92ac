// The settings menu, the rate-us and consent panels and the tutorial on the whole game: the views
// under a canvas, tapped through the canvas's hit-test where a player would tap.
#include <gtest/gtest.h>

#include <functional>

#include "flows/game_flow.h"
#include "support/tap.h"
#include "meta/consent_panel_view.h"
#include "meta/end_menu.h"
#include "meta/main_menu_view.h"
#include "meta/rate_us_panel_view.h"
#include "meta/settings_menu_view.h"
#include "meta/tutorial_panel_clips.h"
#include "meta/tutorial_panel_view.h"
#include "platform/device/fake_links.h"
#include "platform/localization.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_text.h"

namespace mu::testing {
namespace {

using Menu = MenuUIManager::MenuType;
using Exit = MenuUIManager::ExitType;

// The whole link must match character for character, since tests compare it with what the fake
// links recorded. The body ends in a space, escaped as %20, after "Because" and an escaped colon,
// so a player can type straight on. The two adjacent literals are joined into one string.
const char kMail[] =
    "mailto:support@munchora.example?subject=Munchora%203D%20Issue&body=I%20didn%27t%20like%20Munchora%203D.%20"
    "Because%20%3A%20";
// The rating flow tries these in this order. The fake links record both attempts because the
// application link does not open there.
const char kStoreApp[] = "market://details?id=com.munchora.threed";
const char kStoreWeb[] = "https://play.google.com/store/apps/details?id=com.munchora.threed";

// Adds a menu canvas and a localization to the booted game flow. The menus are handed the
// addresses of these members, so the fixture owns them and each test gets a fresh pair.
class SettingsTest : public GameFlow {
 protected:
  // Members are constructed before this body runs, so the canvas can be used although it is
  // declared last. Language, screen size, localization and links are all set before BuildViews, so
  // the views are built against the finished setup.
  SettingsTest() : localization(DefaultDataDir()) {
    localization.SetLanguage("English");
    canvas.SetScreenSize(1920, 1080);
    world.menus->localization = &localization;
    world.menus->mutableLocalization = &localization;
    world.menus->links = fakes.links;
    world.menus->BuildViews(&canvas);
  }

  MenuUIManager& menus() { return *world.menus; }
  SettingsMenuView& settings() { return *world.menus->settingsMenuView; }
  // Reaches widgets of the menu canvas only; the match's buttons belong to world.canvas(), which
  // is a separate canvas.
  void Tap(UIRect* w) { TapThroughHitTest(canvas, w); }
  // Boots to the main menu and opens the settings with the main menu's tile.
  void OpenSettings() {
    // ASSERT macros return from the function they stand in, which is why this helper returns void.
    // A failure here ends the helper, and the calling test goes on from there.
    Boot();
    StepSeconds(0.5);
    Tap(menus().mainMenuView->settingsButton);
    StepSeconds(0.5);
    ASSERT_TRUE(menus().IsMenuShown(Menu::SettingsMenu));
    ASSERT_FALSE(menus().IsMenuShown(Menu::MainMenu));
  }
  // Boots and opens the rate-us panel through its entry point, as the end menu does.
  void OpenRateUs() {
    Boot();
    // Raised by hand in place of a finished match that made the question due; the first test
    // checks that opening the panel lowers it again.
    menus().isShowRateUsPanel = true;
    menus().ClickRateUsPanel();
    StepSeconds(0.5);
    ASSERT_TRUE(menus().IsPanelShown(menus().rateUsPanel));
  }
  // Zero-based: a rating of n stars is a tap on Star(n - 1).
  UIButton* Star(int k) { return menus().starButtonsRateUsPanel[static_cast<size_t>(k)]; }
  bool InMatch() { return gm().currentGameState == GameManager::GameState::Game; }

  Localization localization;
  UICanvas canvas{"Canvas"};
};

TEST_F(SettingsTest, TheSubmitButtonStaysDisabledUntilAStarIsTappedAndTheStarsLightUpToTheTappedOne) {
  OpenRateUs();
  EXPECT_FALSE(menus().isShowRateUsPanel) << "opening it uses the due flag up";
  EXPECT_TRUE(menus().isShowingRateUS);
  EXPECT_EQ(DesignEvents("RateUs"), 1);
  ASSERT_EQ(menus().starButtonsRateUsPanel.size(), 5u);
  EXPECT_FALSE(menus().submitButtonRateUsPanel->interactable);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Star(k)->color, menus().emptyStarColor) << k;

  // A tap on the greyed button does nothing: nothing opens, the panel stays.
  Tap(menus().submitButtonRateUsPanel);
  // Waits long enough for a panel that was closing to be gone, so the check that it is still shown
  // means something.
  StepSeconds(0.5);
  EXPECT_TRUE(fakes.links->urls.empty());
  EXPECT_TRUE(menus().IsPanelShown(menus().rateUsPanel));
  EXPECT_EQ(prefs.GetInt("PopupRated"), 0);

  // The order goes up and then down on purpose. After 5, a tap on star 1 must put stars 2 to 5
  // back to empty, which a rising order alone would not show.
  for (int tapped : {3, 5, 1}) {
    Tap(Star(tapped - 1));
    EXPECT_TRUE(menus().submitButtonRateUsPanel->interactable);
    for (int k = 0; k < 5; ++k) {
      // With tapped = 3, indices 0 to 2 are lit and 3 and 4 are empty.
      const bool lit = k < tapped;
      EXPECT_EQ(Star(k)->color, lit ? menus().fillStarColor : menus().emptyStarColor) << tapped << " star " << k;
      EXPECT_EQ(Star(k)->sprite, lit ? menus().fillStarSprite : menus().emptyStarSprite);
    }
  }
}

// The border lies between 3 and 4 stars, and all five ratings are tried. Either way submitting
// marks the question as answered and closes the panel.
TEST_F(SettingsTest, ThreeStarsOrFewerSendTheSupportMailAndFourOrFiveOpenTheStoreWithItsFallback) {
  struct Case {
    int stars;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {1, {kMail}}, {2, {kMail}}, {3, {kMail}}, {4, {kStoreApp, kStoreWeb}}, {5, {kStoreApp, kStoreWeb}}};
  Boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    // Submitting sets this to 1 and the fake links keep adding to their list, so both are reset;
    // each case then compares the complete list of its own links.
    prefs.SetInt("PopupRated", 0);
    fakes.links->urls.clear();
    menus().ClickRateUsPanel();
    StepSeconds(0.5);
    Tap(Star(c.stars - 1));
    Tap(menus().submitButtonRateUsPanel);
    // The store application's link cannot be opened here: its web page is opened instead.
    EXPECT_EQ(fakes.links->urls, c.opened);
    EXPECT_EQ(prefs.GetInt("PopupRated"), 1);
    StepSeconds(0.5);
    EXPECT_FALSE(menus().IsPanelShown(menus().rateUsPanel));
    // Back from the store or the mail the flow still counts for a moment (no app-open advert).
    EXPECT_TRUE(world.ads->isShowingRateUs());
    // Together with the half second above, this is 2.1 seconds after the submit. The mark must
    // survive the first 0.5 and be gone by the end, which brackets its length without fixing the
    // exact moment.
    StepSeconds(1.6);
    EXPECT_FALSE(world.ads->isShowingRateUs());
  }
  // Where the store application opens, its web page is not opened as well.
  gm().googlePlayStoreUrl = kStoreWeb;
  // The application link has just been replaced by one that does open here, so a single entry is
  // expected and the fallback must stay unused.
  fakes.links->urls.clear();
  menus().ClickRateUsPanel();
  StepSeconds(0.5);
  Tap(Star(4));
  Tap(menus().submitButtonRateUsPanel);
  EXPECT_EQ(fakes.links->urls, std::vector<std::string>{kStoreWeb});
}

// Form encoding would write a space as a plus, which a mail program may show literally; here a
// space becomes %20 and a real plus %2B. Text is escaped byte by byte: é is two bytes in UTF-8 and
// gives %C3%A9. Letters, digits and the full stop pass unchanged.
TEST_F(SettingsTest, TheEscapedMailTextsUseTwentyForSpacesAndKeepAPlusApart) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  for (const Case& c :
       {Case{"Munchora 3D Issue", "Munchora%203D%20Issue"},
        Case{"I didn't like Munchora 3D. Because : ", "I%20didn%27t%20like%20Munchora%203D.%20Because%20%3A%20"},
        Case{"a+b c", "a%2Bb%20c"}, Case{"x&y=z?", "x%26y%3Dz%3F"}, Case{"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        Case{"", ""}})
    EXPECT_EQ(MenuUIManager::MyEscapeURL(c.text), c.escaped) << c.text;
}

// Opens the panel directly, so no score or time condition takes part. Declines 1 to 3 only raise
// PopupCount; the fourth also sets PopupRated, the same mark that submitting a rating leaves.
TEST_F(SettingsTest, FourDeclinesStopTheQuestionForGood) {
  Boot();
  for (int decline = 1; decline <= 4; ++decline) {
    SCOPED_TRACE(decline);
    menus().ClickRateUsPanel();
    StepSeconds(0.5);
    Tap(menus().rateUsPanelView->notNowButton);
    StepSeconds(0.5);
    EXPECT_FALSE(menus().IsPanelShown(menus().rateUsPanel));
    EXPECT_EQ(prefs.GetInt("PopupCount"), decline);
    EXPECT_EQ(prefs.GetInt("PopupRated"), decline == 4 ? 1 : 0);
  }
  EXPECT_TRUE(fakes.links->urls.empty()) << "declining opens nothing";
}

TEST_F(SettingsTest, EachDeclineRaisesTheScoreTheNextRequestNeedsAndTheFourthEndsTheQuestion) {
  Boot();
  // At the top level, so no level-up screen comes between the end menu and the prompt.
  prefs.SetInt("XP", gm().levelXPValues.back());
  // Levels are indices into levelXPValues, so the last one is the size minus one. With the XP at
  // the top threshold as well, the end menu finds no level gained.
  gm().lastPlayerLevel = static_cast<int>(gm().levelXPValues.size()) - 1;
  // A match ended as the match results see it; whether the rate-us panel came up over its end menu.
  auto endMatch = [&](int score, float seconds) {
    // The result is set first because CheckEndMenu works from it. The loop then allows up to 1200
    // frames, twenty seconds at sixty a second, for the buttons to appear and leaves as soon as
    // they do. The extra 0.6 seconds gives the rate-us panel time to come up over them.
    gm().lastPlayerMaxScore = score;
    gm().lastPlayerTimeAlive = seconds;
    menus().CheckEndMenu(seconds);
    for (int i = 0; i < 60 * 20 && !menus().endMenu->buttonsPanelShown; ++i) StepFrames(1);
    StepSeconds(0.6);
    return menus().IsPanelShown(menus().rateUsPanel);
  };
  auto home = [&] {
    menus().ClickHomeButtonEndMenu();
    StepSeconds(0.5);
  };
  // The score is far above every bar used below, so the refusal comes from the time alone. The 70
  // seconds used from here on is long enough.
  EXPECT_FALSE(endMatch(100000, 60.f)) << "60 s is not long enough";
  home();
  // The score a request needs: over 1000, then 2000, 4000 and 6000 after each "not now".
  for (int bar : {1000, 2000, 4000, 6000}) {
    SCOPED_TRACE(bar);
    // The bar itself is not enough: 1000 brings no question and 1001 does. Declining then moves
    // the bar, so the next round refuses 2000 and accepts 2001.
    EXPECT_FALSE(endMatch(bar, 70.f));
    home();
    // Asserted, because the next tap needs the panel's button on screen.
    ASSERT_TRUE(endMatch(bar + 1, 70.f));
    Tap(menus().rateUsPanelView->notNowButton);
    StepSeconds(0.5);
    EXPECT_EQ(prefs.GetInt("PopupRated"), bar == 6000 ? 1 : 0);
    home();
  }
  EXPECT_EQ(prefs.GetInt("PopupCount"), 4);
  // Score and time are both well past every earlier requirement, so it is the ended question that
  // keeps the panel away.
  EXPECT_FALSE(endMatch(100000, 600.f)) << "never asked again";
}

// This route skips the stars and the mail. PopupRated stays 0, so the question after a match can
// still come up, while the event and the short advert mark are the same as for the panel.
TEST_F(SettingsTest, TheRateButtonOfTheSettingsGoesStraightToTheStoreWithoutEndingTheQuestion) {
  OpenSettings();
  Tap(settings().rateUsButton);
  EXPECT_EQ(fakes.links->urls, (std::vector<std::string>{kStoreApp, kStoreWeb}));
  EXPECT_EQ(prefs.GetInt("PopupRated"), 0);
  EXPECT_EQ(DesignEvents("RateUs"), 1);
  EXPECT_TRUE(world.ads->isShowingRateUs());
  // Same span as after a submit from the panel: the mark is set at the tap and gone 2.1 seconds
  // later.
  StepSeconds(2.1);
  EXPECT_FALSE(world.ads->isShowingRateUs());
}

TEST_F(SettingsTest, TheLanguageArrowsHideAtTheEndsAndEachStepChangesTheFlagAndEveryText) {
  OpenSettings();
  EXPECT_FALSE(settings().previousLanguageButton->activeSelf()) << "English is the first language";
  EXPECT_TRUE(settings().nextLanguageButton->activeSelf());
  EXPECT_EQ(settings().flag->sprite, "FlagUK");
  EXPECT_EQ(settings().languageName->text, "English");
  EXPECT_EQ(prefs.GetString("Language"), "") << "opening the menu chooses nothing";
  // Index 0 is English, already checked above, so ten taps visit indices 1 to 10. currentLanguage,
  // the language table and the flag table must all agree on the same index.
  for (int i = 1; i < 11; ++i) {
    Tap(settings().nextLanguageButton);
    const std::string language(Localization::kLanguages[static_cast<size_t>(i)]);
    SCOPED_TRACE(language);
    EXPECT_EQ(localization.CurrentLanguage(), language);
    EXPECT_EQ(menus().currentLanguage, i);
    EXPECT_EQ(settings().flag->sprite, Localization::kLanguageFlags[static_cast<size_t>(i)]);
    EXPECT_TRUE(settings().previousLanguageButton->activeSelf());
    // At i = 9 there is still a language to go to; at i = 10 the arrow hides.
    EXPECT_EQ(settings().nextLanguageButton->activeSelf(), i < 10);
    // The menus' texts follow at once, the settings' own ones included.
    EXPECT_EQ(settings().title->text, localization.Get("SETTINGS"));
    // Find returns null when there is no such child. An empty text is compared in that case, so a
    // renamed label shows up as a failed check and not as a read through a null pointer.
    EXPECT_EQ(menus().mainMenuView->playButton->Find("Label")
                  ? static_cast<UIText*>(menus().mainMenuView->playButton->Find("Label"))->text
                  : "",
              localization.Get("PLAY"));
  }
  // The loop compares texts with the same localization that fills them, so it would pass even if
  // every language gave the same words. These literals pin real translations.
  EXPECT_EQ(settings().languageName->text, "Português");
  EXPECT_EQ(settings().title->text, "CONFIGURAÇÕES");
  Tap(settings().previousLanguageButton);
  EXPECT_EQ(localization.CurrentLanguage(), "Turkish");
  EXPECT_EQ(settings().title->text, "AYARLAR");
  EXPECT_EQ(prefs.GetString("Language"), "Turkish") << "kept for the next start";
  EXPECT_TRUE(settings().nextLanguageButton->activeSelf());
  EXPECT_TRUE(settings().previousLanguageButton->activeSelf());
}

// The checks follow each tap without stepping the game, so the handler itself must store the
// value, stop or start the music and move the knob; nothing may be left to a later frame.
TEST_F(SettingsTest, TheMusicSwitchStopsAndStartsTheMenuMusicAtOnce) {
  OpenSettings();
  AudioManager& audio = *world.audio;
  ASSERT_TRUE(audio.IsMusicPlaying(AudioManager::MusicType::Menu));
  UIImage* knob = menus().musicHandleImageSettingsMenu;
  EXPECT_EQ(knob->anchoredPosition.x, menus().handleOnPosXSettingsMenu);
  Tap(settings().musicSwitch);
  EXPECT_EQ(prefs.GetInt("Music"), 0);
  EXPECT_FALSE(audio.IsMusicPlaying(AudioManager::MusicType::Menu)) << "stopped in the same frame";
  EXPECT_FALSE(audio.isMusicEnabled);
  EXPECT_EQ(knob->anchoredPosition.x, menus().handleOffPosXSettingsMenu);
  EXPECT_EQ(settings().musicSwitch->color, menus().toggleOffColorSettingsMenu);
  Tap(settings().musicSwitch);
  EXPECT_EQ(prefs.GetInt("Music"), 1);
  EXPECT_TRUE(audio.IsMusicPlaying(AudioManager::MusicType::Menu));
  EXPECT_EQ(knob->anchoredPosition.x, menus().handleOnPosXSettingsMenu);

  // The sound and vibration switches keep their own values and reach the audio manager.
  Tap(settings().soundSwitch);
  Tap(settings().vibrationSwitch);
  EXPECT_EQ(prefs.GetInt("Sound"), 0);
  EXPECT_EQ(prefs.GetInt("Vibration"), 0);
  EXPECT_FALSE(audio.isSoundEnabled);
  EXPECT_FALSE(audio.isVibrationEnabled);
  // Switching sound off must leave the menu music running, as the two are separate settings.
  EXPECT_TRUE(audio.IsMusicPlaying(AudioManager::MusicType::Menu));
  Tap(settings().vibrationSwitch);
  EXPECT_EQ(prefs.GetInt("Vibration"), 1);
  EXPECT_TRUE(audio.isVibrationEnabled);
  // Vibration is on again while sound is still off, so each knob has to follow its own value.
  EXPECT_EQ(menus().vibrationHandleImageSettingsMenu->anchoredPosition.x, menus().handleOnPosXSettingsMenu);
  EXPECT_EQ(menus().soundHandleImageSettingsMenu->anchoredPosition.x, menus().handleOffPosXSettingsMenu);
}

// The choice is stored as -1 for left and 1 for right, and the right side is lit before anything
// is chosen. Left is tried first, so the first case already moves away from that default.
TEST_F(SettingsTest, TheButtonSideChosenInTheSettingsMovesTheBoostAndBombButtonsInTheNextMatch) {
  OpenSettings();
  EXPECT_EQ(settings().rightButton->color, menus().optionButtonOnColorSettingsMenu);
  EXPECT_EQ(settings().leftButton->color, menus().optionButtonOffColorSettingsMenu);
  struct Case {
    UIButton* button;
    int stored;
    bool onTheLeft;
  };
  UICanvas& hudCanvas = world.canvas();
  for (const Case& c : {Case{settings().leftButton, -1, true}, Case{settings().rightButton, 1, false}}) {
    SCOPED_TRACE(c.stored);
    // The settings are already open on the first pass. The second comes back from a match to the
    // main menu and has to open them again.
    if (!menus().IsMenuShown(Menu::SettingsMenu)) menus().ClickSettingsButton();
    Tap(c.button);
    EXPECT_EQ(prefs.GetInt("ButtonPositions"), c.stored);
    EXPECT_EQ(c.button->color, menus().optionButtonOnColorSettingsMenu);
    menus().ClickBackButton(static_cast<int>(Menu::SettingsMenu));
    ASSERT_TRUE(world.PlayFromMenus(GameManager::GameMode::FFA));
    // Rectangles are read right after this, so the layout must be brought up to date with the new
    // button side first.
    hudCanvas.Layout();
    const float mid = hudCanvas.canvasRect().w * 0.5f;
    for (UIButton* b : {world.hud->boostButton, world.hud->bombButton}) {
      const float x = b->canvasRect().Center().x;
      // Both buttons must change sides together: with -1 stored each centre lies left of the
      // middle, with 1 stored neither does.
      EXPECT_EQ(x < mid, c.onTheLeft) << b->Path() << " at " << x;
    }
    // Back to the menus for the next choice.
    gm().ChangeGameState(GameManager::GameState::Menu);
    // The HUD and the menus are switched by hand, because setting the game state here is not
    // relied on to swap them.
    world.hud->SetShown(false);
    menus().SetShown(true);
    menus().ShowMenu(Menu::MainMenu);
  }
}

TEST_F(SettingsTest, TheTermsAndPrivacyButtonsOpenTheirPages) {
  OpenSettings();
  Tap(settings().termsButton);
  Tap(settings().privacyButton);
  EXPECT_EQ(fakes.links->urls, (std::vector<std::string>{gm().termsOfUseLink, gm().privacyPolicyLink}));
  EXPECT_EQ(gm().termsOfUseLink, "https://munchora.example/terms");
}

TEST_F(SettingsTest, TheTutorialFromItsOwnButtonPlaysOneClipAtATimeAndClosingItStartsNoMatch) {
  OpenSettings();
  Tap(settings().tutorialButton);
  StepSeconds(0.5);
  TutorialPanelView& panel = *menus().tutorialPanelView;
  ASSERT_TRUE(menus().IsPanelShown(menus().tutorialPanel));
  ASSERT_EQ(panel.clips.size(), 4u);
  // Returns every clip that is playing, so one comparison with a single-element list proves both
  // that the expected clip runs and that the other three do not.
  auto playing = [&] {
    std::vector<int> on;
    for (int k = 0; k < 4; ++k)
      if (menus().IsTutorialClipPlaying(k)) on.push_back(k);
    return on;
  };
  EXPECT_EQ(playing(), std::vector<int>{0});
  EXPECT_FALSE(panel.previousArrow->activeSelf());
  EXPECT_TRUE(panel.nextArrow->activeSelf());
  // The clip moves: the steering monster is somewhere else half a second on.
  const Vec2 before =
      panel.clips[0]->Find("Player") ? static_cast<UIRect*>(panel.clips[0]->Find("Player"))->anchoredPosition : Vec2{};
  StepSeconds(0.5);
  const Vec2 after = static_cast<UIRect*>(panel.clips[0]->Find("Player"))->anchoredPosition;
  // Sums the movement on both axes, so a clip that steers sideways, up or diagonally passes alike.
  // Anything up to 10 units counts as standing still.
  EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 10.f);

  for (int k = 1; k < 4; ++k) {
    Tap(panel.nextArrow);
    EXPECT_EQ(playing(), std::vector<int>{k});
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(panel.clips[static_cast<size_t>(other)]->activeSelf(), other == k);
    EXPECT_TRUE(panel.tips[static_cast<size_t>(k)]->activeSelf());
    EXPECT_TRUE(panel.previousArrow->activeSelf());
    // The next arrow goes away on the last clip, k = 3, while the previous arrow stays from k = 1
    // on.
    EXPECT_EQ(panel.nextArrow->activeSelf(), k < 3);
  }
  // Called directly since the arrow is hidden by now and cannot be tapped. The index must stay at
  // 3 and not run past the four clips or wrap to 0.
  menus().ClickTutorialPanelArrow(1);  // past the last: nothing
  EXPECT_EQ(menus().currentIndexTutorialPanel, 3);
  Tap(panel.previousArrow);
  EXPECT_EQ(playing(), std::vector<int>{2});

  Tap(panel.closeButton);
  // A long wait on purpose: a match wrongly started by closing would have time to show its
  // connecting menu.
  StepSeconds(3);
  EXPECT_FALSE(menus().IsPanelShown(menus().tutorialPanel));
  EXPECT_TRUE(playing().empty());
  EXPECT_FALSE(menus().IsMenuShown(Menu::ConnectingMenu));
  EXPECT_FALSE(InMatch());
  EXPECT_TRUE(menus().IsMenuShown(Menu::SettingsMenu));
}

// Counterpart of the test above: here the tutorial stands between the mode choice and the match,
// so closing it must carry on with the chosen mode. Tag is used so the final check can tell that
// choice from the FFA of other tests.
TEST_F(SettingsTest, TheTutorialOfTheFirstModeChoiceStartsThatMatchWhenClosed) {
  Boot();
  StepSeconds(0.5);
  Tap(menus().mainMenuView->playButton);
  StepSeconds(0.5);
  menus().ClickGameModeButton(static_cast<int>(GameManager::GameMode::Tag));
  StepSeconds(0.5);
  ASSERT_TRUE(menus().IsPanelShown(menus().tutorialPanel));
  EXPECT_TRUE(menus().IsTutorialClipPlaying(0));
  Tap(menus().tutorialPanelView->closeButton);
  EXPECT_FALSE(menus().IsTutorialClipPlaying(0));
  // Starting takes a varying number of frames. The loop gives it at most 300 and stops at the
  // first frame in the match; the assert after it reports a start that never came.
  for (int i = 0; i < 300 && !InMatch(); ++i) StepFrames(1);
  ASSERT_TRUE(InMatch());
  EXPECT_EQ(gm().currentGameMode, GameManager::GameMode::Tag);
}

// Uses StartUp and not Boot, because the flag has to be raised before loading ends, which is when
// the panel is decided on.
TEST_F(SettingsTest, TheConsentPanelIsAskedAtTheEndOfLoadingAndAcceptingStartsTheServicesAndRemembersIt) {
  world.StartUp();
  menus().isShowGDRP = true;  // the region check said so
  // Taken before loading, so the checks count only the calls made from here on.
  const int calls = gm().afterConsentCalls;
  world.RunSeconds(world.LoadingSeconds() + 0.5);
  ASSERT_TRUE(menus().IsPanelShown(menus().gdprPanel));
  EXPECT_EQ(gm().afterConsentCalls, calls) << "the services wait for the answer";
  EXPECT_FALSE(menus().consentPanelView->card->Find("CloseButton")) << "accepting is the only answer";
  Tap(menus().consentPanelView->acceptButton);
  EXPECT_EQ(gm().afterConsentCalls, calls + 1);
  // The two waits bracket the two-second delay: at 1.5 seconds the panel has gone but nothing is
  // stored, at 2.1 seconds the answer is kept. The services do not wait for this; they start with
  // the tap.
  StepSeconds(1.5);
  EXPECT_FALSE(menus().IsPanelShown(menus().gdprPanel));
  EXPECT_NE(prefs.GetInt("GDPR"), 1) << "remembered two seconds later";
  StepSeconds(0.6);
  EXPECT_EQ(prefs.GetInt("GDPR"), 1);
}

// No answer was given, so the services start once by themselves and GDPR must not be marked as
// accepted.
TEST_F(SettingsTest, WithoutTheConsentQuestionTheServicesStartAtTheEndOfLoading) {
  const int calls = gm().afterConsentCalls;
  Boot();
  StepSeconds(0.5);
  EXPECT_FALSE(menus().IsPanelShown(menus().gdprPanel));
  EXPECT_EQ(gm().afterConsentCalls, calls + 1);
  EXPECT_NE(prefs.GetInt("GDPR"), 1);
}

// Whether a widget's rectangle lies inside another (a unit of slack for rounding).
bool Inside(const UIBox& r, const UIBox& outer) {
  // Edges are compared one by one. In a box from 0 to 100, a rectangle from -1 to 101 still passes
  // and one reaching 102 does not.
  return r.x >= outer.x - 1 && r.y >= outer.y - 1 && r.x + r.w <= outer.x + outer.w + 1 &&
         r.y + r.h <= outer.y + outer.h + 1;
}

TEST_F(SettingsTest, TheSettingsAndThePanelsFitEveryShapeWithThumbSizedButtonsApart) {
  Boot();
  struct Shape {
    int w, h;
  };
  menus().ShowMenu(Menu::SettingsMenu);
  menus().HideMenu(Menu::MainMenu);
  // Moves off the first language, where the previous arrow is hidden. Hidden widgets are skipped
  // by the walk below, so that arrow would otherwise go unmeasured.
  menus().ClickLanguageArrowButton(1);  // both language arrows shown
  for (const Shape& shape : {Shape{1280, 720}, Shape{1920, 1080}, Shape{2400, 1080}, Shape{1024, 768}}) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    canvas.SetScreenSize(shape.w, shape.h);
    for (UIRect* root :
         {menus().settingsMenuView->root, menus().rateUsPanel, menus().gdprPanel, menus().tutorialPanel}) {
      SCOPED_TRACE(root->Path());
      // The panels are switched on and set to full scale directly, without their opening flow, so
      // they are measured at their final size. Layout has to follow, since screen size and scale
      // have both changed.
      root->SetActive(true);
      root->scale = {1, 1};
      canvas.Layout();
      std::vector<UIRect*> buttons;
      std::vector<UIText*> texts;
      // Collects visible widgets depth first. An inactive node drops its whole subtree, and so
      // does a tutorial clip, whose moving pieces are not controls. It is a std::function so that
      // it can call itself.
      std::function<void(UIRect*)> walk = [&](UIRect* n) {
        if (!n->activeSelf() || dynamic_cast<TutorialClip*>(n)) return;
        if (auto* b = dynamic_cast<UIButton*>(n)) buttons.push_back(b);
        if (auto* t = dynamic_cast<UIText*>(n)) texts.push_back(t);
        for (UIRect* c : n->childRects()) walk(c);
      };
      walk(root);
      // With no buttons found, the loops below would pass without checking anything.
      ASSERT_GE(buttons.size(), 2u);
      for (UIRect* b : buttons) {
        EXPECT_TRUE(Inside(b->canvasRect(), canvas.canvasRect())) << b->Path();
        // The shorter side counts, in canvas units, so a wide but flat button fails too.
        EXPECT_GE(std::min(b->canvasRect().w, b->canvasRect().h), 96.f) << b->Path() << " is too small to tap";
      }
      for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          // Each pair is looked at once. An intersection without width or height means the two are
          // apart or merely touch, which is allowed.
          UIBox o = buttons[i]->canvasRect().Intersect(buttons[j]->canvasRect());
          EXPECT_TRUE(o.w <= 0 || o.h <= 0) << buttons[i]->Path() << " overlaps " << buttons[j]->Path();
        }
      // The texts outside the buttons (captions, tips, names) do not run into each other.
      std::erase_if(texts, [](UIText* t) { return dynamic_cast<UIButton*>(t->parentRect()) != nullptr; });
      for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
          UIBox o = texts[i]->canvasRect().Intersect(texts[j]->canvasRect());
          // Texts get one unit of tolerance for rounding, where buttons get none.
          EXPECT_TRUE(o.w <= 1 || o.h <= 1) << texts[i]->Path() << " overlaps " << texts[j]->Path();
        }
      if (root != menus().settingsMenuView->root) {
        // A panel is put away once measured; the settings stay on and get the extra title and card
        // checks.
        root->SetActive(false);
      } else {
        const UIBox title = settings().title->canvasRect(), card = settings().card->canvasRect();
        // y grows upwards here, so y + h is the card's top edge. For a card at y = 100 with height
        // 700, the title must start at 800 or higher.
        EXPECT_GE(title.y, card.y + card.h) << "the title runs into the card";
        EXPECT_TRUE(Inside(card, canvas.canvasRect()));
      }
    }
  }
}

}  // namespace
}  // namespace mu::testing
