#include "platform/physics.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "support/test_world.h"

namespace mu {
namespace {

std::string Name(const char* prefix, int i) {
  std::string s(prefix);
  s.append(std::to_string(i));
  return s;
}

struct Call {
  std::string kind;
  const Collider* self;
  const Collider* other;
  int64_t step;
};

// Records every callback; `react` lets a test act from inside the dispatch.
class Recorder : public ContactHandler {
 public:
  explicit Recorder(PhysicsWorld& w) : world(w) {}
  void OnTriggerEnter(Collider& s, Collider& o) override { Add("TriggerEnter", s, o); }
  void OnTriggerStay(Collider& s, Collider& o) override { Add("TriggerStay", s, o); }
  void OnTriggerExit(Collider& s, Collider& o) override { Add("TriggerExit", s, o); }
  void OnCollisionEnter(Collider& s, Collider& o) override { Add("CollisionEnter", s, o); }
  void OnCollisionStay(Collider& s, Collider& o) override { Add("CollisionStay", s, o); }
  void OnCollisionExit(Collider& s, Collider& o) override { Add("CollisionExit", s, o); }

  int Count(const std::string& kind, const Collider* self = nullptr, const Collider* other = nullptr) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) {
      return c.kind == kind && (!self || c.self == self) && (!other || c.other == other);
    }));
  }
  std::vector<int64_t> Steps(const std::string& kind) const {
    std::vector<int64_t> s;
    for (const Call& c : calls)
      if (c.kind == kind) s.push_back(c.step);
    return s;
  }

  PhysicsWorld& world;
  std::vector<Call> calls;
  int notLive = 0;  // callbacks that reached a switched-off collider
  std::function<void(const std::string&, Collider&, Collider&)> react;

 private:
  void Add(const char* kind, Collider& s, Collider& o) {
    if (!s.IsLive() || !s.object().activeInHierarchy()) ++notLive;
    calls.push_back({kind, &s, &o, world.stepCount()});
    if (react) react(kind, s, o);
  }
};

class PhysicsTest : public mu::testing::TestWorld {
 protected:
  PhysicsWorld& physics() { return engine.physics(); }

  SceneObject& Make(const std::string& name, Vec2 pos, SceneObject* parent = nullptr, int layer = 0,
                    const std::string& tag = "Untagged") {
    objects.push_back(std::make_unique<SceneObject>(name, parent));
    SceneObject& o = *objects.back();
    o.layer = layer;
    o.tag = tag;
    o.transform.SetPosition({pos.x, pos.y, 0});
    return o;
  }
  // A dynamic circle at rest, no damping.
  Rigidbody& Mover(SceneObject& o, float radius = 0.5f, bool trigger = false) {
    Rigidbody& rb = physics().AddBody(o, Rigidbody::Type::Dynamic);
    rb.SetFixedRotation(true);
    rb.AddCircle(radius).SetTrigger(trigger);
    return rb;
  }
  Collider& StaticCircle(SceneObject& o, float radius, bool trigger) {
    Collider& c = physics().AddBody(o, Rigidbody::Type::Static).AddCircle(radius);
    c.SetTrigger(trigger);
    return c;
  }
  // Exactly one physics step per frame.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(engine.time.fixedDeltaTime);
  }

  std::vector<std::unique_ptr<SceneObject>> objects;
};

TEST_F(PhysicsTest, EnterOnceStayEveryStepExitOnce) {
  SceneObject& zoneObj = Make("Zone", {0, 0});
  Collider& zone = StaticCircle(zoneObj, 1.f, true);
  SceneObject& moverObj = Make("Mover", {-5, 0});
  Rigidbody& mover = Mover(moverObj);
  Recorder zoneRec(physics()), moverRec(physics());
  zone.SetHandler(&zoneRec);
  mover.SetHandler(&moverRec);

  Step(2);
  EXPECT_TRUE(zoneRec.calls.empty());
  moverObj.transform.SetPosition({0.5f, 0, 0});
  Step(1);
  const int64_t enterStep = physics().stepCount();
  Step(4);
  mover.SetPosition({5, 0});
  Step(1);
  const int64_t exitStep = physics().stepCount();
  Step(3);

  for (Recorder* r : {&zoneRec, &moverRec}) {
    EXPECT_EQ(r->Steps("TriggerEnter"), std::vector<int64_t>{enterStep});
    EXPECT_EQ(r->Steps("TriggerExit"), std::vector<int64_t>{exitStep});
    std::vector<int64_t> stays;
    for (int64_t s = enterStep + 1; s < exitStep; ++s) stays.push_back(s);
    EXPECT_EQ(r->Steps("TriggerStay"), stays);
    EXPECT_EQ(r->notLive, 0);
  }
  ASSERT_FALSE(zoneRec.calls.empty());
  EXPECT_EQ(zoneRec.calls[0].self, &zone);
  EXPECT_EQ(zoneRec.calls[0].other, &mover.collider(0));
  EXPECT_EQ(moverRec.calls[0].other->object().name, "Zone");
  EXPECT_EQ(physics().touchingPairCount(), 0u);
}

// A trigger on either side gives trigger callbacks; two solids give collision callbacks.
TEST_F(PhysicsTest, TriggerAndSolidContactsBothReport) {
  struct Case {
    bool moverTrigger, wallTrigger;
    const char* enter;
    const char* exit;
    bool blocks;
  } cases[] = {
      {false, false, "CollisionEnter", "CollisionExit", true},
      {true, false, "TriggerEnter", "TriggerExit", false},
      {false, true, "TriggerEnter", "TriggerExit", false},
      {true, true, "TriggerEnter", "TriggerExit", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.enter << " mover trigger " << c.moverTrigger << " wall trigger " << c.wallTrigger);
    SceneObject& wallObj = Make("Wall", {2, 0});
    Collider& wall = physics().AddBody(wallObj, Rigidbody::Type::Static).AddBox({1, 10});
    wall.SetTrigger(c.wallTrigger);
    SceneObject& moverObj = Make("Mover", {0, 0});
    Rigidbody& mover = Mover(moverObj, 0.5f, c.moverTrigger);
    Recorder rec(physics());
    mover.SetHandler(&rec);
    wall.SetHandler(&rec);

    mover.SetVelocity({6, 0});
    Step(30);
    EXPECT_EQ(rec.Count(c.enter, &mover.collider(0), &wall), 1);
    EXPECT_EQ(rec.Count(c.enter, &wall, &mover.collider(0)), 1);
    if (c.blocks) {
      EXPECT_LT(mover.position().x, 1.05f);  // stopped by the wall
      mover.SetVelocity({-6, 0});
      Step(10);
      EXPECT_GT(rec.Count("CollisionStay"), 0);
    } else {
      EXPECT_GT(mover.position().x, 3.f);  // passed through
    }
    Step(30);
    EXPECT_EQ(rec.Count(c.exit, &mover.collider(0), &wall), 1);
    EXPECT_EQ(rec.Count(c.exit, &wall, &mover.collider(0)), 1);
    EXPECT_EQ(rec.notLive, 0);
    objects.clear();
  }
}

