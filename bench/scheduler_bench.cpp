// The scheduler with thousands of pending calls: the cost of one frame's tick, and of scheduling
// and cancelling by name.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/scheduler.h"

namespace {

using namespace mu;

const char* kNames[] = {"CheckPlayersSort", "CheckInternetConnectionInGame", "GetClosestObject", "CheckFollowGO",
                        "AiSpawnAgain", "ShieldOff", "DisableTrail", "ChangeNickNameText"};

struct World {
  Engine engine;
  std::vector<std::unique_ptr<SceneObject>> owners;
  int fired = 0;
  explicit World(int pending) {
    int n = pending / 8 + 1;
    for (int i = 0; i < n; ++i) owners.push_back(std::make_unique<SceneObject>("Bot"));
    for (int i = 0; i < pending; ++i) {
      SceneObject* o = owners[i % n].get();
      // Long periods so that few fire per frame, like the game's timers.
      o->InvokeRepeating(kNames[i % 8], 0.1f + (i % 97) * 0.01f, 0.15f + (i % 13) * 0.05f, [this] { ++fired; });
    }
  }
};

void BM_SchedulerTick(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.engine.scheduler().Tick(1.f / 60.f);
  benchmark::DoNotOptimize(w.fired);
  state.counters["pending"] = static_cast<double>(w.engine.scheduler().PendingCount());
}
BENCHMARK(BM_SchedulerTick)->Arg(1000)->Arg(5000)->Arg(20000);

void BM_InvokeAndCancelByName(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  SceneObject* o = w.owners[0].get();
  for (auto _ : state) {
    o->Invoke("ShieldOff", 3.f, [] {});
    benchmark::DoNotOptimize(o->IsInvoking("ShieldOff"));
    o->CancelInvoke("ShieldOff");
  }
}
BENCHMARK(BM_InvokeAndCancelByName)->Arg(1000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
