// Whole frames of a running match (the real game booted headless, the player's monster on the
// autopilot, one 1/60 s frame per iteration, physics included):
//   BM_DefaultArena      the arena of data/scene.json with all its bots;
//   BM_Scaling           bots x food (the arena grows with the food, as --food does);
//   BM_BareBox2D         the floor: a plain b2World holding a copy of the same bodies and sensors,
//                        stepped at the same fixed rate, its monsters steered about;
//   BM_AllocationsPerFrame  heap allocations per frame after a warm-up.
// Each prints fps and ms_per_frame. MUNCHORA_BENCH_SMOKE=1 (the CTest smoke run) keeps only the
// small sizes, so the smoke stays short.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "actor/player_controller.h"
#include "app/simulate_autopilot.h"
#include "app/simulate_setup.h"
#include "core/game_manager.h"
#include "world/game_world.h"
#include "core/match_events.h"
#include "support/heap_counter.h"
#include "platform/config.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"

// Heap allocations are counted by the shared heap counter (every form of new; off under
// AddressSanitizer).

namespace {

using mu::GameManager;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmupFrames = 600;  // ten seconds: every timer has fired, every pool is filled

bool Smoke() {
  const char* s = std::getenv("MUNCHORA_BENCH_SMOKE");
  return s && *s && std::strcmp(s, "0") != 0;
}

// A match running in FFA: bots and food as given (< 0: as configured), the player on the
// autopilot, no breaks, warmed up.
struct Match {
  Match(int bots, int food, bool warmup = true)
      : engine(mu::EngineConfig{.seed = 42}), world(engine, prefs, mu::DefaultDataDir(), nullptr, Options(bots)) {
    std::string error;
    ok = world.Load(error);
    if (!ok) return;
    if (food >= 0) mu::OverrideFoodCount(world, food);
    GameManager& gm = *world.gameManager;
    gm.maxBreakTime = 0;  // no break pauses the match however long the benchmark runs
    gm.isMaxBreakTimeSetted = true;
    autopilot = std::make_unique<mu::SimulateAutopilot>(engine, gm);
    world.StartUp();
    world.RunSeconds(world.LoadingSeconds() + 0.05);
    ok = world.PlayFromMenus(GameManager::GameMode::FFA);
    if (ok && warmup) world.RunFrames(kWarmupFrames);
  }
  static mu::GameWorldOptions Options(int bots) {
    mu::GameWorldOptions o;
    o.bots = bots;
    return o;
  }
  mu::Engine engine;
  mu::PlayerPrefs prefs;
  mu::GameWorld world;
  std::unique_ptr<mu::SimulateAutopilot> autopilot;
  bool ok = false;
};

// One match per size, made once and kept: a 500-bot, 50 000-food arena takes seconds to build.
std::map<std::pair<int, int>, std::unique_ptr<Match>> matches;

Match& MatchFor(int bots, int food) {
  auto& m = matches[{bots, food}];
  if (!m) {
    matches.clear();  // one world (and one engine) at a time
    auto& slot = matches[{bots, food}];
    slot = std::make_unique<Match>(bots, food);
    return *slot;
  }
  return *m;
}

void Report(benchmark::State& state, Clock::duration spent, int64_t frames) {
  double seconds = std::chrono::duration<double>(spent).count();
  double ms = frames > 0 ? 1000.0 * seconds / static_cast<double>(frames) : 0;
  state.counters["ms_per_frame"] = ms;
  state.counters["fps"] = ms > 0 ? 1000.0 / ms : 0;
}

// Frames of the match, timed whole.
void RunFrames(benchmark::State& state, Match& m) {
  if (!m.ok) {
    state.SkipWithError("the match did not start");
    return;
  }
  Clock::duration spent{};
  int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    m.engine.Frame(kFrame);
    spent += Clock::now() - t0;
    ++frames;
  }
  Report(state, spent, frames);
  int alive = 0;
  for (const auto* p : m.world.gameManager->playerList) alive += p->activeSelf() ? 1 : 0;
  state.counters["monsters_alive"] = alive;
  state.counters["bodies"] = m.engine.physics().native().GetBodyCount();
}

