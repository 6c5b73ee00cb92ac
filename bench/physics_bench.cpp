// The physics layer against bare Box2D with the same bodies: N dynamic monsters pushed by impulses
// every step through a field of static sensor circles (food), inside four walls. The "Eating"
// variant is the game's pattern: monsters deactivate the food they enter and it comes back elsewhere.
// Heap allocations per step are counted after a warm-up (they should be 0).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine.h"
#include "support/heap_counter.h"
#include "platform/physics.h"
#include "platform/scene_object.h"


namespace {

using namespace mu;

constexpr float kArena = 400;  // square side; food about 1.8 apart
constexpr float kDt = 0.02f;
constexpr float kMonsterRadius = 1.5f;
constexpr float kFoodRadius = 0.3f;
constexpr int kWarmup = 100;

// Small deterministic generator shared by both sides, so they see the same field and pushes.
struct Lcg {
  uint32_t s = 12345;
  float Next01() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) * (1.f / 16777216.f);
  }
  float Range(float a, float b) { return a + (b - a) * Next01(); }
};

// ---- Bare Box2D: the floor to compare against ----

struct CountingListener : b2ContactListener {
  int begins = 0, ends = 0;
  void BeginContact(b2Contact*) override { ++begins; }
  void EndContact(b2Contact*) override { ++ends; }
};

void AddWalls(b2World& w) {
  b2BodyDef bd;
  b2Body* walls = w.CreateBody(&bd);
  b2PolygonShape s;
  float h = kArena / 2;
  s.SetAsBox(1, h + 1, {-h - 1, 0}, 0);
  walls->CreateFixture(&s, 0);
  s.SetAsBox(1, h + 1, {h + 1, 0}, 0);
  walls->CreateFixture(&s, 0);
  s.SetAsBox(h + 1, 1, {0, -h - 1}, 0);
  walls->CreateFixture(&s, 0);
  s.SetAsBox(h + 1, 1, {0, h + 1}, 0);
  walls->CreateFixture(&s, 0);
}

// A world made once per set of arguments and kept while the benchmarks with those arguments run:
// Google Benchmark calls a function several times, and a 50 000-item world takes a second to make.
template <typename T, typename... A>
T& Reused(const std::vector<int64_t>& key, A&&... args) {
  static std::unique_ptr<T> obj;
  static std::vector<int64_t> lastKey;
  if (!obj || lastKey != key) {
    obj.reset();
    obj = std::make_unique<T>(std::forward<A>(args)...);
    lastKey = key;
  }
  return *obj;
}

// shared = true puts all food on one static body instead of a body each (the alternative layout).
struct BareWorld {
  Lcg rng;
  b2World world{{0, 0}};
  CountingListener listener;
  std::vector<b2Body*> bodies;
  std::vector<b2Vec2> positions;

  BareWorld(int monsters, int food, bool shared) {
    world.SetAllowSleeping(false);
    world.SetContactListener(&listener);
    AddWalls(world);
    const float h = kArena / 2 - 2;
    b2BodyDef farmDef;
    b2Body* farm = world.CreateBody(&farmDef);
    for (int i = 0; i < food; ++i) {
      b2BodyDef bd;
      bd.position.Set(rng.Range(-h, h), rng.Range(-h, h));
      b2Body* b = shared ? farm : world.CreateBody(&bd);
      b2CircleShape c;
      c.m_radius = kFoodRadius;
      if (shared) c.m_p = bd.position;
      b2FixtureDef fd;
      fd.shape = &c;
      fd.isSensor = true;
      b->CreateFixture(&fd);
    }
    for (int i = 0; i < monsters; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.fixedRotation = true;
      bd.linearDamping = 2;
      bd.position.Set(rng.Range(-h, h), rng.Range(-h, h));
      b2Body* b = world.CreateBody(&bd);
      b2CircleShape c;
      c.m_radius = kMonsterRadius;
      b->CreateFixture(&c, 0);
      b2MassData md{1, {0, 0}, 0};
      b->SetMassData(&md);
      bodies.push_back(b);
    }
    positions.resize(bodies.size());
    for (int i = 0; i < kWarmup; ++i) Step();
  }
  void Step() {
    for (b2Body* b : bodies) b->ApplyLinearImpulseToCenter({rng.Range(-1, 1), rng.Range(-1, 1)}, true);
    world.Step(kDt, 8, 3);
    for (size_t i = 0; i < bodies.size(); ++i) positions[i] = bodies[i]->GetPosition();
  }
};

