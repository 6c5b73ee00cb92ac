#pragma once
// 2D physics over Box2D, for an arena seen from above: Box2D x, y are the transform's x, y (z is
// left alone), gravity is zero. How to use it:
//   Rigidbody& rb = engine.physics().AddBody(monster, Rigidbody::Type::Dynamic);
//   rb.SetMass(1); rb.SetLinearDamping(2); rb.SetFixedRotation(true); rb.SetHandler(this);
//   Collider& body = rb.AddCircle(0.5f);                 // on the monster itself
//   Collider& centre = rb.AddCircle(0.1f, {}, &child);   // on a child: its tag, layer, activation
//   centre.SetTrigger(true);   body.SetRadius(cellSize);   // `this` derives from ContactHandler
//   rb.AddForce(dir * speed, Rigidbody::ForceMode::Impulse);
//   engine.physics().OverlapCircleAll(p, r, 1u << kPlayerLayer, hits);   // reuse `hits`
// Food: one static body on the farm, each item a trigger on its child (field.AddCircle(r, {}, &item));
// deactivating or moving an item touches only its own shape. Callbacks (enter / stay / exit) come
// after each step, never inside Box2D, and handlers may switch anything off. Contacts need a
// dynamic body on one side (Box2D's rule): static and kinematic bodies never touch each other.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/physics_body.h"
#include "platform/physics_collider.h"
#include "platform/physics_contact_handler.h"

class b2World;
class b2ContactManager;
class b2Body;
class b2DynamicTree;
class b2Fixture;

namespace mu {

class Engine;
class SceneObject;
class ContactTracker;

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec2 point{};
  Vec2 normal{};
  float distance = 0;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One physics step of dt seconds: forces and moves, Box2D, transforms written back, then the
  // trigger and collision callbacks.
  void Step(float dt);

  int velocityIterations = 8;
  int positionIterations = 3;
  // Queries see triggers too unless this is cleared.
  bool queriesHitTriggers = true;
  bool debugEnabled = false;
  // Benchmarks: while a clock (seconds) is set, the time spent inside Box2D's own step is added up
  // in nativeStepSeconds.
  double (*nativeStepClock)() = nullptr;
  double nativeStepSeconds = 0;

  // A body for the object (one per object); owned by the world, destroyed with the object.
  Rigidbody& AddBody(SceneObject& object, Rigidbody::Type type = Rigidbody::Type::Dynamic);
  // The body of an object, or null.
  Rigidbody* FindBody(const SceneObject& object) const;
  void DestroyBody(Rigidbody& body);

  // Layer collision matrix (symmetric, every pair collides by default). Queries ignore it.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  uint32_t LayerCollisionMask(int layer) const;

