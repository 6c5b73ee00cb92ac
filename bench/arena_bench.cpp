// Frame cost of the default arena: the real game booted headless, a match running, one 1/60 s frame
// per iteration; and the cost of a mode set-up (fresh identities for every bot).
#include <benchmark/benchmark.h>

#include <string>

#include "core/game_manager.h"
#include "world/game_world.h"
#include "platform/config.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace {

using mu::GameManager;

struct Arena {
  explicit Arena(GameManager::GameMode mode) : engine(mu::EngineConfig{.seed = 42}), world(engine, prefs, mu::DefaultDataDir()) {
    std::string error;
    ok = world.Load(error);
    if (!ok) return;
    // No break pauses the match however long the benchmark runs.
    world.gameManager->maxBreakTime = 0;
    world.gameManager->isMaxBreakTimeSetted = true;
    world.StartUp();
    world.RunSeconds(world.LoadingSeconds() + 0.05);
    ok = world.PlayFromMenus(mode);
  }
  mu::Engine engine;
  mu::PlayerPrefs prefs;
  mu::GameWorld world;
  bool ok = false;
};

void BM_ArenaFrame(benchmark::State& state) {
  Arena arena(static_cast<GameManager::GameMode>(state.range(0)));
  if (!arena.ok) {
    state.SkipWithError("the arena did not boot");
    return;
  }
  for (auto _ : state) arena.engine.Frame(1.0 / 60.0);
  state.SetLabel(GameManager::GameModeCommandName(static_cast<GameManager::GameMode>(state.range(0))));
}
BENCHMARK(BM_ArenaFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ModeSetUp(benchmark::State& state) {
  Arena arena(GameManager::GameMode::FFA);
  if (!arena.ok) {
    state.SkipWithError("the arena did not boot");
    return;
  }
  GameManager& gm = *arena.world.gameManager;
  for (auto _ : state) {
    gm.currentGameMode = GameManager::GameMode::Teams;
    gm.ChangeGameMode();
  }
}
BENCHMARK(BM_ModeSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
