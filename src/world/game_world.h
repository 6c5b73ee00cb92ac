#pragma once
// The whole game: the match (MatchWorld) with its screens, the in-match HUD, the menus and the
// quests, wired into the game manager's seams. This is the composition root above the screens; the
// client, the headless runs, --simulate and the flow tests all boot the game through it, so they run
// the same objects.
//
//   GameWorld world(ctx);
//   if (!world.Load(error)) { ... one line naming file, key and expectation ... }
//   world.StartUp();                           // the start-up sequence into the Menu state
//   world.RunSeconds(world.LoadingSeconds());  // the loading sequence reaches the main menu
//   world.PlayFromMenus(GameManager::GameMode::Teams);  // play -> mode -> connecting -> StartGame
#include <memory>
#include <string>

#include "core/match_world.h"

namespace mu {

class ExtraLifeMenu;
class InGameUIManager;
class UICanvas;
class MenuUIManager;
class QuestManager;

using GameWorldOptions = MatchWorldOptions;

class GameWorld : public MatchWorld {
 public:
  explicit GameWorld(AppContext& ctx, GameWorldOptions options = {});
  GameWorld(Engine& engine, PlayerPrefs& prefs, std::string dataPath, DeviceServices* services = nullptr,
            GameWorldOptions options = {});
  ~GameWorld() override;

  // The match's data files, then the menus' tables (data/meta_menus.json: the daily bonus, the
  // spin wheel and the shop; data/leagues.json: the league ladder).
  bool Load(std::string& error);

  // The way a player starts a match: play button, mode button, the connecting screen, StartGame.
  // Steps frames until the match has started; false when it did not within a few seconds.
  bool PlayFromMenus(GameManager::GameMode mode);
  // The developer's shortcut (--mode): plays the loading sequence through, then starts a match of
  // `mode` at once, skipping the menus and the connecting screen. False when it could not start.
  bool StartMatchNow(GameManager::GameMode mode);
  // The end menu's play-again button, then frames until the match has started.
  bool PlayAgain();

  std::unique_ptr<QuestManager> quests;
  std::unique_ptr<InGameUIManager> hud;
  std::unique_ptr<MenuUIManager> menus;
  std::unique_ptr<ExtraLifeMenu> extraLifeMenu;
  // The canvas the screens are built on: the run's own, or one of the world's (tests, --simulate).
  UICanvas& canvas() { return *canvas_; }

 private:
  void BuildScreens();
  std::unique_ptr<UICanvas> ownCanvas_;
  UICanvas* canvas_ = nullptr;
};

}  // namespace mu