  // Every live collider (triggers too unless queriesHitTriggers is off) whose layer is in the mask
  // and whose shape overlaps the circle. `out` is cleared first; returns its size.
  int OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider*>& out);
  // Whether one collider passes OverlapCircleAll's shape test for this circle (layer and trigger
  // filters aside): narrows the hits of a query to a smaller circle round the same centre without
  // walking the tree again. False for a collider without a live shape.
  static bool OverlapsCircle(const Collider& c, Vec2 center, float radius);
  // The overlapping collider whose shape lies nearest the centre, or null.
  Collider* OverlapCircle(Vec2 center, float radius, uint32_t layerMask);
  // The first collider of the mask hit along the ray from origin towards direction, within distance.
  bool Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, RaycastHit& hit);

  // The layers that queries ask about (every layer by default). Colliders on the other layers keep
  // no query-tree entry, so a field of food that no scan looks at costs no tree work when it is
  // made, eaten or refilled, and shapes riding on a moving body cost none at each step. The trees of
  // the layers kept see exactly the same entries as before. A query that asks for a layer left out
  // adds that layer (its tree is made then from the live colliders, in body order).
  void SetQueryLayers(uint32_t mask);
  uint32_t queryLayers() const { return queryLayers_; }
  bool KeepsQueries(int layer) const { return (queryLayers_ >> layer) & 1u; }

  size_t bodyCount() const { return bodies_.size(); }
  // Collider pairs touching now.
  size_t touchingPairCount() const;
  int64_t stepCount() const { return step_; }
  Engine& engine() const { return engine_; }
  // The Box2D world, for benchmarks and debug drawing only.
  b2World& native() { return *world_; }

  // Re-inserts every broad-phase proxy and query-tree entry from scratch. A tree grown one shape
  // at a time, as a field of food is made, ends up much looser than a fresh build (its queries
  // visit far more nodes); Step does this by itself once at least kRebuildAfter shapes were made
  // on static bodies and they are half of all. Contacts, and so every callback, are kept. Costs
  // about 0.1 s at 50 000 shapes (and the next step looks for pairs anew): meant for loading.
  void RebuildTrees();
  static constexpr int kRebuildAfter = 1024;

  // Static shapes made while a batch is open (a field of thousands of items made while loading)
  // wait outside Box2D and the query trees; closing the batch puts them in. A big batch goes in by
  // a rebuild of the trees (as the step would do after them, with the same result), which so costs
  // one insertion per shape instead of an insertion, a removal and a second insertion. Until the
  // batch closes they take no part in contacts or queries. Batches nest; shapes on moving bodies
  // and shapes that take up a spare fixture are never held back.
  //   { PhysicsWorld::ShapeBatch batch(physics); for (...) field.AddCircle(r, {}, &item); }
  class ShapeBatch {
   public:
    explicit ShapeBatch(PhysicsWorld& world, size_t expected = 0) : world_(world) {
      world_.BeginShapeBatch(expected);
    }
    ~ShapeBatch() { world_.EndShapeBatch(); }
    ShapeBatch(const ShapeBatch&) = delete;
    ShapeBatch& operator=(const ShapeBatch&) = delete;

   private:
    PhysicsWorld& world_;
  };
  // `expected`: about how many shapes are coming, to make room for them at once.
  void BeginShapeBatch(size_t expected = 0);
  void EndShapeBatch();
  bool batching() const { return batchDepth_ > 0; }

 private:
  friend class Rigidbody;
  friend class Collider;
  struct Callbacks;

  void SetMoving(Rigidbody& body, bool moving);
  void QueueForce(Rigidbody& body);
  void QueueMove(Rigidbody& body);
  // Writes a body's x, y into its object without the transform telling the body back.
  void WriteTransform(Rigidbody& body, Vec2 p);
  void WriteBackTransforms();
  void RefilterAll();
  // A static collider waiting for the end of the batch; Unhold takes it off the list.
  struct Held {
    Collider* collider;  // null: destroyed since
    b2Body* host;        // the Box2D body its fixture goes on
  };
  void Hold(Collider& c, b2Body* host);
  void Unhold(Collider& c);
  // After shapes on static bodies were put into the broad phase (their proxies at the end of the
  // move buffer from index `from` on): the next pair search starts from the dynamic bodies' proxies
  // instead of from each new shape (Box2D keeps no pair without a dynamic side).
  void SearchPairsFromDynamicBodies(int from, const std::vector<b2Fixture*>& added);
  // RebuildTrees, also making the fixtures of the held colliders when given; the query entries
  // are made anew too unless `queries` is off (they are the same either way).
  void Rebuild(const std::vector<Held>* held, bool queries = true);
  // Once kRefreshAfter shapes went back into the broad phase one at a time since the last rebuild,
  // a tree of at most kRefreshMaxProxies proxies is rebuilt (see the .cpp).
  void RefreshLooseTree();
  static constexpr int64_t kRefreshAfter = 2048;
  static constexpr int32_t kRefreshMaxProxies = 4096;
  // A shape went back into the broad phase on its own (counts towards RefreshLooseTree).
  void NoteReinserted() { ++reinserted_; }
  // Puts the proxies of spread_ into the broad phase: the small ones along a Z-order curve, then
  // the ones spanning much of the arena.
  void InsertSpread();
  b2ContactManager& contactManager();
  // Makes Box2D look for new pairs at the start of the next step (after a proxy was added or moved).
  void KickNewContacts();
  // Queries walk one tree per layer of their mask, so a scan for monsters never visits the food.
  b2DynamicTree& QueryTree(int layer);
  // The shapes of moving bodies keep their query entries out of the trees, in a flat list per
  // layer holding each one's exact box: there are a few hundred of them at most, they move every
  // step (a tree entry would be taken out and put back every few steps) and a scan looks at most
  // of them anyway. Each entry's index is its collider's queryProxy_.
  // A circle's entry also keeps its world centre and radius, so that a query tests it without
  // visiting the collider, its fixture and its body (the same arithmetic as on the fixture).
  struct MovingEntry {
    float minX, minY, maxX, maxY;  // together, in this order: a query loads them as one
    float cx, cy, r;
    bool circle;
    Collider* collider;
    const b2Fixture* fixture;  // the collider's
  };
  // Fills an entry from its fixture's shape and body transform as they are now.
  static void RefitEntry(MovingEntry& e);
  // After the step: every moving entry of the kept layers takes its shape's box from its body's new
  // transform, in one pass over the lists (an entry whose body stood still gets the same box again).
  void RefitMovingEntries();
  std::vector<MovingEntry>& MovingList(int layer);
  template <typename Q>
  void RunOverlap(Q& q, Vec2 center, float radius, uint32_t layerMask);
  // Brings every collider's query entry in line with queryLayers_ for the layers in `changed`.
  void SyncQueryLayers(uint32_t changed);

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Callbacks> callbacks_;
  std::unique_ptr<ContactTracker> contacts_;
  b2Body* kicker_ = nullptr;  // empty static body: placing it flags Box2D to look for new pairs
  std::vector<std::unique_ptr<Rigidbody>> bodies_;
  std::unordered_map<const SceneObject*, Rigidbody*> byObject_;  // changes only when bodies are made
  std::unordered_map<const SceneObject*, Collider*> childShapes_;  // first collider on each child object
  std::vector<Rigidbody*> moving_;   // dynamic and kinematic bodies, written back after each step
  // Whether each of moving_ is in the simulation now: the write-back passes the others (every
  // monster's parked bomb) without visiting them.
  std::vector<uint8_t> movingSimulated_;
  void NoteSimulated(const Rigidbody& body);
  std::vector<Rigidbody*> forces_;   // bodies with a force to apply in the next step
  std::vector<Rigidbody*> moves_;    // bodies with a MovePosition for the next step
  std::array<uint32_t, 32> layerMasks_;
  std::array<std::unique_ptr<b2DynamicTree>, 32> queryTrees_;
  std::array<std::vector<MovingEntry>, 32> movingQueries_;
  uint32_t queryLayers_ = kAllLayers;
  int64_t step_ = 0;
  int64_t fixturesMade_ = 0;  // on static bodies, since the last rebuild of the trees
  int64_t reinserted_ = 0;    // shapes back in the broad phase one at a time, since then
  std::vector<b2Fixture*> rebuild_;
  std::vector<b2Fixture*> order_;  // one body's proxies in the order they go back in (Rebuild)
  // Rebuild's proxies in list order, and the scratch of InsertSpread.
  std::vector<b2Fixture*> spread_;
  std::vector<Vec2> centres_;
  std::vector<float> sizes_;
  std::vector<uint64_t> keys_;
  std::vector<b2Fixture*> ordered_;
  std::vector<uint32_t> codes_;
  int batchDepth_ = 0;
  std::vector<Held> held_;  // static colliders waiting for the batch's end, in the order made
  float lastDt_ = 0.02f;
  bool writingTransforms_ = false;
};

}  // namespace mu
