#include "platform/physics_collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/physics_body.h"
#include "platform/physics_contacts.h"

namespace mu {

namespace {
constexpr float kMinHalfExtent = 0.001f;
// Extra room each side when a growing circle outgrows its broad-phase box, so that a monster
// growing a little every frame re-enters the tree every few frames instead of every frame. Box2D
// shrinks a box that is more than 0.4 larger than the shape when the body next moves, so the room
// stays below that.
constexpr float kGrowthRoom = 0.25f;
int ClampLayer(int layer) { return std::clamp(layer, 0, 31); }
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
// Box2D keeps a fixture's broad-phase proxies behind protected members meant for body activation.
// A derived type may name them to form member pointers (usable on any fixture): that is how one
// shape of a large static body leaves, rejoins or moves in the broad phase without the others.
struct FixtureProxies : b2Fixture {
  static void CreateFor(b2Fixture* f, b2BroadPhase* bp, const b2Transform& xf) {
    (f->*(&FixtureProxies::CreateProxies))(bp, xf);
  }
  static void DestroyFor(b2Fixture* f, b2BroadPhase* bp) { (f->*(&FixtureProxies::DestroyProxies))(bp); }
  static void SyncFor(b2Fixture* f, b2BroadPhase* bp, const b2Transform& xf) {
    (f->*(&FixtureProxies::Synchronize))(bp, xf, xf);
  }
  // The broad-phase proxy of a one-child shape (circle, box); -1 while out of the broad phase.
  static int32 ProxyOf(b2Fixture* f) {
    int32 count = f->*(&FixtureProxies::m_proxyCount);
    return count > 0 ? (f->*(&FixtureProxies::m_proxies))[0].proxyId : -1;
  }
};

// b2DynamicTree::MoveProxy's own test, made here so that an entry that stays put (most steps of a
// moving body) costs no call into Box2D: the tree keeps an entry whose box still holds the shape
// and is not too large for the box it would get now (the shape's, b2_aabbExtension round and
// stretched b2_aabbMultiplier times the displacement). The same arithmetic as Box2D 2.4.1's.
bool EntryStays(const b2AABB& treeAABB, const b2AABB& aabb, b2Vec2 displacement) {
  if (!treeAABB.Contains(aabb)) return false;
  b2AABB fatAABB;
  b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
  fatAABB.lowerBound = aabb.lowerBound - r;
  fatAABB.upperBound = aabb.upperBound + r;
  b2Vec2 d = b2_aabbMultiplier * displacement;
  if (d.x < 0.0f) fatAABB.lowerBound.x += d.x;
  else fatAABB.upperBound.x += d.x;
  if (d.y < 0.0f) fatAABB.lowerBound.y += d.y;
  else fatAABB.upperBound.y += d.y;
  b2AABB hugeAABB;
  hugeAABB.lowerBound = fatAABB.lowerBound - 4.0f * r;
  hugeAABB.upperBound = fatAABB.upperBound + 4.0f * r;
  return hugeAABB.Contains(treeAABB);
}

// b2CircleShape::ComputeAABB without the virtual call (the same arithmetic).
b2AABB CircleBox(const b2Fixture* f) {
  const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
  const b2Vec2 c = b2Mul(f->GetBody()->GetTransform(), circle->m_p);
  b2AABB box;
  box.lowerBound.Set(c.x - circle->m_radius, c.y - circle->m_radius);
  box.upperBound.Set(c.x + circle->m_radius, c.y + circle->m_radius);
  return box;
}

b2AABB Grown(b2AABB box, float room) {
  box.lowerBound -= b2Vec2(room, room);
  box.upperBound += b2Vec2(room, room);
  return box;
}

Vec2 Rotate(Vec2 v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

Collider::Collider(Rigidbody& body, SceneObject& object, Shape shape)
    : body_(&body), object_(&object), shape_(shape), layer_(ClampLayer(object.layer)) {
  if (onChild()) {
    object.AddActivationListener(this);
    // A transform has one listener: the first collider on the object takes it and passes it on.
    Collider*& head = body.world().childShapes_[&object];
    if (head) {
      nextOnObject_ = head->nextOnObject_;
      head->nextOnObject_ = this;
    } else {
      head = this;
      object.transform.SetListener(this);
    }
    listening_ = true;
  }
}

Collider::~Collider() {
  Detach();
  DropQuery();
  if (held_) body_->world().Unhold(*this);
  if (fixture_) {
    if (body_->dying_) {
      fixture_->GetUserData().pointer = 0;  // goes with the body; its contacts are ignored
    } else if (body_->type() == Rigidbody::Type::Static) {
      // Unlinking one fixture from a large body walks its whole list: keep it parked for reuse.
      if (!parked_) Park();
      fixture_->GetUserData().pointer = 0;
      body_->spare_[static_cast<int>(shape_)].push_back(fixture_);
    } else {
      DestroyFixture();
    }
    fixture_ = nullptr;
  }
  body_->world().contacts_->Forget(this);
}

void Collider::Detach() {
  if (!listening_) return;
  object_->RemoveActivationListener(this);
  auto& heads = body_->world().childShapes_;
  auto it = heads.find(object_);
  if (it != heads.end()) {
    if (it->second == this) {
      object_->transform.SetListener(nextOnObject_);
      if (nextOnObject_) it->second = nextOnObject_;
      else heads.erase(it);
    } else {
      for (Collider* c = it->second; c; c = c->nextOnObject_)
        if (c->nextOnObject_ == this) {
          c->nextOnObject_ = nextOnObject_;
          break;
        }
    }
  }
  nextOnObject_ = nullptr;
  listening_ = false;
}

void Collider::OnOwnerDestroyed() {
  // The child carrying this collider goes away; the body stays.
  Detach();
  body_->RemoveCollider(*this);
}

bool Collider::onChild() const { return object_ != &body_->object(); }

bool Collider::Wanted() const {
  if (!enabled_) return false;
  // The body's own activation is the body's business: only objects below it count here.
  const SceneObject* top = &body_->object();
  for (const SceneObject* o = object_; o && o != top; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

bool Collider::ShouldBeLive() const { return Wanted() && body_->IsSimulated(); }

bool Collider::IsLive() const { return fixture_ && !parked_ && body_->IsSimulated(); }

ContactHandler* Collider::EffectiveHandler() const { return handler_ ? handler_ : body_->handler(); }

void Collider::Refresh() {
  bool want = Wanted();
  if (body_->type() == Rigidbody::Type::Static) {
    if (held_) return;  // the batch's end decides
    if (!fixture_) {
      if (body_->world().batching() && !body_->HasSpare(static_cast<int>(shape_))) {
        body_->world().Hold(*this, body_->HostForNewFixture());
        return;
      }
      CreateFixture();
    }
    bool live = want && body_->IsSimulated();
    if (live && parked_) Unpark();
    else if (!live && !parked_) Park();
    return;
  }
  if (want && !fixture_) CreateFixture();
  else if (!want && fixture_) DestroyFixture();
}

void Collider::Park() {
  // Contacts first (they hold proxy ids; Box2D reports the touching ones ended), then the proxies.
  PhysicsWorld& w = body_->world();
  b2ContactManager& cm = w.contactManager();
  for (b2ContactEdge* ce = fixture_->GetBody()->GetContactList(); ce;) {
    b2Contact* c = ce->contact;
    ce = ce->next;
    if (c->GetFixtureA() == fixture_ || c->GetFixtureB() == fixture_) cm.Destroy(c);
  }
  FixtureProxies::DestroyFor(fixture_, &cm.m_broadPhase);
  parked_ = true;
  DropQuery();
}

void Collider::Unpark() {
  PhysicsWorld& w = body_->world();
  FixtureProxies::CreateFor(fixture_, &w.contactManager().m_broadPhase, fixture_->GetBody()->GetTransform());
  w.NoteReinserted();
  parked_ = false;
  w.KickNewContacts();
  SyncQuery();
}

void Collider::SyncQuery() {
  PhysicsWorld& w = body_->world();
  if (!w.KeepsQueries(layer_) || !IsLive()) {
    DropQuery();
    return;
  }
  const bool moving = body_->moving();
  if (queryProxy_ >= 0 && (queryLayer_ != layer_ || queryMoving_ != moving)) DropQuery();
  if (moving) {
    if (queryProxy_ < 0) {
      auto& list = w.MovingList(layer_);
      queryLayer_ = layer_;
      queryMoving_ = true;
      queryProxy_ = static_cast<int32_t>(list.size());
      list.push_back({});
      list.back().collider = this;
    }
    PhysicsWorld::MovingEntry& e = w.movingQueries_[layer_][static_cast<size_t>(queryProxy_)];
    e.fixture = fixture_;
    PhysicsWorld::RefitEntry(e);
    return;
  }
  b2AABB box;
  if (shape_ == Shape::Circle) {
    box = CircleBox(fixture_);  // most entries are monsters' circles
  } else {
    fixture_->GetShape()->ComputeAABB(&box, fixture_->GetBody()->GetTransform(), 0);
  }
  if (queryProxy_ < 0) {
    queryLayer_ = layer_;
    queryMoving_ = false;
    queryProxy_ = w.QueryTree(layer_).CreateProxy(box, this);
  } else {
    b2DynamicTree& tree = w.QueryTree(queryLayer_);
    if (!EntryStays(tree.GetFatAABB(queryProxy_), box, b2Vec2_zero)) tree.MoveProxy(queryProxy_, box, b2Vec2_zero);
  }
}

void Collider::RefitQuery() {
  if (queryProxy_ < 0 || queryLayer_ != layer_ || queryMoving_ || !IsLive()) {
    SyncQuery();
    return;
  }
  b2AABB box;
  b2Body* host = fixture_->GetBody();
  fixture_->GetShape()->ComputeAABB(&box, host->GetTransform(), 0);
  b2DynamicTree& tree = body_->world().QueryTree(queryLayer_);
  if (tree.GetFatAABB(queryProxy_).Contains(box)) return;  // queries test the true shape anyway
  tree.MoveProxy(queryProxy_, Grown(box, kGrowthRoom), body_->world().lastDt_ * host->GetLinearVelocity());
}

void Collider::DropQuery() {
  if (queryProxy_ < 0) return;
  PhysicsWorld& w = body_->world();
  if (queryMoving_) {
    auto& list = w.movingQueries_[queryLayer_];
    const auto i = static_cast<size_t>(queryProxy_);
    if (i + 1 != list.size()) {
      list[i] = list.back();
      list[i].collider->queryProxy_ = queryProxy_;
    }
    list.pop_back();
  } else {
    w.QueryTree(queryLayer_).DestroyProxy(queryProxy_);
  }
  queryProxy_ = -1;
  queryMoving_ = false;
}

void Collider::RefitProxy(const b2AABB& box) {
  int32 id = FixtureProxies::ProxyOf(fixture_);
  if (id < 0) return;
  PhysicsWorld& w = body_->world();
  b2BroadPhase& bp = w.contactManager().m_broadPhase;
  b2Body* host = fixture_->GetBody();
  // Box2D pairs shapes whose fat boxes overlap and tests the true shapes for touching, so while
  // the shape stays inside its box every contact begins and ends exactly as before.
  if (bp.GetFatAABB(id).Contains(box)) return;
  bp.MoveProxy(id, Grown(box, kGrowthRoom), w.lastDt_ * host->GetLinearVelocity());
  w.KickNewContacts();
}

void Collider::SyncProxy() {
  PhysicsWorld& w = body_->world();
  FixtureProxies::SyncFor(fixture_, &w.contactManager().m_broadPhase, fixture_->GetBody()->GetTransform());
  w.KickNewContacts();
}

Vec2 Collider::BodyLocalCenter() const {
  Vec2 rel{};
  if (onChild()) {
    Vec3 d = object_->transform.position() - body_->object().transform.position();
    rel = d.xy();
    float a = body_->angle();
    if (a != 0) rel = Rotate(rel, -a);
  }
  return rel + offset_;
}

void Collider::CreateFixture(b2Body* host, bool syncQuery) {
  center_ = BodyLocalCenter();
  layer_ = ClampLayer(object_->layer);
  if (!host && body_->type() == Rigidbody::Type::Static) {
    if (b2Fixture* f = body_->TakeSpare(static_cast<int>(shape_))) {
      // A parked fixture left by a destroyed collider of the same shape.
      fixture_ = f;
      parked_ = true;
      f->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
      b2Filter filter;
      filter.groupIndex = static_cast<int16>(layer_);
      f->SetFilterData(filter);
      f->SetSensor(isTrigger_);
      f->SetFriction(friction_);
      f->SetRestitution(restitution_);
      UpdateShape();
      return;
    }
  }
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef fd;
  if (shape_ == Shape::Circle) {
    circle.m_radius = radius_;
    circle.m_p = ToB2(center_);
    fd.shape = &circle;
  } else {
    box.SetAsBox(std::max(size_.x * 0.5f, kMinHalfExtent), std::max(size_.y * 0.5f, kMinHalfExtent),
                 ToB2(center_), 0.f);
    fd.shape = &box;
  }
  fd.density = 0;  // the body's mass is set explicitly
  fd.friction = friction_;
  fd.restitution = restitution_;
  fd.isSensor = isTrigger_;
  // The layer rides in the fixture itself, so pairing and queries need not visit the collider.
  fd.filter.groupIndex = static_cast<int16>(layer_);
  fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixture_ = (host ? host : body_->HostForNewFixture())->CreateFixture(&fd);
  // Only static shapes count towards a rebuild of the trees: a field grown one item at a time
  // leaves the tree loose, while moving shapes re-enter it all the time anyway (a collider that
  // is switched on and off must not bring a rebuild in the middle of a match).
  if (body_->type() == Rigidbody::Type::Static) ++body_->world().fixturesMade_;
  parked_ = false;
  body_->ApplyMass();
  if (syncQuery) SyncQuery();
}

bool Collider::Release(b2Body* host, bool syncQuery) {
  held_ = false;
  CreateFixture(host, syncQuery);
  return !ShouldBeLive();
}

void Collider::DestroyFixture() {
  DropQuery();
  b2Fixture* f = fixture_;
  fixture_ = nullptr;  // Box2D reports the ended contacts from inside DestroyFixture
  f->GetBody()->DestroyFixture(f);
  body_->ApplyMass();
}

void Collider::UpdateShape() {
  if (!fixture_) return;
  b2Shape* s = fixture_->GetShape();
  if (shape_ == Shape::Circle) {
    auto* c = static_cast<b2CircleShape*>(s);
    c->m_radius = radius_;
    c->m_p = ToB2(center_);
  } else {
    static_cast<b2PolygonShape*>(s)->SetAsBox(std::max(size_.x * 0.5f, kMinHalfExtent),
                                              std::max(size_.y * 0.5f, kMinHalfExtent), ToB2(center_), 0.f);
  }
  // Only this shape's proxy moves; without proxies (parked, body out) the shape waits as it is.
  if (IsLive()) SyncProxy();
  SyncQuery();
}

void Collider::OnTransformMoved() {
  for (Collider* c = this; c; c = c->nextOnObject_) c->FollowObject();
}

void Collider::FollowObject() {
  // Physics writing the body's position moves the children too, but not relative to the body.
  if (body_->world().writingTransforms_ || !fixture_) return;
  Vec2 c = BodyLocalCenter();
  if (c == center_) return;
  center_ = c;
  UpdateShape();
  body_->ApplyMass();
}

void Collider::RefreshLayer() {
  layer_ = ClampLayer(object_->layer);
  if (!fixture_) return;
  b2Filter filter;
  filter.groupIndex = static_cast<int16>(layer_);
  fixture_->SetFilterData(filter);  // re-checks the existing contacts in the next step
  SyncQuery();
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (fixture_) fixture_->SetSensor(trigger);
}

void Collider::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Refresh();
}

void Collider::SetRadius(float radius) {
  radius = std::max(radius, 0.f);
  if (radius == radius_) return;
  bool grew = radius > radius_;
  radius_ = radius;
  if (shape_ != Shape::Circle || !fixture_) return;
  // In place: monsters change size every frame, and a shrinking shape stays inside its boxes.
  static_cast<b2CircleShape*>(fixture_->GetShape())->m_radius = radius_;
  // A moving shape's query entry holds its exact circle (see SyncQuery), grown or shrunk: its
  // centre stays (the body has not moved since the entry was made), only the radius changes.
  const bool entry = queryMoving_ && queryProxy_ >= 0 && queryLayer_ == layer_;
  b2AABB box;
  if (entry) {
    PhysicsWorld::MovingEntry& e = body_->world().movingQueries_[queryLayer_][static_cast<size_t>(queryProxy_)];
    e.r = radius_;
    e.minX = e.cx - radius_;
    e.minY = e.cy - radius_;
    e.maxX = e.cx + radius_;
    e.maxY = e.cy + radius_;
    box.lowerBound.Set(e.minX, e.minY);
    box.upperBound.Set(e.maxX, e.maxY);
  }
  if (!grew) return;
  if (!IsLive()) {
    RefitQuery();
    return;
  }
  // A live circle (a monster growing as it eats, every frame): the same box in the broad phase.
  RefitProxy(entry ? box : CircleBox(fixture_));
  if (!entry) RefitQuery();
}

void Collider::SetSize(Vec2 size) {
  size = {std::max(size.x, 0.f), std::max(size.y, 0.f)};
  if (size == size_) return;
  size_ = size;
  UpdateShape();
}

void Collider::SetOffset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  if (!fixture_) return;
  center_ = BodyLocalCenter();
  UpdateShape();
  body_->ApplyMass();
}

void Collider::SetFriction(float f) {
  friction_ = f;
  if (fixture_) fixture_->SetFriction(f);
}

void Collider::SetRestitution(float r) {
  restitution_ = r;
  if (fixture_) fixture_->SetRestitution(r);
}

Vec2 Collider::WorldCenter() const {
  if (fixture_ && !body_->placePending_) {
    b2Vec2 p = fixture_->GetBody()->GetWorldPoint(ToB2(center_));
    return {p.x, p.y};
  }
  return object_->transform.position().xy() + offset_;
}

Bounds2 Collider::bounds() const {
  Vec2 c = WorldCenter();
  Vec2 half;
  if (shape_ == Shape::Circle) {
    half = {radius_, radius_};
  } else {
    float a = body_->angle();
    float cs = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    half = {cs * hx + sn * hy, sn * hx + cs * hy};
  }
  return {c - half, c + half};
}

}  // namespace mu
