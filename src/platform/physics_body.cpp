#include "platform/physics_body.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/physics.h"

namespace mu {

namespace {
constexpr int kShapesPerHost = 64;
b2BodyType ToB2(Rigidbody::Type t) {
  switch (t) {
    case Rigidbody::Type::Static: return b2_staticBody;
    case Rigidbody::Type::Kinematic: return b2_kinematicBody;
    case Rigidbody::Type::Dynamic: return b2_dynamicBody;
  }
  return b2_staticBody;
}
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
}  // namespace

Rigidbody::Rigidbody(PhysicsWorld& world, SceneObject& object, Type type)
    : world_(&world), object_(&object), type_(type) {
  Vec3 p = object.transform.position();
  z_ = p.z;
  written_ = p.xy();
  active_ = object.activeInHierarchy();
  b2BodyDef bd;
  bd.type = ToB2(type);
  bd.position = ToB2(p.xy());
  // A static body stays in Box2D and parks its colliders instead (see Collider::Refresh).
  bd.enabled = type == Type::Static || active_;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world.world_->CreateBody(&bd);
  hosts_.push_back(body_);
  ApplyMass();
  object.AddActivationListener(this);
  Listen();
}

void Rigidbody::Listen() {
  // A moving body out of the simulation does not listen to its transform: nothing meets it until
  // it comes back, and then it is placed where its object is. So a monster's parked bomb costs the
  // monster's every write-back nothing (the write-back walks only branches with a listener).
  bool want = type_ == Type::Static || active_;
  if (!want) placePending_ = true;
  if (want == listening_) return;
  listening_ = want;
  object_->transform.SetListener(want ? this : nullptr);
}

Rigidbody::~Rigidbody() {
  // The colliders let go of their fixtures, which Box2D then destroys with the body in one go.
  dying_ = true;
  colliders_.clear();
  Detach();
  for (b2Body* h : hosts_) world_->world_->DestroyBody(h);
}

b2Body* Rigidbody::HostForNewFixture() {
  if (type_ != Type::Static) return body_;
  if (lastHostFixtures_ >= kShapesPerHost) {
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = body_->GetPosition();
    bd.angle = body_->GetAngle();
    bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    hosts_.push_back(world_->world_->CreateBody(&bd));
    lastHostFixtures_ = 0;
  }
  ++lastHostFixtures_;
  return hosts_.back();
}

void Rigidbody::PlaceHosts(Vec2 p, float angle) {
  for (b2Body* h : hosts_) h->SetTransform(ToB2(p), angle);
}

void Rigidbody::Detach() {
  object_->RemoveActivationListener(this);
  if (listening_) object_->transform.SetListener(nullptr);
  listening_ = false;
}

void Rigidbody::OnOwnerActivated() {
  active_ = true;
  world_->NoteSimulated(*this);
  Listen();
  if (placePending_) FollowObject();
  // Children may have been switched while the body was out; match them before going back in.
  for (auto& c : colliders_) c->Refresh();
  if (type_ != Type::Static) {
    body_->SetEnabled(true);
    for (auto& c : colliders_)
      if (c->fixture_) world_->NoteReinserted();
    SyncQueries();
  }
}

void Rigidbody::SyncQueries() {
  for (auto& c : colliders_) c->SyncQuery();
}

void Rigidbody::OnOwnerDeactivated() {
  active_ = false;
  world_->NoteSimulated(*this);
  if (type_ == Type::Static) {
    for (auto& c : colliders_) c->Refresh();
    return;
  }
  // A pooled object comes back at rest.
  hasMove_ = false;
  force_ = {};
  body_->SetLinearVelocity({0, 0});
  body_->SetAngularVelocity(0);
  body_->SetEnabled(false);
  SyncQueries();
  Listen();
}

void Rigidbody::OnOwnerDestroyed() { world_->DestroyBody(*this); }

void Rigidbody::OnTransformMoved() {
  hasMove_ = false;
  FollowObject();
}

void Rigidbody::FollowObject() {
  placePending_ = false;
  Vec3 p = object_->transform.position();
  z_ = p.z;
  written_ = p.xy();
  b2Vec2 np = ToB2(p.xy());
  if (body_->GetPosition() != np) {
    PlaceHosts(p.xy(), body_->GetAngle());
    SyncQueries();
  }
}

void Rigidbody::SetType(Type type) {
  if (type == type_) return;
  if (placePending_) FollowObject();
  if (hosts_.size() > 1) {
    LogWarn("Physics", "{}: a static body with {} shapes keeps its type", object_->Path(), colliders_.size());
    return;
  }
  // Leave the static bookkeeping behind: parked fixtures come back in, held ones stop waiting for
  // the batch (they are made below as the new type's), spares go.
  if (type_ == Type::Static) {
    for (auto& c : colliders_) {
      if (c->parked_) c->Unpark();
      if (c->held_) world_->Unhold(*c);
    }
    DestroySpares();
  }
  type_ = type;
  body_->SetType(ToB2(type));
  body_->SetEnabled(type == Type::Static || active_);
  for (auto& c : colliders_) c->Refresh();
  SyncQueries();
  ApplyMass();
  world_->SetMoving(*this, moving());
  Listen();
}

b2Fixture* Rigidbody::TakeSpare(int shape) {
  if (spare_[shape].empty()) return nullptr;
  b2Fixture* f = spare_[shape].back();
  spare_[shape].pop_back();
  return f;
}

void Rigidbody::DestroySpares() {
  for (auto& list : spare_) {
    for (b2Fixture* f : list) f->GetBody()->DestroyFixture(f);
    list.clear();
  }
}

void Rigidbody::ApplyMass() {
  if (type_ != Type::Dynamic || dying_) return;
  // Inertia of the shapes about the body origin, scaled to the chosen mass.
  float area = 0, inertia = 0;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.f);
    area += md.mass;
    inertia += md.I;
  }
  b2MassData md;
  md.mass = mass_;
  md.center.SetZero();
  md.I = area > 0 ? inertia * mass_ / area : 0.f;
  body_->SetMassData(&md);
}

