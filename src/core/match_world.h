#pragma once
// The match as it runs without any screen: the managers of the match and the services, the
// cameras, the scene parents and (through the game manager) every monster, built once from the data
// files in the start-up order. The game manager's seams to the HUD, the menus and the quests keep
// their do-nothing implementations here; GameWorld (src/world) adds the screens and wires them.
// Rule tests and benchmarks of the match build this; the game itself builds a GameWorld.
//
//   MatchWorld world(engine, prefs, dataPath);
//   if (!world.Load(error)) { ... one line naming file, key and expectation ... }
//   world.StartUp();                          // the start-up sequence into the Menu state
//   world.gameManager->BuildArena();          // what the menus' loading sequence builds
//   world.StartMatch(GameManager::GameMode::Teams);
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
class AudioManager;
class AdsManager;
class AnalyticsManager;
class ArenaWalls;

struct MatchWorldOptions {
  int bots = -1;  // override of the configured bot count (< 0: configured)
};

class MatchWorld {
 public:
  // Builds the managers on the context's engine and profile. The context must outlive the world.
  explicit MatchWorld(AppContext& ctx, MatchWorldOptions options = {});
  // Builds on a bare engine and profile (tests, benchmarks), with the device services when given.
  MatchWorld(Engine& engine, PlayerPrefs& prefs, std::string dataPath, DeviceServices* services = nullptr,
             MatchWorldOptions options = {});
  virtual ~MatchWorld();
  MatchWorld(const MatchWorld&) = delete;
  MatchWorld& operator=(const MatchWorld&) = delete;

  // Reads and checks scene.json, catalogue.json, nicknames.json and monster.json. On failure
  // returns false with one line naming the file, the key and what was expected.
  bool Load(std::string& error);
  // The game manager's start callback: the start-up sequence into the Menu state.
  void StartUp();
  // Seconds the loading sequence takes from StartUp to the main menu on this device.
  double LoadingSeconds() const;
  // A match in `mode` started the way the mode menu does (the arena set up afresh), without menus.
  void StartMatch(GameManager::GameMode mode);
  // The next match in the mode just played, rejoining the arena as play-again does.
  void StartMatchAgain();

  void Frame();
  void RunSeconds(double seconds);
  void RunFrames(int frames);

  Engine& engine;
  PlayerPrefs& prefs;
  std::string dataPath;
  MatchWorldOptions options;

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
  std::unique_ptr<FarmManager> farm;
  std::unique_ptr<UpdateManager> updateManager;
  std::unique_ptr<GameManager> gameManager;

 private:
  void Build(DeviceServices* services);
  void WireServices(DeviceServices* services);

 protected:
  AppContext* ctx_ = nullptr;
};

}  // namespace mu