void BM_DefaultArena(benchmark::State& state) { RunFrames(state, MatchFor(-1, -1)); }

// Start-up by food count: from a new engine to the first frame of an FFA match of 20 bots (the
// data files read, the start-up and loading sequences with the food field made, the menus, the
// connecting screen, the first frame of play). The world is torn down outside the timing.
void BM_StartUp(benchmark::State& state) {
  const int food = static_cast<int>(state.range(0));
  matches.clear();  // nothing else in memory
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto m = std::make_unique<Match>(20, food, /*warmup=*/false);
    if (m->ok) m->engine.Frame(kFrame);
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    if (!m->ok) {
      state.SkipWithError("the match did not start");
      break;
    }
    total += seconds;
    ++runs;
    m.reset();
  }
  double ms = runs ? 1000.0 * total / static_cast<double>(runs) : 0;
  state.counters["ms"] = ms;
  state.counters["us_per_food"] = food > 0 ? 1000.0 * ms / food : 0;
}

void BM_Scaling(benchmark::State& state) {
  RunFrames(state, MatchFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

// ---- The floor: the same bodies in a bare b2World ----

struct CountingListener : b2ContactListener {
  int64_t begins = 0, ends = 0;
  void BeginContact(b2Contact*) override { ++begins; }
  void EndContact(b2Contact*) override { ++ends; }
};

// A copy of the game's physics world (bodies, shapes, sensors, filters, masses, damping, which
// bodies are switched on), stepped at the engine's fixed rate inside 1/60 s frames. Each dynamic
// body is steered towards a cruise velocity (its speed in the game) whose direction turns now
// and then, as a monster's does.
struct BareCopy {
  b2World world{{0, 0}};
  CountingListener listener;
  struct Mover {
    b2Body* body;
    float speed;
    b2Vec2 dir;
  };
  std::vector<Mover> movers;
  float fixed = 0.02f;
  double accumulator = 0;
  uint32_t rng = 12345;
  int64_t steps = 0;

  float Next01() {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<float>(rng >> 8) * (1.f / 16777216.f);
  }

  explicit BareCopy(mu::Engine& engine) {
    fixed = engine.time.fixedDeltaTime;
    world.SetAllowSleeping(false);
    world.SetContactListener(&listener);
    b2World& from = engine.physics().native();
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
      b2BodyDef bd;
      bd.type = b->GetType();
      bd.position = b->GetPosition();
      bd.angle = b->GetAngle();
      bd.fixedRotation = b->IsFixedRotation();
      bd.linearDamping = b->GetLinearDamping();
      bd.angularDamping = b->GetAngularDamping();
      bd.bullet = b->IsBullet();
      bd.enabled = b->IsEnabled();
      bd.linearVelocity = b->GetLinearVelocity();
      b2Body* c = world.CreateBody(&bd);
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.density = f->GetDensity();
        c->CreateFixture(&fd);
      }
      if (bd.type == b2_dynamicBody) {
        b2MassData md;
        b->GetMassData(&md);
        c->SetMassData(&md);
        float speed = b->GetLinearVelocity().Length();
        movers.push_back({c, speed > 1.f ? speed : 10.f, {1, 0}});
      }
    }
    for (Mover& m : movers) Turn(m);
  }

  void Turn(Mover& m) {
    float a = 6.2831853f * Next01();
    m.dir = {std::cos(a), std::sin(a)};
  }

  void Step() {
    ++steps;
    for (Mover& m : movers) {
      if (!m.body->IsEnabled()) continue;
      if (steps % 100 == 0 && Next01() < 0.5f) Turn(m);
      b2Vec2 target = m.speed * m.dir;
      b2Vec2 push = m.body->GetMass() * (target - m.body->GetLinearVelocity());
      m.body->ApplyLinearImpulseToCenter(push, true);
    }
    world.Step(fixed, 8, 3);
  }

  // One 1/60 s frame: the fixed steps that fall into it.
  void Frame() {
    accumulator += kFrame;
    while (accumulator + 1e-9 >= fixed) {
      accumulator -= fixed;
      Step();
    }
  }
};

