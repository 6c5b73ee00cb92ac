#include "platform/physics.h"
#include "platform/physics_tree_build.h"

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics_contacts.h"
#include "platform/scene_object.h"

namespace mu {

namespace {
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
bool InMask(uint32_t mask, int layer) { return (mask >> layer) & 1u; }
// The collider's layer, kept in the fixture's filter (Box2D's own grouping is not used).
int LayerOf(b2Fixture* f) { return f->GetFilterData().groupIndex; }

// Distance from a point to a fixture's shape (0 inside a box, negative inside a circle).
float DistanceTo(b2Fixture* f, b2Vec2 p) {
  const b2Shape* s = f->GetShape();
  const b2Transform& xf = f->GetBody()->GetTransform();
  if (s->GetType() == b2Shape::e_circle) {
    auto* c = static_cast<const b2CircleShape*>(s);
    return (p - b2Mul(xf, c->m_p)).Length() - c->m_radius;
  }
  b2CircleShape point;
  point.m_radius = 0;
  point.m_p.SetZero();
  b2DistanceInput in;
  in.proxyA.Set(&point, 0);
  in.proxyB.Set(s, 0);
  in.transformA.Set(p, 0);
  in.transformB = xf;
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out.distance;
}

// Box2D's proxy calls are protected members meant for body activation; a derived type may name
// them (see physics_collider.cpp).
struct Proxies : b2Fixture {
  static int32 Count(b2Fixture* f) { return f->*(&Proxies::m_proxyCount); }
  static int32 Id(b2Fixture* f, int32 i) { return (f->*(&Proxies::m_proxies))[i].proxyId; }
  static void Destroy(b2Fixture* f, b2BroadPhase* bp) { (f->*(&Proxies::DestroyProxies))(bp); }
  static void Create(b2Fixture* f, b2BroadPhase* bp, const b2Transform& xf) {
    (f->*(&Proxies::CreateProxies))(bp, xf);
  }
};

// The broad phase's buffer of moves (proxies made or moved since its last pair search) and its
// tree are private to Box2D; an explicit instantiation may name a private member, which is how the
// rebuild below empties the buffer it is about to make stale and marks which proxies the next pair
// search starts from. Nothing else of Box2D's state is touched this way.
struct MoveCountTag {
  using type = int32 b2BroadPhase::*;
  friend type MemberOf(MoveCountTag);
};
struct BroadPhaseTreeTag {
  using type = b2DynamicTree b2BroadPhase::*;
  friend type MemberOf(BroadPhaseTreeTag);
};
template <typename Tag, typename Tag::type Member>
struct PrivateMember {
  friend typename Tag::type MemberOf(Tag) { return Member; }
};
struct BodyFlagsTag {
  using type = uint16 b2Body::*;
  friend type MemberOf(BodyFlagsTag);
};
template struct PrivateMember<MoveCountTag, &b2BroadPhase::m_moveCount>;
template struct PrivateMember<BroadPhaseTreeTag, &b2BroadPhase::m_tree>;
template struct PrivateMember<BodyFlagsTag, &b2Body::m_flags>;
int32& BufferedMoves(b2BroadPhase& bp) { return bp.*MemberOf(MoveCountTag{}); }
b2DynamicTree& BroadPhaseTree(b2BroadPhase& bp) { return bp.*MemberOf(BroadPhaseTreeTag{}); }

// b2Body::CreateFixture puts the new fixture's proxies into the broad phase at once when the body
// is switched on. While the rebuild below makes the fixtures of a batch, the host's switch (Box2D
// 2.4.1's e_enabledFlag of b2Body::m_flags) is held off for that moment only, so that the proxies
// go in afterwards in the host's list order, as every other rebuild puts them. Nothing else of the
// body changes: no contact is touched and no proxy exists yet.
constexpr uint16 kBox2DEnabledFlag = 0x0020;
struct ProxiesHeldBack {
  explicit ProxiesHeldBack(b2Body* b) : body(b), was(b->IsEnabled()) {
    if (was) body->*MemberOf(BodyFlagsTag{}) &= static_cast<uint16>(~kBox2DEnabledFlag);
  }
  ~ProxiesHeldBack() {
    if (was) body->*MemberOf(BodyFlagsTag{}) |= kBox2DEnabledFlag;
  }
  ProxiesHeldBack(const ProxiesHeldBack&) = delete;
  ProxiesHeldBack& operator=(const ProxiesHeldBack&) = delete;
  b2Body* body;
  bool was;
};

// Walks a layer's query tree; every entry is a live collider of that layer.
struct OverlapQuery {
  const b2DynamicTree* tree = nullptr;
  b2Vec2 center;
  float radius = 0;
  bool triggers = true;
  std::vector<Collider*>* out = nullptr;  // all hits, or only the nearest when null
  Collider* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();

