/*
 * Puts a match together from its managers, cameras, scene parents and services, then fills them
 * from the data files. Both constructors end in Build, which creates the objects, calls the game
 * manager's Awake and then passes raw pointers and callbacks between them, with WireServices doing
 * the part for ads, audio and analytics. The unique_ptr members own the objects, so those pointers
 * hold while the world lives. Load has to succeed before StartUp, and matches are started after
 * that; the Frame and Run methods then drive the engine in fixed steps.
 */
#include "core/match_world.h"

#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "core/arena_walls.h"
#include "core/battle_royale_arena.h"
#include "core/camera.h"
#include "core/farm_manager.h"
#include "core/follow_camera.h"
#include "core/food_config.h"
#include "core/nick_name_list.h"
#include "core/update_manager.h"
#include "platform/app_context.h"
#include "platform/config.h"
#include "platform/device/device_services.h"
#include "platform/device/game_services.h"
#include "platform/device/network_reachability.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "services/services_config.h"

namespace mu {

// ctx_ is set in the initialiser list, before Build runs, because Build and WireServices test it
// to decide whether to install the context's callbacks and take its audio device.
MatchWorld::MatchWorld(AppContext& ctx, MatchWorldOptions opts)
    : engine(*ctx.engine), prefs(*ctx.prefs), dataPath(ctx.dataPath), options(opts), ctx_(&ctx) {
  Build(ctx.services.get());
}

// ctx_ stays null on this path, so no context callback is installed and the destructor has nothing
// to undo. A null `services` is allowed: the wiring that needs it is skipped.
MatchWorld::MatchWorld(Engine& e, PlayerPrefs& p, std::string path, DeviceServices* services, MatchWorldOptions opts)
    : engine(e), prefs(p), dataPath(std::move(path)), options(opts) {
  Build(services);
}

// The context outlives the world, and the callbacks installed on it capture raw pointers to this
// world's game manager and ads. Clearing them here, while the members still exist, keeps the
// context from calling into destroyed objects.
MatchWorld::~MatchWorld() {
  if (ctx_) {
    ctx_->currentMenuName = nullptr;
    ctx_->currentStateName = nullptr;
    ctx_->applicationPause = nullptr;
  }
}

void MatchWorld::Build(DeviceServices* services) {
  playersParent = std::make_unique<SceneObject>("Players");
  bombsParent = std::make_unique<SceneObject>("Bombs");
  deathParticlesParent = std::make_unique<SceneObject>("DeathParticles");
  battleRoyaleObjects = std::make_unique<SceneObject>("BattleRoyaleObjects");
  battleRoyaleObjects->SetActive(false);
  arenaWalls = std::make_unique<ArenaWalls>();
  mainCamera = std::make_unique<Camera>("Main Camera");
  followCamera = std::make_unique<FollowCamera>("FollowCamera");

  ads = std::make_unique<AdsManager>();
  analytics = std::make_unique<AnalyticsManager>();
  audio = std::make_unique<AudioManager>();
  farm = std::make_unique<FarmManager>();
  updateManager = std::make_unique<UpdateManager>();
  gameManager = std::make_unique<GameManager>();
  // Awake runs before the pointers below are assigned, so it must not count on prefs, the
  // catalogue or the scene parents being present in the game manager.
  gameManager->Awake();

  audio->prefs = &prefs;
  // WireServices captures the raw game manager, ads and audio pointers, so it can only run once
  // those objects exist.
  WireServices(services);

  GameManager& gm = *gameManager;
  gm.prefs = &prefs;
  // The catalogue and the monster config are still unread here. The game manager gets the
  // addresses of members of this world, so what Load later writes into them is seen without wiring
  // again.
  gm.catalogue = &catalogue;
  gm.monsterTemplate = &monsterConfig;
  gm.playersParent = playersParent.get();
  gm.bombsParent = bombsParent.get();
  gm.deathParticlesParent = deathParticlesParent.get();
  gm.battleRoyaleObjects = battleRoyaleObjects.get();
  // The arena is owned by the game manager but is built on battleRoyaleObjects, which this world
  // owns. That parent is declared before gameManager in the class, so it is destroyed after it;
  // keep that order.
  gm.battleRoyaleArena = std::make_unique<BattleRoyaleArena>(gm, *battleRoyaleObjects);
  gm.mainCamera = mainCamera.get();
  gm.followCamera = followCamera.get();
  gm.playerVertexMaterial = &playerVertexMaterial;
  gm.playerVertexTransparentMaterial = &playerVertexTransparentMaterial;
  gm.playerVertexOutlineYellowMaterial = &playerVertexOutlineYellowMaterial;
  gm.playerVertexOutlineRedMaterial = &playerVertexOutlineRedMaterial;
  gm.playerVertexOutlineBlueMaterial = &playerVertexOutlineBlueMaterial;
  // Every body has a toon rim; the warning outlines stand well clear of it.
  for (Material* m : {&playerVertexMaterial, &playerVertexTransparentMaterial, &playerVertexOutlineYellowMaterial,
                      &playerVertexOutlineRedMaterial, &playerVertexOutlineBlueMaterial}) {
    m->rim = 1;
    m->outlineWidth = 0.45f;
  }
  followCamera->cameraTransform = &mainCamera->transform;

  if (ctx_) {
    GameManager* g = gameManager.get();
    // Any state other than Game is reported as "Menu".
    ctx_->currentStateName = [g] { return std::string(g->currentGameState == GameManager::GameState::Game ? "Game" : "Menu"); };
  }
  if (services) {
    // The service pointers taken here and in WireServices are borrowed with get(), so the
    // DeviceServices must outlive the world's use of them.
    DeviceServices& s = *services;
    if (s.network) {
      NetworkReachability* net = s.network.get();
      gm.isNetworkReachable = [net] { return net->IsReachable(); };
    }
    gm.notifications = s.notifications.get();
    gm.gameServices = s.gameServices.get();
    gm.webRequest = s.web.get();
    gm.socialKit = s.social.get();
    gm.pushService = s.push.get();
    gm.reviewPrompt = s.review.get();
  }
}

// The services below the match reach it and the screens only through what is wired here.
void MatchWorld::WireServices(DeviceServices* services) {
  GameManager* g = gameManager.get();
  // The ads report through the game manager itself, not through the AnalyticsManager built above.
  ads->analytics = g;
  ads->audio = audio.get();
  audio->isInGame = [g] { return g->currentGameState == GameManager::GameState::Game; };
  // The player's mass as a share of its configured maximum, for example 50 of 200 gives 0.25.
  // Without a player, or with a maximum of 0, the result is 0 and no division takes place. The
  // casts keep the fraction that integer division would drop.
  audio->playerMassShare = [g] {
    const PlayerController* p = g->playerInGame;
    const int32_t maxMass = p ? p->config().maxMass : 0;
    return maxMass > 0 ? static_cast<float>(p->currentMass) / static_cast<float>(maxMass) : 0.f;
  };
  if (ctx_) {
    audio->device = ctx_->audio;
    AdsManager* a = ads.get();
    ctx_->applicationPause = [a](bool paused) { a->OnApplicationPause(paused); };
  }
  // What stands above works without device services; everything below reads from them.
  if (!services) return;
  ads->sdk = services->ads.get();
  audio->haptics = services->haptics.get();
  analytics->gameAnalytics = services->gameAnalytics.get();
  analytics->appAnalytics = services->appAnalytics.get();
  analytics->remoteConfig = services->remoteConfig.get();
}

// The steps run in order and stop at the first failure, and what earlier steps wrote stays in
// place. After a false return the world is only partly configured and should not be started.
bool MatchWorld::Load(std::string& error) {
  GameManager& gm = *gameManager;
  std::string scenePath = DataPath(dataPath, "scene.json");
  const ConfigReader scene = ConfigReader::Load(scenePath);
  if (!LoadSceneConfig(scene, gm, cameraSettings, error)) return false;
  if (!LoadFarmConfig(scene, gm, *farm, error)) return false;
  if (!catalogue.Load(DataPath(dataPath, "catalogue.json"), error)) return false;
  // Compares fields of the game manager with the palette, so it has to follow both loads.
  if (!CheckSceneAgainstCatalogue(scenePath, gm, catalogue, error)) return false;
  if (!NickNameList::Load(DataPath(dataPath, "nicknames.json"), error)) return false;
  if (!LoadMonsterConfig(DataPath(dataPath, "monster.json"), monsterConfig, error)) return false;
  // These settings are static, like the nickname list, so they are shared by every world in the
  // process and the latest load counts.
  if (!LoadAiSettings(DataPath(dataPath, "ai.json"), AiController::settings, error)) return false;
  if (!LoadServicesConfig(DataPath(dataPath, "services.json"), *audio, *ads, error)) return false;

  // The configured count includes the player, hence the + 1: 0 bots gives a playerCount of 1, and
  // -1 keeps the count from the scene file. The override comes after LoadSceneConfig, so that
  // function's limits of 20 to 200 do not apply to it.
  if (options.bots >= 0) gm.playerCount = options.bots + 1;
  // The match's scans look only for monsters, mega food, ghost bonuses and the unsafe area: the
  // ordinary food and the monsters' other parts keep no query entries.
  engine.physics().SetQueryLayers(gm.playerLayerMask | gm.megaFoodLayerMask | gm.ghostBonusLayerMask |
                                  gm.unSafeAreaLayerMask | (1u << PlayerController::kPlayerLayer));
  // The values copied from here on come from the files just read, which is why this is done in
  // Load and not in Build.
  arenaWalls->Fit(gm.areaRangeX, gm.areaRangeY);
  gm.playerColors = catalogue.palette;
  gm.playerEliteColors = catalogue.elitePalette;
  followCamera->inGameAngleX = cameraSettings.inGameAngleX;
  mainCamera->fieldOfView = cameraSettings.fieldOfView;
  mainCamera->orthographicSize = cameraSettings.orthographicSize;
  mainCamera->transform.SetPosition({0, 0, cameraSettings.z});
  return true;
}

void MatchWorld::StartUp() { gameManager->StartUp(); }

// One second plus a wait that depends on the ad: 1 + 2 = 3 seconds when offline or when the
// app-open ad is already loaded, 1 + 4 = 5 seconds when online with the ad still outstanding.
double MatchWorld::LoadingSeconds() const {
  bool online = gameManager->CheckInternetConnection();
  bool appOpenLoaded = ads->IsAppOpenAdLoaded();
  return 1.0 + (!online || appOpenLoaded ? 2.0 : 4.0);
}

// The flag and the new mode must be set before StartGame, which takes no arguments.
void MatchWorld::StartMatch(GameManager::GameMode mode) {
  gameManager->isChangingMode = true;
  gameManager->newGameMode = mode;
  gameManager->StartGame();
}

// Unlike StartMatch this leaves isChangingMode untouched, and it repeats the current mode by
// copying it into newGameMode.
void MatchWorld::StartMatchAgain() {
  gameManager->newGameMode = gameManager->currentGameMode;
  gameManager->StartGame();
}

// The step is fixed at a sixtieth of a second whatever the real time, so RunFrames(60) advances
// the match by one second.
void MatchWorld::Frame() { engine.Frame(1.0 / 60.0); }

void MatchWorld::RunSeconds(double seconds) { engine.RunFor(seconds, 1.0 / 60.0); }

void MatchWorld::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

}  // namespace mu
