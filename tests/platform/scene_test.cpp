#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "support/test_world.h"

namespace mu {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class SceneTest : public testing::TestWorld {};

struct Hooked : SceneObject {
  using SceneObject::SceneObject;
  std::vector<std::string>* log = nullptr;
  void OnEnable() override { log->push_back(name + " on"); }
  void OnDisable() override { log->push_back(name + " off"); }
};

TEST_F(SceneTest, ActivationFollowsTheHierarchyAndCallsHooksOnChange) {
  std::vector<std::string> log;
  Hooked root("Root");
  Hooked child("Child", &root);
  root.log = child.log = &log;
  child.SetActive(false);
  root.SetActive(false);  // child already off: no second hook
  EXPECT_EQ(log, (std::vector<std::string>{"Child off", "Root off"}));
  child.SetActive(true);  // parent still off: child stays inactive in the hierarchy
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  root.SetActive(true);
  EXPECT_EQ(log.back(), "Child on");
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_EQ(root.Find("Child"), &child);
  EXPECT_EQ(child.Path(), "Root/Child");
  EXPECT_EQ(root.Find("Nope"), nullptr);
}

TEST_F(SceneTest, WorldPositionComposesParentsAndReparentingKeepsIt) {
  SceneObject parent("Parent");
  parent.transform.SetPosition({10, 0, 0});
  parent.transform.SetRotation(Quat::Euler(0, 0, 90));
  parent.transform.SetLocalScale({2, 2, 2});
  SceneObject child("Child", &parent);
  child.transform.SetLocalPosition({1, 0, 0});
  // Scaled by 2, rotated 90 degrees about z: local +x becomes world +y.
  ExpectNear(child.transform.position(), {10, 2, 0});
  ExpectNear(child.transform.lossyScale(), {2, 2, 2});

  SceneObject other("Other");
  other.transform.SetPosition({-5, 3, 1});
  child.transform.SetParent(&other.transform, true);
  ExpectNear(child.transform.position(), {10, 2, 0});
  ExpectNear(child.transform.lossyScale(), {2, 2, 2});
  ExpectNear(child.transform.localPosition(), {15, -1, -1});

  child.transform.SetParent(nullptr, false);
  ExpectNear(child.transform.position(), {15, -1, -1});
  // World position set under a rotated parent lands where asked.
  child.transform.SetParent(&parent.transform, true);
  child.transform.SetPosition({3, 4, 5});
  ExpectNear(child.transform.position(), {3, 4, 5});
  ExpectNear(parent.transform.InverseTransformPoint(parent.transform.TransformPoint({1, 2, 3})), {1, 2, 3});
}


// World values are kept between queries: every change above a transform must still reach it, read
// after read, and give the same floats as composing the parents by hand.
TEST_F(SceneTest, KeptWorldValuesFollowEveryChangeAboveThem) {
  SceneObject root("Root");
  SceneObject mid("Mid", &root);
  SceneObject leaf("Leaf", &mid);
  leaf.transform.SetLocalPosition({1, 2, 3});
  leaf.transform.SetLocalRotation(Quat::Euler(10, 20, 30));
  // The parents walked on every read, as without kept values.
  std::function<Quat(const SceneObject*)> rotation = [&](const SceneObject* o) {
    Quat q = o->transform.localRotation();
    return o->parent() ? rotation(o->parent()) * q : q;
  };
  std::function<Vec3(const SceneObject*)> scale = [&](const SceneObject* o) {
    Vec3 s = o->transform.localScale();
    return o->parent() ? Vec3::Scale(scale(o->parent()), s) : s;
  };
  std::function<Vec3(const SceneObject*)> position = [&](const SceneObject* o) {
    const SceneObject* p = o->parent();
    Vec3 l = o->transform.localPosition();
    return p ? position(p) + rotation(p) * Vec3::Scale(scale(p), l) : l;
  };
  auto byHand = [&] { return position(&leaf); };
  ExpectNear(leaf.transform.position(), {1, 2, 3});
  EXPECT_TRUE(mid.transform.UnrotatedAbove());
  EXPECT_FALSE(leaf.transform.UnrotatedAbove());
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  SceneObject other("Other");
  other.transform.SetLocalPosition({-7, 1, 0});
  other.transform.SetLocalScale({3, 3, 3});
  std::unique_ptr<SceneObject> doomed;
  const Step steps[] = {
      {"root moves", [&] { root.transform.SetLocalPosition({5, 0, 0}); }},
      {"root turns", [&] { root.transform.SetLocalRotation(Quat::Euler(0, 0, 90)); }},
      {"mid grows", [&] { mid.transform.SetLocalScale({2, 2, 2}); }},
      {"root written by physics", [&] { root.transform.SetPositionFromPhysics({0, 4, 0}); }},
      {"mid moves in world space", [&] { mid.transform.SetPosition({1, 1, 1}); }},
      {"mid re-parented, local kept", [&] { mid.transform.SetParent(&other.transform, false); }},
      {"other turns", [&] { other.transform.SetLocalRotation(Quat::Euler(0, 90, 0)); }},
      {"mid under a parent that dies",
       [&] {
         doomed = std::make_unique<SceneObject>("Doomed");
         doomed->transform.SetLocalPosition({100, 0, 0});
         mid.transform.SetParent(&doomed->transform, false);
         EXPECT_NEAR(leaf.transform.position().x, byHand().x, 1e-4f);
         doomed.reset();
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    (void)leaf.transform.position();  // a read before the change keeps old values
    s.change();
    Vec3 want = byHand();
    EXPECT_EQ(leaf.transform.position(), want);
    EXPECT_EQ(leaf.transform.position(), want);  // and a second read gives the same
    EXPECT_EQ(leaf.transform.rotation(), rotation(&leaf));
    EXPECT_EQ(leaf.transform.lossyScale(), scale(&leaf));
    ExpectNear(mid.transform.InverseTransformPoint(leaf.transform.position()), leaf.transform.localPosition());
    // The transform's own parent link follows the objects' through every change.
    for (const SceneObject* o : {&root, &mid, &leaf})
      EXPECT_EQ(o->transform.parent(), o->parent() ? &o->parent()->transform : nullptr) << o->name;
  }
  EXPECT_EQ(mid.parent(), nullptr);
  mid.transform.SetParent(&root.transform, false);
  EXPECT_FALSE(mid.transform.UnrotatedAbove());  // the root turned above it
  root.transform.SetLocalRotation(Quat::Identity());
  EXPECT_TRUE(mid.transform.UnrotatedAbove());
  EXPECT_EQ(mid.transform.rotation(), Quat::Identity());
}
TEST_F(SceneTest, FrameRunsPhasesInTheDocumentedOrder) {
  std::vector<std::string> order;
  SceneObject obj("Obj");
  engine.AddHook(Phase::Render, nullptr, [&] { order.push_back("render"); });
  engine.AddHook(Phase::LateUpdate, nullptr, [&] { order.push_back("late"); });
  engine.AddHook(Phase::Update, nullptr, [&] { order.push_back("update"); });
  engine.AddHook(Phase::FixedUpdate, nullptr, [&] { order.push_back("fixed"); });
  engine.AddHook(Phase::Update, &obj, [&] { order.push_back("update first"); }, -1);
  obj.Invoke("Due", 0.f, [&] { order.push_back("invoke"); });
  obj.StartRoutine([](std::vector<std::string>* o) -> Routine {
    co_await NextFrame();
    o->push_back("routine");
    co_await EndOfFrame();
    o->push_back("end of frame");
  }(&order));
  // A frame of 0.02 s holds exactly one fixed step of 0.02 s.
  engine.Frame(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update first", "update", "invoke", "routine", "late",
                                             "render", "end of frame"}));
  // Hooks of an inactive owner do not run.
  order.clear();
  obj.SetActive(false);
  engine.Frame(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update", "late", "render"}));
}

TEST_F(SceneTest, FixedStepsFollowScaledTimeAndDeltaTimeIsTheStepInside) {
  int steps = 0;
  float seen = 0;
  engine.AddHook(Phase::FixedUpdate, nullptr, [&] {
    ++steps;
    seen = engine.time.deltaTime;
  });
  StepSeconds(1.0);
  EXPECT_NEAR(steps, 50, 1);  // 0.02 s steps
  EXPECT_FLOAT_EQ(seen, engine.time.fixedDeltaTime);
  engine.time.timeScale = 0;
  int before = steps;
  StepSeconds(1.0);
  EXPECT_EQ(steps, before);
  EXPECT_NEAR(engine.time.realtimeSinceStartup, 2.0, 1e-6);
  EXPECT_NEAR(engine.time.time, 1.0, 1e-3);
}

// Counts the moves it is told about.
struct MoveCounter : TransformListener {
  int moves = 0;
  bool physics = true;
  void OnTransformMoved() override { ++moves; }
  bool FollowsPhysicsMoves() const override { return physics; }
};

// Moves reach every listener below the moved transform, and only those, through re-parenting and
// destruction; a physics write reaches the listeners below but not the object's own.
TEST_F(SceneTest, TransformMovesReachTheListenersBelowThroughReparentingAndDestruction) {
  SceneObject root("Root");
  SceneObject part("Part", &root);
  SceneObject deep("Deep", &part);
  SceneObject other("Other");
  MoveCounter onRoot, onDeep, onOther;
  root.transform.SetListener(&onRoot);
  deep.transform.SetListener(&onDeep);
  other.transform.SetListener(&onOther);
  EXPECT_EQ(root.transform.listenersInTree(), 2);

  root.transform.SetPosition({1, 0, 0});
  root.transform.SetRotation(Quat::Euler(0, 0, 30));
  EXPECT_EQ(onRoot.moves, 2);
  EXPECT_EQ(onDeep.moves, 2);
  root.transform.SetPositionFromPhysics({2, 0, 0});
  EXPECT_EQ(onRoot.moves, 2);
  EXPECT_EQ(onDeep.moves, 3);
  {
    // A listener that ignores physics writes (a child collider) hears only the other moves.
    SceneObject shape("Shape", &root);
    MoveCounter onShape;
    onShape.physics = false;
    shape.transform.SetListener(&onShape);
    root.transform.SetPositionFromPhysics({2, 1, 0});
    root.transform.SetPosition({2, 2, 0});
    EXPECT_EQ(onShape.moves, 1);
    EXPECT_EQ(onDeep.moves, 5);
    deep.transform.SetListener(nullptr);
    root.transform.SetPositionFromPhysics({2, 3, 0});  // only the shape listens below now
    EXPECT_EQ(onShape.moves, 1);
    deep.transform.SetListener(&onDeep);
    onDeep.moves = 3;
  }

  // The listening branch moves under Other: it follows Other now, not Root.
  part.transform.SetParent(&other.transform);
  EXPECT_EQ(onDeep.moves, 4);
  EXPECT_EQ(root.transform.listenersInTree(), 1);
  EXPECT_EQ(other.transform.listenersInTree(), 2);
  root.transform.SetPosition({3, 0, 0});
  other.transform.SetLocalScale({2, 2, 2});
  EXPECT_EQ(onDeep.moves, 5);
  EXPECT_EQ(onOther.moves, 1);

  // A listener set and cleared, and a destroyed object, leave the counts above them right.
  deep.transform.SetListener(nullptr);
  other.transform.SetPosition({0, 1, 0});
  EXPECT_EQ(onDeep.moves, 5);
  EXPECT_EQ(other.transform.listenersInTree(), 1);
  {
    SceneObject late("Late", &part);
    MoveCounter onLate;
    late.transform.SetListener(&onLate);
    EXPECT_EQ(other.transform.listenersInTree(), 2);
    other.transform.SetPosition({0, 2, 0});
    EXPECT_EQ(onLate.moves, 1);
  }  // destroyed still listening
  EXPECT_EQ(other.transform.listenersInTree(), 1);
  {
    auto holder = std::make_unique<SceneObject>("Holder", &other);
    SceneObject kept("Kept", holder.get());
    MoveCounter onKept;
    kept.transform.SetListener(&onKept);
    EXPECT_EQ(other.transform.listenersInTree(), 2);
    holder.reset();  // Kept is left at the top, still listening
    EXPECT_EQ(other.transform.listenersInTree(), 1);
    EXPECT_EQ(kept.transform.listenersInTree(), 1);
    other.transform.SetPosition({0, 3, 0});
    EXPECT_EQ(onKept.moves, 0);
    kept.transform.SetParent(&other.transform);
    EXPECT_EQ(other.transform.listenersInTree(), 2);
    kept.transform.SetListener(nullptr);
  }
  EXPECT_EQ(other.transform.listenersInTree(), 1);
}

// A hook with a run flag keeps its place in the order and is skipped while the flag is down.
TEST_F(SceneTest, HooksWithARunFlagAreSkippedWhileItIsDown) {
  std::vector<std::string> order;
  bool awake = false;
  engine.AddHook(Phase::LateUpdate, nullptr, [&] { order.push_back("a"); });
  engine.AddHook(Phase::LateUpdate, nullptr, [&] { order.push_back("flagged"); }, 0, &awake);
  engine.AddHook(Phase::LateUpdate, nullptr, [&] { order.push_back("b"); });
  engine.Frame(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  order.clear();
  awake = true;
  engine.Frame(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "flagged", "b"}));
}

// Members of a work list run once a walk while they are in it: one leaving during the walk
// (itself or another further on) is skipped from then on, one joining waits for the next walk, and
// the slots stay true through the holes and the swaps.
struct Worker {
  std::string name;
  uint32_t slot = WorkList::kOut;
  std::function<void()> onRun;
  std::vector<std::string>* log = nullptr;
};
TEST_F(SceneTest, WorkListsRunTheirMembersWhileTheyHaveWork) {
  std::vector<std::string> log;
  WorkList& list = engine.Work(Phase::LateUpdate, 0, [](void* item, Engine&) {
    auto* w = static_cast<Worker*>(item);
    w->log->push_back(w->name);
    if (w->onRun) w->onRun();
  });
  EXPECT_EQ(&engine.Work(Phase::LateUpdate, 0, list.fn()), &list);  // one list per function
  std::vector<std::unique_ptr<Worker>> ws;
  for (const char* n : {"a", "b", "c", "d"}) {
    ws.push_back(std::make_unique<Worker>());
    ws.back()->name = n;
    ws.back()->log = &log;
    list.AddMember();
    list.Join(ws.back().get(), &ws.back()->slot);
  }
  Worker& a = *ws[0];
  Worker& b = *ws[1];
  Worker& c = *ws[2];
  Worker& d = *ws[3];
  list.Join(&b, &b.slot);  // twice is once
  engine.Frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
  // b leaves itself, and removes c before it runs; a rejoins after leaving (waits a walk).
  b.onRun = [&] {
    list.Leave(&b.slot);
    list.Leave(&c.slot);
    list.Leave(&a.slot);
    list.Join(&a, &a.slot);
  };
  log.clear();
  engine.Frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
  log.clear();
  engine.Frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"d", "a"}));
  EXPECT_EQ(list.size(), 2u);
  // Outside a walk the last member fills the gap; the moved one keeps a true slot.
  list.Leave(&d.slot);
  EXPECT_EQ(d.slot, WorkList::kOut);
  EXPECT_EQ(a.slot, 0u);
  list.Leave(&a.slot);
  list.Leave(&a.slot);  // twice is once
  EXPECT_EQ(list.size(), 0u);
  log.clear();
  engine.Frame(0.02);
  EXPECT_TRUE(log.empty());
  for (auto& w : ws) list.RemoveMember(&w->slot);
}

TEST(RandomTest, RangesAndDeterminism) {
  Random a(42), b(42);
  bool sawMin = false, sawTop = false;
  for (int i = 0; i < 20000; ++i) {
    int v = a.Range(0, 4);
    EXPECT_EQ(v, b.Range(0, 4));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);  // upper bound excluded
    sawMin |= v == 0;
    sawTop |= v == 3;
    float f = a.Range(-0.35f, 0.35f);
    b.Range(-0.35f, 0.35f);
    ASSERT_GE(f, -0.35f);
    ASSERT_LE(f, 0.35f);
  }
  EXPECT_TRUE(sawMin && sawTop);
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(-3, -2), -3);
  // Float ranges include both ends: the unit draw reaches 0 and 1 exactly with enough draws is
  // unlikely to observe, so check the scale instead: a degenerate range returns its bound.
  EXPECT_EQ(a.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace mu