  bool QueryCallback(int32 id) {
    Collider* c = static_cast<Collider*>(tree->GetUserData(id));
    b2Fixture* f = c->native();
    if (!triggers && f->IsSensor()) return true;
    return Hit(c, DistanceTo(f, center));
  }
  // A moving shape's entry: a circle is measured from the entry alone.
  template <typename Entry>
  void Visit(const Entry& e) {
    if (!triggers && e.fixture->IsSensor()) return;
    if (e.circle) {
      Hit(e.collider, (center - b2Vec2(e.cx, e.cy)).Length() - e.r);
    } else {
      Hit(e.collider, DistanceTo(const_cast<b2Fixture*>(e.fixture), center));
    }
  }
  bool Hit(Collider* c, float d) {
    if (d > radius) return true;
    if (out) {
      out->push_back(c);
    } else if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
    return true;
  }
};

struct RayQuery {
  const b2DynamicTree* tree = nullptr;
  bool triggers = true;
  b2Vec2 p1, p2;
  Collider* hit = nullptr;
  b2Vec2 point, normal;
  float fraction = 1;

  float RayCastCallback(const b2RayCastInput& input, int32 id) {
    return Visit(input, static_cast<Collider*>(tree->GetUserData(id)));
  }
  float Visit(const b2RayCastInput& input, Collider* c) {
    b2Fixture* f = c->native();
    if (!triggers && f->IsSensor()) return input.maxFraction;
    b2RayCastOutput out;
    if (!f->RayCast(&out, input, 0)) return input.maxFraction;
    hit = c;
    fraction = out.fraction;
    point = (1.f - fraction) * p1 + fraction * p2;
    normal = out.normal;
    return fraction;  // keep looking for a nearer one
  }
};
}  // namespace

// Box2D's listener and filter: they only record; nothing of the game runs inside the step.
struct PhysicsWorld::Callbacks : b2ContactListener, b2ContactFilter {
  PhysicsWorld* world = nullptr;