// The side left behind hears the exit; the switched-off side hears nothing.
TEST_F(PhysicsTest, SwitchingOneSideOffGivesTheOtherItsExit) {
  enum What { DeactivateZone, DeactivateMover, DisableZoneCollider, DisableMoverCollider };
  for (What what : {DeactivateZone, DeactivateMover, DisableZoneCollider, DisableMoverCollider}) {
    SCOPED_TRACE(what);
    SceneObject& zoneObj = Make("Zone", {0, 0});
    Collider& zone = StaticCircle(zoneObj, 1.f, true);
    SceneObject& moverObj = Make("Mover", {0.2f, 0});
    Rigidbody& mover = Mover(moverObj);
    Recorder zoneRec(physics()), moverRec(physics());
    zone.SetHandler(&zoneRec);
    mover.SetHandler(&moverRec);
    Step(3);
    ASSERT_EQ(zoneRec.Count("TriggerEnter"), 1);

    bool zoneOff = what == DeactivateZone || what == DisableZoneCollider;
    switch (what) {
      case DeactivateZone: zoneObj.SetActive(false); break;
      case DeactivateMover: moverObj.SetActive(false); break;
      case DisableZoneCollider: zone.SetEnabled(false); break;
      case DisableMoverCollider: mover.collider(0).SetEnabled(false); break;
    }
    Step(3);
    Recorder& off = zoneOff ? zoneRec : moverRec;
    Recorder& stays = zoneOff ? moverRec : zoneRec;
    EXPECT_EQ(stays.Count("TriggerExit"), 1);
    EXPECT_EQ(off.Count("TriggerExit"), 0);
    EXPECT_EQ(stays.calls.back().kind, "TriggerExit");
    EXPECT_EQ(zoneRec.notLive + moverRec.notLive, 0);
    EXPECT_EQ(physics().touchingPairCount(), 0u);

    // Back on: a fresh enter for both.
    zoneObj.SetActive(true);
    moverObj.SetActive(true);
    zone.SetEnabled(true);
    mover.collider(0).SetEnabled(true);
    Step(1);
    EXPECT_EQ(zoneRec.Count("TriggerEnter"), 2);
    EXPECT_EQ(moverRec.Count("TriggerEnter"), 2);
    objects.clear();
  }
}

TEST_F(PhysicsTest, EaterSwitchingFoodOffInsideCallbacksIsSafe) {
  SceneObject& eaterObj = Make("Eater", {0, 0});
  Rigidbody& eater = Mover(eaterObj, 2.f);
  std::vector<SceneObject*> food;
  for (int i = 0; i < 20; ++i) {
    SceneObject& f = Make(Name("Food", i), {-1.5f + 0.15f * i, 0.3f}, nullptr, 0, "Food");
    StaticCircle(f, 0.2f, true);
    food.push_back(&f);
  }
  Recorder rec(physics());
  eater.SetHandler(&rec);
  rec.react = [&](const std::string& kind, Collider& self, Collider& other) {
    if (kind == "TriggerEnter" && other.CompareTag("Food")) {
      other.object().SetActive(false);
      self.SetRadius(self.radius() + 0.01f);  // grows while eating
    }
  };
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter"), 20);
  EXPECT_EQ(rec.Count("TriggerExit"), 20);  // each food left as it was eaten
  for (SceneObject* f : food) EXPECT_FALSE(f->activeInHierarchy());
  EXPECT_NEAR(eater.collider(0).radius(), 2.2f, 1e-4f);
  Step(3);
  EXPECT_EQ(rec.calls.size(), 40u);
  EXPECT_EQ(rec.Count("TriggerStay"), 0);
  EXPECT_EQ(physics().touchingPairCount(), 0u);
}

TEST_F(PhysicsTest, ReceiverDeactivatingItselfHearsNothingMore) {
  SceneObject& eaterObj = Make("Eater", {0, 0});
  Rigidbody& eater = Mover(eaterObj, 2.f);
  Recorder eaterRec(physics()), foodRec(physics());
  eater.SetHandler(&eaterRec);
  for (int i = 0; i < 5; ++i) {
    SceneObject& f = Make("Food", {0.2f * i, 0}, nullptr, 0, "Food");
    StaticCircle(f, 0.2f, true).SetHandler(&foodRec);
  }
  eaterRec.react = [&](const std::string&, Collider& self, Collider&) { self.object().SetActive(false); };
  Step(3);
  EXPECT_EQ(eaterRec.calls.size(), 1u);
  EXPECT_EQ(eaterRec.notLive + foodRec.notLive, 0);
  // Every food that heard an enter heard its exit; the others heard nothing.
  EXPECT_EQ(foodRec.Count("TriggerEnter"), foodRec.Count("TriggerExit"));
  EXPECT_LE(foodRec.Count("TriggerEnter"), 1);
  EXPECT_EQ(foodRec.Count("TriggerStay"), 0);
}

TEST_F(PhysicsTest, DeactivatedBodyHasNoCallbacksAndNoQueryHits) {
  SceneObject& zoneObj = Make("Zone", {0, 0});
  Collider& zone = StaticCircle(zoneObj, 1.f, true);
  Recorder rec(physics());
  zone.SetHandler(&rec);
  SceneObject& moverObj = Make("Mover", {0.3f, 0});
  moverObj.SetActive(false);
  Rigidbody& mover = Mover(moverObj);  // made while inactive
  mover.SetVelocity({0.5f, 0});
  std::vector<Collider*> hits;
  Step(5);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_FALSE(mover.IsSimulated());
  EXPECT_EQ(physics().OverlapCircleAll({0.3f, 0}, 0.1f, kAllLayers, hits), 1);  // only the zone
  EXPECT_EQ(hits[0], &zone);
  EXPECT_FLOAT_EQ(mover.position().x, 0.3f);

  moverObj.SetActive(true);
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter"), 1);
  EXPECT_EQ(physics().OverlapCircleAll({0.3f, 0}, 0.1f, kAllLayers, hits), 2);
}

// A switched-off body riding on a moving monster (a parked bomb) is placed only when it comes back,
// but reads where its object is all along and comes back there: contacts and queries at the new place.
TEST_F(PhysicsTest, SwitchedOffChildBodyComesBackWhereItsObjectIs) {
  SceneObject& zoneObj = Make("Zone", {6, 0});
  Rigidbody& zone = Mover(zoneObj, 1.f, true);  // kinematic bodies touch only dynamic ones
  Recorder rec(physics());
  zone.SetHandler(&rec);
  SceneObject& monster = Make("Monster", {0, 0});
  Rigidbody& rb = Mover(monster, 0.2f);
  SceneObject& bombObj = Make("Bomb", {0, 0}, &monster, 4);
  bombObj.SetActive(false);  // made switched off, as a monster's bomb is
  Rigidbody& bomb = physics().AddBody(bombObj, Rigidbody::Type::Kinematic);
  Collider& trigger = bomb.AddCircle(0.3f);
  trigger.SetTrigger(true);
  rb.SetVelocity({10, 0});
  std::vector<Collider*> hits;
  for (int i = 0; i < 30 && monster.transform.position().x < 6.f; ++i) {
    Step(1);
    EXPECT_FLOAT_EQ(bomb.position().x, monster.transform.position().x);
    EXPECT_FLOAT_EQ(trigger.WorldCenter().x, monster.transform.position().x);
  }
  rb.SetVelocity({0, 0});
  const float x = monster.transform.position().x;
  ASSERT_GT(x, 5.f);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, &trigger), 0);
  EXPECT_EQ(physics().OverlapCircleAll({x, 0}, 0.05f, 1u << 4, hits), 0);
  bombObj.SetActive(true);
  EXPECT_EQ(physics().OverlapCircleAll({x, 0}, 0.05f, 1u << 4, hits), 1);
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, &trigger), 1);
  EXPECT_FLOAT_EQ(bomb.position().x, x);
  bombObj.SetActive(false);
  monster.transform.SetPosition({-5, 0, 0});
  bombObj.SetActive(true);
  Step(1);
  EXPECT_EQ(rec.Count("TriggerExit", nullptr, &trigger), 1);
  EXPECT_FLOAT_EQ(bomb.position().x, -5.f);
  EXPECT_EQ(rec.notLive, 0);
}

