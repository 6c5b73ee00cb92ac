// The food field at the default size and at 50 000 food: a frame with the field lying still, and
// a refill cycle (100 items eaten, then the "CheckFoods" timer bringing them back; the physics
// steps between them untimed), with the heap
// allocations each costs once warm (counter "allocs" per iteration; 0 expected).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "support/heap_counter.h"
#include "core/farm_manager.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render_components.h"


namespace {

bool Smoke() { return std::getenv("MUNCHORA_BENCH_SMOKE") != nullptr; }

// A field of `food` ordinary food (and a fifth as much invisible food) on an arena sized to keep
// the shipped density (2500 food on 400 x 400).
struct Field {
  explicit Field(int food) : engine(mu::EngineConfig{.seed = 7}) {
    int half = static_cast<int>(200.0 * std::sqrt(food / 2500.0));
    gm.areaRangeX = {-half, half};
    gm.areaRangeY = {-half, half};
    gm.playerLayerMask = 1u << 8;
    gm.megaFoodLayerMask = 1u << 9;
    gm.ghostBonusLayerMask = 1u << 10;
    farm.foodLayer = 12;
    farm.foodSprites = {"food/Apples", "food/Bananas", "food/Pears"};
    farm.megaFoodTemplates = {{"Dish", 1.6f, 3.f, "cylinder", mu::Color::White()}};
    farm.foodCount = food;
    farm.inVisibleFoodCount = food / 5;
    farm.megaFoodCount = food / 100;
    farm.ghostBonusCount = 6;
    farm.ghostBonusRange = 60;
    farm.SpawnFoods();
    engine.RunFor(0.5);  // the first physics step pairs every new shape
  }
  mu::Engine engine;
  mu::GameManager gm;
  mu::FarmManager farm;
};

void BM_FoodFieldFrame(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)));
  long before = mu::testing::HeapAllocations();
  for (auto _ : state) f.engine.Frame(1.0 / 60.0);
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(mu::testing::HeapAllocations() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_FoodRefill(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)));
  size_t n = f.farm.foodRenderers.size();
  size_t next = 0;
  // Physics steps run between the eating and the timer, as in a match (Box2D keeps the shapes
  // moved since the last step in a list that it only empties in a step); they are not timed.
  mu::PhysicsWorld& physics = f.engine.physics();
  auto cycle = [&](benchmark::State* timed) {
    for (int i = 0; i < 100; ++i) {
      mu::SceneObject* food = f.farm.foodRenderers[next]->owner;
      next = (next + 7919) % n;
      if (!food->activeSelf()) continue;
      food->SetActive(false);
      f.farm.inActiveFoods.push_back(food);
    }
    if (timed) timed->PauseTiming();
    physics.Step(0.02f);
    if (timed) timed->ResumeTiming();
    f.farm.CheckFoods();
    if (timed) timed->PauseTiming();
    physics.Step(0.02f);
    if (timed) timed->ResumeTiming();
  };
  for (int i = 0; i < 20; ++i) cycle(nullptr);  // warm-up: tree nodes and lists at their working size
  long before = mu::testing::HeapAllocations();
  for (auto _ : state) cycle(&state);
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(mu::testing::HeapAllocations() - before),
                                                benchmark::Counter::kAvgIterations);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(2500);
  if (!Smoke()) b->Arg(50000);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FoodFieldFrame)->Apply(Sizes);
BENCHMARK(BM_FoodRefill)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