void BM_BareBox2D(benchmark::State& state) {
  BareWorld& w = Reused<BareWorld>({state.range(0), state.range(1), state.range(2)}, static_cast<int>(state.range(0)),
                                   static_cast<int>(state.range(1)), state.range(2) != 0);
  uint64_t allocs = static_cast<uint64_t>(mu::testing::HeapAllocations());
  for (auto _ : state) w.Step();
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(static_cast<uint64_t>(mu::testing::HeapAllocations()) - allocs) / static_cast<double>(state.iterations()));
  state.counters["contacts"] = w.world.GetContactCount();
  state.counters["proxies"] = w.world.GetProxyCount();
}
BENCHMARK(BM_BareBox2D)
    ->ArgNames({"monsters", "food", "shared"})
    ->Args({30, 1500, 0})
    ->Args({500, 50000, 0})
    ->Args({500, 50000, 1})
    ->Unit(benchmark::kMillisecond);

// ---- The same through PhysicsWorld ----

struct Monster : SceneObject, ContactHandler {
  using SceneObject::SceneObject;
  int touches = 0;
  bool eats = false;
  std::vector<SceneObject*>* eaten = nullptr;
  void OnTriggerEnter(Collider&, Collider& other) override {
    ++touches;
    if (eats && other.CompareTag("Food")) {
      other.object().SetActive(false);
      eaten->push_back(&other.object());
    }
  }
  void OnTriggerStay(Collider&, Collider&) override { ++touches; }
};

struct Arena {
  Engine engine;
  std::vector<std::unique_ptr<SceneObject>> objects;
  std::unique_ptr<SceneObject> farm;  // destroyed first: its children are then dropped in one go
  std::vector<std::unique_ptr<Monster>> monsters;
  std::vector<Rigidbody*> bodies;
  std::vector<SceneObject*> eaten;
  std::vector<Collider*> hits;
  Lcg rng;
  int64_t steps = 0;

  // sharedField: the food are shapes of one static body on the farm; otherwise a body each.
  Arena(int monsterCount, int foodCount, bool eating, bool sharedField = true) {
    PhysicsWorld& w = engine.physics();
    eaten.reserve(8192);
    hits.reserve(4096);
    const float h = kArena / 2;
    auto wall = [&](Vec2 p, Vec2 size) {
      objects.push_back(std::make_unique<SceneObject>("Block"));
      objects.back()->transform.SetPosition({p.x, p.y, 0});
      w.AddBody(*objects.back(), Rigidbody::Type::Static).AddBox(size);
    };
    wall({-h - 1, 0}, {2, kArena + 2});
    wall({h + 1, 0}, {2, kArena + 2});
    wall({0, -h - 1}, {kArena + 2, 2});
    wall({0, h + 1}, {kArena + 2, 2});
    // Monsters first, as the game makes them at start-up and the food field at the end of loading.
    for (int i = 0; i < monsterCount; ++i) {
      monsters.push_back(std::make_unique<Monster>("Monster"));
      Monster& m = *monsters.back();
      m.tag = "Player";
      m.layer = 8;
      m.eats = eating;
      m.eaten = &eaten;
      m.transform.SetPosition({rng.Range(-h + 2, h - 2), rng.Range(-h + 2, h - 2), 0});
      Rigidbody& rb = w.AddBody(m);
      rb.SetFixedRotation(true);
      rb.SetMass(1);
      rb.SetLinearDamping(2);
      rb.AddCircle(kMonsterRadius);
      rb.SetHandler(&m);
      bodies.push_back(&rb);
    }
    farm = std::make_unique<SceneObject>("Farm");
    Rigidbody* field = sharedField ? &w.AddBody(*farm, Rigidbody::Type::Static) : nullptr;
    for (int i = 0; i < foodCount; ++i) {
      objects.push_back(std::make_unique<SceneObject>("Food", farm.get()));
      SceneObject& f = *objects.back();
      f.tag = "Food";
      f.layer = 9;
      f.transform.SetPosition({rng.Range(-h + 2, h - 2), rng.Range(-h + 2, h - 2), 0});
      Collider& c = field ? field->AddCircle(kFoodRadius, {}, &f) : w.AddBody(f, Rigidbody::Type::Static).AddCircle(kFoodRadius);
      c.SetTrigger(true);
    }
    for (int i = 0; i < kWarmup; ++i) Step();
  }