TEST_F(PhysicsTest, OverlapQueriesHonourTheLayerMask) {
  // Colliders around the origin on layers 3, 5 and 7, one far away, one inactive, one disabled.
  Collider& a = StaticCircle(Make("A", {1, 0}, nullptr, 3), 0.5f, false);
  Collider& b = StaticCircle(Make("B", {0, 2}, nullptr, 5), 0.5f, true);
  Collider& c = physics().AddBody(Make("C", {-1.5f, 0}, nullptr, 7), Rigidbody::Type::Static).AddBox({1, 1});
  StaticCircle(Make("Far", {10, 0}, nullptr, 3), 0.5f, false);
  SceneObject& inactive = Make("Inactive", {0, 0}, nullptr, 3);
  StaticCircle(inactive, 0.5f, false);
  inactive.SetActive(false);
  StaticCircle(Make("Disabled", {0, 0}, nullptr, 5), 0.5f, true).SetEnabled(false);

  struct Case {
    uint32_t mask;
    std::vector<Collider*> expected;
    Collider* nearest;
  } cases[] = {
      {kAllLayers, {&a, &b, &c}, &a},  // A's edge is 0.5 from the centre, the box's about 1
      {1u << 3, {&a}, &a},
      {(1u << 5) | (1u << 7), {&b, &c}, &c},
      {1u << 4, {}, nullptr},
  };
  std::vector<Collider*> hits;
  hits.reserve(16);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mask);
    physics().OverlapCircleAll({0, 0}, 1.6f, k.mask, hits);
    std::vector<Collider*> got = hits, want = k.expected;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    Collider* n = physics().OverlapCircle({0, 0}, 1.6f, k.mask);
    EXPECT_EQ(n, k.nearest);
  }
  EXPECT_EQ(physics().OverlapCircle({0, 1.4f}, 0.2f, kAllLayers), &b);
  physics().queriesHitTriggers = false;
  EXPECT_EQ(physics().OverlapCircle({0, 1.4f}, 0.2f, kAllLayers), nullptr);
  physics().queriesHitTriggers = true;

  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({5, 0}, {-1, 0}, 20, 1u << 3, hit));
  EXPECT_EQ(hit.collider, &a);
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  ASSERT_TRUE(physics().Raycast({5, 0}, {-1, 0}, 20, 1u << 7, hit));
  EXPECT_EQ(hit.collider, &c);
  EXPECT_FALSE(physics().Raycast({5, 0}, {-1, 0}, 2, 1u << 3, hit));
  // Across layers the nearest wins, whichever layer is walked first.
  ASSERT_TRUE(physics().Raycast({5, 0}, {-1, 0}, 20, (1u << 3) | (1u << 7), hit));
  EXPECT_EQ(hit.collider, &a);
  ASSERT_TRUE(physics().Raycast({-5, 0}, {1, 0}, 20, (1u << 3) | (1u << 7), hit));
  EXPECT_EQ(hit.collider, &c);
}

TEST_F(PhysicsTest, QueriesSeeMovingShapesExactlyWhereTheyAreNow) {
  // Monsters crossing a field of static shapes on the same layers: every step, each query must
  // give exactly the colliders a plain scan of every shape finds, while bodies run, grow, shrink,
  // shift their shapes, teleport, leave and come back, turn static and back, and die, both right
  // after such changes and after the step.
  constexpr int kLayerA = 3, kLayerB = 5;
  const uint32_t mask = (1u << kLayerA) | (1u << kLayerB);
  std::vector<Rigidbody*> bodies;
  std::vector<SceneObject*> owners;
  uint32_t rng = 99;
  auto next01 = [&] {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<float>(rng >> 8) * (1.f / 16777216.f);
  };
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = Make(Name("M", i), {next01() * 40 - 20, next01() * 40 - 20}, nullptr, i % 3 ? kLayerA : kLayerB);
    Rigidbody& rb = Mover(o, 0.3f + next01(), i % 4 == 0);
    rb.SetLinearDamping(0);
    bodies.push_back(&rb);
    owners.push_back(&o);
  }
  for (int i = 0; i < 30; ++i)
    StaticCircle(Make(Name("S", i), {next01() * 40 - 20, next01() * 40 - 20}, nullptr, i % 2 ? kLayerA : 4), 0.5f, true);
  physics().AddBody(Make("Wall", {0, 21}, nullptr, kLayerB), Rigidbody::Type::Static).AddBox({42, 1});

  auto distance = [](const Collider& c, Vec2 p) {
    if (c.shape() == Collider::Shape::Circle) return (c.WorldCenter() - p).Length() - c.radius();
    Bounds2 b = c.bounds();
    Vec2 d{std::max({b.min.x - p.x, 0.f, p.x - b.max.x}), std::max({b.min.y - p.y, 0.f, p.y - b.max.y})};
    return d.Length();
  };
  auto scan = [&](Vec2 p, float r, uint32_t m) {
    std::vector<Collider*> out;
    for (const auto& o : objects)
      if (Rigidbody* rb = physics().FindBody(*o))
        for (size_t i = 0; i < rb->colliderCount(); ++i) {
          Collider& c = rb->collider(i);
          if (c.IsLive() && ((m >> c.layer()) & 1u) && distance(c, p) <= r) out.push_back(&c);
        }
    std::sort(out.begin(), out.end());
    return out;
  };
  std::vector<Collider*> hits;
  int checked = 0, nonEmpty = 0, rays = 0;
  // The k-th query of a round: a large circle, small ones, one layer alone.
  auto query = [&](int step, int k) {
    SCOPED_TRACE(step);
    Vec2 p{next01() * 44 - 22, next01() * 44 - 22};
    float r = k == 0 ? 12.f : 4.f * next01();
    uint32_t m = k == 3 ? (1u << kLayerB) : mask;
    physics().OverlapCircleAll(p, r, m, hits);
    std::vector<Collider*> got = hits;
    std::sort(got.begin(), got.end());
    std::vector<Collider*> want = scan(p, r, m);
    ASSERT_EQ(got, want);
    nonEmpty += want.empty() ? 0 : 1;
    ++checked;
    Collider* nearest = physics().OverlapCircle(p, r, m);
    if (want.empty()) {
      EXPECT_EQ(nearest, nullptr);
    } else {
      ASSERT_NE(nearest, nullptr);
      // Box2D measures a box with its polygon skin (0.01) around it; the scan's distance has none.
      const float slack = nearest->shape() == Collider::Shape::Box ? 0.011f : 1e-4f;
      for (Collider* c : want) EXPECT_LE(distance(*nearest, p), distance(*c, p) + slack);
    }
    // A ray along +x from far left of p: the hit is the nearest shape the line enters (a line
    // that only grazes a circle may count either way).
    const Vec2 from{p.x - 30, p.y};
    float sure = 1e9f, maybe = 1e9f;
    for (const auto& o : objects)
      if (Rigidbody* rb = physics().FindBody(*o))
        for (size_t i = 0; i < rb->colliderCount(); ++i) {
          Collider& c = rb->collider(i);
          if (!c.IsLive() || !((m >> c.layer()) & 1u)) continue;
          if (c.shape() == Collider::Shape::Circle) {
            Vec2 d = c.WorldCenter() - from;
            float h = c.radius() * c.radius() - d.y * d.y;
            if (h < -0.01f) continue;
            float enter = d.x - std::sqrt(std::max(h, 0.f));
            if (enter < 0) continue;
            maybe = std::min(maybe, enter);
            if (h > 0.01f) sure = std::min(sure, enter);
          } else {
            Bounds2 b = c.bounds();
            if (from.y >= b.min.y && from.y <= b.max.y && b.min.x >= from.x) {
              maybe = std::min(maybe, b.min.x - from.x);
              sure = std::min(sure, b.min.x - from.x);
            }
          }
        }
    RaycastHit hit;
    const bool any = physics().Raycast(from, {1, 0}, 60, m, hit);
    if (sure <= 60) {
      ASSERT_TRUE(any);
    }
    if (maybe > 60) {
      ASSERT_FALSE(any);
    }
    if (any) {
      EXPECT_GE(hit.distance, maybe - 5e-3f);
      EXPECT_LE(hit.distance, sure + 5e-3f);
      EXPECT_TRUE(hit.collider->IsLive());
      rays += 1;
    }
  };
  for (int step = 0; step < 300; ++step) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Rigidbody* rb = bodies[i];
      if (!rb) continue;
      const float roll = next01();
      if (roll < 0.05f) {
        rb->AddForce({next01() * 40 - 20, next01() * 40 - 20}, Rigidbody::ForceMode::Impulse);
      } else if (roll < 0.07f) {
        rb->collider(0).SetRadius(0.2f + 2.5f * next01());
      } else if (roll < 0.072f) {
        rb->collider(0).SetOffset({next01() - 0.5f, next01() - 0.5f});
      } else if (roll < 0.075f) {
        rb->SetPosition({next01() * 40 - 20, next01() * 40 - 20});
      } else if (roll < 0.08f) {
        owners[i]->SetActive(!owners[i]->activeSelf());
      } else if (roll < 0.082f) {
        rb->SetType(rb->type() == Rigidbody::Type::Static ? Rigidbody::Type::Dynamic : Rigidbody::Type::Static);
      } else if (roll < 0.083f && step > 100) {
        physics().DestroyBody(*rb);
        bodies[i] = nullptr;
      }
    }
    // Between steps too: what game code changed (sizes, places, offsets, switches) is seen at once.
    for (int k = 0; k < 2; ++k) query(step, k);
    Step();
    for (int k = 0; k < 4; ++k) query(step, k);
  }
  EXPECT_EQ(checked, 1800);
  EXPECT_GT(nonEmpty, 600);
  EXPECT_GT(rays, 450);
}

