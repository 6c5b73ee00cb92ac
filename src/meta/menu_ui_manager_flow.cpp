// The menus' sequences and buttons: start-up (Initialize, the loading sequence), play -> game mode
// -> connecting screen -> StartGame, the first-game tutorial, start bigger, back and close buttons,
// the end menu's routes, the extra life, and the main menu's nickname and marks. The tutorial's
// clips, the consent panel and the settings are in menu_ui_manager_settings.cpp.
#include <algorithm>
#include <cctype>

#include "core/game_manager.h"
#include "meta/connecting_menu_view.h"
#include "meta/currency_bar_view.h"
#include "meta/end_menu.h"
#include "meta/end_menu_view.h"
#include "meta/extra_life_menu.h"
#include "meta/loading_menu_view.h"
#include "meta/main_menu_view.h"
#include "meta/menu_ui_manager.h"
#include "meta/monster_preview_view.h"
#include "platform/format.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_text.h"
#include "services/ads_manager.h"
#include "services/default_prefs.h"

namespace mu {

namespace {
using Menu = MenuUIManager::MenuType;
GameManager* Gm() { return GameManager::instance; }
}  // namespace

// Runs in two passes. While isFirstInit holds, it builds the menus' contents and starts
// LoadingAnimation; that sequence clears the flag and comes back through InitMainMenu into the
// second part, which only refreshes. Calls after that take the second part too.
void MenuUIManager::Initialize() {
  CheckLocalizationTextFormat();
  if (isFirstInit) {
    if (!HasItemCards()) {
      InitSkinItems();
      InitFontItems();
    }
    // Has to run before any CheckDailyBonus, which marks the tiles by walking the list built here;
    // with the list empty a claim would use up the day and pay nothing.
    InitDailyBonusItems();
    InitSpinWheel();
    InitShopMenu();
    InitLeaguePanelItemsRankingMenu();
    SpawnLeaderboardListItemsRankingMenu();
    SpawnFriendsListItemsRankingMenu();
    UpdateNicknameTextMainMenu();
    UpdateLevelBarInfoPanel();
    if (localization) currentLanguage = localization->CurrentLanguageIndex();
    StartRoutine(LoadingAnimation());
    return;
  }
  // Later calls: the daily bonus (it may take the place of the main menu), the currency texts.
  CheckDailyBonus();
  UpdateCoinTextInfoPanel();
  UpdateGemTextInfoPanel();
  UpdateLevelBarInfoPanel();
}

// The main menu is shown first because CheckDailyBonus, reached through Initialize, may hide it
// again in favour of the daily bonus. In the opposite order the main menu would be shown on top of
// the offer.
void MenuUIManager::InitMainMenu() {
  ShowMenu(Menu::MainMenu);
  Initialize();
}

Routine MenuUIManager::LoadingAnimation() {
  ShowMenu(Menu::LoadingMenu);
  GameManager* gm = Gm();
  bool online = gm && gm->CheckInternetConnection();
  bool appOpenLoaded = AdsManager::instance && AdsManager::instance->IsAppOpenAdLoaded();
  // The long wait applies only when online with the app-open ad not loaded yet, giving it time to
  // arrive: 1 + 4 = 5 s in all. Offline, or with the ad already loaded, it is 1 + 2 = 3 s.
  const float rest = !online || appOpenLoaded ? 2.f : 4.f;
  if (loadingMenuView) loadingMenuView->Play(1.f + rest);
  co_await WaitSeconds(1.f);
  if (gm) gm->BuildArena();
  // Asked again after the build, as the sequence does.
  online = gm && gm->CheckInternetConnection();
  appOpenLoaded = AdsManager::instance && AdsManager::instance->IsAppOpenAdLoaded();
  co_await WaitSeconds(!online || appOpenLoaded ? 2.f : 4.f);
  HideMenu(Menu::LoadingMenu);
  // Must be cleared before InitMainMenu: with the flag still set, Initialize would start this
  // sequence again instead of refreshing the menus.
  isFirstInit = false;
  InitMainMenu();
  isLoadingDone = true;
  CheckConsentPanel();
}

void MenuUIManager::ClickPlayButton() {
  PlayClick();
  ShowMenu(Menu::GameModeMenu);
  HideMenu(Menu::MainMenu);
}

// Reached from the mode buttons, from closing the first tutorial and from play again. The mode is
// stored before the branch, because the tutorial route reads it back from newGameMode when it
// returns here.
void MenuUIManager::ClickGameModeButton(int pIndex) {
  PlayClick();
  GameManager* gm = Gm();
  if (!gm) return;
  gm->newGameMode = static_cast<GameManager::GameMode>(pIndex);
  // The key's presence decides, not its value.
  if (prefs && prefs->HasKey(keys::kFirstPlay)) {
    ShowMenu(Menu::ConnectingMenu);
    HideMenu(Menu::GameModeMenu);
    StartRoutine(ConnectionAnimation());
    return;
  }
  // The very first game: the tutorial first; closing it comes back here with the stored mode.
  ClickTutorialButton();
  // Written when the tutorial opens, not when it closes, so the return through ClickExitButton
  // finds the key and goes on to the connecting menu instead of opening the tutorial again.
  if (prefs) prefs->SetInt(keys::kFirstPlay, 1);
  isPlayingTutorial = true;
}

// Shows the connecting menu for a moment, then either stops at the network error panel or starts
// the match in newGameMode. The start also waits for a start-bigger video that is still running.
Routine MenuUIManager::ConnectionAnimation() {
  GameManager* gm = Gm();
  bool rewardedReady = AdsManager::instance && AdsManager::instance->CheckRewardedVideo();
  // Decided once per connection: the offer needs a video ready now and is never made in
  // BattleRoyale. It also lengthens the wait below from 1 s to 2 s, so the player has time to tap.
  isStartBiggerButtonShown = rewardedReady && gm && gm->newGameMode != GameManager::GameMode::BattleRoyale;
  if (connectingMenuView) {
    connectingMenuView->Play(gm ? static_cast<int>(gm->newGameMode) : 0);
    connectingMenuView->startBiggerButton->SetActive(isStartBiggerButtonShown);
  }
  co_await WaitSeconds(isStartBiggerButtonShown ? 2.f : 1.f);
  // Ends with the connecting menu still up beneath the panel; closing the panel in ClickExitButton
  // leads back to the mode choice. The null test also covers the uses of gm further down.
  if (!gm || !gm->CheckInternetConnection()) {
    isErrorNetworkPanelShown = true;
    ShowPanel(errorNetworkPanel);
    co_return;
  }
  while (isClickStartBiggerButton) co_await WaitSeconds(1.f);
  HideMenu(Menu::ConnectingMenu);
  gm->StartGame();
  // The first call passes FFA whatever mode is played; the second carries the chosen mode.
  gm->quests->ProgressQuest(QuestType::PlayGame, GameManager::GameMode::FFA, 0);
  gm->quests->ProgressQuest(QuestType::PlayGameMode, gm->newGameMode, 0);
}

void MenuUIManager::ClickStartBiggerButton() {
  PlayClick();
  AdsManager* ads = AdsManager::instance;
  if (!ads || !ads->CheckRewardedVideo() || isClickStartBiggerButton) return;
  // While set, this flag turns away further taps and keeps ConnectionAnimation polling once a
  // second. Both callbacks must clear it, or the match would never start.
  isClickStartBiggerButton = true;
  ads->ShowRewardedVideoAds(AdsManager::VideoAdType::StartBigger, 0, "", [this] { SuccessStartBiggerVideoAds(); },
                            [this] { UnSuccessStartBiggerVideoAds(); });
}

// ConnectionAnimation notices the cleared flag only when its wait resumes, so isStartBigger is
// already set when it calls StartGame.
void MenuUIManager::SuccessStartBiggerVideoAds() {
  isClickStartBiggerButton = false;
  if (GameManager* gm = Gm()) gm->isStartBigger = true;
  isStartBiggerButtonShown = false;
  if (connectingMenuView) connectingMenuView->startBiggerButton->SetActive(false);
}

// The button stays shown, so the offer can be tapped again until the connecting wait runs out;
// otherwise the match starts without the bonus.
void MenuUIManager::UnSuccessStartBiggerVideoAds() { isClickStartBiggerButton = false; }

// The index is a MenuType value. The menu is hidden whatever it is, but only those listed below
// bring another one up.
void MenuUIManager::ClickBackButton(int pIndex) {
  PlayClick();
  const Menu menu = static_cast<Menu>(pIndex);
  HideMenu(menu);
  switch (menu) {
    case Menu::SkinsMenu:
    case Menu::FontsMenu:
    case Menu::SettingsMenu:
    case Menu::GameModeMenu:
    case Menu::SpinWheelMenu:
    case Menu::ShopMenu:
    case Menu::RankingMenu: ShowMenu(Menu::MainMenu); break;
    case Menu::QuestMenu:
      // Back to where the quest menu was opened (the end menu refreshes its quest mark).
      ShowMenu(lastMenuTypeQuestMenu);
      if (lastMenuTypeQuestMenu == Menu::EndMenu && refreshEndMenuQuestMark) refreshEndMenuQuestMark();
      break;
    default: break;
  }
}

void MenuUIManager::ClickExitButton(int pIndex) {
  switch (static_cast<ExitType>(pIndex)) {
    case ExitType::TutorialPanel:
      PlayClick();
      HidePanel(tutorialPanel);
      StopTutorialClips();
      if (isPlayingTutorial) {
        // Only a tutorial opened by the first game leads on to a match; clearing the mark keeps a
        // later closing of the panel from starting one.
        isPlayingTutorial = false;
        ClickGameModeButton(Gm() ? static_cast<int>(Gm()->newGameMode) : 0);
      }
      break;
    case ExitType::ErrorNetworkPanel:
      PlayClick();
      isErrorNetworkPanelShown = false;
      HidePanel(errorNetworkPanel);
      ShowMenu(Menu::GameModeMenu);
      HideMenu(Menu::ConnectingMenu);
      break;
    case ExitType::NotEnoughPanel:
      PlayClick();
      HidePanel(notEnoughPanel);
      break;
    case ExitType::RewardPanel: CollectRewardPanel(); break;
  }
}

// The openers in the switch return before PlayClick; the daily bonus one, for instance, plays its
// own click and would otherwise sound twice.
void MenuUIManager::ClickMenuButtonMainMenu(MenuType type) {
  // The menus with their own openers.
  switch (type) {
    case Menu::DailyBonusMenu: ClickDailyBonusButtonMainMenu(); return;
    case Menu::SpinWheelMenu: ClickSpinWheelButton(); return;
    case Menu::ShopMenu: ClickShopButton(); return;
    case Menu::SettingsMenu: ClickSettingsButton(); return;
    case Menu::RankingMenu: ClickRankingButton(); return;
    default: break;
  }
  PlayClick();
  // Without a view there is nothing to put in the main menu's place, so this returns before hiding
  // it.
  if (!HasView(type)) {
    ShowMenu(type);  // logs once; the main menu stays
    return;
  }
  // ClickBackButton reads this to know which menu to return to.
  if (type == Menu::QuestMenu) lastMenuTypeQuestMenu = Menu::MainMenu;
  if (type == Menu::SkinsMenu) return ClickSkinsButton();
  if (type == Menu::FontsMenu) return ClickFontsButton();
  ShowMenu(type);
  HideMenu(Menu::MainMenu);
}

// Replays the mode just played by handing currentGameMode to ClickGameModeButton, which also plays
// the click.
void MenuUIManager::ClickPlayAgainButtonEndMenu() {
  GameManager* gm = Gm();
  if (!gm) return;
  if (endMenu) endMenu->HidePlayerStatisticPanel();
  HideMenu(Menu::EndMenu);
  ClickGameModeButton(static_cast<int>(gm->currentGameMode));
}

void MenuUIManager::ClickHomeButtonEndMenu() {
  PlayClick();
  if (endMenu) endMenu->HidePlayerStatisticPanel();
  HideMenu(Menu::EndMenu);
  // Comes before InitMainMenu because CheckDailyBonus makes no offer while the state is Game.
  if (GameManager* gm = Gm()) gm->ChangeGameState(GameManager::GameState::Menu);
  InitMainMenu();
}

void MenuUIManager::ShowExtraLifeMenu() {
  ShowMenu(Menu::ExtraLifeMenu);
  if (extraLifeMenu) extraLifeMenu->Show(Gm() ? Gm()->lastPlayerMass : 0);
}

void MenuUIManager::ShowNoThanksButtonExtraLifeMenu() {
  if (extraLifeMenu) extraLifeMenu->ShowNoThanksButtonExtraLifeMenu();
}

void MenuUIManager::ClickExtraLifeButtonExtraLifeMenu() {
  if (extraLifeMenu) extraLifeMenu->ClickExtraLifeButtonExtraLifeMenu();
}

// The match resumes without passing the end menu. With the menu hidden, a no-thanks timer firing
// late is turned away by the IsMenuShown test.
void MenuUIManager::SuccessExtraLifeVideoAds() {
  if (extraLifeMenu) extraLifeMenu->Hide();
  HideMenu(Menu::ExtraLifeMenu);
  if (GameManager* gm = Gm()) gm->RestartGame();
}

void MenuUIManager::ClickNoThanksButtonExtraLifeMenu() {
  if (!IsMenuShown(Menu::ExtraLifeMenu)) return;  // declined once only (a tap and the timer)
  PlayClick();
  if (extraLifeMenu) extraLifeMenu->Hide();
  HideMenu(Menu::ExtraLifeMenu);
  CheckEndMenu(Gm() ? Gm()->lastPlayerTimeAlive : 0.f);
}

// The end menu appears even without a game manager, but then no rewards or statistics are worked
// out.
void MenuUIManager::CheckEndMenu(float) {
  ShowMenu(Menu::EndMenu);
  GameManager* gm = Gm();
  if (!gm) return;
  gm->SetMainCameraPosition(GameManager::GameState::Menu);
  // The rewards, then the statistics panel (which stores the XP and advances the skill measure).
  // The currency bar keeps the balances from before the match until the earned coins fly in.
  gm->CalculatePlayerStatisticPanel();
  UpdateGemTextInfoPanel();
}

// --- Main menu ---

void MenuUIManager::UpdateNicknameTextMainMenu() {
  if (!mainMenuView || !prefs) return;
  mainMenuView->nickNameInputMainMenu->SetTextWithoutNotify(prefs->GetString(keys::kPlayerNickname));
}

// The name is stored as typed, even if blank; PreviewNickname puts in the default for display
// only.
void MenuUIManager::OnEndNicknameInput() {
  if (!mainMenuView) return;
  if (prefs) prefs->SetString(keys::kPlayerNickname, mainMenuView->nickNameInputMainMenu->text);
  UpdateNicknameTextMainMenu();
  CheckMonsterPreviewNickNameText();
}

// The input field's text wins over the stored name, which serves only when there is no main menu
// view.
std::string MenuUIManager::PreviewNickname() const {
  std::string text = mainMenuView ? mainMenuView->nickNameInputMainMenu->text
                                  : (prefs ? prefs->GetString(keys::kPlayerNickname) : std::string());
  // all_of is true for an empty range, so "" and "   " both count as blank, while " Bob " is
  // returned with its spaces. The unsigned char matters: isspace is undefined for negative values,
  // which bytes of non-ASCII names can give.
  bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  return blank ? "Munchora 3D" : text;
}

void MenuUIManager::CheckMonsterPreviewNickNameText() {
  if (monsterPreview) monsterPreview->monsterPreviewNicknameText->text = PreviewNickname();
}

void MenuUIManager::CheckQuestButtonNotificationMainMenu() {
  if (!mainMenuView) return;
  // With no hasCompletedQuest callback set, the mark stays off.
  mainMenuView->questButtonNotificationMainMenu->SetActive(hasCompletedQuest && hasCompletedQuest());
}

void MenuUIManager::CheckRankingButtonNotificationMainMenu() {
  if (!mainMenuView || !prefs) return;
  const bool waiting = IsLeagueClaimable(leagueItems, prefs->GetInt(keys::kTrophy), prefs->GetInt(keys::kCurrentLeague));
  mainMenuView->rankingButtonNotificationMainMenu->SetActive(waiting);
}

void MenuUIManager::UpdateTrophyPanelMainMenu() {
  if (!mainMenuView || !prefs) return;
  mainMenuView->rankingButtonTrophyValueText->text = FormatN0(prefs->GetInt(keys::kTrophy));
}

}  // namespace mu
