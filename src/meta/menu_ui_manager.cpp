#include "meta/menu_ui_manager.h"

#include "meta/extra_life_menu.h"

#include "core/farm_manager.h"
#include "core/game_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"

namespace mu {

MenuUIManager* MenuUIManager::instance = nullptr;

MenuUIManager::MenuUIManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

MenuUIManager::~MenuUIManager() {
  if (instance == this) instance = nullptr;
}

void MenuUIManager::Initialize() {
  if (isFirstInit) {
    StartRoutine(LoadingAnimation());
    return;
  }
  // Later calls refresh the main menu (daily bonus check, currency texts) once those menus exist.
}

void MenuUIManager::ShowMenu(MenuType type) {
  openMenus[static_cast<size_t>(type)] = true;
  // Opening the mode menu means the next match sets its arena up afresh.
  if (type == MenuType::GameModeMenu && GameManager::instance) GameManager::instance->isChangingMode = true;
}

void MenuUIManager::HideMenu(MenuType type) { openMenus[static_cast<size_t>(type)] = false; }

std::string MenuUIManager::CurrentMenuName() const {
  if (!activeSelf()) return "";
  for (size_t i = openMenus.size(); i-- > 0;)
    if (openMenus[i]) return MenuName(static_cast<MenuType>(i));
  return "";
}

void MenuUIManager::ClickPlayButton() {
  ShowMenu(MenuType::GameModeMenu);
  HideMenu(MenuType::MainMenu);
}

void MenuUIManager::ClickGameModeButton(int pIndex) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->newGameMode = static_cast<GameManager::GameMode>(pIndex);
  // The tutorial of the very first game comes with the settings menus; until then the first
  // choice is remembered the same way and goes straight to the connecting screen.
  if (prefs && !prefs->HasKey("FirstPlay")) prefs->SetInt("FirstPlay", 1);
  ShowMenu(MenuType::ConnectingMenu);
  HideMenu(MenuType::GameModeMenu);
  StartRoutine(ConnectionAnimation());
}

void MenuUIManager::ClickPlayAgainButtonEndMenu() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  HideMenu(MenuType::EndMenu);
  ClickGameModeButton(static_cast<int>(gm->currentGameMode));
}

void MenuUIManager::ClickHomeButtonEndMenu() {
  HideMenu(MenuType::EndMenu);
  if (GameManager::instance) GameManager::instance->ChangeGameState(GameManager::GameState::Menu);
  ShowMenu(MenuType::MainMenu);
  Initialize();
}

void MenuUIManager::ShowExtraLifeMenu() {
  ShowMenu(MenuType::ExtraLifeMenu);
  if (extraLifeMenu) extraLifeMenu->Show(GameManager::instance ? GameManager::instance->lastPlayerMass : 0);
}

void MenuUIManager::ShowNoThanksButtonExtraLifeMenu() {
  if (extraLifeMenu) extraLifeMenu->ShowNoThanksButtonExtraLifeMenu();
}

void MenuUIManager::ClickExtraLifeButtonExtraLifeMenu() {
  if (extraLifeMenu) extraLifeMenu->ClickExtraLifeButtonExtraLifeMenu();
}

void MenuUIManager::SuccessExtraLifeVideoAds() {
  if (extraLifeMenu) extraLifeMenu->Hide();
  HideMenu(MenuType::ExtraLifeMenu);
  if (GameManager::instance) GameManager::instance->RestartGame();
}

void MenuUIManager::ClickNoThanksButtonExtraLifeMenu() {
  if (!IsMenuShown(MenuType::ExtraLifeMenu)) return;  // declined once only (a tap and the timer)
  if (AudioManager* a = AudioManager::instance) a->PlaySound(AudioManager::SoundType::Click);
  if (extraLifeMenu) extraLifeMenu->Hide();
  HideMenu(MenuType::ExtraLifeMenu);
  CheckEndMenu(GameManager::instance ? GameManager::instance->lastPlayerTimeAlive : 0.f);
}

void MenuUIManager::CheckEndMenu(float timeAlive) {
  ShowMenu(MenuType::EndMenu);
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->SetMainCameraPosition(GameManager::GameState::Menu);
  gm->CalculatePlayerStatisticPanel();
  gm->CheckLast5ScoreSum();
}

void MenuUIManager::CheckConsentPanel() {
  ++consentSettledCount;
  // The consent panel comes with the settings menus; without it the services go on at once.
  if (!isShowGDRP && GameManager::instance) GameManager::instance->InitPluginsAfterConsent();
}

const char* MenuUIManager::MenuName(MenuType type) {
  static const char* const names[] = {"MainMenu",      "SkinsMenu",      "FontsMenu",     "SettingsMenu",
                                      "GameModeMenu",  "EndMenu",        "LevelUPMenu",   "DailyBonusMenu",
                                      "LoadingMenu",   "ConnectingMenu", "SpinWheelMenu", "ExtraLifeMenu",
                                      "QuestMenu",     "ShopMenu",       "RankingMenu"};
  auto i = static_cast<size_t>(type);
  return i < std::size(names) ? names[i] : "";
}

Routine MenuUIManager::LoadingAnimation() {
  ShowMenu(MenuType::LoadingMenu);
  co_await WaitSeconds(1.f);
  if (GameManager* gm = GameManager::instance) gm->BuildArena();
  bool online = GameManager::instance && GameManager::instance->CheckInternetConnection();
  bool appOpenLoaded = AdsManager::instance && AdsManager::instance->IsAppOpenAdLoaded();
  co_await WaitSeconds(!online || appOpenLoaded ? 2.f : 4.f);
  HideMenu(MenuType::LoadingMenu);
  isFirstInit = false;
  ShowMenu(MenuType::MainMenu);
  Initialize();
  isLoadingDone = true;
  CheckConsentPanel();
}

Routine MenuUIManager::ConnectionAnimation() {
  GameManager* gm = GameManager::instance;
  bool rewardedReady = AdsManager::instance && AdsManager::instance->CheckRewardedVideo();
  isStartBiggerButtonShown = rewardedReady && gm && gm->newGameMode != GameManager::GameMode::BattleRoyale;
  co_await WaitSeconds(isStartBiggerButtonShown ? 2.f : 1.f);
  if (!gm || !gm->CheckInternetConnection()) {
    isErrorNetworkPanelShown = true;
    co_return;
  }
  while (isClickStartBiggerButton) co_await WaitSeconds(1.f);
  HideMenu(MenuType::ConnectingMenu);
  gm->StartGame();
  gm->quests->ProgressQuest(QuestType::PlayGame, GameManager::GameMode::FFA, 0);
  gm->quests->ProgressQuest(QuestType::PlayGameMode, gm->newGameMode, 0);
}

}  // namespace mu