TEST_F(PhysicsTest, ImpulsesForcesAndDampingMoveTheBodyAndTheTransformFollows) {
  SceneObject& o = Make("Ball", {0, 0});
  o.transform.SetPosition({0, 0, 7});
  Rigidbody& rb = Mover(o);
  rb.SetMass(2);
  rb.AddForce({4, 0}, Rigidbody::ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity().x, 2.f, 1e-5f);
  Step(50);  // one second
  EXPECT_NEAR(rb.position().x, 2.f, 1e-3f);
  EXPECT_NEAR(o.transform.position().x, 2.f, 1e-3f);
  EXPECT_FLOAT_EQ(o.transform.position().z, 7.f);

  // Damping: Box2D scales the velocity by 1 / (1 + h c) each step.
  rb.SetLinearDamping(1.5f);
  Step(10);
  float expected = 2.f * std::pow(1.f / (1.f + 0.02f * 1.5f), 10.f);
  EXPECT_NEAR(rb.velocity().x, expected, 1e-3f);
  rb.SetVelocity({});

  // A force acts for one step: dv = F / m × dt.
  rb.SetLinearDamping(0);
  rb.AddForce({0, 10});
  Step(1);
  EXPECT_NEAR(rb.velocity().y, 10.f / 2.f * 0.02f, 1e-5f);
  Step(1);
  EXPECT_NEAR(rb.velocity().y, 0.1f, 1e-5f);  // gone after the step it was for

  // Deactivation brings a pooled body back at rest.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(rb.velocity(), Vec2{});
}

