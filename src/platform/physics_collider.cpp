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
int ClampLayer(int layer) { return std::clamp(layer, 0, 31); }
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 Rotate(Vec2 v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

Collider::Collider(Rigidbody& body, SceneObject& object, Shape shape)
    : body_(&body), object_(&object), shape_(shape), layer_(ClampLayer(object.layer)) {
  if (onChild()) {
    object.AddActivationListener(this);
    object.transform.SetListener(this);
    listening_ = true;
  }
}

Collider::~Collider() {
  Detach();
  if (fixture_) DestroyFixture();
  body_->world().contacts_->Forget(this);
}

void Collider::Detach() {
  if (!listening_) return;
  object_->RemoveActivationListener(this);
  object_->transform.SetListener(nullptr);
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

bool Collider::IsLive() const { return fixture_ && body_->IsSimulated(); }

ContactHandler* Collider::EffectiveHandler() const { return handler_ ? handler_ : body_->handler(); }

void Collider::Refresh() {
  bool want = Wanted();
  if (want && !fixture_) CreateFixture();
  else if (!want && fixture_) DestroyFixture();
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

void Collider::CreateFixture() {
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef fd;
  center_ = BodyLocalCenter();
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
  fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  layer_ = ClampLayer(object_->layer);
  fixture_ = body_->body_->CreateFixture(&fd);
  body_->ApplyMass();
}

void Collider::DestroyFixture() {
  b2Fixture* f = fixture_;
  fixture_ = nullptr;  // Box2D reports the ended contacts from inside DestroyFixture
  body_->body_->DestroyFixture(f);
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
  body_->ResyncShapes();
}

void Collider::OnTransformMoved() {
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
  if (fixture_) fixture_->Refilter();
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
  radius_ = radius;
  UpdateShape();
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
  if (fixture_) {
    b2Vec2 p = body_->body_->GetWorldPoint(ToB2(center_));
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