  // A fixture whose collider is gone (its body being destroyed) has no user data: ignored.
  void BeginContact(b2Contact* c) override {
    b2Fixture* a = c->GetFixtureA();
    b2Fixture* b = c->GetFixtureB();
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    if (ca && cb) world->contacts_->Begin(ca, cb, a->IsSensor() || b->IsSensor(), world->step_);
  }
  void EndContact(b2Contact* c) override {
    Collider* ca = ColliderOf(c->GetFixtureA());
    Collider* cb = ColliderOf(c->GetFixtureB());
    if (ca && cb) world->contacts_->End(ca, cb);
  }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return a->GetUserData().pointer && b->GetUserData().pointer &&
           InMask(world->layerMasks_[LayerOf(a)], LayerOf(b));
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      callbacks_(std::make_unique<Callbacks>()),
      contacts_(std::make_unique<ContactTracker>()) {
  layerMasks_.fill(kAllLayers);
  callbacks_->world = this;
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  // Monsters never rest, and a food item reappearing under a sleeping body would go unnoticed.
  world_->SetAllowSleeping(false);
  // Forces are applied as impulses by Step itself, so Box2D need not clear every body each step.
  world_->SetAutoClearForces(false);
  b2BodyDef kick;
  kicker_ = world_->CreateBody(&kick);
  moving_.reserve(1024);
  movingSimulated_.reserve(1024);
  forces_.reserve(1024);
  moves_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // Bodies left at shutdown: destroy them while their objects are still alive, callbacks off.
  world_->SetContactListener(nullptr);
  while (!bodies_.empty()) DestroyBody(*bodies_.back());
}

Rigidbody& PhysicsWorld::AddBody(SceneObject& object, Rigidbody::Type type) {
  if (Rigidbody* existing = FindBody(object)) {
    LogWarn("Physics", "{} already has a body; the existing one is used", object.Path());
    return *existing;
  }
  auto body = std::unique_ptr<Rigidbody>(new Rigidbody(*this, object, type));
  Rigidbody& ref = *body;
  byObject_[&object] = &ref;
  ref.index_ = bodies_.size();
  bodies_.push_back(std::move(body));
  if (ref.moving()) SetMoving(ref, true);
  return ref;
}

Rigidbody* PhysicsWorld::FindBody(const SceneObject& object) const {
  auto it = byObject_.find(&object);
  return it == byObject_.end() ? nullptr : it->second;
}

void PhysicsWorld::DestroyBody(Rigidbody& body) {
  size_t i = body.index_;
  if (i >= bodies_.size() || bodies_[i].get() != &body) return;
  SetMoving(body, false);
  byObject_.erase(&body.object());
  auto drop = [&](std::vector<Rigidbody*>& v) { v.erase(std::remove(v.begin(), v.end(), &body), v.end()); };
  drop(forces_);
  drop(moves_);
  std::unique_ptr<Rigidbody> dead = std::move(bodies_[i]);
  if (i + 1 != bodies_.size()) {
    bodies_[i] = std::move(bodies_.back());
    bodies_[i]->index_ = i;
  }
  bodies_.pop_back();
  dead.reset();
}

void PhysicsWorld::SetMoving(Rigidbody& body, bool moving) {
  bool listed = body.movingIndex_ != SIZE_MAX;
  if (moving == listed) return;
  if (moving) {
    body.movingIndex_ = moving_.size();
    moving_.push_back(&body);
    movingSimulated_.push_back(body.IsSimulated());
    return;
  }
  size_t i = body.movingIndex_;
  moving_[i] = moving_.back();
  movingSimulated_[i] = movingSimulated_.back();
  moving_[i]->movingIndex_ = i;
  moving_.pop_back();
  movingSimulated_.pop_back();
  body.movingIndex_ = SIZE_MAX;
}

void PhysicsWorld::NoteSimulated(const Rigidbody& body) {
  if (body.movingIndex_ != SIZE_MAX) movingSimulated_[body.movingIndex_] = body.IsSimulated();
}

void PhysicsWorld::QueueForce(Rigidbody& body) {
  body.hasForce_ = true;
  forces_.push_back(&body);
}

void PhysicsWorld::QueueMove(Rigidbody& body) {
  body.hasMove_ = true;
  moves_.push_back(&body);
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  if (fixturesMade_ >= kRebuildAfter && fixturesMade_ * 2 >= world_->GetProxyCount()) RebuildTrees();
  if (reinserted_ >= kRefreshAfter) RefreshLooseTree();
  ++step_;
  lastDt_ = dt;
  // Forces act over this step: the same as an impulse of force × dt before it.
  for (Rigidbody* b : forces_) {
    if (b->hasForce_ && b->IsSimulated()) b->body_->ApplyLinearImpulseToCenter({b->force_.x * dt, b->force_.y * dt}, true);
    b->force_ = {};
    b->hasForce_ = false;
  }
  forces_.clear();
  // MovePosition: the velocity that reaches the target in this step, restored afterwards.
  for (Rigidbody* b : moves_) {
    if (!b->hasMove_) continue;
    b->moveSavedVelocity_ = b->velocity();
    Vec2 v = (b->moveTarget_ - b->position()) / dt;
    b->body_->SetLinearVelocity({v.x, v.y});
  }
  if (nativeStepClock) {
    double t0 = nativeStepClock();
    world_->Step(dt, velocityIterations, positionIterations);
    nativeStepSeconds += nativeStepClock() - t0;
  } else {
    world_->Step(dt, velocityIterations, positionIterations);
  }
  for (Rigidbody* b : moves_) {
    if (!b->hasMove_) continue;
    b->hasMove_ = false;
    b->SetVelocity(b->moveSavedVelocity_);
  }
  moves_.clear();
  WriteBackTransforms();
  contacts_->Dispatch(step_);
}

void PhysicsWorld::WriteTransform(Rigidbody& body, Vec2 p) {
  body.written_ = p;
  bool was = writingTransforms_;
  writingTransforms_ = true;
  body.object().transform.SetPositionFromPhysics({p.x, p.y, body.z_});
  writingTransforms_ = was;
}

void PhysicsWorld::WriteBackTransforms() {
  writingTransforms_ = true;
  // By index: a child body told that its parent moved may teleport, never add or remove bodies.
  for (size_t i = 0; i < moving_.size(); ++i) {
    if (!movingSimulated_[i]) continue;
    // The bodies lie all over the heap: asked for a few rounds ahead, each is in the cache when its
    // turn comes (the body itself, then its Box2D body and its transform once its pointers are in).
    if (i + 8 < moving_.size() && movingSimulated_[i + 8]) __builtin_prefetch(moving_[i + 8]);
    if (i + 4 < moving_.size() && movingSimulated_[i + 4]) {
      const Rigidbody* ahead = moving_[i + 4];
      __builtin_prefetch(ahead->body_);
      __builtin_prefetch(&ahead->object_->transform);
    }
    Rigidbody* b = moving_[i];
    const b2Vec2& p = b->body_->GetPosition();
    if (p.x == b->written_.x && p.y == b->written_.y) continue;
    b->written_ = {p.x, p.y};
    b->object().transform.SetPositionFromPhysics({p.x, p.y, b->z_});
  }
  writingTransforms_ = false;
  // The moving bodies' query entries, in one pass over the lists instead of body by body: the
  // write-back above changes only positions, so each live collider of a kept layer already has its
  // entry and only its box moves (a child body that teleported has placed its own already).
  RefitMovingEntries();
}

void PhysicsWorld::RefitMovingEntries() {
  for (uint32_t m = queryLayers_; m; m &= m - 1)
    for (MovingEntry& e : movingQueries_[std::countr_zero(m)]) RefitEntry(e);
}

void PhysicsWorld::RefitEntry(MovingEntry& e) {
  const b2Shape* s = e.fixture->GetShape();
  const b2Transform& xf = e.fixture->GetBody()->GetTransform();
  if (s->m_type == b2Shape::e_circle) {
    // b2CircleShape::ComputeAABB without the virtual call; the centre as DistanceTo computes it.
    const auto* circle = static_cast<const b2CircleShape*>(s);
    const b2Vec2 c = b2Mul(xf, circle->m_p);
    const float r = circle->m_radius;
    e.minX = c.x - r;
    e.minY = c.y - r;
    e.maxX = c.x + r;
    e.maxY = c.y + r;
    e.cx = c.x;
    e.cy = c.y;
    e.r = r;
    e.circle = true;
    return;
  }
  b2AABB box;
  s->ComputeAABB(&box, xf, 0);
  e.minX = box.lowerBound.x;
  e.minY = box.lowerBound.y;
  e.maxX = box.upperBound.x;
  e.maxY = box.upperBound.y;
  e.circle = false;
}

void PhysicsWorld::RebuildTrees() { Rebuild(nullptr); }

void PhysicsWorld::RefreshLooseTree() {
  // Food eaten and grown again elsewhere, monsters dying and coming back: each leaves Box2D's tree
  // and goes back in one at a time, and the tree, rebalanced for its height only, gets looser
  // (at 200 monsters and 2 000 food, GetTreeQuality 221 on average after the first ten seconds of
  // play, against 153 for the same shapes put in at once; shapes that only move keep it tight).
  // Every pair search of every step walks it, so at such sizes a rebuild every few seconds (about
  // a millisecond) pays for itself many times over: with it the tree stays near 165 and Box2D's
  // step costs about 15 % less. Counting what went back in, not steps, keeps the rebuilds where
  // the match puts them, however long the menus ran before it. A big field
  // is left alone: it is rebuilt while loading, its food goes back into a tree that mostly holds
  // food (50 000 food keep it tighter than a fresh copy's), and a rebuild would take tenths of a
  // second. Contacts and callbacks stay as they are (see RebuildTrees); only the order in which
  // the next step finds new pairs may differ.
  if (batching() || world_->IsLocked()) return;
  if (world_->GetProxyCount() > kRefreshMaxProxies) {
    reinserted_ = 0;
    return;
  }
  Rebuild(nullptr, /*queries=*/false);
}

void PhysicsWorld::Rebuild(const std::vector<Held>* held, bool queries) {
  fixturesMade_ = 0;
  reinserted_ = 0;
  if (world_->IsLocked()) return;
  // Every proxy out, then back in (see InsertSpread). A contact keeps its fixtures and reads their new
  // proxy ids at its next update; pairs are looked for again at the next step and the existing
  // ones are found again, so no contact begins or ends because of this.
  b2BroadPhase& bp = contactManager().m_broadPhase;
  // Every proxy goes, so every buffered move would be struck out; Box2D strikes each one by
  // scanning the whole buffer, and after loading the buffer held every new shape (a 50 000-food
  // field took seconds). Emptied first, each proxy leaves in one tree removal. The pair search of
  // the next step sees the same proxies in the same order (it skips struck-out entries anyway).
  // Held shapes of a batch that were switched off meanwhile get their fixtures first, so that
  // they leave with the rest and stay parked (as if made one at a time and parked at once).
  std::unordered_map<b2Body*, std::vector<Collider*>> byHost;
  if (held)
    for (const Held& h : *held) {
      if (h.collider->ShouldBeLive()) {
        byHost[h.host].push_back(h.collider);
      } else {
        h.collider->Release(h.host, false);
        h.collider->parked_ = true;  // its proxy goes below and does not come back
      }
    }
  BufferedMoves(bp) = 0;
  rebuild_.clear();
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (Proxies::Count(f) > 0) {
        Proxies::Destroy(f, &bp);
        Collider* c = ColliderOf(f);
        if (!c || !c->parked_) rebuild_.push_back(f);
      }
  // The other held shapes get their fixtures now, at the head of their host's list, as if they had
  // been made one at a time, so that both paths give the same lists and, below, the same trees.
  size_t old = 0, count = rebuild_.size();
  spread_.clear();
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    size_t fresh = 0;
    if (auto it = byHost.find(b); it != byHost.end()) {
      ProxiesHeldBack noProxies(b);
      for (Collider* c : it->second) {
        c->Release(b, false);
        rebuild_.push_back(c->fixture_);
      }
      fresh = it->second.size();
    }
    // The host's list: the new fixtures first (newest at the head), then the old ones, in the order
    // they were collected above; they go in oldest first.
    order_.clear();
    b2Fixture* f = b->GetFixtureList();
    for (size_t i = 0; i < fresh && f; ++i, f = f->GetNext()) order_.push_back(f);
    for (; old < count && rebuild_[old]->GetBody() == b; ++old) order_.push_back(rebuild_[old]);
    if (b->IsEnabled()) spread_.insert(spread_.end(), order_.rbegin(), order_.rend());
  }
  InsertSpread();
  SearchPairsFromDynamicBodies(0, rebuild_);
  rebuild_.clear();
  order_.clear();
  spread_.clear();
  fixturesMade_ = 0;  // the held ones are in the rebuilt trees too
  // A field went in: room for as many touching pairs as there are shapes, which a match at any
  // size stays under (a crowded moment late in a match would otherwise grow the lists).
  contacts_->Reserve(static_cast<size_t>(world_->GetProxyCount()));
  KickNewContacts();
  if (!queries) return;
  for (const auto& b : bodies_)
    for (size_t i = 0; i < b->colliderCount(); ++i) b->collider(i).DropQuery();
  for (const auto& b : bodies_)
    for (size_t i = 0; i < b->colliderCount(); ++i) b->collider(i).SyncQuery();
}

void PhysicsWorld::InsertSpread() {
  // Box2D's tree takes its shape from the order its leaves go in. In the order they were made (the
  // field's random spots) a 50 000-item field came out loose or tight by chance (Box2D's
  // GetTreeQuality 1 306 or 761 for two such orders, and the step of the whole match cost twice as
  // much with the loose one). Along a Z-order curve of their centres the small shapes make a tight
  // tree every time (609 at 50 000 items, 1 221 against 2 376 at 200 000); the few shapes that span
  // a large part of the arena (its walls, the battle-royale zones) go in last, which puts them near
  // the root instead of stretching every node below it. Equal places keep the list order.
  b2BroadPhase& bp = contactManager().m_broadPhase;
  const size_t n = spread_.size();
  if (n == 0) return;
  centres_.resize(n);
  sizes_.resize(n);
  b2Vec2 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  b2Vec2 hi = -lo;
  for (size_t i = 0; i < n; ++i) {
    b2AABB box;
    spread_[i]->GetShape()->ComputeAABB(&box, spread_[i]->GetBody()->GetTransform(), 0);
    b2Vec2 c = box.GetCenter();
    centres_[i] = {c.x, c.y};
    sizes_[i] = 0.5f * box.GetPerimeter();
    lo = b2Min(lo, c);
    hi = b2Max(hi, c);
  }
  auto spreadBits = [](uint32_t v) {  // the low 16 bits to the even bits of 32
    v &= 0xFFFFu;
    v = (v | (v << 8)) & 0x00FF00FFu;
    v = (v | (v << 4)) & 0x0F0F0F0Fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
  };
  const float sx = hi.x > lo.x ? 65535.f / (hi.x - lo.x) : 0.f, sy = hi.y > lo.y ? 65535.f / (hi.y - lo.y) : 0.f;
  const float large = 0.05f * ((hi.x - lo.x) + (hi.y - lo.y));
  keys_.clear();
  for (size_t i = 0; i < n; ++i) {
    if (sizes_[i] > large && large > 0) continue;
    auto qx = static_cast<uint32_t>((centres_[i].x - lo.x) * sx);
    auto qy = static_cast<uint32_t>((centres_[i].y - lo.y) * sy);
    keys_.push_back((static_cast<uint64_t>(spreadBits(qx) | (spreadBits(qy) << 1)) << 32) | i);
  }
  std::sort(keys_.begin(), keys_.end());
  // The small ones make the tree in one pass in that order (see physics_tree_build.h), or, where
  // that cannot be (a tree not empty, a shape of several children), one at a time.
  ordered_.clear();
  codes_.clear();
  for (uint64_t k : keys_) {
    ordered_.push_back(spread_[static_cast<size_t>(k & 0xFFFFFFFFu)]);
    codes_.push_back(static_cast<uint32_t>(k >> 32));
  }
  auto put = [&](b2Fixture* f) { Proxies::Create(f, &bp, f->GetBody()->GetTransform()); };
  if (!BuildBroadPhaseTree(bp, ordered_, codes_))
    for (b2Fixture* f : ordered_) put(f);
  for (size_t i = 0; i < n; ++i)
    if (sizes_[i] > large && large > 0) put(spread_[i]);
  keys_.clear();
  ordered_.clear();
}

void PhysicsWorld::SearchPairsFromDynamicBodies(int from, const std::vector<b2Fixture*>& added) {
  // Box2D keeps a pair only when one side is on a dynamic body, and a pair search started from
  // every proxy of such bodies finds them all. So the new proxies leave the move buffer and are
  // marked as standing still (as if a search had seen them), and the dynamic bodies' proxies go in
  // instead, in body order: otherwise the next step would search from every food item, at 50 000
  // items the larger part of the start-up, for pairs it then throws away.
  b2BroadPhase& bp = contactManager().m_broadPhase;
  BufferedMoves(bp) = from;
  b2DynamicTree& tree = BroadPhaseTree(bp);
  for (b2Fixture* f : added)
    if (f->GetBody()->GetType() != b2_dynamicBody)
      for (int32 i = 0; i < Proxies::Count(f); ++i) tree.ClearMoved(Proxies::Id(f, i));
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody)
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < Proxies::Count(f); ++i) bp.TouchProxy(Proxies::Id(f, i));
}

