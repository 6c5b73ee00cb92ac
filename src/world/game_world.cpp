#include "world/game_world.h"

#include "hud/in_game_ui_manager.h"
#include "meta/end_menu.h"
#include "meta/extra_life_menu.h"
#include "meta/quest_menu.h"
#include "meta/menu_ui_manager.h"
#include "meta/quest_manager.h"
#include "platform/app_context.h"
#include "platform/config.h"
#include "platform/device/device_services.h"
#include "platform/device/haptics.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/ui/ui_canvas.h"
#include "services/ads_manager.h"

namespace mu {

GameWorld::GameWorld(AppContext& ctx, GameWorldOptions opts) : MatchWorld(ctx, opts) { BuildScreens(); }

GameWorld::GameWorld(Engine& e, PlayerPrefs& p, std::string path, DeviceServices* services, GameWorldOptions opts)
    : MatchWorld(e, p, std::move(path), services, opts) {
  BuildScreens();
}

GameWorld::~GameWorld() {
  // The game manager outlives the screens: point its seams back at its own do-nothing ones.
  gameManager->UnwireScreens();
  if (menus) menus->extraLifeMenu = nullptr;
  extraLifeMenu.reset();
  hud.reset();
  ads->currentMenuName = nullptr;
  ads->isShowingRateUs = nullptr;
  if (ctx_) ctx_->currentMenuName = nullptr;
}

bool GameWorld::Load(std::string& error) {
  if (!MatchWorld::Load(error)) return false;
  MetaMenuTables tables = MetaMenuTables::Defaults();
  if (!LoadMetaMenuTables(DataPath(dataPath, "meta_menus.json"), tables, error)) return false;
  menus->SetMetaMenuTables(tables);
  std::vector<LeagueItem> leagues = DefaultLeagues();
  if (!LoadLeagues(DataPath(dataPath, "leagues.json"), &catalogue.skinItems, leagues, error)) return false;
  menus->SetLeagues(std::move(leagues));
  return quests->LoadQuests(DataPath(dataPath, "quests.json"), error);
}

void GameWorld::BuildScreens() {
  quests = std::make_unique<QuestManager>();
  quests->prefs = &prefs;
  if (ctx_) quests->localization = ctx_->localization.get();
  canvas_ = ctx_ ? ctx_->ui : nullptr;
  if (!canvas_) {
    ownCanvas_ = std::make_unique<UICanvas>("Canvas");
    ownCanvas_->SetScreenSize(1920, 1080);
    canvas_ = ownCanvas_.get();
  }
  const Localization* loc = ctx_ ? ctx_->localization.get() : nullptr;
  hud = std::make_unique<InGameUIManager>(canvas_, loc, &prefs);
  hud->SetShown(false);  // the HUD shows in matches only
  menus = std::make_unique<MenuUIManager>();
  menus->prefs = &prefs;
  menus->skinItems = &catalogue.skinItems;
  menus->fontItems = &catalogue.fontItems;
  menus->flags = &catalogue.flags;
  extraLifeMenu = std::make_unique<ExtraLifeMenu>(*canvas_, *menus, loc);
  menus->extraLifeMenu = extraLifeMenu.get();
  if (ctx_) {
    menus->localization = ctx_->localization.get();
    menus->mutableLocalization = ctx_->localization.get();
    if (ctx_->services) menus->links = ctx_->services->links.get();
    if (ctx_->services && ctx_->services->haptics) {
      Haptics* haptics = ctx_->services->haptics.get();
      MenuUIManager* m = menus.get();
      menus->vibrateBoost = [haptics, m] {
        if (m->prefs && m->prefs->GetInt("Vibration") == 1) haptics->Play(HapticPattern::HeavyImpact);
      };
    }
    // The menu layer under the run's canvas; a run without one (tests, --simulate) keeps the menus'
    // state and sequences without widgets (a test builds them on a canvas of its own).
    if (ctx_->ui) menus->BuildViews(ctx_->ui);
  }

  gameManager->hud = hud.get();
  gameManager->menus = menus.get();
  gameManager->quests = quests.get();
  MenuUIManager* m = menus.get();
  // The adverts ask which menu is open (no app-open advert over the shop or the ranking).
  ads->currentMenuName = [m] { return m->CurrentMenuName(); };
  // Nor while the rate-us flow sends the player to the store or the mail and back.
  ads->isShowingRateUs = [m] { return m->isShowingRateUS; };
  if (ctx_) ctx_->currentMenuName = [m] { return m->CurrentMenuName(); };
  if (ctx_) {
    menus->endMenu->localization = ctx_->localization.get();
    menus->questMenu->localization = ctx_->localization.get();
  }
  // A completed quest's banner: the menus' while they show, else the HUD's in the match.
  quests->isMenuLayerActive = [m] { return m->activeSelf(); };
  InGameUIManager* matchHud = hud.get();
  quests->showBanner = [matchHud, m](QuestManager::BannerPlace place, const std::string& text) {
    if (place == QuestManager::BannerPlace::Hud) matchHud->ShowQuestCompletedNotification(text);
    if (place == QuestManager::BannerPlace::Menu) m->ShowQuestCompletedNotificationMenus(text);
  };
  quests->hideBanner = [matchHud, m](QuestManager::BannerPlace place) {
    if (place == QuestManager::BannerPlace::Hud) matchHud->HideQuestCompletedNotification();
    if (place == QuestManager::BannerPlace::Menu) m->HideQuestCompletedNotificationMenus();
  };
}

bool GameWorld::PlayFromMenus(GameManager::GameMode mode) {
  int before = gameManager->matchesStarted;
  menus->ClickPlayButton();
  menus->ClickGameModeButton(static_cast<int>(mode));
  // The very first game opens the tutorial; closing it goes on to the connecting screen.
  if (menus->isPlayingTutorial) menus->ClickExitButton(static_cast<int>(MenuUIManager::ExitType::TutorialPanel));
  for (int i = 0; i < 600 && gameManager->matchesStarted == before; ++i) Frame();
  return gameManager->matchesStarted > before;
}

bool GameWorld::StartMatchNow(GameManager::GameMode mode) {
  if (mode == GameManager::GameMode::Last) return false;
  for (int i = 0; i < 1200 && !menus->isLoadingDone; ++i) Frame();
  if (!menus->isLoadingDone) return false;
  // Straight into a match: the start's app-open advert, still waiting for its moment, is dropped.
  ads->CancelInvoke("ShowAppOpen");
  int before = gameManager->matchesStarted;
  gameManager->newGameMode = mode;
  gameManager->isChangingMode = true;
  menus->HideMenu(MenuUIManager::MenuType::MainMenu);
  // The first launch's daily bonus too: the shortcut skips the menus (the offer comes back home).
  menus->HideMenu(MenuUIManager::MenuType::DailyBonusMenu);
  gameManager->StartGame();
  return gameManager->matchesStarted > before;
}

bool GameWorld::PlayAgain() {
  int before = gameManager->matchesStarted;
  menus->ClickPlayAgainButtonEndMenu();
  for (int i = 0; i < 600 && gameManager->matchesStarted == before; ++i) Frame();
  return gameManager->matchesStarted > before;
}

}  // namespace mu