TEST_F(PhysicsTest, ChangingTheTypeKeepsEachColliderSwitch) {
  SceneObject& o = Make("Crate", {0, 0});
  Rigidbody& rb = physics().AddBody(o, Rigidbody::Type::Static);
  Collider& on = rb.AddCircle(0.5f);
  Collider& off = rb.AddBox({1, 1}, {3, 0});
  off.SetEnabled(false);
  rb.SetType(Rigidbody::Type::Dynamic);
  rb.SetVelocity({1, 0});
  Step(50);
  EXPECT_NEAR(o.transform.position().x, 1.f, 1e-3f);
  EXPECT_TRUE(on.IsLive());
  EXPECT_FALSE(off.IsLive());
  EXPECT_EQ(physics().OverlapCircle({1, 0}, 0.1f, kAllLayers), &on);
  rb.SetType(Rigidbody::Type::Static);
  EXPECT_TRUE(on.IsLive());
  off.SetEnabled(true);
  EXPECT_EQ(physics().OverlapCircle({4, 0}, 0.1f, kAllLayers), &off);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsTheBody) {
  SceneObject& parent = Make("Players", {10, 0});
  SceneObject& o = Make("Ball", {10, 0}, &parent);
  Rigidbody& rb = Mover(o);
  EXPECT_NEAR(rb.position().x, 10.f, 1e-5f);  // world position, under a parent
  o.transform.SetPosition({3, 4, 1});
  EXPECT_EQ(rb.position(), (Vec2{3, 4}));
  parent.transform.SetPosition({20, 0, 0});  // the parent drags it along
  EXPECT_NEAR(rb.position().x, 13.f, 1e-4f);

  // Teleported into a trigger: it is touched there at the next step.
  Collider& zone = StaticCircle(Make("Zone", {-5, -5}), 1.f, true);
  Recorder rec(physics());
  zone.SetHandler(&rec);
  o.transform.SetPosition({-5, -5, 1});
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter"), 1);

  // A static body moved by its transform is found at its new place.
  zone.object().transform.SetPosition({30, 30, 0});
  EXPECT_EQ(physics().OverlapCircle({30, 30}, 0.1f, kAllLayers), &zone);
  EXPECT_EQ(physics().OverlapCircle({-5, -5}, 0.1f, 1u << 0), &rb.collider(0));

  // Kinematic MovePosition reaches the target within one step and does not keep drifting.
  SceneObject& k = Make("Mover", {0, 0});
  Rigidbody& kin = physics().AddBody(k, Rigidbody::Type::Kinematic);
  kin.AddCircle(0.5f);
  kin.MovePosition({1, 1.5f});
  Step(1);
  EXPECT_NEAR(kin.position().x, 1.f, 1e-4f);
  EXPECT_NEAR(k.transform.position().y, 1.5f, 1e-4f);
  Step(2);
  EXPECT_NEAR(kin.position().y, 1.5f, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersFormACompoundBody) {
  SceneObject& monster = Make("Monster", {0, 0}, nullptr, 8, "Player");
  SceneObject& centre = Make("Centre", {0, 0}, &monster, 9, "Centre");
  centre.transform.SetLocalPosition({1, 0, 0});
  Rigidbody& rb = Mover(monster, 0.5f);
  Collider& child = rb.AddCircle(0.1f, {}, &centre);
  child.SetTrigger(true);
  EXPECT_EQ(child.tag(), "Centre");
  EXPECT_EQ(child.layer(), 9);
  EXPECT_EQ(&child.body(), &rb);
  EXPECT_NEAR(child.WorldCenter().x, 1.f, 1e-5f);

  Collider& zone = StaticCircle(Make("Zone", {1, 3}), 0.3f, true);
  Recorder rec(physics());
  rb.SetHandler(&rec);
  rb.SetPosition({0, 3});  // the child lands in the zone, the body circle does not
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", &child, &zone), 1);
  EXPECT_EQ(rec.Count("TriggerEnter", &rb.collider(0)), 0);
  EXPECT_NEAR(centre.transform.position().y, 3.f, 1e-5f);

  // Moving the child moves its shape; deactivating it switches off only that collider.
  centre.transform.SetLocalPosition({-1, 0, 0});
  Step(1);
  EXPECT_EQ(rec.Count("TriggerExit", &child, &zone), 1);
  centre.transform.SetLocalPosition({1, 0, 0});
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", &child, &zone), 2);
  centre.SetActive(false);
  EXPECT_FALSE(child.IsLive());
  EXPECT_TRUE(rb.collider(0).IsLive());
  EXPECT_EQ(physics().OverlapCircle({1, 3}, 0.05f, 1u << 9), nullptr);

  // Deactivating the body's object and bringing it back keeps the child's own switch.
  monster.SetActive(false);
  monster.SetActive(true);
  EXPECT_FALSE(child.IsLive());
  centre.SetActive(true);
  EXPECT_TRUE(child.IsLive());

  // A second shape on the same child follows it too, also once the first is gone.
  Collider& box = rb.AddBox({0.2f, 0.2f}, {}, &centre);
  centre.transform.SetLocalPosition({2, 0, 0});
  EXPECT_NEAR(child.WorldCenter().x, 2.f, 1e-5f);
  EXPECT_NEAR(box.WorldCenter().x, 2.f, 1e-5f);
  rb.RemoveCollider(child);
  centre.transform.SetLocalPosition({0, 1, 0});
  EXPECT_NEAR(box.WorldCenter().y, 4.f, 1e-5f);
  EXPECT_EQ(physics().OverlapCircle({0, 4}, 0.05f, 1u << 9), &box);

  // Destroying the child drops its collider from the body.
  objects.erase(std::find_if(objects.begin(), objects.end(), [&](auto& p) { return p.get() == &centre; }));
  EXPECT_EQ(rb.colliderCount(), 1u);
  Step(1);
  EXPECT_EQ(rec.notLive, 0);
}

// Food as child colliders of one static body: eaten, moved, switched with the field, destroyed.
TEST_F(PhysicsTest, FoodOnASharedStaticBodySwitchesEachShapeOnItsOwn) {
  SceneObject& farm = Make("Farm", {0, 0});
  Rigidbody& field = physics().AddBody(farm, Rigidbody::Type::Static);
  // Far-away filler first, so the food under test sits beyond the first Box2D bodies of the field.
  for (int i = 0; i < 150; ++i) field.AddCircle(0.3f, {}, &Make("Filler", {100.f + i, 100}, &farm, 9, "Food"));
  std::vector<SceneObject*> food;
  std::vector<Collider*> shapes;
  for (int i = 0; i < 5; ++i) {
    SceneObject& f = Make(Name("Food", i), {3.f * i, 0}, &farm, 9, "Food");
    Collider& c = field.AddCircle(0.3f, {}, &f);
    c.SetTrigger(true);
    food.push_back(&f);
    shapes.push_back(&c);
  }
  SceneObject& m = Make("Monster", {0, 0});
  Rigidbody& rb = Mover(m, 0.5f);
  Recorder rec(physics());
  rb.SetHandler(&rec);
  rec.react = [](const std::string& kind, Collider&, Collider& other) {
    if (kind == "TriggerEnter" && other.CompareTag("Food")) other.object().SetActive(false);
  };
  auto fixtures = [&] {
    int n = 0;
    for (b2Body* b = physics().native().GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
  };
  std::vector<Collider*> hits;

  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, shapes[0]), 1);
  EXPECT_EQ(rec.Count("TriggerExit", nullptr, shapes[0]), 1);
  EXPECT_FALSE(shapes[0]->IsLive());
  EXPECT_EQ(physics().OverlapCircleAll({0, 0}, 1, 1u << 9, hits), 0);
  EXPECT_TRUE(shapes[1]->IsLive());

  // Respawned elsewhere: found there, not where it was eaten.
  food[0]->transform.SetPosition({10, 10, 0});
  food[0]->SetActive(true);
  EXPECT_EQ(physics().OverlapCircle({10, 10}, 0.1f, 1u << 9), shapes[0]);
  EXPECT_EQ(physics().OverlapCircle({0, 0}, 0.1f, 1u << 9), nullptr);
  rb.SetPosition({10, 10.5f});
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, shapes[0]), 2);

  // A live shape moved under the monster is touched at the next step.
  food[3]->transform.SetPosition({10, 11, 0});
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, shapes[3]), 1);

  // The whole field off and on: the eaten ones stay eaten.
  farm.SetActive(false);
  for (Collider* c : shapes) EXPECT_FALSE(c->IsLive());
  EXPECT_EQ(physics().OverlapCircleAll({6, 0}, 20, 1u << 9, hits), 0);
  farm.SetActive(true);
  std::vector<bool> live;
  for (Collider* c : shapes) live.push_back(c->IsLive());
  EXPECT_EQ(live, (std::vector<bool>{false, true, true, false, true}));
  EXPECT_EQ(physics().OverlapCircleAll({6, 0}, 20, 1u << 9, hits), 3);

  // Moving the field moves every shape of it.
  farm.transform.SetPosition({0, -50, 0});
  EXPECT_EQ(physics().OverlapCircle({6, -50}, 0.1f, 1u << 9), shapes[2]);
  EXPECT_EQ(physics().OverlapCircle({249, 50}, 0.1f, 1u << 9)->object().name, "Filler");
  farm.transform.SetPosition({0, 0, 0});

  // A destroyed food leaves its fixture to the next shape of its kind.
  const int before = fixtures();
  objects.erase(std::find_if(objects.begin(), objects.end(), [&](auto& p) { return p.get() == food[4]; }));
  EXPECT_EQ(field.colliderCount(), 154u);
  SceneObject& extra = Make("Food", {20, 20}, &farm, 9, "Food");
  Collider& again = field.AddCircle(0.3f, {}, &extra);
  again.SetTrigger(true);
  EXPECT_EQ(fixtures(), before);
  rb.SetPosition({20, 20});
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, &again), 1);
  EXPECT_EQ(rec.notLive, 0);
}

TEST_F(PhysicsTest, GrowingRadiusStartsContactsAtOnce) {
  SceneObject& m = Make("Monster", {0, 0});
  Rigidbody& rb = Mover(m, 0.5f);
  Collider& food = StaticCircle(Make("Food", {3, 0}), 0.2f, true);
  Recorder rec(physics());
  rb.SetHandler(&rec);
  Step(2);
  EXPECT_EQ(rec.calls.size(), 0u);
  rb.collider(0).SetRadius(3.f);
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, &food), 1);
  // And a static trigger grown onto a body.
  Collider& big = StaticCircle(Make("Zone", {0, 10}), 1.f, true);
  big.SetRadius(8.f);
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, &big), 1);
  EXPECT_NEAR(big.bounds().min.y, 2.f, 1e-5f);
  EXPECT_EQ(physics().OverlapCircle({7, 10}, 0.1f, kAllLayers), &big);  // queries see the new size
}