void PhysicsWorld::Hold(Collider& c, b2Body* host) {
  c.held_ = true;
  c.heldIndex_ = held_.size();
  held_.push_back({&c, host});
}

void PhysicsWorld::Unhold(Collider& c) {
  if (!c.held_) return;
  c.held_ = false;
  if (c.heldIndex_ < held_.size() && held_[c.heldIndex_].collider == &c) held_[c.heldIndex_].collider = nullptr;
}

void PhysicsWorld::BeginShapeBatch(size_t expected) {
  ++batchDepth_;
  held_.reserve(held_.size() + expected);
  childShapes_.reserve(childShapes_.size() + expected);
}

void PhysicsWorld::EndShapeBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Held> held;
  held.swap(held_);
  held.erase(std::remove_if(held.begin(), held.end(), [](const Held& h) { return !h.collider; }), held.end());
  if (held.empty()) return;
  // The same rule as for shapes made one at a time (see Step): a big field is put in by a rebuild
  // of the trees, which then costs one insertion per new shape instead of three tree operations.
  const auto n = static_cast<int64_t>(held.size());
  if (!world_->IsLocked() && fixturesMade_ + n >= kRebuildAfter &&
      (fixturesMade_ + n) * 2 >= world_->GetProxyCount() + n) {
    Rebuild(&held);
    return;
  }
  // A few: in the order they were made, as if there had been no batch.
  for (const Held& h : held)
    if (h.collider->Release(h.host, true)) h.collider->Park();
}

