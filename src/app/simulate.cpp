// --simulate: boots the game headless in the start-up order, starts a match in the chosen mode the
// way the connecting screen does, runs the given simulated seconds and prints a JSON summary.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "actor/player_controller.h"
#include "app/modes.h"
#include "core/game_manager.h"
#include "core/game_world.h"
#include "platform/app_context.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace mu {

namespace {

// The mode named on the command line (ffa, teams, tag, br).
GameManager::GameMode ParseMode(const std::string& name) {
  for (auto m : {GameManager::GameMode::FFA, GameManager::GameMode::Teams, GameManager::GameMode::Tag,
                 GameManager::GameMode::BattleRoyale})
    if (name == GameManager::GameModeCommandName(m)) return m;
  return GameManager::GameMode::Last;
}

}  // namespace

int RunSimulate(const AppOptions& o) {
  GameManager::GameMode mode = ParseMode(o.mode);
  if (mode == GameManager::GameMode::Last) {
    std::fprintf(stderr, "munchora3d: --mode expects ffa, teams, tag or br, got '%s'\n", o.mode.c_str());
    return 2;
  }
  auto wallStart = std::chrono::steady_clock::now();

  BootOptions boot;
  boot.dataDir = o.dataDir;
  boot.dataPath = o.dataPath;
  boot.seed = o.seed;
  boot.headless = true;
  boot.fakeServices = false;
  AppContext ctx;
  std::string error;
  if (!BootRuntime(boot, ctx, error)) {
    std::fprintf(stderr, "munchora3d: %s\n", error.c_str());
    return 1;
  }
  // Without --data-dir a simulation plays on a throw-away profile, never the player's own.
  if (o.dataDir.empty()) ctx.prefs = std::make_unique<PlayerPrefs>();

  GameWorldOptions wo;
  wo.bots = o.bots;

  GameWorld world(ctx, wo);
  if (!world.Load(error)) {
    std::fprintf(stderr, "munchora3d: %s\n", error.c_str());
    return 1;
  }
  GameManager& gm = *world.gameManager;
  if (mode == GameManager::GameMode::Tag && 4 * (gm.playerCount / gm.tagModeColorCount) < gm.playerCount) {
    // The four tag colours must hold every monster.
    std::fprintf(stderr, "munchora3d: --bots %d: expected 4 x (monsters / %d) >= monsters for --mode tag\n", o.bots,
                 gm.tagModeColorCount);
    return 2;
  }
  world.StartUp();
  world.RunSeconds(world.LoadingSeconds());
  Engine& engine = *ctx.engine;
  if (!world.PlayFromMenus(mode)) {
    std::fprintf(stderr, "munchora3d: the match did not start (the connecting screen found no network)\n");
    return 1;
  }
  // Frames and seconds count from the start of the match.
  int64_t framesBefore = engine.time.frameCount;
  double simBefore = engine.time.timeAsDouble;
  double seconds = o.seconds < 0 ? 10.0 : o.seconds;
  world.RunSeconds(seconds);

  int alive = 0;
  for (PlayerController* p : gm.playerList) alive += p->activeSelf() ? 1 : 0;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  nlohmann::json summary = {
      {"mode", o.mode},
      {"seed", ctx.seed},
      {"frames", engine.time.frameCount - framesBefore},
      {"sim_seconds", engine.time.timeAsDouble - simBefore},
      {"wall_seconds", wall},
      {"monsters", gm.playerList.size()},
      {"monsters_alive", alive},
      {"player_alive", gm.playerInGame && gm.playerInGame->activeSelf()},
      {"player_mass", gm.playerInGame ? gm.playerInGame->currentMass : 0},
      {"matches_started", gm.matchesStarted},
      {"arena_setups", gm.arenaSetups},
      {"game_state", gm.currentGameState == GameManager::GameState::Game ? "Game" : "Menu"},
      {"break_time", gm.isBreakTime},
      {"start_up", gm.startUpLog},
  };
  std::string text = summary.dump(2) + "\n";
  if (o.summaryFile.empty()) {
    std::fputs(text.c_str(), stdout);
  } else {
    std::ofstream out(o.summaryFile, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "munchora3d: cannot write the summary to '%s'\n", o.summaryFile.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace mu