// A monster drifting across food while its circle grows a little every step (now and then by a
// jump), then shrinks: each item is entered in the very step the circles first overlap and left in
// the step they part (Box2D tests the positions the previous step ended with), whether the growth
// stayed inside the broad-phase box or left it; queries see every size.
TEST_F(PhysicsTest, RadiusChangedInPlaceEntersAndExitsInTheExactStep) {
  SceneObject& m = Make("Monster", {0, 0}, nullptr, 8);
  Rigidbody& rb = Mover(m, 0.5f);
  Collider& body = rb.collider(0);
  Recorder rec(physics());
  rb.SetHandler(&rec);
  constexpr float kFood = 0.2f;
  std::vector<Vec2> at;
  std::vector<Collider*> food;
  for (int i = 0; i < 12; ++i) {
    float a = 0.9f * static_cast<float>(i), d = 0.9f + 0.53f * static_cast<float>(i);
    at.push_back({2.f + d * std::cos(a), 1.f + d * std::sin(a)});
    food.push_back(&StaticCircle(Make(Name("Food", i), at.back()), kFood, true));
  }
  // Radii, one per step: slow growth, a jump, slow growth, then a faster shrink.
  std::vector<float> radii;
  for (float r = 0.5f; r < 2.f; r += 0.013f) radii.push_back(r);
  for (float r = 2.6f; r < 6.f; r += 0.021f) radii.push_back(r);
  for (float r = 6.f; r > 0.5f; r -= 0.047f) radii.push_back(r);
  const size_t n = food.size();
  std::vector<std::vector<int64_t>> wantEnter(n), wantExit(n);
  std::vector<bool> touching(n, false);
  rb.SetVelocity({0.5f, 0.25f});
  int skipped = 0;
  for (float r : radii) {
    body.SetRadius(r);
    Vec2 p = rb.position();
    Step(1);
    for (size_t i = 0; i < n; ++i) {
      float gap = Vec2::Distance(at[i], p) - (r + kFood);
      if (std::fabs(gap) < 2e-3f) {  // too close to call: this item's streams are not compared
        ++skipped;
        at[i] = {1e6f, 1e6f};
        continue;
      }
      bool now = gap < 0;
      if (now != touching[i]) (now ? wantEnter : wantExit)[i].push_back(physics().stepCount());
      touching[i] = now;
    }
    Vec2 c = rb.position();
    EXPECT_EQ(physics().OverlapCircle(c + Vec2{0, r - 0.01f}, 0, 1u << 8), &body);
    EXPECT_EQ(physics().OverlapCircle(c + Vec2{r + 0.01f, 0}, 0, 1u << 8), nullptr);
  }
  EXPECT_LE(skipped, 2);
  int compared = 0;
  for (size_t i = 0; i < n; ++i) {
    if (at[i].x > 1e5f) continue;
    std::vector<int64_t> enters, exits;
    for (const Call& c : rec.calls) {
      if (c.other != food[i]) continue;
      if (c.kind == "TriggerEnter") enters.push_back(c.step);
      if (c.kind == "TriggerExit") exits.push_back(c.step);
    }
    EXPECT_EQ(enters, wantEnter[i]) << "food " << i;
    EXPECT_EQ(exits, wantExit[i]) << "food " << i;
    compared += wantEnter[i].empty() ? 0 : 1;
  }
  EXPECT_GE(compared, 8);
  EXPECT_EQ(rec.notLive, 0);
}

// Rebuilding the trees (by hand, or by the step itself once a field of shapes was made) keeps
// every touching pair: no exit and no second enter, stays go on, new pairs are found, queries hit.
TEST_F(PhysicsTest, RebuildingTheTreesKeepsEveryContact) {
  SceneObject& zoneObj = Make("Zone", {0, 0});
  Collider& zone = StaticCircle(zoneObj, 1.f, true);
  SceneObject& m = Make("Monster", {0.5f, 0});
  Rigidbody& rb = Mover(m, 0.5f);
  Recorder rec(physics());
  rb.SetHandler(&rec);
  Step(3);
  ASSERT_EQ(rec.Count("TriggerEnter", nullptr, &zone), 1);
  // A field big enough to make the next step rebuild.
  SceneObject& farm = Make("Farm", {0, 0});
  Rigidbody& field = physics().AddBody(farm, Rigidbody::Type::Static);
  std::vector<Collider*> food;
  for (int i = 0; i < PhysicsWorld::kRebuildAfter + 100; ++i) {
    float x = 10.f + static_cast<float>(i % 40), y = static_cast<float>(i / 40);
    food.push_back(&field.AddCircle(0.2f, {}, &Make("Food", {x, y}, &farm, 9, "Food")));
    food.back()->SetTrigger(true);
  }
  Step(2);
  physics().RebuildTrees();
  Step(2);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, &zone), 1);
  EXPECT_EQ(rec.Count("TriggerExit", nullptr, &zone), 0);
  EXPECT_EQ(rec.Count("TriggerStay", nullptr, &zone), 6);
  EXPECT_EQ(physics().touchingPairCount(), 1u);
  EXPECT_EQ(physics().OverlapCircle({10, 3}, 0.05f, 1u << 9), food[120]);
  rb.SetPosition({10.f + 7, 20});  // onto food 807
  Step(1);
  EXPECT_EQ(rec.Count("TriggerEnter", nullptr, food[807]), 1);
  EXPECT_EQ(rec.Count("TriggerExit", nullptr, &zone), 1);
  EXPECT_EQ(rec.notLive, 0);
}

// A field made in a shape batch must give the world that the same field made one shape at a time
// gives (the trees come out the same, so every callback comes in the same order and every query
// lists its hits in the same order): held shapes switched off or destroyed before the batch ends,
// bodies standing on the field when it goes in, a small batch and one big enough for a rebuild.
struct FieldRun {
  struct Log : ContactHandler {
    explicit Log(Engine& e) : engine(e) {}
    void OnTriggerEnter(Collider& s, Collider& o) override { Add("enter", s, o); }
    void OnTriggerStay(Collider& s, Collider& o) override { Add("stay", s, o); }
    void OnTriggerExit(Collider& s, Collider& o) override { Add("exit", s, o); }
    void Add(const char* kind, Collider& s, Collider& o) {
      lines.push_back(std::to_string(engine.physics().stepCount()) + " " + kind + " " + s.object().name + " " +
                      o.object().name);
    }
    Engine& engine;
    std::vector<std::string> lines;
  };

  FieldRun(int count, bool batch) : engine(Config()), log(engine) {
    PhysicsWorld& w = engine.physics();
    // Movers first, a few of them standing on the field before it is made.
    for (int i = 0; i < 8; ++i) {
      objects.push_back(std::make_unique<SceneObject>(Name("Mover", i)));
      SceneObject& o = *objects.back();
      o.transform.SetPosition({-30.f + 8.f * static_cast<float>(i), i % 2 ? 4.f : -4.f, 0});
      Rigidbody& rb = w.AddBody(o, Rigidbody::Type::Dynamic);
      rb.SetFixedRotation(true);
      rb.AddCircle(1.5f);
      rb.SetHandler(&log);
      movers.push_back(&rb);
    }
    if (batch) w.BeginShapeBatch(static_cast<size_t>(count));
    field = std::make_unique<SceneObject>("Field");
    Rigidbody& body = w.AddBody(*field, Rigidbody::Type::Static);
    uint32_t rng = 7;
    auto next = [&rng] {
      rng = rng * 1664525u + 1013904223u;
      return static_cast<float>(rng >> 8) / 16777216.f;
    };
    for (int i = 0; i < count; ++i) {
      objects.push_back(std::make_unique<SceneObject>(Name("Food", i), field.get()));
      SceneObject& item = *objects.back();
      item.layer = 9;
      item.transform.SetPosition({-40.f + 80.f * next(), -40.f + 80.f * next(), 0});
      body.AddCircle(0.5f, {}, &item).SetTrigger(true);
      if (i % 17 == 3) item.SetActive(false);
    }
    objects[8 + 5].reset();  // Food5 is gone before the field goes in
    if (batch) {
      heldHits = w.OverlapCircleAll({0, 0}, 45.f, 1u << 9, hits);
      w.EndShapeBatch();
    }
  }
  static EngineConfig Config() {
    EngineConfig c;
    c.seed = 1;
    return c;
  }
  std::vector<std::string> Query(Vec2 at) {
    engine.physics().OverlapCircleAll(at, 6.f, 1u << 9, hits);
    std::vector<std::string> names;
    for (Collider* c : hits) names.push_back(c->object().name);
    return names;
  }
  // The movers sweep the field for `steps` steps; the switched-off food comes back half-way. (The
  // field made one at a time is rebuilt by the first step, so queries are compared after it.)
  std::vector<std::string> Run(int steps) {
    std::vector<std::string> out;
    for (int s = 0; s < steps; ++s) {
      if (s == 1) out = Query({0, 0});
      for (size_t i = 0; i < movers.size(); ++i)
        movers[i]->SetVelocity({i % 2 ? 9.f : -7.f, i % 3 ? 5.f : -6.f});
      if (s == steps / 2)
        for (auto& o : objects)
          if (o && !o->activeSelf()) o->SetActive(true);
      engine.Frame(engine.time.fixedDeltaTime);
    }
    for (const std::string& q : Query({3, -2})) out.push_back(q);
    return out;
  }