void BM_BareBox2D(benchmark::State& state) {
  int bots = static_cast<int>(state.range(0)), food = static_cast<int>(state.range(1));
  Match& m = MatchFor(bots, food);
  if (!m.ok) {
    state.SkipWithError("the match did not start");
    return;
  }
  static std::unique_ptr<BareCopy> copy;
  static std::pair<int, int> copied{-2, -2};
  if (!copy || copied != std::make_pair(bots, food)) {
    copy = std::make_unique<BareCopy>(m.engine);
    copied = {bots, food};
    for (int i = 0; i < kWarmupFrames; ++i) copy->Frame();
  }
  Clock::duration spent{};
  int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    copy->Frame();
    spent += Clock::now() - t0;
    ++frames;
  }
  Report(state, spent, frames);
  state.counters["bodies"] = copy->world.GetBodyCount();
  state.counters["contacts"] = copy->world.GetContactCount();
}

void BM_AllocationsPerFrame(benchmark::State& state) {
  Match& m = MatchFor(-1, -1);
  if (!m.ok) {
    state.SkipWithError("the match did not start");
    return;
  }
  if (!mu::testing::HeapCounting()) {
    state.SkipWithError("allocation counting is off in sanitizer builds");
    return;
  }
  // The event stream is written too, as a --simulate --events run writes it.
  static mu::MatchEvents events(&m.engine.time);
  if (!events.IsOpen() && !events.Open("/dev/null")) {
    state.SkipWithError("cannot open /dev/null for the event stream");
    return;
  }
  events.Install();
  m.world.RunFrames(60);  // the stream's buffer is made by its first line
  uint64_t before = static_cast<uint64_t>(mu::testing::HeapAllocations());
  Clock::duration spent{};
  int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    m.engine.Frame(kFrame);
    spent += Clock::now() - t0;
    ++frames;
  }
  uint64_t allocations = static_cast<uint64_t>(mu::testing::HeapAllocations()) - before;
  mu::MatchEvents::instance = nullptr;
  Report(state, spent, frames);
  state.counters["events"] = static_cast<double>(events.counts.events);
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

// The sizes a player meets and the big ones; the smoke run keeps the smallest.
void RegisterAll() {
  const bool smoke = Smoke();
  benchmark::RegisterBenchmark("BM_DefaultArena", BM_DefaultArena)->Unit(benchmark::kMillisecond);
  auto* startUp = benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp)
                      ->ArgNames({"food"})
                      ->UseManualTime()
                      ->Iterations(1)
                      ->Unit(benchmark::kMillisecond);
  for (int food : {2500, 12500, 25000, 50000, 100000, 200000})
    if (!smoke || food <= 2500) startUp->Args({food});
  auto* scaling = benchmark::RegisterBenchmark("BM_Scaling", BM_Scaling)->ArgNames({"bots", "food"});
  auto* bare = benchmark::RegisterBenchmark("BM_BareBox2D", BM_BareBox2D)->ArgNames({"bots", "food"});
  for (int bots : {25, 100, 200, 500})
    for (int food : {1000, 2000, 10000, 50000}) {
      if (smoke && (bots > 25 || food > 1000)) continue;
      scaling->Args({bots, food});
      bare->Args({bots, food});
    }
  scaling->Unit(benchmark::kMillisecond);
  bare->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_AllocationsPerFrame", BM_AllocationsPerFrame)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(smoke ? 0.01 : 1.0);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