b2ContactManager& PhysicsWorld::contactManager() {
  // Box2D hands the manager out read-only; parking a fixture needs its Destroy and broad phase.
  return const_cast<b2ContactManager&>(world_->GetContactManager());
}

void PhysicsWorld::KickNewContacts() { kicker_->SetTransform(b2Vec2_zero, 0); }

std::vector<PhysicsWorld::MovingEntry>& PhysicsWorld::MovingList(int layer) {
  auto& list = movingQueries_[layer];
  if (list.capacity() == 0) list.reserve(256);
  return list;
}

b2DynamicTree& PhysicsWorld::QueryTree(int layer) {
  auto& t = queryTrees_[layer];
  if (!t) t = std::make_unique<b2DynamicTree>();
  return *t;
}

size_t PhysicsWorld::touchingPairCount() const { return contacts_->touchingCount(); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  uint32_t ba = 1u << a, bb = 1u << b;
  uint32_t oldA = layerMasks_[a], oldB = layerMasks_[b];
  if (collide) {
    layerMasks_[a] |= bb;
    layerMasks_[b] |= ba;
  } else {
    layerMasks_[a] &= ~bb;
    layerMasks_[b] &= ~ba;
  }
  if (oldA != layerMasks_[a] || oldB != layerMasks_[b]) RefilterAll();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return InMask(layerMasks_[a], b);
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  return layer >= 0 && layer <= 31 ? layerMasks_[layer] : 0u;
}