  Engine engine;
  Log log;
  std::unique_ptr<SceneObject> field;
  std::vector<std::unique_ptr<SceneObject>> objects;
  std::vector<Rigidbody*> movers;
  std::vector<Collider*> hits;
  int heldHits = -1;
};

TEST(PhysicsShapeBatch, GivesTheSameWorldAsShapesMadeOneAtATime) {
  for (int count : {60, PhysicsWorld::kRebuildAfter + 300}) {
    SCOPED_TRACE(count);
    FieldRun plain(count, false), batched(count, true);
    EXPECT_EQ(batched.heldHits, 0) << "held shapes are not in the world until the batch ends";
    std::vector<std::string> a = plain.Run(150), b = batched.Run(150);
    EXPECT_EQ(a, b);
    EXPECT_EQ(plain.log.lines, batched.log.lines);
    // The movers standing on food when the field went in touch it from the first step on.
    int firstStepEnters = 0, enters = 0;
    for (const std::string& l : batched.log.lines) {
      if (l.find(" enter ") == std::string::npos) continue;
      ++enters;
      if (l.rfind("1 ", 0) == 0) ++firstStepEnters;
      EXPECT_FALSE(l.ends_with(" Food5")) << l;
    }
    EXPECT_GT(firstStepEnters, 0);
    EXPECT_GT(enters, count / 10);
    EXPECT_GE(a.size(), 4u);
  }
}

// A big field's tree is built in one pass; afterwards Box2D inserts, removes and moves leaves in it
// as in any tree of its own. Every broad-phase query must find exactly the shapes whose boxes
// overlap it, right after the build, after food left and came back, and after a rebuild by hand.
struct FixtureProxyCount : b2Fixture {  // protected in Box2D, named through a derived type
  static int32 Of(b2Fixture* f) { return f->*(&FixtureProxyCount::m_proxyCount); }
};

TEST(PhysicsShapeBatch, TreeBuiltInOnePassAnswersQueriesAndTakesChanges) {
  FieldRun run(3000, true);
  b2World& world = run.engine.physics().native();
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    int live = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) live += FixtureProxyCount::Of(f);
    EXPECT_EQ(world.GetProxyCount(), live);
    EXPECT_LE(world.GetTreeHeight(), 40);
    struct Hits : b2QueryCallback {
      std::vector<b2Fixture*> found;
      bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
      }
    };
    for (float x = -44.f; x < 44.f; x += 11.f)
      for (float y = -44.f; y < 44.f; y += 11.f) {
        b2AABB box;
        box.lowerBound = {x, y};
        box.upperBound = {x + 4.f, y + 6.f};
        Hits hits;
        world.QueryAABB(&hits, box);
        std::vector<b2Fixture*> want;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
          for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (FixtureProxyCount::Of(f) > 0 && b2TestOverlap(f->GetAABB(0), box)) want.push_back(f);
        // The tree's boxes are fattened: it may report a little more, never less.
        for (b2Fixture* f : want)
          EXPECT_NE(std::find(hits.found.begin(), hits.found.end(), f), hits.found.end()) << x << " " << y;
        for (b2Fixture* f : hits.found) {
          b2AABB fat = f->GetAABB(0);
          fat.lowerBound -= b2Vec2(0.2f, 0.2f);
          fat.upperBound += b2Vec2(0.2f, 0.2f);
          EXPECT_TRUE(b2TestOverlap(fat, box)) << x << " " << y;
        }
      }
  };
  auto steps = [&](int n) {
    for (int s = 0; s < n; ++s) {
      for (size_t i = 0; i < run.movers.size(); ++i) run.movers[i]->SetVelocity({i % 2 ? 9.f : -7.f, i % 3 ? 5.f : -6.f});
      run.engine.Frame(run.engine.time.fixedDeltaTime);
    }
  };
  check("built");
  for (size_t i = 8; i < run.objects.size(); i += 3)
    if (run.objects[i]) run.objects[i]->SetActive(false);
  steps(20);
  check("a third left");
  for (size_t i = 8; i < run.objects.size(); i += 6)
    if (run.objects[i]) run.objects[i]->SetActive(true);
  steps(20);
  check("half of them back");
  run.engine.physics().RebuildTrees();
  steps(5);
  check("rebuilt by hand");
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichLayersTouch) {
  SceneObject& a = Make("A", {0, 0}, nullptr, 1);
  Rigidbody& rb = Mover(a, 0.5f);
  Collider& z = StaticCircle(Make("Z", {0.2f, 0}, nullptr, 2), 1.f, true);
  Recorder rec(physics());
  z.SetHandler(&rec);
  physics().SetLayerCollision(1, 2, false);
  EXPECT_FALSE(physics().LayersCollide(2, 1));
  EXPECT_TRUE(physics().LayersCollide(1, 1));
  Step(3);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(physics().OverlapCircle({0, 0}, 0.1f, 1u << 1), &rb.collider(0));  // queries ignore it
  physics().SetLayerCollision(1, 2, true);
  Step(2);
  EXPECT_EQ(rec.Count("TriggerEnter"), 1);
}

TEST_F(PhysicsTest, DestroyingObjectsDestroysTheirBodies) {
  auto zone = std::make_unique<SceneObject>("Zone");
  Collider& zc = StaticCircle(*zone, 1.f, true);
  Recorder rec(physics());
  zc.SetHandler(&rec);
  auto ball = std::make_unique<SceneObject>("Ball");
  Mover(*ball);
  EXPECT_EQ(physics().bodyCount(), 2u);
  Step(2);
  ASSERT_EQ(rec.Count("TriggerEnter"), 1);
  ball.reset();  // the zone cannot be handed a destroyed collider: no exit, no crash
  EXPECT_EQ(physics().bodyCount(), 1u);
  Step(2);
  EXPECT_EQ(rec.Count("TriggerExit"), 0);
  EXPECT_EQ(physics().touchingPairCount(), 0u);
  zone.reset();
  EXPECT_EQ(physics().bodyCount(), 0u);
}

// A busy arena whose handlers switch things off, grow, teleport and push bodies at random. Every
// receiver's stream must read enter, stay..., exit per pair, never reach a switched-off collider,
// and never leave a pair open once a side is gone; the same seed must give the same stream.
struct ChaosResult {
  uint64_t hash = 1469598103934665603ull;
  int violations = 0;
  std::map<std::string, int> kinds;
};

class Chaos : public ContactHandler {
 public:
  explicit Chaos(Engine& e) : engine(e) {}
  void OnTriggerEnter(Collider& s, Collider& o) override { On(0, true, s, o); }
  void OnTriggerStay(Collider& s, Collider& o) override { On(1, true, s, o); }
  void OnTriggerExit(Collider& s, Collider& o) override { On(2, true, s, o); }
  void OnCollisionEnter(Collider& s, Collider& o) override { On(0, false, s, o); }
  void OnCollisionStay(Collider& s, Collider& o) override { On(1, false, s, o); }
  void OnCollisionExit(Collider& s, Collider& o) override { On(2, false, s, o); }

  // Takes an object out; its colliders' pair states are void from now on.
  void Off(SceneObject& o) {
    o.SetActive(false);
    Bump(o);
  }
  void Bump(SceneObject& o) {
    for (auto& [c, id] : ids)
      if (&c->object() == &o || &c->body().object() == &o) ++epoch[c];
  }
  void Disable(Collider& c) {
    c.SetEnabled(false);
    ++epoch[&c];
  }
  // Pairs a receiver still believes open must have both sides live.
  void CheckOpenPairs() {
    for (auto& [key, st] : state) {
      auto [self, other, trig] = key;
      if (!st.in || st.epoch != epoch[self]) continue;
      if (!self->IsLive() || !other->IsLive()) ++result.violations;
    }
  }

