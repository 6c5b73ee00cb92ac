// The running match, timed (the real game booted headless, the player's monster on the autopilot,
// whole 1/60 s frames, physics included):
//   BM_DefaultArena         the arena of data/scene.json with all its bots;
//   BM_StartUp              from a new engine to the first frame of a match, by food count;
//   BM_Scaling              bots x food (the arena grows with the food, as --food does);
//   BM_GameVsFloor          the same sizes against the floor: Box2D alone stepping copies of the
//                           match's live shapes, timed in turns with the game (see below);
//   BM_Soak                 an hour of play at 200 x 2 000 counting heap allocations;
//   BM_AllocationsPerFrame  heap allocations per frame of the default arena after a warm-up.
// MUNCHORA_BENCH_SMOKE=1 (the CTest smoke run) keeps only the small sizes and a two-minute soak.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// Times are the benchmark thread's CPU time: on a machine shared with other work it leaves out the
// stretches in which the pinned core runs someone else (on an idle machine it is the wall time).
struct Clock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<Clock>;
  static constexpr bool is_steady = true;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(static_cast<rep>(t.tv_sec) * 1000000000 + t.tv_nsec));
  }
  static double Seconds() { return std::chrono::duration<double>(now().time_since_epoch()).count(); }
};
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmupFrames = 600;  // ten seconds: every timer has fired, every pool is filled

bool Smoke() {
  const char* s = std::getenv("MUNCHORA_BENCH_SMOKE");
  return s && *s && std::strcmp(s, "0") != 0;
}

// ---- The floors: the same live shapes in a bare b2World ----

struct CountingListener : b2ContactListener {
  int64_t begins = 0, ends = 0;
  void BeginContact(b2Contact*) override { ++begins; }
  void EndContact(b2Contact*) override { ++ends; }
};

// A copy of the live part of the game's physics world, stepped at the engine's fixed rate inside
// 1/60 s frames: every body (types, masses, damping, velocities, which are switched on) and every
// shape taking part in contacts right now (shapes, sensors, filters); eaten food, which the game has
// taken out of the broad phase, is left out. Each dynamic body is steered towards a cruise velocity
// (its speed in the game) whose direction turns now and then, as a monster's does.
//
// Two layouts of the static shapes: `Layout::OwnBodies` gives every shape of a static body with
// several shapes a body of its own (the plain way to make a field in Box2D); `Layout::GameHosts`
// keeps them on the game's host bodies (up to 64 food items on each, all at the field's place).
struct BareCopy {
  enum class Layout { OwnBodies, GameHosts };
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
  int64_t shapes = 0;

  float Next01() {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<float>(rng >> 8) * (1.f / 16777216.f);
  }

  static bool Live(b2Fixture* f) {
    const auto* c = reinterpret_cast<const mu::Collider*>(f->GetUserData().pointer);
    return c && c->IsLive();
  }

  b2Body* CopyBody(const b2Body* b) {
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
    return world.CreateBody(&bd);
  }

  void CopyFixture(b2Body* to, const b2Fixture* f) {
    b2FixtureDef fd;
    fd.shape = f->GetShape();
    fd.isSensor = f->IsSensor();
    fd.filter = f->GetFilterData();
    fd.friction = f->GetFriction();
    fd.restitution = f->GetRestitution();
    fd.density = f->GetDensity();
    to->CreateFixture(&fd);
    ++shapes;
  }

  BareCopy(mu::Engine& engine, Layout layout) {
    fixed = engine.time.fixedDeltaTime;
    world.SetAllowSleeping(false);
    world.SetContactListener(&listener);
    b2World& from = engine.physics().native();
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
      // A switched-off moving body keeps its shapes in the game (Box2D holds them out of the
      // broad phase); a static body's shapes are live or parked one by one.
      auto wanted = [&](b2Fixture* f) { return !b->IsEnabled() || Live(f); };
      int live = 0;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) live += wanted(f) ? 1 : 0;
      if (layout == Layout::OwnBodies && b->GetType() == b2_staticBody && live > 1) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
          if (wanted(f)) CopyFixture(CopyBody(b), f);
        continue;
      }
      b2Body* c = CopyBody(b);
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (wanted(f)) CopyFixture(c, f);
      if (b->GetType() == b2_dynamicBody) {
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
  b2World& w = m.engine.physics().native();
  state.counters["bodies"] = w.GetBodyCount();
  state.counters["proxies"] = w.GetProxyCount();
  state.counters["contacts"] = w.GetContactCount();
  state.counters["game_tree"] = w.GetTreeQuality();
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
    state.counters["game_tree"] = m->engine.physics().native().GetTreeQuality();
    m.reset();
  }
  double ms = runs ? 1000.0 * total / static_cast<double>(runs) : 0;
  state.counters["ms"] = ms;
  state.counters["us_per_food"] = food > 0 ? 1000.0 * ms / food : 0;
}

