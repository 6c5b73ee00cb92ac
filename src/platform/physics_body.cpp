#include "platform/physics_body.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/physics.h"

namespace mu {

namespace {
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
  b2BodyDef bd;
  bd.type = ToB2(type);
  bd.position = ToB2(p.xy());
  bd.enabled = object.activeInHierarchy();
  bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world.world_->CreateBody(&bd);
  ApplyMass();
  object.AddActivationListener(this);
  object.transform.SetListener(this);
}

Rigidbody::~Rigidbody() {
  dying_ = true;
  colliders_.clear();
  Detach();
  world_->world_->DestroyBody(body_);
}

void Rigidbody::Detach() {
  object_->RemoveActivationListener(this);
  object_->transform.SetListener(nullptr);
}

void Rigidbody::OnOwnerActivated() {
  // Children may have been switched while the body was out; match them before going back in.
  for (auto& c : colliders_) c->Refresh();
  body_->SetEnabled(true);
}

void Rigidbody::OnOwnerDeactivated() {
  // A pooled object comes back at rest.
  hasMove_ = false;
  force_ = {};
  body_->SetLinearVelocity({0, 0});
  body_->SetAngularVelocity(0);
  body_->SetEnabled(false);
}

void Rigidbody::OnOwnerDestroyed() { world_->DestroyBody(*this); }

void Rigidbody::OnTransformMoved() {
  Vec3 p = object_->transform.position();
  z_ = p.z;
  written_ = p.xy();
  hasMove_ = false;
  b2Vec2 np = ToB2(p.xy());
  if (body_->GetPosition() != np) body_->SetTransform(np, body_->GetAngle());
}

void Rigidbody::SetType(Type type) {
  if (type == type_) return;
  type_ = type;
  body_->SetType(ToB2(type));
  ApplyMass();
  world_->SetMoving(*this, moving());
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

void Rigidbody::ResyncShapes() {
  // Re-placing the body at its own pose recomputes its shapes' boxes in the broad phase.
  body_->SetTransform(body_->GetPosition(), body_->GetAngle());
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

Vec2 Rigidbody::position() const { return FromB2(body_->GetPosition()); }
float Rigidbody::angle() const { return body_->GetAngle(); }

void Rigidbody::SetPosition(Vec2 p) {
  hasMove_ = false;
  body_->SetTransform(ToB2(p), body_->GetAngle());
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

bool Rigidbody::IsSimulated() const { return body_->IsEnabled(); }

Collider& Rigidbody::Add(std::unique_ptr<Collider> c) {
  Collider& ref = *c;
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
  auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it == colliders_.end()) return;
  std::unique_ptr<Collider> dead = std::move(*it);
  colliders_.erase(it);
  dead.reset();
}

}  // namespace mu