  struct PairState {
    bool in = false;
    int64_t enterStep = -1, lastStay = -1;
    int epoch = 0;
  };
  Engine& engine;
  std::map<const Collider*, int> ids;
  std::vector<Collider*> colliders;
  std::map<const Collider*, int> epoch;
  std::map<std::tuple<const Collider*, const Collider*, bool>, PairState> state;
  std::vector<SceneObject*> all;
  ChaosResult result;

 private:
  void On(int kind, bool trigger, Collider& s, Collider& o) {
    static const char* names[2][3] = {{"CollisionEnter", "CollisionStay", "CollisionExit"},
                                      {"TriggerEnter", "TriggerStay", "TriggerExit"}};
    ++result.kinds[names[trigger][kind]];
    int64_t step = engine.physics().stepCount();
    for (uint64_t v : {uint64_t(kind), uint64_t(trigger), uint64_t(ids[&s]), uint64_t(ids[&o]), uint64_t(step)})
      result.hash = (result.hash ^ v) * 1099511628211ull;
    if (!s.IsLive() || !s.object().activeInHierarchy()) ++result.violations;
    PairState& st = state[{&s, &o, trigger}];
    if (st.epoch != epoch[&s]) st = PairState{false, -1, -1, epoch[&s]};
    if (kind == 0) {
      if (st.in) ++result.violations;
      st.in = true;
      st.enterStep = step;
    } else if (kind == 1) {
      if (!st.in || step <= st.enterStep || step == st.lastStay) ++result.violations;
      st.lastStay = step;
    } else {
      if (!st.in) ++result.violations;
      st.in = false;
    }
    Act(s, o);
  }

  void Act(Collider& s, Collider& o) {
    Random& r = engine.random;
    int roll = r.Range(0, 100);
    if (roll < 4) Off(o.object());
    else if (roll < 6) Off(s.object());
    else if (roll < 9) Disable(s);
    else if (roll < 14 && s.shape() == Collider::Shape::Circle) s.SetRadius(r.Range(0.2f, 1.2f));
    else if (roll < 17) s.body().SetPosition({r.Range(-8.f, 8.f), r.Range(-8.f, 8.f)});
    else if (roll < 20) o.body().SetVelocity({r.Range(-5.f, 5.f), r.Range(-5.f, 5.f)});
  }
};

ChaosResult RunChaos(uint64_t seed) {
  EngineConfig cfg;
  cfg.seed = seed;
  Engine engine(cfg);
  PhysicsWorld& w = engine.physics();
  Chaos chaos(engine);
  std::vector<std::unique_ptr<SceneObject>> objects;
  auto make = [&](const std::string& name, Vec2 p, SceneObject* parent = nullptr, int layer = 0) -> SceneObject& {
    objects.push_back(std::make_unique<SceneObject>(name, parent));
    objects.back()->layer = layer;
    objects.back()->transform.SetPosition({p.x, p.y, 0});
    chaos.all.push_back(objects.back().get());
    return *objects.back();
  };
  auto track = [&](Collider& c) {
    chaos.ids[&c] = static_cast<int>(chaos.ids.size());
    chaos.colliders.push_back(&c);
    c.SetHandler(&chaos);
  };
  Random& r = engine.random;
  std::vector<Rigidbody*> movers;
  for (int i = 0; i < 12; ++i) {
    SceneObject& m = make(Name("M", i), {r.Range(-8.f, 8.f), r.Range(-8.f, 8.f)}, nullptr, 1);
    SceneObject& centre = make(Name("C", i), {}, &m, 2);
    Rigidbody& rb = w.AddBody(m);
    rb.SetFixedRotation(true);
    rb.SetLinearDamping(0.5f);
    track(rb.AddCircle(r.Range(0.3f, 1.f)));
    Collider& c = rb.AddCircle(0.15f, {}, &centre);
    c.SetTrigger(true);
    track(c);
    movers.push_back(&rb);
  }
  // Half the food with a body each, half as shapes of one static field.
  SceneObject& farm = make("Farm", {});
  Rigidbody& field = w.AddBody(farm, Rigidbody::Type::Static);
  for (int i = 0; i < 40; ++i) {
    SceneObject& f = make(Name("F", i), {r.Range(-8.f, 8.f), r.Range(-8.f, 8.f)}, i % 2 ? &farm : nullptr, 3);
    Collider& c = i % 2 ? field.AddCircle(0.3f, {}, &f) : w.AddBody(f, Rigidbody::Type::Static).AddCircle(0.3f);
    c.SetTrigger(true);
    track(c);
  }
  for (int i = 0; i < 4; ++i) {
    SceneObject& b = make(Name("B", i), {i < 2 ? (i ? 9.f : -9.f) : 0.f, i >= 2 ? (i == 3 ? 9.f : -9.f) : 0.f});
    track(w.AddBody(b, Rigidbody::Type::Static).AddBox(i < 2 ? Vec2{1, 20} : Vec2{20, 1}));
  }
  // Outside the dispatch: bring things back, push the movers, sometimes switch something off.
  engine.AddHook(Phase::FixedUpdate, nullptr, [&] {
    for (SceneObject* o : chaos.all)
      if (!o->activeSelf() && r.Range(0, 10) == 0) o->SetActive(true);
    for (Collider* c : chaos.colliders)  // creation order: the draws must not follow addresses
      if (!c->enabled() && r.Range(0, 10) == 0) c->SetEnabled(true);
    for (Rigidbody* m : movers) m->AddForce({r.Range(-3.f, 3.f), r.Range(-3.f, 3.f)}, Rigidbody::ForceMode::Impulse);
    if (r.Range(0, 4) == 0) chaos.Off(*chaos.all[r.Range(0, static_cast<int>(chaos.all.size()))]);
  });
  // Queries must agree with a plain walk over every live circle.
  std::vector<Collider*> hits;
  auto checkQuery = [&] {
    Vec2 c{r.Range(-9.f, 9.f), r.Range(-9.f, 9.f)};
    float radius = r.Range(0.f, 4.f);
    uint32_t mask = static_cast<uint32_t>(r.Range(0, 8)) << 1;  // any of layers 1, 2 and 3
    w.OverlapCircleAll(c, radius, mask, hits);
    for (Collider* k : chaos.colliders) {
      if (k->shape() != Collider::Shape::Circle) continue;
      float gap = Vec2::Distance(k->WorldCenter(), c) - k->radius() - radius;
      if (std::fabs(gap) < 1e-3f) continue;  // too close to call
      bool expected = k->IsLive() && ((mask >> k->layer()) & 1u) && gap < 0;
      bool found = std::find(hits.begin(), hits.end(), k) != hits.end();
      if (expected != found) ++chaos.result.violations;
    }
  };
  engine.AddHook(Phase::Update, nullptr, [&] {
    chaos.CheckOpenPairs();
    checkQuery();
  });
  for (int i = 0; i < 600; ++i) engine.Frame(1.0 / 60.0);
  ChaosResult out = chaos.result;
  objects.clear();
  return out;
}

TEST(PhysicsChaosTest, HandlersSwitchingThingsOffKeepEveryStreamWellFormedAndDeterministic) {
  ChaosResult a = RunChaos(7);
  EXPECT_EQ(a.violations, 0);
  for (const char* k : {"TriggerEnter", "TriggerStay", "TriggerExit", "CollisionEnter", "CollisionStay", "CollisionExit"})
    EXPECT_GT(a.kinds[k], 0) << k;
  ChaosResult b = RunChaos(7);
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.kinds, b.kinds);
}

}  // namespace
}  // namespace mu