void Rigidbody::SetMass(float mass) {
  mass_ = std::max(mass, 1e-4f);
  ApplyMass();
}

float Rigidbody::linearDamping() const { return body_->GetLinearDamping(); }
void Rigidbody::SetLinearDamping(float d) { body_->SetLinearDamping(std::max(d, 0.f)); }
float Rigidbody::angularDamping() const { return body_->GetAngularDamping(); }
void Rigidbody::SetAngularDamping(float d) { body_->SetAngularDamping(std::max(d, 0.f)); }

void Rigidbody::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  body_->SetFixedRotation(fixed);  // Box2D recomputes the mass from the shapes here
  ApplyMass();
}

void Rigidbody::SetBullet(bool bullet) { body_->SetBullet(bullet); }

Vec2 Rigidbody::velocity() const { return FromB2(body_->GetLinearVelocity()); }
void Rigidbody::SetVelocity(Vec2 v) { body_->SetLinearVelocity(ToB2(v)); }
float Rigidbody::angularVelocity() const { return body_->GetAngularVelocity(); }
void Rigidbody::SetAngularVelocity(float w) { body_->SetAngularVelocity(w); }

void Rigidbody::AddForce(Vec2 force, ForceMode mode) {
  if (type_ != Type::Dynamic || !IsSimulated()) return;
  if (mode == ForceMode::Impulse) {
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    return;
  }
  force_ += force;
  if (!hasForce_) world_->QueueForce(*this);
}

Vec2 Rigidbody::position() const {
  return placePending_ ? object_->transform.position().xy() : FromB2(body_->GetPosition());
}
float Rigidbody::angle() const { return body_->GetAngle(); }

void Rigidbody::SetPosition(Vec2 p) {
  hasMove_ = false;
  placePending_ = false;
  PlaceHosts(p, body_->GetAngle());
  SyncQueries();
  world_->WriteTransform(*this, p);
}

void Rigidbody::MovePosition(Vec2 p) {
  if (type_ == Type::Static) {
    SetPosition(p);
    return;
  }
  moveTarget_ = p;
  if (!hasMove_) world_->QueueMove(*this);
}

Collider& Rigidbody::Add(std::unique_ptr<Collider> c) {
  Collider& ref = *c;
  ref.index_ = colliders_.size();
  colliders_.push_back(std::move(c));
  ref.Refresh();
  return ref;
}

Collider& Rigidbody::AddCircle(float radius, Vec2 offset, SceneObject* on) {
  auto c = std::unique_ptr<Collider>(new Collider(*this, on ? *on : *object_, Collider::Shape::Circle));
  c->radius_ = std::max(radius, 0.f);
  c->offset_ = offset;
  return Add(std::move(c));
}

Collider& Rigidbody::AddBox(Vec2 size, Vec2 offset, SceneObject* on) {
  auto c = std::unique_ptr<Collider>(new Collider(*this, on ? *on : *object_, Collider::Shape::Box));
  c->size_ = {std::max(size.x, 0.f), std::max(size.y, 0.f)};
  c->offset_ = offset;
  return Add(std::move(c));
}

void Rigidbody::RemoveCollider(Collider& c) {
  size_t i = c.index_;
  if (i >= colliders_.size() || colliders_[i].get() != &c) return;
  std::unique_ptr<Collider> dead = std::move(colliders_[i]);
  if (i + 1 != colliders_.size()) {
    colliders_[i] = std::move(colliders_.back());
    colliders_[i]->index_ = i;
  }
  colliders_.pop_back();
  dead.reset();
}

}  // namespace mu
