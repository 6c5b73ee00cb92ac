#pragma once
// Everything a running game is made of above the runtime: the managers, the cameras, the scene
// parents and (through the game manager) every monster, built once from the data files in the
// start-up order. The client, the headless runs, --simulate and the tests all boot the game through
// this class, so they run the same objects.
//
//   GameWorld world(ctx);
//   if (!world.Load(error)) { ... one line naming file, key and expectation ... }
//   world.StartUp();                       // the start-up sequence into the Menu state
//   world.RunSeconds(world.LoadingSeconds());  // the loading sequence reaches the main menu
//   world.PlayFromMenus(GameManager::GameMode::Teams);  // play -> mode -> connecting -> StartGame
#include <memory>
#include <string>

#include "actor/monster_config.h"
#include "core/catalogue.h"
#include "core/game_manager.h"
#include "core/material.h"
#include "core/scene_config.h"

namespace mu {

struct AppContext;
struct DeviceServices;
class Engine;
class PlayerPrefs;
class Camera;
class FollowCamera;
class UpdateManager;
class FarmManager;
class InGameUIManager;
class MenuUIManager;
class QuestManager;
class AudioManager;
class AdsManager;
class AnalyticsManager;
class ArenaWalls;

struct GameWorldOptions {
  int bots = -1;  // override of the configured bot count (< 0: configured)
};

class GameWorld {
 public:
  // Builds the managers on the context's engine and profile. The context must outlive the world.
  explicit GameWorld(AppContext& ctx, GameWorldOptions options = {});
  // Builds on a bare engine and profile (tests, benchmarks), with the device services when given.
  GameWorld(Engine& engine, PlayerPrefs& prefs, std::string dataPath, DeviceServices* services = nullptr,
            GameWorldOptions options = {});
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Reads and checks scene.json, catalogue.json, nicknames.json and monster.json. On failure
  // returns false with one line naming the file, the key and what was expected.
  bool Load(std::string& error);
  // The game manager's start callback: the start-up sequence into the Menu state.
  void StartUp();
  // Seconds the loading sequence takes from StartUp to the main menu on this device.
  double LoadingSeconds() const;
  // The way a player starts a match: play button, mode button, the connecting screen, StartGame.
  // Steps frames until the match has started; false when it did not within a few seconds.
  bool PlayFromMenus(GameManager::GameMode mode);
  // The end menu's play-again button, then frames until the match has started.
  bool PlayAgain();

  void Frame();
  void RunSeconds(double seconds);
  void RunFrames(int frames);

  Engine& engine;
  PlayerPrefs& prefs;
  std::string dataPath;
  GameWorldOptions options;

  MonsterConfig monsterConfig;
  Catalogue catalogue;
  SceneCameraSettings cameraSettings;
  Material playerVertexMaterial = Material::Plain("PlayerVertex");
  Material playerVertexTransparentMaterial = Material::Transparent("PlayerVertexTransparent", Color::White());
  Material playerVertexOutlineYellowMaterial =
      Material::Outlined("PlayerVertexOutlineYellow", Material::kYellowOutline);
  Material playerVertexOutlineRedMaterial = Material::Outlined("PlayerVertexOutlineRed", Material::kRedOutline);
  Material playerVertexOutlineBlueMaterial = Material::Outlined("PlayerVertexOutlineBlue", Material::kBlueOutline);

  // Scene parents first: they outlive everything hung under them.
  std::unique_ptr<SceneObject> playersParent;
  std::unique_ptr<SceneObject> bombsParent;
  std::unique_ptr<SceneObject> deathParticlesParent;
  std::unique_ptr<SceneObject> battleRoyaleObjects;
  std::unique_ptr<ArenaWalls> arenaWalls;  // round the arena floor, fitted to its ranges by Load
  std::unique_ptr<Camera> mainCamera;
  std::unique_ptr<FollowCamera> followCamera;

  std::unique_ptr<AdsManager> ads;
  std::unique_ptr<AnalyticsManager> analytics;
  std::unique_ptr<AudioManager> audio;
  std::unique_ptr<QuestManager> quests;
  std::unique_ptr<FarmManager> farm;
  std::unique_ptr<InGameUIManager> hud;
  std::unique_ptr<MenuUIManager> menus;
  std::unique_ptr<UpdateManager> updateManager;
  std::unique_ptr<GameManager> gameManager;

 private:
  void Build(DeviceServices* services);
  AppContext* ctx_ = nullptr;
};

}  // namespace mu