void PhysicsWorld::RefilterAll() {
  // Box2D re-checks the filter of the touched fixtures' contacts in its next step.
  for (const auto& b : bodies_)
    for (size_t i = 0; i < b->colliderCount(); ++i)
      if (b->collider(i).IsLive()) b->collider(i).fixture_->Refilter();
}

void PhysicsWorld::SetQueryLayers(uint32_t mask) {
  uint32_t changed = mask ^ queryLayers_;
  queryLayers_ = mask;
  SyncQueryLayers(changed);
}

void PhysicsWorld::SyncQueryLayers(uint32_t changed) {
  if (!changed) return;
  for (const auto& b : bodies_)
    for (size_t i = 0; i < b->colliderCount(); ++i) {
      Collider& c = b->collider(i);
      if (InMask(changed, c.layer()) || (c.queryProxy_ >= 0 && InMask(changed, c.queryLayer_))) c.SyncQuery();
    }
}

int PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider*>& out) {
  out.clear();
  OverlapQuery q;
  q.out = &out;
  RunOverlap(q, center, radius, layerMask);
  return static_cast<int>(out.size());
}

bool PhysicsWorld::OverlapsCircle(const Collider& c, Vec2 center, float radius) {
  b2Fixture* f = c.native();
  if (!f) return false;
  // The same test as OverlapQuery::QueryCallback.
  return !(DistanceTo(f, {center.x, center.y}) > std::max(radius, 0.f));
}