  void Step() {
    ++steps;
    const int64_t n = steps;
    for (Rigidbody* b : bodies) b->AddForce({rng.Range(-1, 1), rng.Range(-1, 1)}, Rigidbody::ForceMode::Impulse);
    engine.physics().Step(kDt);
    // Eaten food comes back a while later somewhere else, as the food field does.
    if (n % 50 == 0) {
      const float h = kArena / 2 - 2;
      for (SceneObject* f : eaten) {
        f->transform.SetPosition({rng.Range(-h, h), rng.Range(-h, h), 0});
        f->SetActive(true);
      }
      eaten.clear();
    }
  }
};

void BM_PhysicsWorld(benchmark::State& state) {
  Arena& a = Reused<Arena>({state.range(0), state.range(1), state.range(2), state.range(3)},
                           static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0,
                           state.range(3) != 0);
  uint64_t allocs = static_cast<uint64_t>(mu::testing::HeapAllocations());
  for (auto _ : state) a.Step();
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(static_cast<uint64_t>(mu::testing::HeapAllocations()) - allocs) / static_cast<double>(state.iterations()));
  state.counters["touching"] = static_cast<double>(a.engine.physics().touchingPairCount());
  state.counters["contacts"] = a.engine.physics().native().GetContactCount();
  state.counters["proxies"] = a.engine.physics().native().GetProxyCount();
}
BENCHMARK(BM_PhysicsWorld)
    ->ArgNames({"monsters", "food", "eating", "field"})
    ->Args({30, 1500, 0, 1})
    ->Args({500, 50000, 0, 0})
    ->Args({500, 50000, 0, 1})
    ->Args({500, 50000, 1, 0})
    ->Args({500, 50000, 1, 1})
    ->Unit(benchmark::kMillisecond);

// A bot's scan: all food and monsters within a radius, into a reused vector.
// mask 1: monsters and food; 0: monsters only, the bots' rival scan over a field of food.
void BM_OverlapCircleAll(benchmark::State& state) {
  Arena& a = Reused<Arena>({500, 50000, 0, 1}, 500, 50000, false, true);
  const float r = static_cast<float>(state.range(0));
  const uint32_t mask = state.range(1) ? (1u << 8) | (1u << 9) : 1u << 8;
  uint64_t allocs = static_cast<uint64_t>(mu::testing::HeapAllocations());
  int found = 0;
  for (auto _ : state) {
    Vec2 c{a.rng.Range(-150, 150), a.rng.Range(-150, 150)};
    found += a.engine.physics().OverlapCircleAll(c, r, mask, a.hits);
  }
  benchmark::DoNotOptimize(found);
  state.counters["allocs_per_query"] =
      benchmark::Counter(static_cast<double>(static_cast<uint64_t>(mu::testing::HeapAllocations()) - allocs) / static_cast<double>(state.iterations()));
  state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapCircleAll)->ArgNames({"radius", "food"})->Args({10, 1})->Args({30, 1})->Args({10, 0})->Args({30, 0});

// The same scan straight on Box2D's tree (fat boxes only, no shape test): the floor for the above.
struct CountQuery : b2QueryCallback {
  int n = 0;
  bool ReportFixture(b2Fixture*) override {
    ++n;
    return true;
  }
};
void BM_BareQueryAABB(benchmark::State& state) {
  Arena& a = Reused<Arena>({500, 50000, 0, 1}, 500, 50000, false, true);
  const float r = static_cast<float>(state.range(0));
  CountQuery q;
  for (auto _ : state) {
    b2Vec2 c{a.rng.Range(-150, 150), a.rng.Range(-150, 150)};
    b2AABB box{{c.x - r, c.y - r}, {c.x + r, c.y + r}};
    a.engine.physics().native().QueryAABB(&q, box);
  }
  state.counters["hits_per_query"] = static_cast<double>(q.n) / static_cast<double>(state.iterations());
  state.counters["tree_height"] = a.engine.physics().native().GetTreeHeight();
  state.counters["tree_quality"] = a.engine.physics().native().GetTreeQuality();
}
BENCHMARK(BM_BareQueryAABB)->Arg(10)->Arg(30);

}  // namespace

BENCHMARK_MAIN();