void BM_Scaling(benchmark::State& state) {
  RunFrames(state, MatchFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

// The game against its floors, measured in turns on the same state: `kTurnFrames` frames of the
// match, then fresh copies of its live shapes in both layouts, each warmed up for a second and
// timed for as many frames; again, `kTurns` times (20 s of play after the ten of the warm-up; a
// match drifts over minutes: at 200 bots and 2 000 food the survivors grow until they cover most
// of the arena). Load on the machine drifts slowly, so frames timed side by side give a steady
// ratio even where the single figures move; and each copy is made of the match as it is at that
// moment (who is alive, how big, which food is eaten).
constexpr int kTurnFrames = 60;
constexpr int kTurns = 20;

void BM_GameVsFloor(benchmark::State& state) {
  int bots = static_cast<int>(state.range(0)), food = static_cast<int>(state.range(1));
  // A match of its own, so that every run times the same stretch of play whatever ran before.
  matches.clear();
  Match m(bots, food);
  if (!m.ok) {
    state.SkipWithError("the match did not start");
    return;
  }
  Clock::duration game{}, floor[2]{};
  int64_t frames = 0;
  mu::PhysicsWorld& physics = m.engine.physics();
  physics.nativeStepClock = &Clock::Seconds;
  physics.nativeStepSeconds = 0;
  double proxies = 0, gameContacts = 0, floorContacts = 0, alive = 0, gameQuality = 0, floorQuality = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kTurnFrames; ++i) m.engine.Frame(kFrame);
    game += Clock::now() - t0;
    b2World& w = m.engine.physics().native();
    proxies += w.GetProxyCount();
    gameContacts += w.GetContactCount();
    gameQuality += w.GetTreeQuality();
    for (const auto* p : m.world.gameManager->playerList) alive += p->activeSelf() ? 1 : 0;
    for (auto layout : {BareCopy::Layout::OwnBodies, BareCopy::Layout::GameHosts}) {
      BareCopy copy(m.engine, layout);
      for (int i = 0; i < 60; ++i) copy.Frame();
      auto t1 = Clock::now();
      for (int i = 0; i < kTurnFrames; ++i) copy.Frame();
      floor[static_cast<int>(layout)] += Clock::now() - t1;
      if (layout == BareCopy::Layout::GameHosts) {
        floorContacts += copy.world.GetContactCount();
        floorQuality += copy.world.GetTreeQuality();
      }
    }
    frames += kTurnFrames;
  }
  physics.nativeStepClock = nullptr;
  auto ms = [&](Clock::duration d) { return 1000.0 * std::chrono::duration<double>(d).count() / frames; };
  const double turns = static_cast<double>(frames / kTurnFrames);
  const double g = ms(game), bare = ms(floor[0]), hosts = ms(floor[1]);
  state.counters["game_ms"] = g;
  state.counters["bare_ms"] = bare;
  state.counters["hosts_ms"] = hosts;
  state.counters["game_per_bare"] = g / bare;
  state.counters["game_per_hosts"] = g / hosts;
  // The game's own cost: its frame but for the time inside Box2D's step.
  const double box2d = 1000.0 * physics.nativeStepSeconds / frames;
  state.counters["game_box2d_ms"] = box2d;
  state.counters["own_ms"] = g - box2d;
  state.counters["own_per_hosts"] = (g - box2d) / hosts;
  state.counters["proxies"] = proxies / turns;
  state.counters["game_contacts"] = gameContacts / turns;
  state.counters["floor_contacts"] = floorContacts / turns;
  state.counters["monsters_alive"] = alive / turns;
  // The game's own cost for each monster alive, in microseconds a frame.
  state.counters["own_us_per_monster"] = alive > 0 ? 1000.0 * (g - box2d) / (alive / turns) : 0;
  // Box2D's broad-phase tree: the summed area of its nodes over the root's (lower is tighter).
  state.counters["game_tree"] = gameQuality / turns;
  state.counters["floor_tree"] = floorQuality / turns;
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

// A long match at 200 bots and 2 000 food: heap allocations counted after a warm-up of one more
// minute of play, for MUNCHORA_SOAK_MINUTES minutes of game time (60 by default, 2 in the smoke
// run), with the event stream written to /dev/null. `allocations` must read 0; the program ends
// with a failure when it does not (the CTest smoke run is then a short soak).
bool g_soakAllocated = false;

double SoakMinutes() {
  if (const char* s = std::getenv("MUNCHORA_SOAK_MINUTES"); s && *s) return std::max(0.1, std::atof(s));
  return Smoke() ? 2.0 : 60.0;
}

void BM_Soak(benchmark::State& state) {
  if (!mu::testing::HeapCounting()) {
    state.SkipWithError("allocation counting is off in sanitizer builds");
    return;
  }
  const int bots = static_cast<int>(state.range(0)), food = static_cast<int>(state.range(1));
  matches.clear();
  Match m(bots, food);
  if (!m.ok) {
    state.SkipWithError("the match did not start");
    return;
  }
  mu::MatchEvents events(&m.engine.time);
  if (!events.Open("/dev/null")) {
    state.SkipWithError("cannot open /dev/null for the event stream");
    return;
  }
  events.Install();
  m.world.RunFrames(3600);
  const auto frames = static_cast<int64_t>(SoakMinutes() * 3600.0);
  const uint64_t before = static_cast<uint64_t>(mu::testing::HeapAllocations());
  int64_t firstAt = -1, lastAt = -1;
  Clock::duration spent{};
  for (auto _ : state) {
    uint64_t seen = before;
    for (int64_t f = 0; f < frames; ++f) {
      auto t0 = Clock::now();
      m.engine.Frame(kFrame);
      spent += Clock::now() - t0;
      auto now = static_cast<uint64_t>(mu::testing::HeapAllocations());
      if (now != seen) {
        if (firstAt < 0) firstAt = f;
        lastAt = f;
        seen = now;
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  const uint64_t allocations = static_cast<uint64_t>(mu::testing::HeapAllocations()) - before;
  mu::MatchEvents::instance = nullptr;
  Report(state, spent, frames);
  state.counters["minutes"] = static_cast<double>(frames) / 3600.0;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["first_alloc_frame"] = static_cast<double>(firstAt);
  state.counters["last_alloc_frame"] = static_cast<double>(lastAt);
  state.counters["deaths"] = static_cast<double>(events.counts.deaths);
  state.counters["food_eaten"] = static_cast<double>(events.counts.foodEaten);
  if (allocations > 0) {
    g_soakAllocated = true;
    std::fprintf(stderr, "soak: %llu heap allocations after the warm-up, first in frame %lld, last in frame %lld\n",
                 static_cast<unsigned long long>(allocations), static_cast<long long>(firstAt),
                 static_cast<long long>(lastAt));
  }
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
  auto* floors = benchmark::RegisterBenchmark("BM_GameVsFloor", BM_GameVsFloor)->ArgNames({"bots", "food"});
  for (int bots : {25, 100, 200, 500})
    for (int food : {1000, 2000, 10000, 50000}) {
      if (smoke && (bots > 25 || food > 1000)) continue;
      scaling->Args({bots, food});
      floors->Args({bots, food});
    }
  for (auto* b : {scaling, floors}) b->Unit(benchmark::kMillisecond);
  floors->Iterations(smoke ? 1 : kTurns);
  benchmark::RegisterBenchmark("BM_Soak", BM_Soak)
      ->ArgNames({"bots", "food"})
      ->Args({200, 2000})
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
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
  // The kept match goes before the engine's own function-local statics do at exit.
  matches.clear();
  return g_soakAllocated ? 1 : 0;
}