Collider* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  OverlapQuery q;
  RunOverlap(q, center, radius, layerMask);
  return q.best;
}

template <typename Q>
void PhysicsWorld::RunOverlap(Q& q, Vec2 center, float radius, uint32_t layerMask) {
  q.center = {center.x, center.y};
  q.radius = std::max(radius, 0.f);
  q.triggers = queriesHitTriggers;
  if (uint32_t missing = layerMask & ~queryLayers_) {
    LogDebug("Physics", "a query asks for layers {:#x} that were not kept; their trees are made now", missing);
    queryLayers_ |= missing;
    SyncQueryLayers(missing);
  }
  b2AABB box;
  box.lowerBound = {center.x - q.radius, center.y - q.radius};
  box.upperBound = {center.x + q.radius, center.y + q.radius};
  // Layers in ascending order, each tree in its own order, then the layer's moving shapes in their
  // list's order: the same world gives the same list.
  for (uint32_t m = layerMask; m; m &= m - 1) {
    const int layer = std::countr_zero(m);
    if (const auto& tree = queryTrees_[layer]) {
      q.tree = tree.get();
      tree->Query(&q, box);
    }
    // The four tests are combined without branching: the boxes lie all over the arena in no order,
    // so a branch per test would be mispredicted about every other entry; only a hit branches.
#if defined(__SSE2__)
    // minX <= hx, minY <= hy, maxX >= lx, maxY >= ly in one compare each (the infinities pass).
    constexpr float inf = std::numeric_limits<float>::infinity();
    const __m128 hi = _mm_setr_ps(box.upperBound.x, box.upperBound.y, inf, inf);
    const __m128 lo = _mm_setr_ps(-inf, -inf, box.lowerBound.x, box.lowerBound.y);
    for (const MovingEntry& e : movingQueries_[layer]) {
      const __m128 b = _mm_loadu_ps(&e.minX);
      if (_mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(b, hi), _mm_cmpge_ps(b, lo))) == 0xF) q.Visit(e);
    }
#else
    const float lx = box.lowerBound.x, ly = box.lowerBound.y, hx = box.upperBound.x, hy = box.upperBound.y;
    for (const MovingEntry& e : movingQueries_[layer]) {
      const unsigned in = static_cast<unsigned>(e.minX <= hx) & static_cast<unsigned>(lx <= e.maxX) &
                          static_cast<unsigned>(e.minY <= hy) & static_cast<unsigned>(ly <= e.maxY);
      if (in) q.Visit(e);
    }
#endif
  }
}

bool PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, RaycastHit& hit) {
  hit = {};
  Vec2 dir = direction.Normalized();
  if (distance <= 0 || dir.SqrLength() == 0) return false;
  RayQuery q;
  q.triggers = queriesHitTriggers;
  q.p1 = {origin.x, origin.y};
  q.p2 = {origin.x + dir.x * distance, origin.y + dir.y * distance};
  if (uint32_t missing = layerMask & ~queryLayers_) {
    queryLayers_ |= missing;
    SyncQueryLayers(missing);
  }
  b2RayCastInput input;
  input.p1 = q.p1;
  input.p2 = q.p2;
  for (uint32_t m = layerMask; m; m &= m - 1) {
    const int layer = std::countr_zero(m);
    if (const auto& tree = queryTrees_[layer]) {
      q.tree = tree.get();
      input.maxFraction = q.hit ? q.fraction : 1.f;  // a later layer must beat the nearest so far
      tree->RayCast(&q, input);
    }
    // The moving shapes: those whose box meets the box of the ray (up to the nearest hit so far)
    // are tested against the ray itself.
    for (const MovingEntry& e : movingQueries_[layer]) {
      input.maxFraction = q.hit ? q.fraction : 1.f;
      const b2Vec2 end = input.p1 + input.maxFraction * (input.p2 - input.p1);
      const b2Vec2 lo = b2Min(input.p1, end), hi = b2Max(input.p1, end);
      if (e.minX <= hi.x && lo.x <= e.maxX && e.minY <= hi.y && lo.y <= e.maxY) q.Visit(input, e.collider);
    }
  }
  if (!q.hit) return false;
  hit.collider = q.hit;
  hit.point = {q.point.x, q.point.y};
  hit.normal = {q.normal.x, q.normal.y};
  hit.distance = q.fraction * distance;
  return true;
}

}  // namespace mu
